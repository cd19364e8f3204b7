#pragma once
#include <string>
#include <vector>

#include "framework/App.h"
#include "screens/LevelPlay.h"

class Game;

// The game's application object: an 800 x 600 logical screen, the product's
// name and version, and (as they arrive) the shared resources and screens.
class GlorbBurstersApp : public App {
 public:
  GlorbBurstersApp();
  ~GlorbBurstersApp() override;

  void Init(const std::vector<std::string>& args) override;
  void SetActive(bool active) override;
  void LoadResources() override;
  void LoadComplete() override;
  std::string GetExtendedInfo() override;
  void PostUpdate() override;

  // Level play from the command line (--play-level and its companions).
  void ShowGame();
  LevelPlay mLevelPlay;
  Game* mGame = nullptr;
  // The game's own modal message box; kind "YESNO" (any letter case) gives
  // YES and NO, anything else OK. Answers 1 for OK or YES, 0 for NO. The
  // caption is not shown.
  int ShowMessageBox(const std::string& caption, const std::string& text, const std::string& kind);
};
