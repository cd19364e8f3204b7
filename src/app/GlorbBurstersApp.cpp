#include "app/GlorbBurstersApp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Console.h"
#include "core/Product.h"
#include "game/GameAssets.h"
#include "game/LevelConfig.h"
#include "gadgets/InfoBox.h"
#include "graphics/FXImage.h"
#include "graphics/Graphics.h"
#include "screens/Game.h"
#include "platform/IClock.h"
#include "screens/TitleScreen.h"

const int GlorbBurstersApp::kPieceRects[3][4] = {{0, 0, 67, 58}, {67, 0, 68, 58}, {135, 0, 65, 58}};

GlorbBurstersApp::GlorbBurstersApp() {
  SetName(Product::Name());
  SetVersion("1.00");
  mDebugKeys = false;
  mDebugMode = false;
}

GlorbBurstersApp::~GlorbBurstersApp() {
  Log("%s", mLevelPlay.Summary(mGame, mUpdateCount.load()).c_str());
  // The loader may still be filling the members below.
  mStopLoading = true;
  if (mLoader.joinable()) mLoader.join();
  // The profile list and the current profile outlive the run.
  mProfiles.Save();
  // Screens go before the resources they draw.
  if (mTitleScreen) {
    TitleScreen* title = mTitleScreen;
    mGadgets.Remove(title);
    delete title;  // clears mTitleScreen
  }
  mGadgets.Purge();
  GameAssets::ReleaseAll();
  if (gGraphics.CurrentPages()) gGraphics.SetCurrentPages(nullptr);
}

void GlorbBurstersApp::Init(const std::vector<std::string>& args) {
  gGraphics.SetDefaults();
  gGraphics.SetLogicalSize(800, 600);
  mLevelPlay.Parse(args);
  mLevelPlay.mPrepareGame = [this](Game& game) {
    if (mReady) game.SetLevelDocuments(&mLevelDocuments);
  };
  mFast = mLevelPlay.mFast;
  App::Init(args);
  if (mQuit) return;
  // The title screen shows from the first frame, while the loader runs.
  TitleScreen* title = new TitleScreen(this);
  mGadgets.Add(title);
}

void GlorbBurstersApp::SetActive(bool active) {
  App::SetActive(active);
  // Losing the focus pauses a level in play.
  if (!active && mGame != nullptr && !mGame->mGameOver && !mLevelPlay.mBot) mGame->PauseLevel();
}

void GlorbBurstersApp::PostUpdate() {
  const bool hadGame = mGame != nullptr;
  mLevelPlay.AfterUpdate(*this, mGame);
  // A level started from the command line replaces the title screen.
  if (!hadGame && mGame != nullptr && mTitleScreen != nullptr) mTitleScreen->Kill();
}

void GlorbBurstersApp::ShowGame() {
  if (mGame == nullptr) mGame = mLevelPlay.ShowGame(*this);
}

void GlorbBurstersApp::Quit() {
  mStopLoading = true;
  App::Quit();
}

std::string GlorbBurstersApp::GetExtendedInfo() { return {}; }

// ------------------------------------------------------------- catalogue

std::string GlorbBurstersApp::Key(const std::string& path) {
  std::string key = path;
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    else if (c == '/') c = '\\';
  }
  return key;
}

Sprite& GlorbBurstersApp::NewSprite(const std::string& path) {
  std::lock_guard<std::mutex> hold(mCatalogLock);
  auto& slot = mSprites[Key(path)];
  if (!slot) slot = std::make_unique<Sprite>();
  return *slot;
}

SpriteStrip& GlorbBurstersApp::NewStrip(const std::string& path) {
  std::lock_guard<std::mutex> hold(mCatalogLock);
  auto& slot = mStrips[Key(path)];
  if (!slot) slot = std::make_unique<SpriteStrip>();
  return *slot;
}

Sprite* GlorbBurstersApp::GetSprite(const std::string& path) {
  std::lock_guard<std::mutex> hold(mCatalogLock);
  auto it = mSprites.find(Key(path));
  return it == mSprites.end() ? nullptr : it->second.get();
}

SpriteStrip* GlorbBurstersApp::GetStrip(const std::string& path) {
  std::lock_guard<std::mutex> hold(mCatalogLock);
  auto it = mStrips.find(Key(path));
  return it == mStrips.end() ? nullptr : it->second.get();
}

Sprite* GlorbBurstersApp::GetMirrored(const std::string& path) {
  std::lock_guard<std::mutex> hold(mCatalogLock);
  auto it = mMirrored.find(Key(path));
  return it == mMirrored.end() ? nullptr : it->second.get();
}

Font* GlorbBurstersApp::GetFont(const std::string& path) {
  std::lock_guard<std::mutex> hold(mCatalogLock);
  auto it = mFonts.find(Key(path));
  return it == mFonts.end() ? nullptr : it->second.get();
}

Sound* GlorbBurstersApp::GetSound(const std::string& path) {
  std::lock_guard<std::mutex> hold(mCatalogLock);
  auto it = mSoundsByName.find(Key(path));
  return it == mSoundsByName.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- pieces

void GlorbBurstersApp::CutPiece(const Image& picture, int slot, Image& piece) {
  const int* r = kPieceRects[std::clamp(slot, 0, 2)];
  // CopyRect leaves whatever lies outside the picture transparent, so a
  // picture smaller than the rectangles gives partly empty pieces.
  if (picture.IsEmpty()) {
    piece.Create(r[2], r[3], true);
    return;
  }
  piece.CopyRect(picture, r[0], r[1], r[2], r[3]);
}

void GlorbBurstersApp::JoinButtonPictures(const Image* const pictures[3], Image& joined) {
  const Image* first = pictures[0];
  const int w = first && !first->IsEmpty() ? first->Width() : 0;
  const int h = first && !first->IsEmpty() ? first->Height() : 0;
  FXImage canvas;
  if (w <= 0 || h <= 0) {
    joined = Image();
    return;
  }
  canvas.Create(w * 3, h, true);
  for (int i = 0; i < 3; ++i) {
    if (pictures[i] && !pictures[i]->IsEmpty()) canvas.BlitAt(*pictures[i], w * i, 0);
  }
  joined = canvas;
}

// --------------------------------------------------------------- loading

bool GlorbBurstersApp::StopRequested() const {
  return mStopLoading.load() || mQuit.load() || gGraphics.IsQuitting();
}

bool GlorbBurstersApp::StepDone() {
  const int progress = ++mLoadProgress;
  if (mLoadStepHook) mLoadStepHook(progress);
  return !StopRequested();
}

bool GlorbBurstersApp::LoadSprite(const std::string& path, bool step) {
  NewSprite(path).Load(path);
  return step ? StepDone() : !StopRequested();
}

bool GlorbBurstersApp::LoadStrip(const std::string& path, int frames) {
  NewStrip(path).Load(path, frames);
  return StepDone();
}

bool GlorbBurstersApp::LoadMirrored(const std::string& path) {
  FXImage picture;
  picture.Load(path);
  Sprite& normal = NewSprite(path);
  if (!picture.IsEmpty()) normal.SetImage(&picture);
  picture.FlipHorizontal();
  Sprite* flipped;
  {
    std::lock_guard<std::mutex> hold(mCatalogLock);
    auto& slot = mMirrored[Key(path)];
    if (!slot) slot = std::make_unique<Sprite>();
    flipped = slot.get();
  }
  if (!picture.IsEmpty()) flipped->SetImage(&picture);
  return StepDone();
}

bool GlorbBurstersApp::LoadButtonStrip(const std::string& base, bool joinStep) {
  Image parts[3];
  for (int i = 0; i < 3; ++i) {
    parts[i].Load(base + std::to_string(i + 1));
    if (!StepDone()) return false;
  }
  const Image* pictures[3] = {&parts[0], &parts[1], &parts[2]};
  Image joined;
  JoinButtonPictures(pictures, joined);
  SpriteStrip& strip = NewStrip(base);
  if (!joined.IsEmpty()) strip.SetImage(&joined, 3);
  return joinStep ? StepDone() : !StopRequested();
}

bool GlorbBurstersApp::LoadPieces(const std::string& path, Image* pieces, Sprite* sprites) {
  Image picture;
  picture.Load(path);
  if (!StepDone()) return false;
  for (int slot = 0; slot < 3; ++slot) {
    CutPiece(picture, slot, pieces[slot]);
    if (sprites && !picture.IsEmpty()) sprites[slot].SetImage(&pieces[slot]);
  }
  return StepDone();
}

void GlorbBurstersApp::LoadResources() {
  const uint32_t start = Clock().NowMs();
  const bool complete = LoadAll();
  // Nothing is built into a page set after loading.
  gGraphics.SetCurrentPages(nullptr);
  mLoadMilliseconds = Clock().NowMs() - start;
  if (complete) {
    Log("Resources loaded in %u ms", static_cast<unsigned>(mLoadMilliseconds));
  } else {
    Log("Resource loading stopped after step %d of %d (%u ms)", static_cast<int>(mLoadProgress.load()), kLoadSteps,
        static_cast<unsigned>(mLoadMilliseconds));
  }
}

bool GlorbBurstersApp::LoadAll() {
  // 1: the player's data. The high-score table and statistics arrive with
  // their screens; the step still counts.
  if (!GetConfigPath().empty()) {
    mProfiles.SetUserFolder(String(GetUserFolder().c_str()));
    mProfiles.Load(String(GetConfigPath().c_str()));
  }
  if (!StepDone()) return false;

  // 2-7: the game's page set.
  mGamePages.Init(2048, 2048);
  gGraphics.SetCurrentPages(&mGamePages);
  for (int i = 0; i < 8; ++i) {
    const int k = std::clamp(mColorShuffle[static_cast<size_t>(i)], 0, 7);
    mBallStrips[static_cast<size_t>(k)].Load("graphics\\balls\\" + std::to_string(k + 1), 90);
    // Counted whether or not the file was there: the title screen only
    // needs the strip to be complete.
    ++mLoadedBallStrips;
    if (!StepDone()) return false;
  }
  if (!LoadStrip("graphics\\Robot", 90)) return false;
  for (const char* p : {"Graphics\\GemHalo", "Graphics\\LivesIcon", "Graphics\\REDO", "Graphics\\Swirl",
                        "graphics\\Launcher", "graphics\\LauncherLight"})
    if (!LoadSprite(p)) return false;
  if (!LoadStrip("graphics\\Coin", 6) || !LoadStrip("Graphics\\BonusItems", 5)) return false;
  for (const char* p : {"graphics\\PauseBox", "graphics\\ProgressFill", "graphics\\WickSegment", "graphics\\Spark",
                        "graphics\\Poof", "graphics\\Bomb", "graphics\\explosion", "graphics\\Smoke1",
                        "graphics\\Smoke2", "graphics\\Smoke3", "graphics\\Star1", "graphics\\Star2",
                        "graphics\\Star3", "graphics\\Halo", "graphics\\Speck"})
    if (!LoadSprite(p)) return false;
  if (!LoadStrip("graphics\\fireball", 20)) return false;

  // 8-12: the profile screen's page set, also holding the dialog pictures.
  mProfilePages.Init(1024, 1024);
  gGraphics.SetCurrentPages(&mProfilePages);
  for (const char* p : {"Graphics\\usermenu\\currentuser", "Graphics\\usermenu\\changeuser",
                        "Graphics\\usermenu\\userscreen"})
    if (!LoadSprite(p)) return false;
  if (!LoadButtonStrip("Graphics\\usermenu\\createuser", true)) return false;
  if (!LoadButtonStrip("Graphics\\usermenu\\Deleteuser", true)) return false;
  if (!LoadButtonStrip("Graphics\\usermenu\\Selectuser", true)) return false;
  if (!LoadButtonStrip("Graphics\\usermenu\\Cancel", false)) return false;
  if (!LoadSprite("Graphics\\usermenu\\newuser")) return false;
  for (const char* p : {"Graphics\\DialogBox\\INFOBOX", "Graphics\\DialogBox\\OK1", "Graphics\\DialogBox\\OK2",
                        "Graphics\\DialogBox\\OK3", "Graphics\\DialogBox\\YES1", "Graphics\\DialogBox\\YES2",
                        "Graphics\\DialogBox\\YES3", "Graphics\\DialogBox\\NO1", "Graphics\\DialogBox\\NO2",
                        "Graphics\\DialogBox\\NO3", "graphics\\optionsmenu\\DONEDOWN",
                        "graphics\\optionsmenu\\DONEHILITE"})
    if (!LoadSprite(p)) return false;

  // 13: menus.
  mMenuPages.Init(1024, 1024);
  gGraphics.SetCurrentPages(&mMenuPages);
  for (const char* p :
       {"graphics\\diff\\ChooseDifficultyBackground", "graphics\\diff\\Apocaplypse",
        "graphics\\mainmenu\\HighScoresNormal", "graphics\\mainmenu\\HighScoresHilite",
        "graphics\\mainmenu\\ResumeGameNormal", "graphics\\mainmenu\\NewGameNormal",
        "graphics\\mainmenu\\NewGameHilite", "graphics\\mainmenu\\OptionsHilite",
        "graphics\\mainmenu\\ResumeGameHilite", "graphics\\mainmenu\\OptionsNormal", "graphics\\diff\\Normal",
        "graphics\\diff\\Child", "graphics\\mainmenu\\ExitGameNormal", "graphics\\mainmenu\\ExitGameHilite"})
    if (!LoadSprite(p)) return false;

  // 14-15: the in-game menu.
  mPopupPages.Init(1024, 1024);
  gGraphics.SetCurrentPages(&mPopupPages);
  for (const char* p : {"graphics\\PopupMenu\\PopupBackground", "graphics\\PopupMenu\\BackToGame",
                        "graphics\\PopupMenu\\BackToGameHilite", "graphics\\PopupMenu\\BackToMainMenu",
                        "graphics\\PopupMenu\\BackToMainMenuHilite", "graphics\\PopupMenu\\BackToTemple",
                        "graphics\\PopupMenu\\BackToTempleHilite"})
    if (!LoadSprite(p)) return false;
  if (!LoadStrip("graphics\\PopupMenu\\InGameMenuButton", 3)) return false;

  // 16-24: the temple.
  mTemplePages.Init(2048, 2048);
  gGraphics.SetCurrentPages(&mTemplePages);
  if (!LoadMirrored("Graphics\\TempleScreen\\BackgroundTree")) return false;
  if (!LoadSprite("Graphics\\TempleScreen\\Stairs")) return false;
  if (!LoadMirrored("Graphics\\TempleScreen\\ForegroundLeaves")) return false;
  if (!LoadMirrored("Graphics\\TempleScreen\\BackgroundLeaf")) return false;
  for (int w = 1; w <= 5; ++w)
    if (!LoadSprite("Graphics\\TempleScreen\\World" + std::to_string(w), false)) return false;
  for (int w = 1; w <= 4; ++w) {
    const size_t first = static_cast<size_t>(w - 1) * 3;
    if (!LoadPieces("Graphics\\TempleScreen\\World" + std::to_string(w) + "Doors", &mDoorImages[first],
                    &mDoorSprites[first]))
      return false;
  }
  for (const char* p : {"Graphics\\YouWin", "Graphics\\YouWinOutline", "Graphics\\ClickToContinue"})
    if (!LoadSprite(p)) return false;
  if (!LoadPieces("Graphics\\TempleScreen\\ShatterMask", mShatterMasks.data(), nullptr)) return false;
  mWorld5DoorImage.Load("Graphics\\TempleScreen\\World5Doors");
  if (!mWorld5DoorImage.IsEmpty()) mWorld5Door.SetImage(&mWorld5DoorImage);
  if (!StepDone()) return false;
  for (const char* p : {"Graphics\\TempleScreen\\Floater1", "Graphics\\TempleScreen\\Floater2",
                        "Graphics\\TempleScreen\\Floater3"})
    if (!LoadSprite(p)) return false;
  if (!LoadMirrored("Graphics\\TempleScreen\\Torch")) return false;
  for (const char* p : {"Graphics\\TempleScreen\\BackToMainMenu", "Graphics\\HighScore\\MasterBursters",
                        "Graphics\\HighScore\\BursterStats", "Graphics\\HighScore\\ViewScores",
                        "Graphics\\HighScore\\ViewStats"})
    if (!LoadSprite(p)) return false;

  // 25: sounds; from here on pictures get textures of their own.
  gGraphics.SetCurrentPages(nullptr);
  struct SoundEntry {
    const char* path;
    int extraVoices;
  };
  // The first explode is never played; the second is the chain's.
  static const SoundEntry kSounds[] = {
      {"Sounds\\explode", 1},   {"Sounds\\shot_sound", 5},      {"Sounds\\ball_bump", 5},
      {"Sounds\\explode", 5},   {"Sounds\\DiedSong", 1},        {"Sounds\\DIEDSONGREVERSE", 1},
      {"Sounds\\Coin", 5},      {"Sounds\\fanfare", 5},         {"Sounds\\blip", 5},
      {"Sounds\\ROBO_BUST", 5}, {"Sounds\\FIREWORK", 5},        {"Sounds\\pop", 5},
      {"Sounds\\glorbsound", 5}, {"Sounds\\glorbsoundskull", 5}, {"Sounds\\snap", 5},
      {"Sounds\\THUNDER_CLAP", 5}, {"Sounds\\FIREBALL", 5},     {"Sounds\\ROLL", 5},
      {"Sounds\\GapBonus", 5}};
  for (const SoundEntry& entry : kSounds) {
    auto sound = std::make_unique<Sound>();
    sound->Load(entry.path, entry.extraVoices);
    {
      std::lock_guard<std::mutex> hold(mCatalogLock);
      mSoundsByName[Key(entry.path)] = sound.get();
      mSounds.push_back(std::move(sound));
    }
    if (!StepDone()) return false;
  }

  // 26-30: the rest of the pictures.
  if (!LoadSprite("Graphics\\HighScore\\InfoBackground")) return false;
  for (int k = 0; k < 8; ++k) {
    const std::string path = "graphics\\Glorbs\\gl" + std::to_string(k + 1) + "0";
    mBallPictures[static_cast<size_t>(k)].Load(path);
    if (!StepDone()) return false;
  }
  for (const char* p : {"Graphics\\GameOver\\GameOver", "Graphics\\GameOver\\YouGotAHighScore",
                        "Graphics\\GameOver\\EnterYourName", "graphics\\optionsmenu\\OptionsMenu",
                        "graphics\\mainmenu\\Background", "Graphics\\GameOver\\FinalStats",
                        "Graphics\\Levelup\\LevelupBackground", "Graphics\\Levelup\\LevelupStats"})
    if (!LoadSprite(p)) return false;
  if (!LoadStrip("Graphics\\Levelup\\ContinueButton", 3)) return false;
  for (const char* p : {"graphics\\UIBorder", "Graphics\\TempleScreen\\Background"})
    if (!LoadSprite(p)) return false;

  // 31: fonts.
  for (const char* p : {"Fonts\\Arial24Bold", "Fonts\\Arial14Bold", "Fonts\\ArialBlack16Bold",
                        "Fonts\\ArialBlack20Bold"}) {
    auto font = std::make_unique<Font>();
    font->Load(p);
    {
      std::lock_guard<std::mutex> hold(mCatalogLock);
      mFonts[Key(p)] = std::move(font);
    }
    if (!StepDone()) return false;
  }

  // 32-33: the level files.
  for (int i = 0; i < 5; ++i) {
    mLevelDocuments[static_cast<size_t>(i)].Load(String(("Data\\Difficulty" + std::to_string(i + 1) + ".CFG").c_str()));
    if (!StepDone()) return false;
  }
  {
    XMLDocument order;
    order.Load(String("Data\\LevelOrder.CFG"));
    if (!StepDone()) return false;
    mLevelGroups = LevelConfig::ReadGroups(order);
  }
  return StepDone();
}

void GlorbBurstersApp::LoadComplete() {
  if (mTitleScreen) mTitleScreen->LoadingDone();
}

int GlorbBurstersApp::ShowMessageBox(const std::string&, const std::string& text, const std::string& kind) {
  bool yesNo = kind.size() == 5;
  for (size_t i = 0; yesNo && i < kind.size(); ++i)
    yesNo = (kind[i] | 0x20) == "yesno"[i];
  InfoBox* box = new InfoBox(this, yesNo);
  box->SetText(text);
  const int result = box->ShowModal();
  box->Kill();
  return result;
}
