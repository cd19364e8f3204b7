#pragma once

#include <string>

class Font;
class Sound;
class Sprite;
class SpriteStrip;

// The one door through which the board and the game reach shared pictures,
// strips, fonts and sounds by data path. Each is loaded on first use and kept
// for the program's life. With loading off (tests, runs without drawing) every
// look-up answers null and callers skip what they would have drawn or played.
class GameAssets {
public:
    static Sprite* GetSprite(const std::string& path);
    static SpriteStrip* GetStrip(const std::string& path, int frames);
    static Font* GetFont(const std::string& path);
    static Sound* GetSound(const std::string& path);
    // The rolling strip of a ball colour through the colour shuffle.
    static SpriteStrip* BallStrip(int colour);
    // The main colour of that strip's ball picture (red, green, blue in 0..1),
    // for effects tinted like the ball.
    static void BallTint(int colour, float& red, float& green, float& blue);
    // Plays a sound by name when sounds are on.
    static void Play(const std::string& path, float volume, float pitch = 1.0f);

    // Drops everything loaded here (the application ends or restarts, and
    // its drawing and sound devices go with it).
    static void ReleaseAll();

    static void SetPicturesEnabled(bool on);
    static void SetSoundsEnabled(bool on);
    static bool PicturesEnabled();
    static bool SoundsEnabled();
    // Maps ball colours to ball strips.
    static void SetColourShuffle(const int shuffle[8]);
};
