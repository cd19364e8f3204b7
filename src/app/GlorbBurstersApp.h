#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "app/App.h"
#include "core/ProfileManager.h"
#include "core/XMLDocument.h"
#include "game/LevelGroup.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"
#include "graphics/TextureSplatter.h"
#include "screens/LevelPlay.h"

class Game;
class TitleScreen;

// The game's application object: an 800 x 600 logical screen, the product's
// name and version, the shared resources (every picture, sound, font and
// level file more than one screen needs) and the screens.
//
// The resources are filled once by LoadResources on the loader thread while
// the title screen shows its loading bar; screens read them on the main
// thread once mReady is set. Each is known by its data path, any case.
class GlorbBurstersApp : public App {
 public:
  // Steps of the loading bar: it is full at this count, a few steps before
  // loading really ends (kLoadSteps).
  static constexpr int kLoadBarSteps = 146;
  static constexpr int kLoadSteps = 164;

  GlorbBurstersApp();
  ~GlorbBurstersApp() override;

  void Init(const std::vector<std::string>& args) override;
  void SetActive(bool active) override;
  void Quit() override;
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

  // Catalogue look-ups by data path; nullptr when the path is not one of the
  // catalogue's (a listed file that failed to load gives an empty one).
  Sprite* GetSprite(const std::string& path);
  SpriteStrip* GetStrip(const std::string& path);
  // The flipped half of a mirrored pair ("Graphics\TempleScreen\Torch").
  Sprite* GetMirrored(const std::string& path);
  Font* GetFont(const std::string& path);
  // The sound of that name; for "Sounds\explode" the five-voice one the chain plays.
  Sound* GetSound(const std::string& path);
  // Every sound in load order (19).
  size_t SoundCount() const { return mSounds.size(); }

  // Ball strip k is "graphics\balls\<k+1>"; only the first mLoadedBallStrips
  // entries of the colour shuffle are loaded while loading runs.
  SpriteStrip& BallStrip(int k) { return mBallStrips[static_cast<size_t>(k & 7)]; }
  Sprite& BallPicture(int k) { return mBallPictures[static_cast<size_t>(k & 7)]; }
  int LoadedBallStrips() const { return mLoadedBallStrips.load(); }

  // The title screen registers itself; LoadComplete hands it the end of loading.
  void SetTitleScreen(TitleScreen* screen) { mTitleScreen = screen; }
  TitleScreen* GetTitleScreen() const { return mTitleScreen; }

  // Maps ball colours to ball strips (the journey shuffles it).
  std::array<int, 8> mColorShuffle{0, 1, 2, 3, 4, 5, 6, 7};

  // Five texture page sets, declared first so they outlive every sprite,
  // strip and font whose pixels lie in their pages.
  TextureSplatter mGamePages, mTemplePages, mMenuPages, mPopupPages, mProfilePages;

  std::array<SpriteStrip, 8> mBallStrips;
  std::atomic<int> mLoadedBallStrips{0};
  std::array<Sprite, 8> mBallPictures;
  // Three pieces of each world 1-4 door picture (world w, slot s at 3 (w-1) + s).
  std::array<Image, 12> mDoorImages;
  std::array<Sprite, 12> mDoorSprites;
  Image mWorld5DoorImage;
  Sprite mWorld5Door;
  std::array<Image, 3> mShatterMasks;
  ProfileManager mProfiles;
  // "Data\Difficulty1.CFG" .. "Data\Difficulty5.CFG", kept for the program's life.
  std::array<XMLDocument, 5> mLevelDocuments;
  std::vector<LevelGroup> mLevelGroups;

  // Tests: called after every load step with the new progress count.
  std::function<void(int)> mLoadStepHook;
  // How long the last LoadResources took.
  uint32_t mLoadMilliseconds = 0;

  // The cut rectangles of door and mask pieces (x, y, width, height).
  static const int kPieceRects[3][4];
  // Cuts piece slot of picture; parts outside the picture stay transparent.
  static void CutPiece(const Image& picture, int slot, Image& piece);
  // The three pictures side by side in one, as tall as the first.
  static void JoinButtonPictures(const Image* const pictures[3], Image& joined);

 private:
  // Raises the progress; false when loading must stop (the program quits).
  bool StepDone();
  bool StopRequested() const;
  // The load order; answers false when it stopped early.
  bool LoadAll();
  bool LoadSprite(const std::string& path, bool step = true);
  bool LoadStrip(const std::string& path, int frames);
  bool LoadMirrored(const std::string& path);
  bool LoadButtonStrip(const std::string& base, bool joinStep);
  bool LoadPieces(const std::string& path, Image* pieces, Sprite* sprites);

  static std::string Key(const std::string& path);
  Sprite& NewSprite(const std::string& path);
  SpriteStrip& NewStrip(const std::string& path);

  std::mutex mCatalogLock;
  std::map<std::string, std::unique_ptr<Sprite>> mSprites;
  std::map<std::string, std::unique_ptr<SpriteStrip>> mStrips;
  std::map<std::string, std::unique_ptr<Sprite>> mMirrored;
  std::map<std::string, std::unique_ptr<Font>> mFonts;
  std::vector<std::unique_ptr<Sound>> mSounds;
  std::map<std::string, Sound*> mSoundsByName;
  std::atomic<bool> mStopLoading{false};
  TitleScreen* mTitleScreen = nullptr;
};
