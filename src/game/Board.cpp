/*
 * Runs one level of play: chains of balls roll along tracks towards holes while the player fires
 * balls up at them. A layout or the caller adds the tracks, LoadLevel shares the waves out over
 * them and BeginPlay samples their curves, so the calls are needed in that order. Update then
 * drives Tick, which moves tracks, shots, bonuses and effects in a fixed sequence and lets mState
 * carry the phases of dying, rewinding, exploding and winning from tick to tick. Score, lives,
 * statistics and menus go through the host, and Draw paints the same state without advancing it.
 */
#include "game/Board.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/Sound.h"
#include "audio/SoundInstance.h"
#include "core/Console.h"
#include "core/XMLDocument.h"
#include "gadgets/OutlinedText.h"
#include "gadgets/ResourceCache.h"
#include "gadgets/ResourceCatalog.h"
#include "gadgets/TextFloater.h"
#include "game/Eater.h"
#include "game/Glorb.h"
#include "game/LevelConfig.h"
#include "game/Pusher.h"
#include "game/Segment.h"
#include "game/Track.h"
#include "game/Wick.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Matrix.h"
#include "graphics/Sprite.h"
#include "input/ActionMap.h"
#include "input/MouseButton.h"
#include "platform/DataPath.h"

namespace {

// Values for one ball size. The hit distance is kept squared so that contact tests need no square
// root.
struct SizeValues {
    float scale, spacing, hitDistSq;
};

// Indexed by the size class, which BeginPlay clamps to 0..2. The hit distance is slightly more
// than the spacing: for the first row the root of 1058 is about 32.5 against a spacing of 32.
const SizeValues kSizes[3] = {{0.6f, 32.0f, 1058.0f}, {0.8f, 42.0f, 1800.0f}, {1.0f, 53.0f, 2888.0f}};

// Indexed by the world number clamped to 0..4, so a new world needs both a name here and a wider
// clamp in BuildTitle.
const char* const kWorldNames[5] = {"TAVENOR", "TESK", "PELLIX", "FENNICK", "BODRIN"};

// A shot above this height has missed and is removed; the aim guide stops its search for a contact
// at the same height.
constexpr float kShotTop = -40.0f;
// How long the rolling sound takes to die away once every chain has stopped.
constexpr int kRollFadeMs = 120;
// Shots advance by this distance between contact tests, so a ball is met within a quarter of a
// pixel of the true contact height.
constexpr float kSubStep = 0.25f;
// Spent in steps of kSubStep with zero included: 9.0, 8.75 and so on down to 0.0 makes 37 steps,
// so a shot climbs 9.25 pixels a tick.
constexpr float kStepBudget = 9.0f;

// One shared host for boards built without their own. It is created on first use and lives until
// the program ends.
BoardHost& DefaultHost() {
    static BoardHost host;
    return host;
}

// The world file of the level: the game usually keeps all five parsed;
// without them (tests, benchmarks) the file is read here.
LevelConfig::Level ReadLevel(const BoardHost& host, const std::string& name, int world, int difficulty) {
    const int index = LevelConfig::WorldFileIndex(world);
    if (const XMLDocument* parsed = host.LevelDocument(index)) return LevelConfig::ReadLevel(*parsed, name, difficulty);
    XMLDocument doc;
    std::vector<uint8_t> bytes;
    if (DataPath::Shared().Read("Data\\Difficulty" + std::to_string(index + 1) + ".CFG", bytes)) {
        // The file's bytes carry no terminating zero; the string copy supplies the one that c_str
        // promises.
        std::string text(bytes.begin(), bytes.end());
        doc.Parse(text.c_str());
    }
    // After a failed read the document is still empty, and it is passed on all the same; LoadLevel
    // decides by the found flag of the result.
    return LevelConfig::ReadLevel(doc, name, difficulty);
}

}  // namespace

namespace {

// The main colour of a ball colour's picture (red, green, blue in 0..1), for
// effects tinted like the ball.
void BallTint(int colour, float& red, float& green, float& blue) {
    static const uint32_t kStripColours[8] = {0xe8283a, 0xff9418, 0xffd92e, 0x34c440,
                                              0x22c9e6, 0x2f5ff0, 0x9b45f5, 0xff5cc3};
    // The mask keeps the index within the eight entries whatever picture number comes back.
    const uint32_t rgb = kStripColours[ResourceCatalog::Shared().ColourPicture(colour) & 7];
    red = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
    green = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
    blue = static_cast<float>(rgb & 0xFF) / 255.0f;
}

}  // namespace

// A null host is replaced here, which is why the methods below call mHost without testing it.
Board::Board(BoardHost* host) : mHost(host != nullptr ? host : &DefaultHost()) {
    mName = "board";
    // Starts the fallback cycle of PickColour at a random one of its three colours.
    mState.mFallbackColour = RandomInt(3);
    mRect = Rect{0, 0, 800, 600};
}

// The layers are emptied in the body, while the board's other members still exist, because objects
// in them such as the eaters were given a pointer to this board.
Board::~Board() {
    RollingSound(false);
    mTextLayer.Clear();
    mObjectLayer.Clear();
    mBonuses.Clear();
    mParticles.Clear();
}

// The track is added even when its path fails to load, so the numbering of later tracks does not
// shift. The board owns it; the returned pointer stays good when mTracks grows, because the list
// holds pointers rather than the tracks themselves.
Track* Board::AddTrack(const char* pathText, const char* source) {
    auto track = std::make_unique<Track>(this);
    track->mTrackIndex = static_cast<int>(mTracks.size());
    track->mSource = source != nullptr ? source : "";
    // This reason stands when there is no text at all; LoadPath gets its address so that it can
    // report a more exact one.
    std::string why = "the file is missing or empty";
    if (pathText == nullptr || !track->mSpline.LoadPath(pathText, &why))
        Log("Track %s: no track, %s", track->mSource.c_str(), why.c_str());
    mTracks.push_back(std::move(track));
    return mTracks.back().get();
}

// Follows the same rules as AddTrack, including keeping a track that failed to load, but builds
// the spline from knot text.
Track* Board::AddKnotTrack(const char* knotText, const char* source) {
    auto track = std::make_unique<Track>(this);
    track->mTrackIndex = static_cast<int>(mTracks.size());
    track->mSource = source != nullptr ? source : "";
    std::string why = "the file is missing or empty";
    if (knotText == nullptr || !track->mSpline.LoadKnots(knotText, &why))
        Log("Track %s: no track, %s", track->mSource.c_str(), why.c_str());
    mTracks.push_back(std::move(track));
    return mTracks.back().get();
}

// ---------------------------------------------------------------------------
// Set-up

void Board::LoadLevel(const std::string& name) {
    // The name is stored before the lookup, so it changes even when the level is not found.
    mLevelName = name;
    LevelConfig::Level level = ReadLevel(*mHost, name, mHost->World(), mHost->Difficulty());
    // An unknown level leaves the title, the rush fraction and the waves as they were.
    if (!level.found) return;
    // Values missing from the level's entry do not overwrite what the board or the host already
    // has.
    if (level.hasProgress) mHost->SetProgressTarget(level.progress);
    if (level.hasDisplayName) mTitle = level.displayName;
    if (level.hasRush) mRushFraction = level.rush;
    // The waves are divided by the number of tracks present now, so a track added later would get
    // none of them.
    std::vector<LevelConfig::TrackWaves> shares =
        LevelConfig::Distribute(level.waves, static_cast<int>(mTracks.size()));
    // Both sizes are checked, so a shorter list of shares leaves the remaining tracks without
    // waves instead of reading past its end.
    for (size_t t = 0; t < mTracks.size() && t < shares.size(); ++t)
        for (const WaveRecord& wave : shares[t].queue) mTracks[t]->AddWave(wave);
}

// Makes the heading: world 0, group 1 and level index 0 give "TAVENOR LEVEL 1-1". Call it after
// LoadLevel, because it also drops the cached picture of the title that LoadLevel sets.
void Board::BuildTitle() {
    int world = std::clamp(mHost->World(), 0, 4);
    int group = mHost->DoorGroup();
    int index = mHost->LevelIndex();
    char text[96];
    std::snprintf(text, sizeof text, "%s LEVEL %d-%d", kWorldNames[world], group, index + 1);
    mBanner = text;
    // DrawTitle renders each picture once and keeps it; an old one would go on showing the
    // previous text.
    mBannerSprite.reset();
    mTitleSprite.reset();
    // The heading stands at full strength for 260 ticks, then Tick takes 0.01 off its alpha each
    // time, about 100 ticks more.
    mTitleTicks = 260;
    mTitleAlpha = 1.0f;
}

// Turns the size class into concrete distances and prepares the tracks with them. SetSizeClass has
// to come earlier, since a later change of class does not reach the samples already built here.
void Board::BeginPlay() {
    const SizeValues& v = kSizes[std::clamp(mSizeClass, 0, 2)];
    mBallScale = v.scale;
    mSpacing = v.spacing;
    mHitDistSq = v.hitDistSq;
    mHitDist = std::sqrt(v.hitDistSq);
    bool mirror = mHost->Mirrored();
    for (auto& track : mTracks) {
        // The curve is flipped about the middle of the 800 pixel field before sampling, so that
        // the samples follow the mirrored path.
        if (mirror) track->mSpline.MirrorX(400.0f);
        track->BuildSamples(mSpacing, mHitDistSq, mBallScale, mRushFraction);
    }
    mLauncher.SetSizeClass(mSizeClass);
    mHost->ZeroLevelStats();
}

// ---------------------------------------------------------------------------
// Input

bool Board::OnMenuButton(int x, int y) {
    // The right and bottom edges are excluded, so the area is exactly kMenuButtonW by kMenuButtonH
    // pixels.
    return x >= kMenuButtonX && x < kMenuButtonX + kMenuButtonW && y >= kMenuButtonY && y < kMenuButtonY + kMenuButtonH;
}

void Board::OnMouseMove(int x, int y) {
    mAimX = static_cast<float>(x);
    mAimY = static_cast<float>(y);
    mMenuHover = OnMenuButton(x, y);
}

void Board::OnLeave() { mMenuHover = false; }

// The aim has to follow the pointer while a button is down as well, or the launcher would stand
// still during held fire.
void Board::MouseDrag(int x, int y) {
    mAimX = static_cast<float>(x);
    mAimY = static_cast<float>(y);
    Gadget::MouseDrag(x, y);
}

void Board::OnMouseDown(int x, int y, int button) {
    mAimX = static_cast<float>(x);
    mAimY = static_cast<float>(y);
    if (button == kMouseLeft) {
        // On a paused board the click is used up by resuming and fires nothing. With a panel up or
        // the game over it does not even resume.
        if (mHost->Paused()) {
            if (!mHost->GameOver() && !mHost->PanelShown()) mHost->ResumeLevel();
            return;
        }
        if (OnMenuButton(x, y) && !mHost->GameOver()) {
            // The press is only remembered; the menu opens on release in OnMouseUp. Returning here
            // keeps the same click from firing a ball.
            mMenuPressed = true;
            return;
        }
        // Set before the first attempt, so that if the launcher is not ready yet Tick goes on
        // trying while the button stays down.
        mFireHeld = true;
        TryFire();
    } else if (button == kMouseRight) {
        mLauncher.RequestSwap();
    }
}

// The second press of a quick pair counts as an ordinary one, so fast clicking does not lose
// shots.
void Board::OnDoubleClick(int x, int y, int button) { OnMouseDown(x, y, button); }

void Board::OnMouseUp(int x, int y, int button) {
    if (button != kMouseLeft) return;
    // Held fire ends wherever the pointer is when the button comes up.
    mFireHeld = false;
    if (mMenuPressed) {
        mMenuPressed = false;
        // The menu needs both press and release on its button; sliding off before letting go
        // cancels it.
        if (OnMenuButton(x, y) && !mHost->GameOver() && !mHost->PanelShown()) mHost->OpenMenu();
    }
}

// Keys become actions in the play context first, so OnAction is the single place that defines what
// they do. Release takes the same path, which ends sliding and held fire.
void Board::OnKeyDown(uint32_t key) { OnAction(ActionMap::ForKey(key, ActionContext::kPlay), true); }

void Board::OnKeyUp(uint32_t key) { OnAction(ActionMap::ForKey(key, ActionContext::kPlay), false); }

void Board::OnAction(PlayerAction action, bool down) {
    switch (action) {
        case PlayerAction::kSlideLeft:
        case PlayerAction::kSlideRight: {
            const int dir = action == PlayerAction::kSlideLeft ? -1 : 1;
            if (!down) {
                // The direction is passed along so that letting go of one key need not end a slide
                // still held by the other.
                mDrive.Release(dir);
                break;
            }
            // Keys take over from wherever the pointer left the aim.
            if (!mDrive.Active()) mAimX = mLauncher.mX;
            mDrive.Press(dir);
            break;
        }
        case PlayerAction::kFire:
            if (!down) {
                mFireHeld = false;
                break;
            }
            // As a click: a paused board resumes, a playing one fires (and
            // keeps firing while held).
            if (mHost->Paused()) {
                if (!mHost->GameOver() && !mHost->PanelShown()) mHost->ResumeLevel();
                break;
            }
            mFireHeld = true;
            TryFire();
            break;
        case PlayerAction::kSwap:
            if (down) mLauncher.RequestSwap();
            break;
        case PlayerAction::kPause:
            // With the menu open or a panel up the game ignores it.
            if (down && !mHost->GameOver()) mHost->TogglePause();
            break;
        case PlayerAction::kMenu:
            if (down && !mHost->GameOver() && !mHost->PanelShown()) mHost->OpenMenu();
            break;
        default:
            break;
    }
}

void Board::OnSlideLean(float lean) {
    // The aim is taken from the launcher before the lean is stored, because storing it may make
    // the drive active and this test would then be skipped.
    if (!mDrive.Active()) mAimX = mLauncher.mX;
    mDrive.SetStick(lean);
}

// Launches the current ball if the rules allow it and returns true only when a ball has left the
// launcher. Held fire calls it every tick, so a refusal has to stay free of side effects.
bool Board::TryFire() {
    if (mState.mDying || mState.mWinStarted || mState.mFinished || mState.mExplosion || !mLauncher.Ready()) return false;
    if (mHost->Paused()) return false;
    // Ready() was true above and has to mean that a ball is loaded, since the pointer is used
    // without a null test.
    Glorb* ball = mLauncher.Current();
    bool specialFlying = false;
    for (const auto& shot : mShots)
        if (shot->mSpecial || shot->mBomb) specialFlying = true;
    // A fireball or bomb flies alone: it waits until no shot is in the air, and while it flies
    // ordinary balls are refused too.
    if (ball->mSpecial || ball->mBomb) {
        if (!mShots.empty()) return false;
    } else if (specialFlying) {
        return false;
    }
    if (ball->mSpecial) {
        PlaySound("Sounds\\FIREBALL", 1.0f, 1.0f);
    } else {
        PlaySound("Sounds\\shot_sound", 1.0f, mShotPitch);
        // Shots in quick succession sound higher and higher. From 1.0 the ninth step would give
        // 1.675 and is cut to 1.65; each such shot also restarts the timer that brings the pitch
        // back to 1.0.
        mShotPitch = std::min(mShotPitch + 0.075f, 1.65f);
        mShotPitchTimer = 150;
    }
    if (ball->mSpecial || ball->mBomb) {
        ++mSpecialsFired;
        mHost->CountSpecialFired();
    }
    CountStat(Stat::kGlorbsLaunched, 1);
    // Ownership moves from the launcher to mShots here. The statistics above read the ball first,
    // while it is still the launcher's.
    std::unique_ptr<Glorb> shot = mLauncher.TakeShot();
    // PickColour prefers balls with this flag, so the shot counts among them once it has joined a
    // chain.
    shot->mSeen = true;
    // A flying ball belongs to no chain. Links left from earlier would tie it to a track, a
    // segment or a gap it has not reached.
    shot->mTrack = nullptr;
    shot->mSegment = nullptr;
    shot->mGapA = shot->mGapB = nullptr;
    mShots.push_back(std::move(shot));
    return true;
}

// ---------------------------------------------------------------------------
// Colours

int Board::PickColour(int other) {
    // Danger help: the colour of the ball closest to a hole.
    Glorb* danger = nullptr;
    // Has a meaning only once danger is set, which is why the loop tests the pointer first.
    float nearest = 0.0f;
    for (auto& track : mTracks) {
        for (Glorb* b : track->Balls()) {
            if (b->mIsPusher || b->mSpecial || b->mBomb) continue;
            float left = track->mLength - b->mDistance;
            if (danger == nullptr || left < nearest) {
                danger = b;
                nearest = left;
            }
        }
    }
    // Below 250 from the hole the endangered colour is handed out directly, at most three times
    // running. With colour 2 at 180 the first three calls return 2 and the fourth goes on to the
    // random choice; the count restarts only when a different colour becomes the endangered one.
    if (danger != nullptr && nearest < 250.0f) {
        int c = danger->mColour;
        if (c != mState.mHelpColour) {
            mState.mHelpColour = c;
            mState.mHelpRepeat = 0;
        }
        if (mState.mHelpRepeat < 3) {
            ++mState.mHelpRepeat;
            mState.mFallbackUsed = false;
            return c;
        }
    }

    // The first pass leaves out the other ball's colour so that the launcher offers two different
    // ones. The second pass admits it, for a board where no other colour is left.
    for (int pass = 0; pass < 2; ++pass) {
        // In falling order of preference: balls on the track's preferred stretches, balls within
        // 750 of the hole, balls already seen, and finally any ordinary ball. The first set with
        // an entry decides.
        std::vector<int> sets[4];
        for (auto& track : mTracks) {
            for (Glorb* b : track->Balls()) {
                if (b->mIsPusher || b->mSpecial || b->mBomb) continue;
                if (pass == 0 && b->mColour == other) continue;
                bool preferred = false;
                for (const auto& range : track->mPreferred)
                    if (b->mDistance >= range.first && b->mDistance <= range.second) preferred = true;
                if (preferred) sets[0].push_back(b->mColour);
                if (track->mLength - b->mDistance < 750.0f) sets[1].push_back(b->mColour);
                if (b->mSeen) sets[2].push_back(b->mColour);
                sets[3].push_back(b->mColour);
            }
        }
        for (auto& set : sets) {
            if (!set.empty()) {
                mState.mFallbackUsed = false;
                // A set holds one entry per ball, not per colour, so common colours come up more
                // often: six balls of one colour and two of another give the first a chance of
                // three in four.
                return set[static_cast<size_t>(RandomInt(static_cast<int>(set.size())))];
            }
        }
    }
    // With no ordinary ball to copy, the colour moves one step up or down among 0..2 and so never
    // repeats at once. The added 3 keeps the remainder from going negative: 0 - 1 + 3 gives 2.
    mState.mFallbackColour = (mState.mFallbackColour + (RandomInt(2) == 0 ? -1 : 1) + 3) % 3;
    mState.mFallbackUsed = true;
    return mState.mFallbackColour;
}

// Reports the launcher's colours only while no track holds a ball. On false both outputs are left
// untouched; on true an empty slot is reported as -1.
bool Board::HeadColours(int& current, int& next) const {
    for (const auto& track : mTracks)
        if (!track->Balls().empty()) return false;
    current = mLauncher.Current() != nullptr ? mLauncher.Current()->mColour : -1;
    next = mLauncher.Next() != nullptr ? mLauncher.Next()->mColour : -1;
    return true;
}

int Board::OrdinaryBallCount() const {
    int n = 0;
    for (const auto& track : mTracks) n += track->OrdinaryBallCount();
    return n;
}

// ---------------------------------------------------------------------------
// Host calls

void Board::AddScore(int points) { mHost->AddScore(points); }

void Board::AddProgress(int amount) { mHost->AddProgress(amount); }

// Gives 1 to 5 for worlds 0 to 4, with numbers outside that range clamped first.
int Board::WorldFactor() const { return std::clamp(mHost->World(), 0, 4) + 1; }

int Board::Difficulty() const { return mHost->Difficulty(); }

// Each count goes to the level's statistics and to the lifetime ones, so callers must not report
// it twice themselves.
void Board::CountStat(Stat stat, int add) {
    mHost->CountLevelStat(stat, add);
    mHost->CountLifetimeStat(stat, add);
}

void Board::MaxStat(Stat stat, int value) {
    mHost->MaxLevelStat(stat, value);
    mHost->MaxLifetimeStat(stat, value);
}

void Board::PlaySound(const char* name, float volume, float pitch) {
    ResourceCatalog::Shared().Play(name, volume, pitch);
}

// Shows a short caption by one of two routes: a floater in the text layer when the device and its
// font are ready, otherwise a simple text effect that DrawEffects prints.
void Board::FloatText(const std::string& text, float x, float y, float r, float g, float b) {
    if (gGraphics.mDeviceReady && ResourceCatalog::Shared().GetFont("Fonts\\Arial24Bold") != nullptr) {
        // Outlined captions that keep clear of each other.
        // The caption joins the board's text layer, which owns it.
        TextFloater::ScopedLayer scope(mTextLayer);
        new TextFloater(text, x, y, true, false, r, g, b, 1.0f, 0.0f, 0.12f, 0.3f);
        return;
    }
    Effect e;
    e.kind = EffectKind::kText;
    e.x = x;
    e.y = y;
    e.vy = -0.6f;
    e.alphaSpeed = -0.008f;
    e.r = r;
    e.g = g;
    e.b = b;
    e.text = text;
    // Texts raised at the same spot stack upwards instead of overlapping.
    for (const Effect& other : mEffects)
        if (other.kind == EffectKind::kText && other.life < 30 && std::fabs(other.x - x) < 1.0f &&
            std::fabs(other.y - e.y) < 24.0f)
            e.y = other.y - 26.0f;
    // Added after the loop, so the caption is not compared with itself. The height changes during
    // the loop, which lets it climb a stack: with captions at 100 and 74, a new one at 100 goes to
    // 74 and then to 48.
    mEffects.push_back(e);
}

void Board::BallPopped(Glorb* ball) {
    Effect e;
    e.kind = EffectKind::kPoof;
    e.x = ball->mX;
    e.y = ball->mY;
    e.scale = ball->mScale;
    // The loss per tick is 4.5 percent of the starting scale, so a poof of any size is gone after
    // 23 ticks.
    e.scaleSpeed = -ball->mScale * 0.045f;
    mEffects.push_back(e);
    // Colours outside the eight known ones get the smoke but no tinted specks.
    if (ball->mColour < 0 || ball->mColour >= 8) return;
    // A small burst of specks in the ball's own colour flies out of the smoke.
    float r = 1, g = 1, b = 1;
    BallTint(ball->mColour, r, g, b);
    const int kSpecks = 5;
    // A random turn for the whole burst, so that the specks do not leave in the same five
    // directions each time. Specks draw from mEffectRandom, apart from the RandomInt calls that
    // choose colours and bonuses.
    const float turn = mEffectRandom.Float(72.0f);
    for (int i = 0; i < kSpecks; ++i) {
        // Five specks 72 degrees apart fill the circle; the extra jitter is smaller than that
        // step, so they keep their order around it.
        const float rad = (turn + 72.0f * static_cast<float>(i) + mEffectRandom.Float(30.0f)) * 3.14159265f / 180.0f;
        const float speed = 2.2f + mEffectRandom.Float(1.6f);
        Effect speck;
        speck.kind = EffectKind::kSpeck;
        speck.x = ball->mX;
        speck.y = ball->mY;
        speck.vx = std::cos(rad) * speed;
        speck.vy = std::sin(rad) * speed;
        speck.scale = 1.2f * ball->mScale;
        speck.scaleSpeed = -0.025f;
        speck.alphaSpeed = -0.03f;
        speck.r = r;
        speck.g = g;
        speck.b = b;
        mEffects.push_back(speck);
    }
}

void Board::RobotCleared(Pusher* robot) {
    PlaySound("Sounds\\ROBO_BUST", 1.0f, 1.0f);
    // The robot's points count like every other score of the board.
    int points = AdjustScore(kRobotPoints);
    AddScore(points);
    FloatText(std::to_string(points), robot->mX, robot->mY, 1.0f, 1.0f, 1.0f);
    Effect halo;
    halo.kind = EffectKind::kHalo;
    halo.x = robot->mX;
    halo.y = robot->mY;
    halo.scale = robot->mScale;
    halo.scaleSpeed = 0.045f;
    halo.alphaSpeed = -0.025f;
    mEffects.push_back(halo);
    // Steps of 20 degrees send out 18 puffs in a full ring, with slightly different speeds so that
    // the ring looks ragged.
    for (int angle = 0; angle < 360; angle += 20) {
        Effect puff;
        puff.kind = EffectKind::kSmoke;
        puff.image = RandomInt(3);
        float speed = 2.0f + RandomFloat();
        float rad = angle * 3.14159265f / 180.0f;
        puff.x = robot->mX;
        puff.y = robot->mY;
        puff.vx = std::cos(rad) * speed;
        puff.vy = std::sin(rad) * speed;
        puff.scale = 0.6f;
        puff.scaleSpeed = 0.005f + RandomFloat() * 0.005f;
        puff.alphaSpeed = -0.02f;
        mEffects.push_back(puff);
    }
    // Only the position is noted, so the robot need not exist any more when DropAtRobots turns it
    // into a bonus at the end of the tick.
    mRobotPoints.emplace_back(robot->mX, robot->mY);
}

// Just raises a flag. Tick acts on it when no shot is in the air, so several changes in between
// lead to one refresh.
void Board::ChainChanged() { mState.mChainChanged = true; }

// No track may spawn from here on. WinStep needs this state on every track before it can count the
// level as cleared.
void Board::ProgressFull() {
    mState.mProgressFull = true;
    for (auto& track : mTracks) track->SetSpawningStopped(true);
}

// ---------------------------------------------------------------------------
// One tick

void Board::Update() {
    // Time stands still as a whole: no timer or effect advances, and the rolling sound is faded
    // because Tick is not there to stop it.
    if (mResume || mHost->Paused()) {
        RollingSound(false);
        return;
    }
    Tick();
}

// Advances the level by one step. The order matters: tracks move before shots, so contacts are
// tested against this tick's ball positions, and the win, colour, blast and bonus steps come after
// both.
void Board::Tick() {
    // 1. Counters.
    if (mShotPitchTimer > 0 && --mShotPitchTimer == 1) mShotPitch = 1.0f;
    if (mState.mSlowTimer > 0) --mState.mSlowTimer;
    if (mState.mBackTimer > 0) --mState.mBackTimer;
    if (mState.mAimTimer > 0) --mState.mAimTimer;
    if (mState.mFlashTimer > 0) --mState.mFlashTimer;
    // The factor makes the shake die away smoothly and the subtraction brings it to exactly zero.
    // A blast's 12 becomes 10.7 on the next tick.
    mState.mShake = std::max(0.0f, mState.mShake * 0.9f - 0.1f);
    if (mState.mShake > 0.0f) {
        mState.mShakeX = (RandomFloat() * 2.0f - 1.0f) * mState.mShake;
        mState.mShakeY = (RandomFloat() * 2.0f - 1.0f) * mState.mShake;
    } else {
        mState.mShakeX = mState.mShakeY = 0.0f;
    }
    mPhase += 0.01f;
    if (mPhase >= 1.0f) mPhase -= 1.0f;
    if (mTitleTicks > 0) --mTitleTicks;
    else mTitleAlpha = std::max(0.0f, mTitleAlpha - 0.01f);

    // 2. Rolling sound: follows the fastest moving run of balls.
    float fastest = 0.0f;
    // A segment made up of a pusher alone is left out, so an empty pusher on its way does not keep
    // the sound going.
    for (auto& track : mTracks)
        for (Segment* s : track->Segments())
            if (!(s->mBalls.size() == 1 && s->Rear()->mIsPusher)) fastest = std::max(fastest, std::fabs(s->mSpeed));
    // Called before the voice is adjusted, so the loop is already running when its volume and
    // pitch are set. Dying silences it even though the chains still move.
    RollingSound(fastest > 0.0f && !mState.mDying);
    if (fastest > 0.0f && !mState.mDying) {
        if (Sound* roll = ResourceCatalog::Shared().GetSound("Sounds\\ROLL")) {
            if (SoundInstance* voice = roll->Voice(0)) {
                // Louder and higher with speed, each with a ceiling: a speed of 2 gives a volume
                // of about 0.38 and a pitch of 0.9, and the volume stops rising at 5.25.
                voice->SetVolume(std::min(0.25f + fastest / 15.0f, 0.6f));
                voice->SetPitch(std::min(0.65f + fastest * 0.125f, 1.55f));
            }
        }
    }

    // 3. Start delay, then the tracks.
    if (mState.mStartDelay > 0) {
        // Only the tracks wait for the delay; the launcher, shots and effects below run on.
        --mState.mStartDelay;
    } else {
        bool lost = false;
        for (auto& track : mTracks) {
            track->Update();
            if (track->Lost()) lost = true;
        }
        // The result is gathered over all tracks first, so two chains reaching their holes in one
        // tick cost a single life. The state tests keep the loss from being counted again while
        // dying, or once the win has begun.
        if (lost && !mState.mDying && !mState.mWinStarted) LoseLife();
    }

    // 4. Dying and the rewind.
    if (mState.mDying) DyingStep();

    // 5. Shots, launcher, effects.
    ShotFlight();
    // Repeats the attempt every tick while fire is held; TryFire refuses until the launcher is
    // ready, which sets the pace.
    if (mFireHeld) TryFire();
    // The keys or stick move the aim within the launcher's limits before the launcher updates, so
    // it reacts in the same tick.
    if (mDrive.Active()) mAimX = mDrive.Step(mAimX, mLauncher.mMinX, mLauncher.mMaxX);
    mLauncher.Update(*this);
    UpdateLayer(mObjectLayer, mObjectLayerQuiet);
    UpdateLayer(mBonuses, mBonusesQuiet);
    UpdateLayer(mParticles, mParticlesQuiet);
    UpdateEffects();
    mLife.Update();
    mTextLayer.Update();

    // 6. The launcher catches bonuses.
    CatchBonuses();

    // 7. Level won.
    WinStep();

    // 8. Colour refresh after the chain changed.
    if (mState.mChainChanged && mShots.empty()) ChainChangedStep();

    // 9. A bomb's blast.
    ExplosionStep();

    // 10. Cleared robots drop bonuses.
    DropAtRobots();

    // 11. Initial rush comes back while the screen is empty.
    if (!mState.mInitialRush && !AnyBallInside()) mState.mInitialRush = true;
}

// Updates a layer and keeps in quiet how many more updates it is owed after becoming empty.
void Board::UpdateLayer(ObjectManager& layer, int& quiet) {
    // An empty layer is left alone once the objects killed last have had
    // the two updates their deletion takes.
    if (layer.Count() > 0) quiet = 3;
    // While objects remain the counter is set to 3 and falls to 2 in the same call, so an emptied
    // layer gets exactly two more updates.
    if (quiet <= 0) return;
    --quiet;
    layer.Update();
}

// Made to be called every tick: a loop that is already running is not restarted. It uses voice 0,
// the same one whose volume and pitch Tick adjusts.
void Board::RollingSound(bool on) {
    Sound* roll = ResourceCatalog::Shared().GetSound("Sounds\\ROLL");
    SoundInstance* voice = roll != nullptr ? roll->Voice(0) : nullptr;
    if (voice == nullptr) return;
    if (!on) {
        // Faded, not cut: a chain that stops rolls to a halt.
        if (voice->IsPlaying()) voice->FadeOut(kRollFadeMs);
        return;
    }
    // One loop, sample-exact, for as long as any chain moves.
    if (!voice->IsLooping()) voice->PlayLooping(0.25f);
}

// Tells whether a ball is at least 25 pixels inside the left, right and top edges. There is no
// test at the bottom. Tick switches the initial rush on again when the answer is no.
bool Board::AnyBallInside() const {
    for (const auto& track : mTracks)
        for (const Glorb* b : track->Balls())
            if (b->mX > 25.0f && b->mX < 775.0f && b->mY > 25.0f) return true;
    return false;
}

void Board::ShotFlight() {
    // The index moves on only when the shot stays. After an erase the next shot has slipped into
    // the same position.
    for (size_t i = 0; i < mShots.size();) {
        std::unique_ptr<Glorb>& shot = mShots[i];
        if (shot->mY < kShotTop) {
            CountStat(Stat::kMissedShots, 1);
            // A fireball is not stopped by what it burns, so it leaves over the top. Only then are
            // the chain ends it may have separated checked and the launcher's colours refreshed.
            if (shot->mSpecial) {
                for (auto& track : mTracks) track->CheckTouchingEnds();
                mState.mChainChanged = true;
            }
            mShots.erase(mShots.begin() + static_cast<long>(i));
            continue;
        }
        shot->Update();
        // The gap pair outlives the gap timer: a long shot through a gap
        // still earns its bonus.
        if (shot->mGapTimer > 0) --shot->mGapTimer;
        bool taken = false;
        for (float budget = kStepBudget; budget >= 0.0f && !taken; budget -= kSubStep) {
            shot->mY -= kSubStep;
            if (shot->mSpecial) {
                // A fireball burns through: nothing takes it.
                for (auto& track : mTracks) track->DestroyBallAt(shot->mX, shot->mY);
                // Skips the insertion below, so a fireball neither joins a chain nor ends its
                // flight here.
                continue;
            }
            if (shot->mBomb) {
                if (BombTouches(*shot)) {
                    Explode(shot->mX, shot->mY);
                    taken = true;
                }
                continue;
            }
            for (auto& track : mTracks) {
                // The ball is lent to each track in turn. A null result means that the track has
                // kept it; otherwise it comes back and can be offered to the next one.
                shot = track->TryInsert(std::move(shot));
                if (shot == nullptr) {
                    // The shot is null from here on. Breaking out and setting the flag end both
                    // loops before it would be used again.
                    taken = true;
                    break;
                }
            }
        }
        if (taken) {
            mShots.erase(mShots.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

// Starts the dying phase. The host takes the life and says whether it was the last; the visible
// sequence then runs in DyingStep.
void Board::LoseLife() {
    PlaySound("Sounds\\DiedSong", 1.0f, 1.0f);
    bool gameOver = mHost->LoseLife();
    if (gameOver) {
        mState.mGameOver = true;
        // With no life left there will be no rewind, so the launcher and the shots in the air fade
        // away.
        mLauncher.StartFade();
        for (auto& shot : mShots) shot->StartFadeOut();
    }
    // Every track is marked, including those whose chain had not reached the hole, since DyingStep
    // waits for all of them to finish.
    for (auto& track : mTracks) track->MarkLost();
    mState.mDying = true;
    // A negative timer means that the tracks are still running out; DyingStep sets the real pause
    // when they are done.
    mState.mDeathTimer = -1;
    mFireHeld = false;
}

// Works through the phases of a lost life, one piece per tick: wait for the tracks to finish,
// pause, then either report the end of the game or rewind, brake, fade the overlay and resume
// play.
void Board::DyingStep() {
    if (!mState.mRewinding) {
        if (mState.mDeathTimer < 0) {
            bool finished = true;
            for (auto& track : mTracks)
                if (!track->IsFinished()) finished = false;
            // The pause of 100 ticks begins on the tick after the last track has finished.
            if (finished) mState.mDeathTimer = 100;
            return;
        }
        if (mState.mDeathTimer > 0 && --mState.mDeathTimer > 0) return;
        if (mState.mGameOver) {
            if (!mState.mFinished) {
                // The phase stays here for good once the game is over, so the flag limits the call
                // to the host to one.
                mState.mFinished = true;
                mHost->DeathPauseOver();
            }
            return;
        }
        PlaySound("Sounds\\DIEDSONGREVERSE", 1.0f, 1.0f);
        mState.mRewinding = true;
        mState.mRewindStopped = false;
        mState.mRewindSpin = static_cast<float>(RandomInt(360));
        mState.mOverlayFade = 1.0f;
        mState.mOverlayAlpha = 1.0f;
        // The waves are slowed at most twice. Two scalings leave 0.85 times 0.85, about 72 percent
        // of the speed; later deaths bring no further relief.
        if (mState.mDeaths < 2) {
            for (auto& track : mTracks) track->ScaleWaveSpeeds(0.85f);
        }
        ++mState.mDeaths;
        return;
    }

    mState.mRewindSpin += 3.5f;
    bool allBack = true;
    for (auto& track : mTracks) {
        // The last ball in the list is the one furthest along. An empty track counts as already
        // rolled back.
        float front = track->Balls().empty() ? 0.0f : track->Balls().back()->mDistance;
        if (front > track->mLength * 0.65f) allBack = false;
    }
    // Latched, so that once braking has begun the full rewind speed is not applied again.
    if (allBack) mState.mRewindStopped = true;
    if (!mState.mRewindStopped) {
        for (auto& track : mTracks) {
            // The speed is set anew every tick, which overrides whatever the track's own update
            // has made of it.
            for (Segment* s : track->Segments()) track->SetSegmentSpeed(s, -15.0f);
            for (Glorb* b : track->Balls()) {
                // Balls that vanished into the hole come back into view only when they are rolled
                // back to less than 25 beyond the end of the track.
                if (b->mDistance < track->mLength + 25.0f && b->mAlpha < 1.0f) {
                    b->mFading = true;
                    b->mFadeSpeed = 0.05f;
                }
            }
        }
        return;
    }
    bool stopped = true;
    for (auto& track : mTracks) {
        for (Segment* s : track->Segments()) {
            // Braking raises the speed by 0.1 a tick and stops at zero, so a chain at -15 takes
            // about 150 ticks. The minimum keeps it from starting forwards.
            float v = std::min(0.0f, s->mSpeed + 0.1f);
            track->SetSegmentSpeed(s, v);
            if (v < 0.0f) stopped = false;
        }
        for (Glorb* b : track->Balls()) {
            if (b->mAlpha < 1.0f) {
                b->mFading = true;
                b->mFadeSpeed = 0.05f;
            }
        }
    }
    if (!stopped) return;
    // The overlay fades only once the chains stand still, over about 20 ticks, and play resumes
    // after that.
    mState.mOverlayAlpha = std::max(0.0f, mState.mOverlayAlpha - 0.05f);
    mState.mOverlayFade = std::max(0.0f, mState.mOverlayFade - 0.05f);
    if (mState.mOverlayAlpha > 0.0f) return;
    for (auto& track : mTracks) {
        track->ClearBehindEntry();
        // Ends the fade-in at full strength, so no ball returns to play half transparent.
        for (Glorb* b : track->Balls()) {
            b->mFading = false;
            b->mAlpha = 1.0f;
        }
    }
    // Clearing these flags lets TryFire accept shots again and lets Tick notice the next loss.
    mState.mDying = false;
    mState.mRewinding = false;
    mState.mRewindStopped = false;
    mState.mDeathTimer = 0;
}

// Leads from the cleared board to the host's LevelWon: a countdown while nothing is left, then the
// fuses, then a final pause. Nothing moves on while a life is being lost.
void Board::WinStep() {
    if (mState.mDying) return;
    if (!mState.mWinStarted) {
        // A board without tracks can never be won, and neither can one where a bonus is still in
        // the air.
        bool done = !mTracks.empty() && FallingBonuses() == 0;
        for (auto& track : mTracks)
            if (!track->SpawningStopped() || !track->Balls().empty() || track->Inserting() != nullptr) done = false;
        if (!done) {
            // A bonus still falling holds the countdown back.
            mState.mWinCountdown = -1;
            return;
        }
        // Negative means that the countdown is not running. Any tick that finds the board not
        // clear resets it, so the full wait must pass without interruption.
        if (mState.mWinCountdown < 0) {
            mState.mWinCountdown = kWinCountdown;
            return;
        }
        if (--mState.mWinCountdown > 0) return;
        // From here on TryFire refuses shots and a lost track no longer costs a life.
        mState.mWinStarted = true;
        mState.mWinDelay = kWinDelay;
        mFireHeld = false;
        StartFuses();
        return;
    }
    // The pause before the level ends starts once every fuse has burnt down.
    if (!CreaturesDone()) return;
    // The flag and the exact test for zero make the call happen once. The flag also lets
    // RepeatLevelEnd know that it took place.
    if (mState.mWinDelay > 0 && --mState.mWinDelay == 0 && !mState.mLevelWonCalled) {
        mState.mLevelWonCalled = true;
        mHost->LevelWon();
    }
}

// Brings the launcher into line with the colours left on the tracks. Tick holds it back while
// shots are flying, because a shot that lands would bring its colour back.
void Board::ChainChangedStep() {
    mState.mChainChanged = false;
    // Comes first, since closing up the chain ends may still change which balls are present.
    for (auto& track : mTracks) track->CheckTouchingEnds();
    bool present[8] = {};
    int ordinary = 0;
    for (auto& track : mTracks) {
        for (Glorb* b : track->Balls()) {
            if (b->mIsPusher) continue;
            ++ordinary;
            if (b->mColour >= 0 && b->mColour < 8) present[b->mColour] = true;
        }
    }
    // The tracks are empty of ordinary balls but the level is not finished, so the track with the
    // shortest wait spawns at once. The launcher keeps its colours for now, as there is nothing to
    // compare them with.
    if (ordinary == 0 && !mState.mProgressFull) {
        Track* soonest = nullptr;
        for (auto& track : mTracks)
            if (soonest == nullptr || track->SpawnDelay() < soonest->SpawnDelay()) soonest = track.get();
        if (soonest != nullptr) soonest->SpawnNow();
        return;
    }
    Glorb* current = mLauncher.Current();
    Glorb* next = mLauncher.Next();
    // A colour that no ordinary ball has any more cannot match anything. Fireballs and bombs need
    // no colour and are left alone.
    auto stale = [&](Glorb* b) {
        return b != nullptr && !b->mSpecial && !b->mBomb && (b->mColour < 0 || b->mColour >= 8 || !present[b->mColour]);
    };
    // The current ball is settled first. The next one then avoids the colour just chosen, so the
    // two differ whenever the tracks allow it.
    if (stale(current)) current->mColour = PickColour(next != nullptr ? next->mColour : -1);
    if (stale(next)) next->mColour = PickColour(current != nullptr ? current->mColour : -1);
}

void Board::UpdateEffects() {
    for (Effect& e : mEffects) {
        e.x += e.vx;
        e.y += e.vy;
        e.scale += e.scaleSpeed;
        e.alpha += e.alphaSpeed;
        ++e.life;
        // Smoke and specks lose 5 percent of their speed each tick and seem to hang in the air;
        // captions keep theirs.
        if (e.kind == EffectKind::kSmoke || e.kind == EffectKind::kSpeck) {
            e.vx *= 0.95f;
            e.vy *= 0.95f;
        }
    }
    // An effect ends when its scale or alpha reaches zero, so each new kind needs a negative speed
    // for one of the two or it stays in the list.
    mEffects.erase(std::remove_if(mEffects.begin(), mEffects.end(),
                                  [](const Effect& e) { return e.scale <= 0.0f || e.alpha <= 0.0f; }),
                   mEffects.end());
}

// ---------------------------------------------------------------------------
// Drawing

void Board::DrawBackground() {}

// Builds the board from a layout: size class, tracks, hole creatures and background life. Tracks
// are appended, so the order of the list sets their numbers unless an entry names its own.
void Board::ApplyLayout(const BoardLayout& layout) {
    mLayout = layout;
    // The optional entries change the board only when the layout gives them.
    if (mLayout.mSizeClass) SetSizeClass(*mLayout.mSizeClass);
    if (mLayout.mLayered) mOwnPass = *mLayout.mLayered;
    for (const BoardLayout::TrackLayout& part : mLayout.mTracks) {
        if (part.fuseOffset) {
            // Worked out before the track is added: at this moment the size of mTracks is the
            // position the new track will take.
            const int index = part.index >= 0 ? part.index : static_cast<int>(mTracks.size());
            SetFuseOffset(index, *part.fuseOffset);
        }
        const bool knots = !part.knots.empty();
        // Knots win when an entry names both files, and the choice of loader below follows the
        // same flag.
        const std::string& file = knots ? part.knots : part.path;
        std::vector<uint8_t> bytes;
        std::string text;
        if (!file.empty() && DataPath::Shared().Read(file, bytes)) text.assign(bytes.begin(), bytes.end());
        // An unreadable or empty file becomes null, which makes the track log its problem. The
        // pointer refers to text, so it must be used within this round of the loop.
        const char* given = text.empty() ? nullptr : text.c_str();
        Track* track = knots ? AddKnotTrack(given, file.c_str()) : AddTrack(given, file.c_str());
        track->mCovered = part.covered;
        track->mPreferred = part.preferred;
        // Replaces the number given by list position; it decides which creature and which fuse
        // offset the track gets in StartFuses.
        if (part.index >= 0) track->mTrackIndex = part.index;
        // Each hole has its creature; it burns the fuse when the level is won.
        if (!part.creature.path.empty())
            AddEater(new Eater(this, part.creature.path, part.creature.x, part.creature.y));
    }
    std::vector<std::pair<float, float>> halfSizes;
    for (const BoardLayout::Life& life : mLayout.mLife) {
        const Sprite* sprite = ResourceCatalog::Shared().GetSprite(life.picture.path);
        // A missing picture still adds an entry of zero size, so that halfSizes lines up with
        // mLayout.mLife position by position.
        halfSizes.emplace_back(sprite != nullptr ? static_cast<float>(sprite->Width()) / 2.0f : 0.0f,
                               sprite != nullptr ? static_cast<float>(sprite->Height()) / 2.0f : 0.0f);
    }
    mLife.Build(mLayout.mLife, halfSizes);
}

namespace {

// A layout picture by its top-left corner, or by its centre.
void DrawLayoutPicture(const Board& board, const BoardLayout::Picture& picture, bool centred) {
    if (picture.path.empty()) return;
    Sprite* sprite = ResourceCatalog::Shared().GetSprite(picture.path);
    if (sprite == nullptr) return;
    float x = picture.x, y = picture.y;
    if (!centred) {
        // DrawScenery places pictures by their centre, so a corner position is moved by half the
        // size, in whole pixels: a width of 101 moves it by 50.
        x += static_cast<float>(sprite->Width() / 2);
        y += static_cast<float>(sprite->Height() / 2);
    }
    board.DrawScenery(*sprite, x, y);
}

}  // namespace

void Board::DrawLayoutBackground() {
    gGraphics.SetWhite();
    DrawLayoutPicture(*this, {mLayout.mBackground, 0.0f, 0.0f}, false);
}

void Board::DrawLayoutOverlays() {
    gGraphics.SetWhite();
    for (const BoardLayout::Picture& overlay : mLayout.mOverlays) DrawLayoutPicture(*this, overlay, false);
}

// Draws chains that run under and over scenery. Pass -1 holds the balls below every piece; each
// later pass draws one piece and then the balls that belong above it, so a piece covers the balls
// of earlier passes.
void Board::DrawLayered() {
    auto drawBall = [](Glorb* ball) {
        ball->DrawShadow();
        ball->Draw();
    };
    const int pieces = static_cast<int>(mLayout.mPieces.size());
    for (int pass = -1; pass < pieces; ++pass) {
        if (pass >= 0) {
            gGraphics.SetWhite();
            DrawLayoutPicture(*this, mLayout.mPieces[static_cast<size_t>(pass)].picture, false);
        }
        for (size_t t = 0; t < mTracks.size(); ++t) {
            const Track& track = *mTracks[t];
            const int index = static_cast<int>(t);
            // The pass depends on how far along its track a ball is, so one chain can be split
            // between several passes. The track is named by its list position, not by mTrackIndex.
            for (Glorb* ball : track.Balls())
                if (mLayout.PassOf(index, ball->mDistance) == pass) drawBall(ball);
            // A ball still squeezing into the chain is fetched separately and would be invisible
            // without this.
            if (Glorb* ball = track.Inserting())
                if (mLayout.PassOf(index, ball->mDistance) == pass) drawBall(ball);
        }
    }
    DrawObjects();
    DrawShots();
}

bool Board::Mirrored() const { return mHost->Mirrored(); }

void Board::DrawScenery(Sprite& sprite, float x, float y, float scaleX, float scaleY) const {
    Matrix m;
    m.Scale(scaleX, scaleY);
    // On a mirrored board the picture is turned over and moved to the opposite side of the 800
    // pixel field: x 100 becomes 700. Scaling comes before the move, so the picture flips about
    // its own centre.
    if (Mirrored()) {
        m.Scale(-1.0f, 1.0f);
        x = 800.0f - x;
    }
    m.Translate(x, y);
    sprite.Draw(m);
}

void Board::DrawShots() {
    for (const auto& shot : mShots) {
        shot->DrawShadow();
        shot->Draw();
    }
}

void Board::DrawObjects() {
    mObjectLayer.Draw();
    gGraphics.SetWhite();
}

void Board::DrawChainShared() {
    for (auto& track : mTracks) track->Draw();
    DrawObjects();
    DrawShots();
}

// Paints from back to front. What lies between PushOrigin and PopOrigin shakes with a blast; the
// flash, the rewind overlay and the title are drawn afterwards and stay still.
void Board::Draw() {
    // The whole play field shakes after a blast; the still background
    // underneath fills the edges it uncovers.
    if (mState.mShakeX != 0.0f || mState.mShakeY != 0.0f) DrawBackground();
    gGraphics.PushOrigin();
    gGraphics.mOrigin.x += mState.mShakeX;
    gGraphics.mOrigin.y += mState.mShakeY;
    DrawBackground();
    mLife.Draw(*this);
    if (mOwnPass) DrawTheme();
    else DrawChainShared();
    DrawAimGuide();
    mLauncher.Draw();
    mBonuses.Draw();
    gGraphics.SetWhite();
    mParticles.Draw();
    gGraphics.SetWhite();
    DrawLayoutOverlays();
    DrawEffects();
    if (mState.mExplosion) {
        if (Sprite* blast = ResourceCatalog::Shared().GetSprite("graphics\\explosion")) {
            // Runs from 0 to 1 as the blast grows, which takes the picture's alpha from 1.0 down
            // to 0.3.
            float f = std::clamp(mState.mExplosionRadius / kExplosionEnd, 0.0f, 1.0f);
            gGraphics.SetColor(1.0f, 1.0f, 1.0f, 1.0f - f * 0.7f);
            blast->DrawRotated(mState.mExplosionX, mState.mExplosionY, mState.mExplosionRadius * 0.5f,
                               (mState.mExplosionRadius + 40.0f) * 2.0f / static_cast<float>(std::max(1, blast->Width())));
            gGraphics.SetWhite();
        }
    }
    gGraphics.PopOrigin();
    if (mState.mFlashTimer > 0) {
        // Falls in step with the timer, from 0.8 on the first tick towards nothing, so the field
        // shows through even at the start.
        gGraphics.SetColor(mState.mFlashR, mState.mFlashG, mState.mFlashB, 0.8f * static_cast<float>(mState.mFlashTimer) / kFlashTicks);
        gGraphics.FillRect(0.0f, 0.0f, 800.0f, 600.0f);
        gGraphics.SetWhite();
    }
    if (mState.mRewinding || mState.mDying) {
        // DyingStep sets these values to 1 when the rewind begins and lowers them to 0 at its end.
        if (mState.mOverlayAlpha > 0.0f) {
            if (Sprite* swirl = ResourceCatalog::Shared().GetSprite("Graphics\\Swirl")) {
                gGraphics.SetColor(1, 1, 1, mState.mOverlayAlpha);
                swirl->DrawRotated(400.0f, 300.0f, mState.mRewindSpin, 1.0f);
            }
        }
        if (mState.mOverlayFade > 0.0f) {
            if (Sprite* redo = ResourceCatalog::Shared().GetSprite("Graphics\\REDO")) {
                gGraphics.SetColor(1, 1, 1, mState.mOverlayFade);
                redo->DrawCentered(400.0f, 300.0f);
            }
        }
        gGraphics.SetWhite();
    }
    DrawTitle();
}

void Board::DrawEffects() {
    mTextLayer.Draw();
    gGraphics.SetWhite();
    Font* font = ResourceCatalog::Shared().GetFont("Fonts\\ArialBlack20Bold");
    for (const Effect& e : mEffects) {
        if (e.kind == EffectKind::kText) {
            if (font == nullptr) continue;
            float w = static_cast<float>(font->MeasureWidth(e.text));
            // A darker copy two pixels lower and to the right goes first, as a shadow that keeps
            // the caption readable on bright ground.
            gGraphics.SetColor(0, 0, 0, std::clamp(e.alpha, 0.0f, 1.0f) * 0.6f);
            font->DrawText(e.text, e.x - w / 2 + 2, e.y - 10 + 2);
            gGraphics.SetColor(e.r, e.g, e.b, std::clamp(e.alpha, 0.0f, 1.0f));
            font->DrawText(e.text, e.x - w / 2, e.y - 10);
            continue;
        }
        const char* path = e.kind == EffectKind::kPoof    ? "graphics\\Poof"
                           : e.kind == EffectKind::kHalo  ? "graphics\\Halo"
                           : e.kind == EffectKind::kSpeck ? "graphics\\Speck"
                                                          : nullptr;
        // Declared outside the branch because path points into it until the sprite has been looked
        // up.
        std::string smoke;
        if (e.kind == EffectKind::kSmoke) {
            // The image number counts from 0 and the file names from 1, so images 0 to 2 select
            // Smoke1 to Smoke3.
            smoke = "graphics\\Smoke" + std::to_string(1 + e.image);
            path = smoke.c_str();
        }
        Sprite* sprite = ResourceCatalog::Shared().GetSprite(path);
        if (sprite == nullptr) continue;
        if (e.kind == EffectKind::kSpeck) gGraphics.SetColor(e.r, e.g, e.b, std::clamp(e.alpha, 0.0f, 1.0f));
        else gGraphics.SetColor(1, 1, 1, std::clamp(e.alpha, 0.0f, 1.0f));
        sprite->DrawRotated(e.x, e.y, 0.0f, e.scale);
    }
    gGraphics.SetWhite();
}

void Board::DrawTitle() {
    if (mTitleAlpha <= 0.0f) return;
    Font* font = ResourceCatalog::Shared().GetFont("Fonts\\ArialBlack20Bold");
    if (font == nullptr) return;
    // White in the bold font with the captions' dark outline: it must read over
    // the track and the scenery alike.
    auto outlined = [&](std::unique_ptr<Sprite>& sprite, const std::string& text) {
        // Rendered on first use and then kept, so fading changes only the draw colour and the text
        // is not rendered again every frame.
        if (sprite == nullptr) {
            FXImage picture = OutlinedText::Render(text, *font, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.12f, 0.3f, 3);
            sprite = std::make_unique<Sprite>();
            sprite->SetImage(&picture);
        }
        return sprite.get();
    };
    // The picture's text starts 10 pixels down and the picture is 8 taller than
    // a line, so its centre sits 6 pixels above the text's.
    gGraphics.SetColor(1, 1, 1, mTitleAlpha);
    if (ResourceCache::BuiltIn().PicturesEnabled() && gGraphics.mDeviceReady) {
        outlined(mBannerSprite, mBanner)->DrawCentered(400.0f, 66.0f - 6.0f);
        outlined(mTitleSprite, mTitle)->DrawCentered(400.0f, 100.0f - 6.0f);
    } else {
        // Without pictures or a ready device the same two lines are printed directly, centred on
        // the same heights.
        float w = static_cast<float>(font->MeasureWidth(mBanner));
        font->DrawText(mBanner, 400.0f - w / 2, 66.0f - font->LineHeight() / 2);
        w = static_cast<float>(font->MeasureWidth(mTitle));
        font->DrawText(mTitle, 400.0f - w / 2, 100.0f - font->LineHeight() / 2);
    }
    gGraphics.SetWhite();
}

// ---------------------------------------------------------------------------
// Bonuses

Bonus* Board::AddBonus(Bonus::Kind kind, float x, float y) {
    int index = 1;
    if (kind == Bonus::kCoin) {
        // Successive coins get successive numbers from 1 to kCoinFrames - 1 and then 1 again, so
        // coins thrown out together are not all alike.
        mCoinIndex = mCoinIndex >= BonusStrips::kCoinFrames - 1 ? 1 : mCoinIndex + 1;
        index = mCoinIndex;
    }
    auto* bonus = new Bonus(kind, x, y, index);
    // The layer takes the bonus over; callers use the returned pointer just to set its motion.
    mBonuses.Add(bonus);
    return bonus;
}

int Board::FallingBonuses(Bonus::Kind kind) const {
    int n = 0;
    for (int i = 0; i < mBonuses.Count(); ++i) {
        const auto* bonus = static_cast<const Bonus*>(mBonuses.Get(i));
        // Killed and caught bonuses stay in the layer until its updates delete them, so they have
        // to be left out of the count here.
        if (bonus->IsKilled() || bonus->mCaught) continue;
        // kKindCount is no real kind and stands for counting all of them.
        if (kind == Bonus::kKindCount || bonus->mKind == kind) ++n;
    }
    return n;
}

// A fireball counts from the moment the bonus is caught: armed, loaded in either launcher slot or
// in flight. DropBonus uses this to avoid offering a second one.
bool Board::FireBallExists() const {
    if (mState.mFireArmed) return true;
    for (const Glorb* ball : {mLauncher.Current(), mLauncher.Next()})
        if (ball != nullptr && ball->mSpecial) return true;
    for (const auto& shot : mShots)
        if (shot->mSpecial) return true;
    return false;
}

bool Board::BombExists() const {
    if (mState.mBombArmed) return true;
    for (const Glorb* ball : {mLauncher.Current(), mLauncher.Next()})
        if (ball != nullptr && ball->mBomb) return true;
    for (const auto& shot : mShots)
        if (shot->mBomb) return true;
    return false;
}

void Board::DropBonus(float x, float y) {
    int balls = 0;
    // Larger than the 900 tested below, so a board without tracks does not count as pressed.
    float nearest = 100000.0f;
    for (const auto& track : mTracks) {
        balls += static_cast<int>(track->Balls().size());
        nearest = std::min(nearest, track->NearestToHole());
    }
    bool allowed[Bonus::kKindCount];
    // A kind that is already falling is not dropped again; the lines below add each kind's own
    // condition.
    for (int k = 0; k < Bonus::kKindCount; ++k) allowed[k] = FallingBonuses(static_cast<Bonus::Kind>(k)) == 0;
    // Rolling back or crawling only helps with a chain near the hole.
    bool chainPressing = nearest <= 900.0f && balls >= 10;
    allowed[Bonus::kBack] = allowed[Bonus::kBack] && chainPressing && mState.mBackTimer <= 0;
    allowed[Bonus::kSlow] = allowed[Bonus::kSlow] && chainPressing && mState.mSlowTimer <= 0;
    allowed[Bonus::kFire] = allowed[Bonus::kFire] && !FireBallExists();
    allowed[Bonus::kBomb] = allowed[Bonus::kBomb] && !BombExists();
    allowed[Bonus::kAim] = allowed[Bonus::kAim] && mState.mAimTimer <= 0;

    Bonus::Kind kind = Bonus::kCoin;
    // With the progress reached and three balls or fewer left, only a coin is dropped.
    if (balls > 3 || !mState.mProgressReached) {
        // Kinds entered twice are twice as likely. With 20 balls and everything allowed the list
        // has one coin, two fire, two bomb and one each of the timed kinds, so fire has two
        // chances in eight. If the list stays empty the coin set above remains.
        std::vector<Bonus::Kind> choice;
        if (allowed[Bonus::kCoin]) choice.insert(choice.end(), balls <= 4 ? 2 : 1, Bonus::kCoin);
        for (Bonus::Kind special : {Bonus::kFire, Bonus::kBomb})
            if (allowed[special]) choice.insert(choice.end(), balls >= 16 ? 2 : 1, special);
        for (Bonus::Kind timed : {Bonus::kSlow, Bonus::kBack, Bonus::kAim})
            if (allowed[timed]) choice.push_back(timed);
        if (!choice.empty()) kind = choice[static_cast<size_t>(RandomInt(static_cast<int>(choice.size())))];
    }

    if (x < 40.0f || x > 840.0f) return;  // cleared off the play field
    Bonus* bonus = AddBonus(kind, x, y);
    bonus->mVY = -3.0f - RandomFloat() * 0.5f;
    float vx = RandomFloat() - 0.5f;
    // Moves the random value away from zero, so a bonus drifts sideways at a speed between 0.5 and
    // 1 and never drops straight down.
    bonus->mVX = vx < 0.0f ? vx - 0.5f : vx + 0.5f;
    // Near a side wall it drifts towards the middle.
    if (x < 200.0f) bonus->mVX = 0.5f + RandomFloat() * 0.5f;
    if (x > 600.0f) bonus->mVX = -0.5f - RandomFloat() * 0.5f;
    if (kind != Bonus::kCoin) bonus->mRotationSpeed = (RandomFloat() - 0.5f) * 2.0f;
}

void Board::CoinBurst(float x, float y) {
    float angle = static_cast<float>(RandomInt(360));
    for (int i = 0; i < 6; ++i) {
        // Angle 0 points straight up, since x uses the sine and y the negative cosine. The steps
        // of at least 30 degrees spread the six coins around.
        float rad = angle * 3.14159265f / 180.0f;
        float speed = 2.0f + RandomFloat();
        Bonus* coin = AddBonus(Bonus::kCoin, x, y);
        coin->mVX = std::sin(rad) * speed;
        // The extra upward push of at least 1 makes even the coins thrown sideways rise first.
        coin->mVY = -std::cos(rad) * speed - 1.0f - RandomFloat();
        angle += 30.0f + static_cast<float>(RandomInt(30));
    }
}

// Gives the player what the bonus is worth. Coins pay at once, fire and bomb just set an armed
// flag, and the timed kinds start a countdown that Tick lowers.
void Board::Caught(Bonus& bonus) {
    PlaySound("Sounds\\Coin", 1.0f, 1.0f + RandomFloat() * 0.1f);
    switch (bonus.mKind) {
        case Bonus::kCoin: {
            int points = AdjustScore(kCoinPoints);
            AddScore(points);
            FloatText(std::to_string(points), bonus.mX, bonus.mY, 1.0f, 0.85f, 0.3f);
            break;
        }
        case Bonus::kFire:
            mState.mFireArmed = true;
            break;
        case Bonus::kBomb:
            mState.mBombArmed = true;
            break;
        case Bonus::kSlow:
            // The timer is set, not added to, so catching another while it runs only restores the
            // full time.
            mState.mSlowTimer = kSlowTicks;
            break;
        case Bonus::kBack:
            mState.mBackTimer = kBackTicks;
            break;
        case Bonus::kAim:
            mState.mAimTimer = kAimTicks;
            break;
        default:
            break;
    }
    ++mBonusesCaught;
    CountStat(Stat::kBonusesCaught, 1);
}

void Board::CatchBonuses() {
    for (int i = 0; i < mBonuses.Count(); ++i) {
        auto* bonus = static_cast<Bonus*>(mBonuses.Get(i));
        if (bonus->IsKilled() || bonus->mCaught) continue;
        float dx = bonus->mX - mLauncher.mX, dy = bonus->mY - mLauncher.mY;
        // Compares squares, so the distance needs no root; each bonus supplies its own reach.
        if (dx * dx + dy * dy > bonus->CatchDistanceSq()) continue;
        bonus->mCaught = true;
        Caught(*bonus);
        // Killing marks the bonus and leaves the removal to the layer's update, so the index of
        // this loop stays valid.
        bonus->Kill();
    }
}

void Board::DropAtRobots() {
    // Runs at the end of the tick, when every ball cleared in it is gone, so the counts behind the
    // choice are up to date.
    for (const auto& point : mRobotPoints) {
        // The last robot of a finished level throws out coins instead.
        if (mState.mProgressReached && OrdinaryBallCount() == 0) CoinBurst(point.first, point.second);
        else DropBonus(point.first, point.second);
    }
    mRobotPoints.clear();
}

// ---------------------------------------------------------------------------
// The bomb

bool Board::BombTouches(const Glorb& bomb) const {
    for (const auto& track : mTracks)
        for (const Glorb* b : track->Balls()) {
            if (!b->mVisible) continue;
            float dx = b->mX - bomb.mX, dy = b->mY - bomb.mY;
            // Any visible ball sets the bomb off, a pusher included, although the blast itself
            // spares pushers.
            if (dx * dx + dy * dy < mHitDistSq) return true;
        }
    return false;
}

// Only starts the blast; ExplosionStep widens it tick by tick and pops the balls. TryFire refuses
// shots until it has ended.
void Board::Explode(float x, float y) {
    PlaySound("Sounds\\FIREWORK", 1.0f, 1.0f);
    mState.mExplosion = true;
    mState.mExplosionX = x;
    mState.mExplosionY = y;
    mState.mExplosionRadius = 0.0f;
    mState.mFlashTimer = kFlashTicks;
    mState.mFlashR = mState.mFlashG = mState.mFlashB = 1.0f;
    mState.mShake = 12.0f;
}

void Board::ExplosionStep() {
    if (!mState.mExplosion) return;
    // Grows a little faster every tick: 0 becomes 3.045, then about 6.14.
    mState.mExplosionRadius = (mState.mExplosionRadius + 3.0f) * 1.015f;
    if (mState.mExplosionRadius > kExplosionEnd) {
        // The end of the blast closes the gaps it tore and asks for a colour check, as its balls
        // may have been the last of their colour.
        mState.mExplosion = false;
        mState.mChainChanged = true;
        for (auto& track : mTracks) track->CheckTouchingEnds();
        return;
    }
    // The squares are added, not the distances. At a radius of 30 and the smallest ball size, 1058
    // + 900 reaches about 44 pixels.
    const float reach = mHitDistSq + mState.mExplosionRadius * mState.mExplosionRadius;
    for (auto& track : mTracks) {
        // Collected first and popped afterwards, because popping may change the list being walked.
        std::vector<Glorb*> doomed;
        for (Glorb* b : track->Balls()) {
            if (b->mIsPusher) continue;
            if (!(b->mX > -50.0f && b->mX < 850.0f && b->mY > -50.0f)) continue;
            float dx = b->mX - mState.mExplosionX, dy = b->mY - mState.mExplosionY;
            if (dx * dx + dy * dy < reach) doomed.push_back(b);
        }
        for (Glorb* b : doomed) track->PopBall(b);
    }
}

// ---------------------------------------------------------------------------
// Hole creatures and the level-won fuses

Eater* Board::AddEater(Eater* eater) {
    // The object layer owns the creature. mEaters keeps plain pointers in the order of adding,
    // which is the order EaterOf counts by.
    mObjectLayer.Add(eater);
    mEaters.push_back(eater);
    return eater;
}

Eater* Board::EaterOf(int trackIndex) const {
    if (mEaters.empty()) return nullptr;
    // Numbers beyond the last creature are clamped to it, so two tracks that end in one hole can
    // share a single creature. With none at all the result above is null.
    return mEaters[static_cast<size_t>(std::clamp(trackIndex, 0, static_cast<int>(mEaters.size()) - 1))];
}

void Board::StartFuses() {
    // Old fuses go first, so that starting again does not leave a creature with two for the same
    // track.
    for (Eater* eater : mEaters) eater->ClearFuses();
    for (auto& track : mTracks) {
        Eater* eater = EaterOf(track->mTrackIndex);
        if (eater == nullptr) continue;
        // There are two offsets in use; tracks numbered above 1 share the second.
        float offset = mFuseOffset[std::clamp(track->mTrackIndex, 0, 1)];
        eater->AddFuse(std::make_unique<Wick>(this, *track, offset));
    }
}

// True at once when there are no creatures, so a board without any goes straight on to the final
// pause.
bool Board::CreaturesDone() const {
    for (const Eater* eater : mEaters)
        if (!eater->Done()) return false;
    return true;
}

void Board::PlayIfQuiet(const char* name, float volume) {
    if (!ResourceCache::BuiltIn().SoundsEnabled()) return;
    Sound* sound = ResourceCatalog::Shared().GetSound(name);
    if (sound == nullptr) return;
    // One playing voice is enough to hold the sound back, so repeated calls do not pile it up.
    for (size_t i = 0; i < sound->VoiceCount(); ++i)
        if (SoundInstance* voice = sound->Voice(i))
            if (voice->IsPlaying()) return;
    sound->Play(volume);
}

// ---------------------------------------------------------------------------
// The aim guide

void Board::DrawAimGuide() {
    if (mState.mAimTimer <= 0 || mLauncher.Current() == nullptr) return;
    const float x = mLauncher.mX;
    // Picks out the balls near the launcher's column once, before the many contact tests. The
    // widest hit distance is about 54 pixels, so a ball more than 75 away could not touch.
    std::vector<const Glorb*> near;
    for (const auto& track : mTracks)
        for (const Glorb* b : track->Balls())
            if (b->mVisible && !b->mIsPusher && std::fabs(b->mX - x) <= 75.0f) near.push_back(b);
    auto touches = [&](float y) {
        for (const Glorb* b : near) {
            float dx = b->mX - x, dy = b->mY - y;
            if (dx * dx + dy * dy < mHitDistSq) return true;
        }
        return false;
    };
    // Follows the path of a shot upwards in coarse steps of 5 pixels to find the first contact
    // cheaply; the fine search below then corrects the height.
    float y = mLauncher.mY;
    while (y >= kShotTop && !touches(y)) y -= 5.0f;
    if (y >= kShotTop) {
        // Back down a little, then up in fine steps to the contact height.
        y += 10.0f;
        while (y >= kShotTop && !touches(y)) y -= 0.25f;
    }
    // The beam's tip lies one ball spacing above the place of contact.
    const float top = y - mSpacing;
    float strength = 0.35f;
    // Over the last 300 ticks the guide grows fainter, so its end does not come as a surprise.
    if (mState.mAimTimer < 300) strength *= static_cast<float>(mState.mAimTimer) / 300.0f;
    for (float row = top; row < 600.0f; row += 2.0f) {
        // Goes from 0 at the tip to nearly 1 at the bottom and drives both width and strength. At
        // a ball scale of 0.6 the beam is close to 36 pixels wide at its foot.
        float f = std::clamp((row - top) / (600.0f - top), 0.0f, 1.0f);
        float width = mBallScale * 60.0f * f;
        gGraphics.SetColor(1.0f, 0.1f, 0.1f, strength * f);
        gGraphics.FillRect(x - width / 2.0f, row, width, 2.0f);
    }
    // A ghost of the ball where it will land.
    Glorb* ball = mLauncher.Current();
    // The launcher's own ball is borrowed to draw the ghost. Each field changed here must be put
    // back below, or the real ball would stay at the landing place, faint.
    const float bx = ball->mX, by = ball->mY, alpha = ball->mAlpha, scale = ball->mScale;
    const bool fading = ball->mFading;
    ball->mX = x;
    ball->mY = y;
    ball->mFading = true;
    ball->mAlpha = 0.25f;
    ball->mScale = mBallScale;
    ball->Draw();
    ball->mX = bx;
    ball->mY = by;
    ball->mFading = fading;
    ball->mAlpha = alpha;
    ball->mScale = scale;
    gGraphics.SetWhite();
}

// Makes the host hear of the win once more. The delay of 1 lets the next WinStep call LevelWon
// again without new fuses; before the first call it does nothing.
void Board::RepeatLevelEnd() {
    if (!mState.mLevelWonCalled) return;
    mState.mLevelWonCalled = false;
    mState.mWinDelay = 1;
}

// Puts a ball straight into flight without the checks, sounds and statistics of TryFire.
void Board::AddShot(std::unique_ptr<Glorb> shot) { mShots.push_back(std::move(shot)); }

// Removes the shots without counting them as missed.
void Board::ClearShots() { mShots.clear(); }
