#pragma once

#include <string>

class Font;
class Sound;
class Sprite;

// The pictures, fonts and sounds that the controls and effects share, by data
// name ("Graphics\DialogBox\OK1", "Fonts\ArialBlack20Bold", "Sounds\pop").
// The game's resource catalogue answers first; anything it does not hold (or
// any look-up outside the game, as in tests) is loaded here on first use and
// kept until Release or until a different application object asks.
// Main thread only.
class SharedResources {
 public:
  // Never null: a picture or font that cannot be loaded is empty and draws
  // nothing; a sound without a device plays nothing.
  static Sprite* GetSprite(const std::string& name);
  static Font* GetFont(const std::string& name);
  static Sound* GetSound(const std::string& name);
  // Plays the named sound at the given volume.
  static void Play(const std::string& name, float volume = 1.0f);
  // Drops everything loaded so far.
  static void Release();
};
