#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ObjectManager.h"
#include "core/Random.h"
#include "gadgets/Gadget.h"
#include "game/BoardHost.h"
#include "game/BoardLayout.h"
#include "game/BoardLife.h"
#include "game/BoardState.h"
#include "game/Bonus.h"
#include "game/Launcher.h"
#include "game/TrackHost.h"
#include "input/LauncherDrive.h"

class Eater;
class Glorb;
class Pusher;
class Sprite;
class Track;

// The play field of one level: its tracks, the launcher, the balls in flight
// and the short-lived effects. Each tick it moves the shots and hands them to
// the tracks, keeps the launcher's colours useful, and decides when a life is
// lost and when the level is won. Themes subclass it for scenery and tracks.
class Board : public Gadget, public TrackHost {
public:
    // The host (the game) outlives the board; null runs the board on its own.
    explicit Board(BoardHost* host);
    ~Board() override;

    // --- Level set-up (the game calls these in this order) -------------
    // Reads the level's waves, title, rush and progress target for the
    // current world from the level files.
    virtual void LoadLevel(const std::string& name);
    virtual void BuildTitle();
    virtual void BeginPlay();
    // Adds a track the board owns (themes and tests) from a path text;
    // `source` names where the text came from (for the log when it cannot be
    // used).
    Track* AddTrack(const char* pathText, const char* source = "");
    // The same from a knot list (QuickSpline::LoadKnots).
    Track* AddKnotTrack(const char* knotText, const char* source = "");
    // Builds the tracks (path, covered and preferred stretches) from the
    // board's layout file and keeps the layout for drawing.
    void ApplyLayout(const BoardLayout& layout);
    const BoardLayout& Layout() const { return mLayout; }
    void SetSizeClass(int sizeClass) { mSizeClass = sizeClass; }

    // --- Gadget ----------------------------------------------------------
    void Update() override;
    void Draw() override;
    // While play stands still (paused, or waiting to resume) nothing on the
    // board moves: its picture changes only through input.
    bool Animating() override { return mHost == nullptr || !(mResume || mHost->Paused()); }
    void OnMouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnDoubleClick(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    // Keys go through the controls table (ActionMap) to OnAction.
    void OnKeyDown(uint32_t key) override;
    void OnKeyUp(uint32_t key) override;
    void OnLeave() override;
    // Keys and pads: slide, fire, swap, pause and the in-game menu, as the
    // mouse does them. Slides move the aim the launcher follows, within the
    // launcher's limits, on each tick of play.
    bool TakesPlayActions() const override { return true; }
    void OnAction(PlayerAction action, bool down) override;
    void OnSlideLean(float lean) override;

    // The in-game menu button in the top border, beside the score; the game
    // draws it, the board takes its clicks.
    static constexpr float kMenuButtonX = 214.0f, kMenuButtonY = 4.0f;
    static constexpr float kMenuButtonW = 76.0f, kMenuButtonH = 28.0f;
    static bool OnMenuButton(int x, int y);

    // --- Rules -----------------------------------------------------------
    // One tick of play (Update runs it unless the game is paused).
    void Tick();
    // The colour of a new launcher ball; `other` is skipped when it can be.
    int PickColour(int other);
    // Fires the launcher ball if the rules allow it; true when it left.
    bool TryFire();
    void ProgressFull();
    bool IsDying() const { return mState.mDying; }
    bool IsWon() const { return mState.mWinStarted; }
    // The game's progress bar reached its end (no more waves once it is
    // also shown full: ProgressFull).
    void ReachProgress() { mState.mProgressReached = true; }
    bool ProgressIsFull() const { return mState.mProgressFull; }
    // The game pauses and resumes the board (the board stands still while
    // paused).
    void SetPaused(bool paused) { mResume = paused; }
    bool IsPaused() const { return mResume; }
    int OrdinaryBallCount() const;

    // --- Bonuses, special balls and the level-won fuses --------------------
    // One bonus falls from a cleared robot's position; the kind depends on
    // what is already falling, armed or running and on the board's state.
    void DropBonus(float x, float y);
    // Six coins thrown out in a ring (the last robot of a finished level).
    void CoinBurst(float x, float y);
    // The launcher caught the bonus: its effect runs.
    void Caught(Bonus& bonus);
    Bonus* AddBonus(Bonus::Kind kind, float x, float y);
    // Live bonuses still falling (of one kind, or all with kKindCount).
    int FallingBonuses(Bonus::Kind kind = Bonus::kKindCount) const;
    bool FireBallExists() const;
    bool BombExists() const;
    // A bomb went off here: the blast grows each tick, popping what it reaches.
    void Explode(float x, float y);
    bool Exploding() const { return mState.mExplosion; }
    // The hole creature of a track index (themes add one per hole; the
    // board's object layer owns them). Null when the theme has none.
    Eater* AddEater(Eater* eater);
    Eater* EaterOf(int trackIndex) const;
    // The win sequence: every track's fuse goes to its creature.
    void StartFuses();
    bool CreaturesDone() const;
    // Plays the sound unless one of its voices is still playing.
    void PlayIfQuiet(const char* name, float volume);

    // --- TrackHost ---------------------------------------------------------
    void AddScore(int points) override;
    void AddProgress(int amount) override;
    int WorldFactor() const override;
    int Difficulty() const override;
    void CountStat(Stat stat, int add) override;
    void MaxStat(Stat stat, int value) override;
    void PlaySound(const char* name, float volume, float pitch) override;
    void FloatText(const std::string& text, float x, float y, float r, float g, float b) override;
    void BallPopped(Glorb* ball) override;
    void RobotCleared(Pusher* robot) override;
    void ChainChanged() override;
    bool InitialRush() const override { return mState.mInitialRush; }
    void EndInitialRush() override { mState.mInitialRush = false; }
    bool SlowBonus() const override { return mState.mSlowTimer > 0; }
    bool ReverseBonus() const override { return mState.mBackTimer > 0; }
    bool ProgressReached() const override { return mState.mProgressReached; }
    bool HeadColours(int& current, int& next) const override;

    // --- Drawing -------------------------------------------------------------
    // The chain as themes without scenery over it draw it: tracks, the
    // creatures, then the shots.
    void DrawChainShared();
    void DrawShots();
    // The creatures and their fuses.
    void DrawObjects();
    void DrawAimGuide();
    virtual void DrawTheme() {}
    virtual void DrawBackground();
    // The layout's scenery around the chain: each ball in its drawing pass
    // between the pieces, then the creatures, then the shots.
    void DrawLayered();
    // The layout's background picture.
    void DrawLayoutBackground();
    // The layout's overlays, over everything on the play field but the
    // floating texts.
    void DrawLayoutOverlays();
    // A scenery picture centred at (x, y), scaled (a negative scale turns it
    // round); on mirrored boards it is flipped left to right and placed at
    // the mirrored point.
    void DrawScenery(Sprite& sprite, float x, float y, float scaleX = 1.0f, float scaleY = 1.0f) const;
    bool Mirrored() const;

    BoardHost& Host() const { return *mHost; }

    // --- What the board holds, for the game, the bot, the save block and
    // tests. Containers are handed out read-only: the board alone adds and
    // removes tracks, shots and creatures.
    const std::vector<std::unique_ptr<Track>>& Tracks() const { return mTracks; }
    Launcher& GetLauncher() { return mLauncher; }
    const Launcher& GetLauncher() const { return mLauncher; }
    // Balls in flight, owned until a track takes them or they leave the top.
    const std::vector<std::unique_ptr<Glorb>>& Shots() const { return mShots; }
    void AddShot(std::unique_ptr<Glorb> shot);
    void ClearShots();
    // The hole creatures by track index order (the object layer owns them).
    const std::vector<Eater*>& Eaters() const { return mEaters; }
    // The falling bonuses (owned by this layer).
    ObjectManager& Bonuses() { return mBonuses; }
    const ObjectManager& Bonuses() const { return mBonuses; }
    // Sparks and fireworks (owned by this layer).
    ObjectManager& Particles() { return mParticles; }
    // The timers and flags between ticks (BoardState).
    const BoardState& State() const { return mState; }
    BoardState& MutableState() { return mState; }
    // Looks only (where a speck or a firework flies): never the game's own
    // generator, so that effects leave the game's course alone.
    Random& EffectRandom() { return mEffectRandom; }

    int SizeClass() const { return mSizeClass; }
    float Spacing() const { return mSpacing; }
    float HitDist() const { return mHitDist; }
    float HitDistSq() const { return mHitDistSq; }
    float BallScale() const { return mBallScale; }
    // Where the player aims (the mouse, the bot or a test).
    float AimX() const { return mAimX; }
    float AimY() const { return mAimY; }
    void SetAim(float x, float y) {
        mAimX = x;
        mAimY = y;
    }
    float TitleAlpha() const { return mTitleAlpha; }
    // Pictures without the level title over them (captures).
    void HideTitle() { mTitleAlpha = 0.0f; }
    // The in-game menu button's look.
    bool MenuHover() const { return mMenuHover; }
    bool MenuPressed() const { return mMenuPressed; }
    // The theme draws the chain itself between its scenery (DrawTheme).
    bool OwnPass() const { return mOwnPass; }
    // Extra turn of a fuse's bomb at the creature, per track index (0 or 1).
    float FuseOffset(int trackIndex) const { return mFuseOffset[trackIndex == 0 ? 0 : 1]; }
    // A restored board whose level end was reported before the save reports
    // it again.
    void RepeatLevelEnd();

    static constexpr int kSlowTicks = 900;
    static constexpr int kBackTicks = 250;
    static constexpr int kAimTicks = 1500;
    static constexpr int kCoinPoints = 250;
    static constexpr int kRobotPoints = 500;
    static constexpr float kExplosionEnd = 200.0f;
    static constexpr int kFlashTicks = 30;
    // Winning: the level is clear for kWinCountdown ticks, then the fuses
    // burn and kWinDelay ticks later the level is won.
    static constexpr int kWinCountdown = 5;
    static constexpr int kWinDelay = 300;

protected:
    // The layout file sets this (ApplyLayout).
    void SetFuseOffset(int trackIndex, float offset) { mFuseOffset[trackIndex == 0 ? 0 : 1] = offset; }
    // Theme objects drawn with the creatures (the layer owns what is added).
    ObjectManager& ObjectLayer() { return mObjectLayer; }

    void ShotFlight();
    void LoseLife();
    void DyingStep();
    void WinStep();
    void ChainChangedStep();
    void CatchBonuses();
    static void UpdateLayer(ObjectManager& layer, int& quiet);
    void ExplosionStep();
    void DropAtRobots();
    bool BombTouches(const Glorb& bomb) const;
    void UpdateEffects();
    void DrawEffects();
    void DrawTitle();
    void RollingSound(bool on);
    bool AnyBallInside() const;

private:
    BoardHost* mHost = nullptr;
    BoardLayout mLayout;
    BoardState mState;
    bool mResume = false;  // set while the game is paused

    std::vector<std::unique_ptr<Track>> mTracks;
    Launcher mLauncher;
    std::vector<std::unique_ptr<Glorb>> mShots;

    int mSizeClass = 0;
    float mSpacing = 32.0f, mHitDistSq = 1058.0f, mHitDist = 32.53f, mBallScale = 0.6f;
    float mAimX = 300.0f, mAimY = 300.0f;
    float mRushFraction = 0.25f;
    std::string mLevelName;
    std::string mTitle = "UNNAMED LEVEL";
    std::string mBanner;
    int mTitleTicks = 260;
    float mTitleAlpha = 1.0f;
    // The banner and the title as outlined pictures, made when first drawn.
    std::unique_ptr<Sprite> mBannerSprite, mTitleSprite;
    float mShotPitch = 1.0f;
    int mShotPitchTimer = 0;
    bool mFireHeld = false;
    LauncherDrive mDrive;
    bool mMenuHover = false;
    bool mMenuPressed = false;
    bool mOwnPass = false;
    float mPhase = 0.0f;

    std::vector<std::pair<float, float>> mRobotPoints;

    int mCoinIndex = 0;                   // running index of the coins' first frame
    float mFuseOffset[2] = {0.0f, 0.0f};  // extra turn of the fuse's bomb, per track index
    int mSpecialsFired = 0;
    int mBonusesCaught = 0;

    // The object layer (hole creatures), the falling bonuses, and particles
    // (sparks, fireworks).
    ObjectManager mObjectLayer;
    ObjectManager mBonuses;
    ObjectManager mParticles;
    std::vector<Eater*> mEaters;
    // The layout's moving scenery (bubbles, fish), under the chain.
    BoardLife mLife;
    int mObjectLayerQuiet = 0, mBonusesQuiet = 0, mParticlesQuiet = 0;

    // Short-lived pictures and texts over the board.
    // Popped balls leave a shrinking poof, cleared robots a halo and puffs
    // of smoke; texts float up when captions are not drawn as pictures.
    enum class EffectKind { kPoof, kHalo, kText, kSmoke, kSpeck };
    struct Effect {
        EffectKind kind = EffectKind::kPoof;
        float x = 0, y = 0, vx = 0, vy = 0;
        float scale = 1, scaleSpeed = 0, alpha = 1, alphaSpeed = 0;
        float r = 1, g = 1, b = 1;
        int life = 0;
        int image = 0;  // which smoke picture
        std::string text;
    };
    std::vector<Effect> mEffects;
    Random mEffectRandom{20061};
    // Floating captions (points, combos, bonuses) when pictures are drawn.
    ObjectManager mTextLayer;
};
