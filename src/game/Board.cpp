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
#include "game/LevelConfig.h"
#include "game/GameAssets.h"
#include "game/Glorb.h"
#include "game/Pusher.h"
#include "game/Segment.h"
#include "game/Track.h"
#include "graphics/DataFiles.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Matrix.h"
#include "graphics/Sprite.h"
#include "gadgets/TextFloater.h"

namespace {

struct SizeValues {
    float scale, spacing, hitDistSq;
};

const SizeValues kSizes[3] = {{0.6f, 32.0f, 1058.0f}, {0.8f, 42.0f, 1800.0f}, {1.0f, 53.0f, 2888.0f}};

const char* const kWorldNames[5] = {"TAVENOR", "TESK", "PELLIX", "FENNICK", "BODRIN"};

constexpr float kShotTop = -40.0f;
constexpr float kSubStep = 0.25f;
constexpr float kStepBudget = 9.0f;
constexpr int kKeyP = 80;
constexpr int kKeyPause = 19;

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
    if (DataFiles::Read("Data\\Difficulty" + std::to_string(index + 1) + ".CFG", bytes)) {
        std::string text(bytes.begin(), bytes.end());
        doc.Parse(text.c_str());
    }
    return LevelConfig::ReadLevel(doc, name, difficulty);
}

}  // namespace

Board::Board(BoardHost* host) : mHost(host != nullptr ? host : &DefaultHost()) {
    mName = "board";
    mFallbackColour = RandomInt(3);
    mRect = Rect{0, 0, 800, 600};
}

Board::~Board() {
    RollingSound(false);
    mTextLayer.Clear();
}

Track* Board::AddTrack(const char* pathText, const char* source) {
    auto track = std::make_unique<Track>(this);
    track->mTrackIndex = static_cast<int>(mTracks.size());
    track->mSource = source != nullptr ? source : "";
    std::string why = "the file is missing or empty";
    if (pathText == nullptr || !track->mSpline.LoadPath(pathText, &why))
        Log("Track %s: no track, %s", track->mSource.c_str(), why.c_str());
    mTracks.push_back(std::move(track));
    return mTracks.back().get();
}

// ---------------------------------------------------------------------------
// Set-up

void Board::LoadLevel(const std::string& name) {
    mLevelName = name;
    LevelConfig::Level level = ReadLevel(*mHost, name, mHost->World(), mHost->Difficulty());
    if (!level.found) return;
    if (level.hasProgress) mHost->SetProgressTarget(level.progress);
    if (level.hasDisplayName) mTitle = level.displayName;
    if (level.hasRush) mRushFraction = level.rush;
    std::vector<LevelConfig::TrackWaves> shares = LevelConfig::Distribute(level.waves, static_cast<int>(mTracks.size()));
    for (size_t t = 0; t < mTracks.size() && t < shares.size(); ++t)
        for (const WaveRecord& wave : shares[t].queue) mTracks[t]->AddWave(wave);
}

void Board::BuildTitle() {
    int world = std::clamp(mHost->World(), 0, 4);
    int group = mHost->DoorGroup();
    int index = mHost->LevelIndex();
    char text[96];
    std::snprintf(text, sizeof text, "%s LEVEL %d-%d", kWorldNames[world], group, index + 1);
    mBanner = text;
    mTitleTicks = 260;
    mTitleAlpha = 1.0f;
}

void Board::BeginPlay() {
    const SizeValues& v = kSizes[std::clamp(mSizeClass, 0, 2)];
    mBallScale = v.scale;
    mSpacing = v.spacing;
    mHitDistSq = v.hitDistSq;
    mHitDist = std::sqrt(v.hitDistSq);
    bool mirror = mHost->Mirrored();
    for (auto& track : mTracks) {
        if (mirror) track->mSpline.MirrorX(400.0f);
        track->BuildSamples(mSpacing, mHitDistSq, mBallScale, mRushFraction);
    }
    mLauncher.SetSizeClass(mSizeClass);
    mHost->ZeroLevelStats();
}

// ---------------------------------------------------------------------------
// Input

void Board::OnMouseMove(int x, int y) {
    mAimX = static_cast<float>(x);
    mAimY = static_cast<float>(y);
}

void Board::MouseDrag(int x, int y) {
    mAimX = static_cast<float>(x);
    mAimY = static_cast<float>(y);
    Gadget::MouseDrag(x, y);
}

void Board::OnMouseDown(int x, int y, int button) {
    mAimX = static_cast<float>(x);
    mAimY = static_cast<float>(y);
    if (button == -1) {
        if (mHost->Paused()) {
            if (!mHost->GameOver()) mHost->ResumeLevel();
            return;
        }
        mFireHeld = true;
        TryFire();
    } else if (button == 1) {
        mLauncher.RequestSwap();
    }
}

void Board::OnDoubleClick(int x, int y, int button) { OnMouseDown(x, y, button); }

void Board::OnMouseUp(int, int, int button) {
    if (button == -1) mFireHeld = false;
}

void Board::OnKeyDown(uint32_t key) {
    if ((key == kKeyP || key == kKeyPause || key == 'p') && !mHost->GameOver()) mHost->TogglePause();
}

bool Board::TryFire() {
    if (mDying || mWinStarted || mFinished || !mLauncher.Ready()) return false;
    if (mHost->Paused()) return false;
    Glorb* ball = mLauncher.mCurrent;
    bool specialFlying = false;
    for (const auto& shot : mShots)
        if (shot->mSpecial || shot->mBomb) specialFlying = true;
    if (ball->mSpecial || ball->mBomb) {
        if (!mShots.empty()) return false;
    } else if (specialFlying) {
        return false;
    }
    PlaySound("Sounds\\shot_sound", 1.0f, mShotPitch);
    mShotPitch = std::min(mShotPitch + 0.075f, 1.65f);
    mShotPitchTimer = 150;
    CountStat("Glorbs Launched", 1);
    std::unique_ptr<Glorb> shot = mLauncher.TakeShot();
    shot->mSeen = true;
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
    if (danger != nullptr && nearest < 250.0f) {
        int c = danger->mColour;
        if (c != mHelpColour) {
            mHelpColour = c;
            mHelpRepeat = 0;
        }
        if (mHelpRepeat < 3) {
            ++mHelpRepeat;
            mFallbackUsed = false;
            return c;
        }
    }

    for (int pass = 0; pass < 2; ++pass) {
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
                mFallbackUsed = false;
                return set[static_cast<size_t>(RandomInt(static_cast<int>(set.size())))];
            }
        }
    }
    mFallbackColour = (mFallbackColour + (RandomInt(2) == 0 ? -1 : 1) + 3) % 3;
    mFallbackUsed = true;
    return mFallbackColour;
}

bool Board::HeadColours(int& current, int& next) const {
    for (const auto& track : mTracks)
        if (!track->Balls().empty()) return false;
    current = mLauncher.mCurrent != nullptr ? mLauncher.mCurrent->mColour : -1;
    next = mLauncher.mNext != nullptr ? mLauncher.mNext->mColour : -1;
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

int Board::WorldFactor() const { return std::clamp(mHost->World(), 0, 4) + 1; }

int Board::Difficulty() const { return mHost->Difficulty(); }

namespace {

// The level statistic of a profile counter name; kStatCount for counters
// that are not level statistics.
BoardHost::Stat StatOf(const char* name) {
    static const std::pair<const char*, BoardHost::Stat> kNames[] = {
        {"Bonuses Caught", BoardHost::kBonuses}, {"Glorbs Popped", BoardHost::kPopped},
        {"Largest Combo", BoardHost::kLargestCombo}, {"Robots Cleared", BoardHost::kRobots},
        {"Combo Count", BoardHost::kCombos},     {"Glorbs Launched", BoardHost::kLaunched},
        {"Switches Made", BoardHost::kSwitches}, {"Missed Shots", BoardHost::kMissed},
    };
    for (const auto& entry : kNames)
        if (std::strcmp(entry.first, name) == 0) return entry.second;
    return BoardHost::kStatCount;
}

}  // namespace

void Board::CountStat(const char* name, int add) {
    BoardHost::Stat stat = StatOf(name);
    if (stat != BoardHost::kStatCount) mHost->CountLevelStat(stat, add);
}

void Board::MaxStat(const char* name, int value) {
    BoardHost::Stat stat = StatOf(name);
    if (stat != BoardHost::kStatCount) mHost->MaxLevelStat(stat, value);
}

void Board::PlaySound(const char* name, float volume, float pitch) { GameAssets::Play(name, volume, pitch); }

void Board::FloatText(const std::string& text, float x, float y, float r, float g, float b) {
    if (GameAssets::PicturesEnabled() && gGraphics.mDeviceReady) {
        // Outlined captions that keep clear of each other.
        ObjectManager* previous = TextFloater::Layer();
        TextFloater::SetLayer(&mTextLayer);
        new TextFloater(text, x, y, true, false, r, g, b, 1.0f, 0.0f, 0.12f, 0.3f);
        TextFloater::SetLayer(previous);
        return;
    }
    Effect e;
    e.kind = 2;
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
        if (other.kind == 2 && other.life < 30 && std::fabs(other.x - x) < 1.0f && std::fabs(other.y - e.y) < 24.0f)
            e.y = other.y - 26.0f;
    mEffects.push_back(e);
}

void Board::BallPopped(Glorb* ball) {
    Effect e;
    e.kind = 0;
    e.x = ball->mX;
    e.y = ball->mY;
    e.scale = ball->mScale;
    e.scaleSpeed = -ball->mScale * 0.045f;
    mEffects.push_back(e);
}

void Board::RobotCleared(Pusher* robot) {
    PlaySound("Sounds\\ROBO_BUST", 1.0f, 1.0f);
    FloatText("500", robot->mX, robot->mY, 1.0f, 1.0f, 1.0f);
    Effect halo;
    halo.kind = 1;
    halo.x = robot->mX;
    halo.y = robot->mY;
    halo.scale = robot->mScale;
    halo.scaleSpeed = 0.045f;
    halo.alphaSpeed = -0.025f;
    mEffects.push_back(halo);
    for (int angle = 0; angle < 360; angle += 20) {
        Effect puff;
        puff.kind = 3;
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
    mRobotPoints.emplace_back(robot->mX, robot->mY);
}

void Board::ChainChanged() { mChainChanged = true; }

void Board::ProgressFull() {
    mProgressFull = true;
    for (auto& track : mTracks) track->SetSpawningStopped(true);
}

// ---------------------------------------------------------------------------
// One tick

void Board::Update() {
    if (mResume || mHost->Paused()) {
        RollingSound(false);
        return;
    }
    Tick();
}

void Board::Tick() {
    // 1. Counters.
    if (mShotPitchTimer > 0 && --mShotPitchTimer == 1) mShotPitch = 1.0f;
    if (mSlowTimer > 0) --mSlowTimer;
    if (mBackTimer > 0) --mBackTimer;
    if (mAimTimer > 0) --mAimTimer;
    mShake = std::max(0.0f, mShake * 0.9f - 0.1f);
    mPhase += 0.01f;
    if (mPhase >= 1.0f) mPhase -= 1.0f;
    if (mTitleTicks > 0)
        --mTitleTicks;
    else
        mTitleAlpha = std::max(0.0f, mTitleAlpha - 0.01f);

    // 2. Rolling sound: follows the fastest moving run of balls.
    float fastest = 0.0f;
    for (auto& track : mTracks)
        for (Segment* s : track->Segments())
            if (!(s->mBalls.size() == 1 && s->Rear()->mIsPusher)) fastest = std::max(fastest, std::fabs(s->mSpeed));
    RollingSound(fastest > 0.0f && !mDying);
    if (fastest > 0.0f && !mDying) {
        if (Sound* roll = GameAssets::GetSound("Sounds\\ROLL")) {
            if (SoundInstance* voice = roll->Voice(0)) {
                voice->SetVolume(std::min(0.25f + fastest / 15.0f, 0.6f));
                voice->SetPitch(std::min(0.65f + fastest * 0.125f, 1.55f));
            }
        }
    }

    // 3. Start delay, then the tracks.
    if (mStartDelay > 0) {
        --mStartDelay;
    } else {
        bool lost = false;
        for (auto& track : mTracks) {
            track->Update();
            if (track->Lost()) lost = true;
        }
        if (lost && !mDying && !mWinStarted) LoseLife();
    }

    // 4. Dying and the rewind.
    if (mDying) DyingStep();

    // 5. Shots, launcher, effects.
    ShotFlight();
    if (mFireHeld) TryFire();
    mLauncher.Update(*this);
    UpdateEffects();
    mTextLayer.Update();

    // 7. Level won.
    WinStep();

    // 8. Colour refresh after the chain changed.
    if (mChainChanged && mShots.empty()) ChainChangedStep();

    // 10. Cleared robots drop nothing yet.
    mRobotPoints.clear();

    // 11. Initial rush comes back while the screen is empty.
    if (!mInitialRush && !AnyBallInside()) mInitialRush = true;
}

void Board::RollingSound(bool on) {
    if (!GameAssets::SoundsEnabled()) return;
    Sound* roll = GameAssets::GetSound("Sounds\\ROLL");
    SoundInstance* voice = roll != nullptr ? roll->Voice(0) : nullptr;
    if (voice == nullptr) return;
    if (!on) {
        if (voice->IsPlaying()) voice->Stop();
        return;
    }
    // Kept going by restarting it whenever it runs out.
    if (!voice->IsPlaying()) voice->PlayOnce(0.25f);
}

bool Board::AnyBallInside() const {
    for (const auto& track : mTracks)
        for (const Glorb* b : track->Balls())
            if (b->mX > 25.0f && b->mX < 775.0f && b->mY > 25.0f) return true;
    return false;
}

void Board::ShotFlight() {
    for (size_t i = 0; i < mShots.size();) {
        std::unique_ptr<Glorb>& shot = mShots[i];
        if (shot->mY < kShotTop) {
            CountStat("Missed Shots", 1);
            if (shot->mSpecial) {
                for (auto& track : mTracks) track->CheckTouchingEnds();
                mChainChanged = true;
            }
            mShots.erase(mShots.begin() + static_cast<long>(i));
            continue;
        }
        shot->Update();
        if (shot->mGapTimer > 0 && --shot->mGapTimer == 0) shot->mGapA = shot->mGapB = nullptr;
        bool taken = false;
        for (float budget = kStepBudget; budget >= 0.0f && !taken; budget -= kSubStep) {
            shot->mY -= kSubStep;
            for (auto& track : mTracks) {
                shot = track->TryInsert(std::move(shot));
                if (shot == nullptr) {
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

void Board::LoseLife() {
    PlaySound("Sounds\\DiedSong", 1.0f, 1.0f);
    bool gameOver = mHost->LoseLife();
    if (gameOver) {
        mGameOver = true;
        mLauncher.StartFade();
        for (auto& shot : mShots) shot->StartFadeOut();
    }
    for (auto& track : mTracks) track->MarkLost();
    mDying = true;
    mDeathTimer = -1;
    mFireHeld = false;
}

void Board::DyingStep() {
    if (!mRewinding) {
        if (mDeathTimer < 0) {
            bool finished = true;
            for (auto& track : mTracks)
                if (!track->IsFinished()) finished = false;
            if (finished) mDeathTimer = 100;
            return;
        }
        if (mDeathTimer > 0 && --mDeathTimer > 0) return;
        if (mGameOver) {
            if (!mFinished) {
                mFinished = true;
                mHost->DeathPauseOver();
            }
            return;
        }
        PlaySound("Sounds\\DIEDSONGREVERSE", 1.0f, 1.0f);
        mRewinding = true;
        mRewindStopped = false;
        mRewindSpin = static_cast<float>(RandomInt(360));
        mOverlayFade = 1.0f;
        mOverlayAlpha = 1.0f;
        if (mDeaths < 2) {
            for (auto& track : mTracks) track->ScaleWaveSpeeds(0.85f);
        }
        ++mDeaths;
        return;
    }

    mRewindSpin += 3.5f;
    bool allBack = true;
    for (auto& track : mTracks) {
        float front = track->Balls().empty() ? 0.0f : track->Balls().back()->mDistance;
        if (front > track->mLength * 0.65f) allBack = false;
    }
    if (allBack) mRewindStopped = true;
    if (!mRewindStopped) {
        for (auto& track : mTracks) {
            for (Segment* s : track->Segments()) track->SetSegmentSpeed(s, -15.0f);
            for (Glorb* b : track->Balls()) {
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
    mOverlayAlpha = std::max(0.0f, mOverlayAlpha - 0.05f);
    mOverlayFade = std::max(0.0f, mOverlayFade - 0.05f);
    if (mOverlayAlpha > 0.0f) return;
    for (auto& track : mTracks) {
        track->ClearBehindEntry();
        for (Glorb* b : track->Balls()) {
            b->mFading = false;
            b->mAlpha = 1.0f;
        }
    }
    mDying = false;
    mRewinding = false;
    mRewindStopped = false;
    mDeathTimer = 0;
}

void Board::WinStep() {
    if (mDying) return;
    if (mWinCountdown < 0 && !mWinStarted) {
        bool done = !mTracks.empty();
        for (auto& track : mTracks)
            if (!track->SpawningStopped() || !track->Balls().empty() || track->Inserting() != nullptr) done = false;
        if (done) mWinCountdown = 5;
        return;
    }
    if (!mWinStarted) {
        if (--mWinCountdown > 0) return;
        mWinStarted = true;
        mWinDelay = 300;
        mFireHeld = false;
        return;
    }
    if (mWinDelay > 0 && --mWinDelay == 0 && !mLevelWonCalled) {
        mLevelWonCalled = true;
        mHost->LevelWon();
    }
}

void Board::ChainChangedStep() {
    mChainChanged = false;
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
    if (ordinary == 0 && !mProgressFull) {
        Track* soonest = nullptr;
        for (auto& track : mTracks)
            if (soonest == nullptr || track->SpawnDelay() < soonest->SpawnDelay()) soonest = track.get();
        if (soonest != nullptr) soonest->SpawnNow();
        return;
    }
    Glorb* current = mLauncher.mCurrent;
    Glorb* next = mLauncher.mNext;
    auto stale = [&](Glorb* b) {
        return b != nullptr && !b->mSpecial && !b->mBomb && (b->mColour < 0 || b->mColour >= 8 || !present[b->mColour]);
    };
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
        if (e.kind == 3) {
            e.vx *= 0.95f;
            e.vy *= 0.95f;
        }
    }
    mEffects.erase(std::remove_if(mEffects.begin(), mEffects.end(),
                                  [](const Effect& e) { return e.scale <= 0.0f || e.alpha <= 0.0f; }),
                   mEffects.end());
}

// ---------------------------------------------------------------------------
// Drawing

void Board::DrawBackground() {}

bool Board::Mirrored() const { return mHost->Mirrored(); }

void Board::DrawScenery(Sprite& sprite, float x, float y) const {
    Matrix m;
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

void Board::DrawChainShared() {
    for (auto& track : mTracks) track->Draw();
    DrawShots();
}

void Board::Draw() {
    DrawBackground();
    if (mOwnPass)
        DrawTheme();
    else
        DrawChainShared();
    mLauncher.Draw();
    DrawEffects();
    if (mRewinding || mDying) {
        if (mOverlayAlpha > 0.0f) {
            if (Sprite* swirl = GameAssets::GetSprite("Graphics\\Swirl")) {
                gGraphics.SetColor(1, 1, 1, mOverlayAlpha);
                swirl->DrawRotated(400.0f, 300.0f, mRewindSpin, 1.0f);
            }
        }
        if (mOverlayFade > 0.0f) {
            if (Sprite* redo = GameAssets::GetSprite("Graphics\\REDO")) {
                gGraphics.SetColor(1, 1, 1, mOverlayFade);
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
    Font* font = GameAssets::GetFont("Fonts\\ArialBlack20Bold");
    for (const Effect& e : mEffects) {
        if (e.kind == 2) {
            if (font == nullptr) continue;
            float w = static_cast<float>(font->MeasureWidth(e.text));
            gGraphics.SetColor(0, 0, 0, std::clamp(e.alpha, 0.0f, 1.0f) * 0.6f);
            font->DrawText(e.text, e.x - w / 2 + 2, e.y - 10 + 2);
            gGraphics.SetColor(e.r, e.g, e.b, std::clamp(e.alpha, 0.0f, 1.0f));
            font->DrawText(e.text, e.x - w / 2, e.y - 10);
            continue;
        }
        const char* path = e.kind == 0 ? "graphics\\Poof" : e.kind == 1 ? "graphics\\Halo" : nullptr;
        std::string smoke;
        if (e.kind == 3) {
            smoke = "graphics\\Smoke" + std::to_string(1 + e.image);
            path = smoke.c_str();
        }
        Sprite* sprite = GameAssets::GetSprite(path);
        if (sprite == nullptr) continue;
        gGraphics.SetColor(1, 1, 1, std::clamp(e.alpha, 0.0f, 1.0f));
        sprite->DrawRotated(e.x, e.y, 0.0f, e.scale);
    }
    gGraphics.SetWhite();
}

void Board::DrawTitle() {
    if (mTitleAlpha <= 0.0f) return;
    Font* font = GameAssets::GetFont("Fonts\\ArialBlack20Bold");
    if (font == nullptr) return;
    gGraphics.SetColor(0, 0, 0, mTitleAlpha);
    float w = static_cast<float>(font->MeasureWidth(mBanner));
    font->DrawText(mBanner, 400.0f - w / 2, 66.0f - font->LineHeight() / 2);
    w = static_cast<float>(font->MeasureWidth(mTitle));
    font->DrawText(mTitle, 400.0f - w / 2, 100.0f - font->LineHeight() / 2);
    gGraphics.SetWhite();
}
