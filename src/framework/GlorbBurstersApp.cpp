/*
 * Sets up the 800 by 600 logical screen, hands the command line to mLevelPlay, and lets that
 * object start the level, follow each update and sum up the run at the end.
 */
#include "framework/GlorbBurstersApp.h"

#include "framework/Product.h"
#include "framework/Console.h"
#include "game/GameAssets.h"
#include "gadgets/InfoBox.h"
#include "graphics/Graphics.h"
#include "screens/Game.h"

GlorbBurstersApp::GlorbBurstersApp() {
  SetName(Product::Name());
  SetVersion("1.00");
  mDebugKeys = false;
  mDebugMode = false;
}

GlorbBurstersApp::~GlorbBurstersApp() {
  Log("%s", mLevelPlay.Summary(mGame, mUpdateCount.load()).c_str());
}

// The options are parsed before App::Init, so mFast is already set when the base class starts up.
void GlorbBurstersApp::Init(const std::vector<std::string>& args) {
  gGraphics.SetDefaults();
  gGraphics.SetLogicalSize(800, 600);
  mLevelPlay.Parse(args);
  mFast = mLevelPlay.mFast;
  App::Init(args);
}

void GlorbBurstersApp::SetActive(bool active) {
  App::SetActive(active);
  // Losing the focus pauses a level in play.
  if (!active && mGame != nullptr && !mGame->mGameOver && !mLevelPlay.mBot) mGame->PauseLevel();
}

void GlorbBurstersApp::PostUpdate() { mLevelPlay.AfterUpdate(*this, mGame); }

// Calling this again while mGame is set does nothing.
void GlorbBurstersApp::ShowGame() {
  if (mGame == nullptr) mGame = mLevelPlay.ShowGame(*this);
}

void GlorbBurstersApp::LoadResources() {}

void GlorbBurstersApp::LoadComplete() {}

std::string GlorbBurstersApp::GetExtendedInfo() { return {}; }

int GlorbBurstersApp::ShowMessageBox(const std::string&, const std::string& text, const std::string& kind) {
  // Only a five-letter kind can match. OR with 0x20 folds capitals, so 'Y' (0x59) becomes 'y'
  // (0x79).
  bool yesNo = kind.size() == 5;
  for (size_t i = 0; yesNo && i < kind.size(); ++i)
    yesNo = (kind[i] | 0x20) == "yesno"[i];
  InfoBox* box = new InfoBox(this, yesNo);
  box->SetText(text);
  const int result = box->ShowModal();
  box->Kill();
  return result;
}
