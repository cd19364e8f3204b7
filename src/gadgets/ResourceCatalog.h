#pragma once

#include <string>

class Font;
class Sound;
class Sprite;
class SpriteStrip;

// Where the game, the boards, the controls and the effects find pictures,
// strips, fonts and sounds by data path ("Graphics\DialogBox\OK1",
// "Fonts\ArialBlack20Bold", "Sounds\pop").
//
// One key rule: the data tree is case-insensitive, so a path names the same
// resource in any letter case and with either slash (Key folds a path).
// One answer for a miss: null. A resource that is not in the data tree, did
// not load, or is switched off (pictures or sounds off in logic tests) is a
// miss; callers skip what they would have drawn or played.
//
// The application installs its catalogue once (Install); until then, and
// in tests, Shared() is a catalogue that loads each resource on first use.
// Look-ups are for the main thread.
class ResourceCatalog {
public:
    virtual ~ResourceCatalog();

    virtual Sprite* GetSprite(const std::string& path) = 0;
    virtual SpriteStrip* GetStrip(const std::string& path, int frames) = 0;
    virtual Font* GetFont(const std::string& path) = 0;
    virtual Sound* GetSound(const std::string& path) = 0;
    // The rolling strip of a ball colour (0 to 7) through the colour shuffle.
    virtual SpriteStrip* ColourStrip(int colour) = 0;
    // Which ball picture (0 to 7) a colour is drawn with, through the shuffle.
    virtual int ColourPicture(int colour) { return colour & 7; }

    // For screens that draw a picture or text whether or not it loaded: a
    // miss answers an empty picture or font, which draws nothing.
    Sprite* SpriteOrBlank(const std::string& path);
    Font* FontOrBlank(const std::string& path);
    // Plays the named sound when there is one.
    void Play(const std::string& path, float volume = 1.0f, float pitch = 1.0f);

    // The key of a path: lower case, every '/' turned into '\'.
    static std::string Key(const std::string& path);
    // A strip whose picture loaded (a strip of a missing picture still has
    // its frames, all empty).
    static bool StripLoaded(SpriteStrip& strip);
    // Extra voices of a sound, so quick repeats overlap: five, except the two
    // long songs of a lost life, which never overlap themselves.
    static int ExtraVoices(const std::string& path);

    // The installed catalogue, else the built-in one that loads on first use.
    static ResourceCatalog& Shared();
    // Installs the application's catalogue; null goes back to the built-in one.
    static void Install(ResourceCatalog* catalog);
};
