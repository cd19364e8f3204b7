/*
 * Shows the journey's temple block as a scrolling map and passes clicks on its doors to the host
 * as level group names. Update drives everything by counting its own calls: the win sequence, the
 * start delay, the scroll, the opening of the next door and the particle lists. The same state
 * then feeds both sides: Update copies door positions and disabled flags from it into the buttons,
 * and Draw reads it to pick pictures. As mState refers into the journey, a change made by the
 * journey is visible here at once, but the buttons follow only after PlaceDoors or the next
 * Update.
 */
#include "screens/DifficultyMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/MathHelpers.h"
#include "gadgets/Animator_Sprite.h"
#include "gadgets/Button.h"
#include "gadgets/Firework_Particle.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/FragmentCutter.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "screens/JourneyHost.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// World anchors (the centre of each world's picture) and door rows.
constexpr float kAnchorX[5] = {400, 400, 402, 402, 402};
// Heights before scrolling; Draw adds the scroll, so a negative floor lies above the screen until
// the temple slides down. At scroll 1000 world 4 stands at -666 + 1000 = 334, about where world 1
// rests at scroll 0.
constexpr float kAnchorY[5] = {333, -16, -322, -666, -941};
constexpr float kDoorX[4][3] = {{296, 363, 431}, {298, 364, 433}, {297, 364, 432}, {297, 364, 432}};
constexpr float kWorld5DoorX = 375.0f;
constexpr float kTorchX[2] = {200.0f, 600.0f};
constexpr float kTorchY = 440.0f;

// The result can be null, and the callers test for it: a missing picture drops that piece of the
// scene or falls back to a plain rectangle.
Sprite* Picture(const char* path) { return ResourceCatalog::Shared().GetSprite(path); }

float Degrees(float d) { return d * kPi / 180.0f; }

}  // namespace

float DifficultyMenu::FloorY(int world) { return TempleState::FloorY(world); }

// World 5 has one door, so its slot is ignored. Other arguments are clamped into the table:
// DoorX(-1, 5) reads row 0, column 2 and gives 431.
float DifficultyMenu::DoorX(int world, int slot) {
    if (world >= 4) return kWorld5DoorX;
    return kDoorX[std::clamp(world, 0, 3)][std::clamp(slot, 0, 2)];
}

float DifficultyMenu::ScrollFor(int world) { return TempleState::ScrollFor(world); }

int DifficultyMenu::GroupOfSlot(int slot) { return TempleState::GroupOfSlot(slot); }

int DifficultyMenu::NextSlot(int slot) { return TempleState::NextSlot(slot); }

// References are bound in the order of their declaration, and mState is taken from mJourney, so
// mJourney must stay declared before mState in the class.
DifficultyMenu::DifficultyMenu(JourneyHost* host)
    : mHost(host), mJourney(host != nullptr ? host->Model() : mOwnJourney), mState(mJourney.mTemple) {
    mName = "templescreen";
    SetFullScreen();
    for (int i = 0; i < 12; ++i) {
        auto* door = new Button();
        door->SetListener(this, true);
        mDoors[static_cast<size_t>(i)] = door;
    }
    mWorld5 = new Button();
    mWorld5->SetListener(this, true);
    mBack = new Button();
    mBack->SetListener(this, true);
    if (Sprite* back = Picture("Graphics\\TempleScreen\\BackToMainMenu")) mBack->SetSpriteShape(25, 25, back);
    else mBack->SetRect(Rect{25, 25, 150, 40});
    mBack->SetHoverSound(ResourceCatalog::Shared().GetSound("Sounds\\snap"));
    mBack->SetClickSound(ResourceCatalog::Shared().GetSound("Sounds\\pop"));
    PlaceDoors();
    // The journey outlives the screen, so a new screen may start with the win already at or past
    // kContinueFrame. WinStep tests for that frame by equality after counting up and would then
    // never place the button.
    if (mState.mWon && mState.mWinFrames >= kContinueFrame) PlaceContinue();
}

DifficultyMenu::~DifficultyMenu() {
    mFragments.Clear();
    mFireworks.Clear();
    mOutlines.Clear();
    mFlames.Clear();
}

// Doors 0 to 11 are numbered world by world, three to a floor: door 7 is world index 7 / 3 = 2,
// slot 7 % 3 = 1, so its x is 364. Index 12 is the single door of world 5. Without a host or a
// usable sprite the door still gets a clickable rectangle.
void DifficultyMenu::PlaceDoors() {
    for (int i = 0; i <= 12; ++i) {
        Button* door = DoorButton(i);
        const int world = i == kWorld5Door ? 4 : i / 3;
        const float x = DoorX(world, i % 3), y = FloorY(world) + mState.mScroll;
        Sprite* sprite = mHost != nullptr ? mHost->DoorSprite(i) : nullptr;
        if (sprite != nullptr && sprite->Width() > 0) door->SetSpriteShape(x, y, sprite);
        else door->SetRect(Rect{x, y, i == kWorld5Door ? 50.0f : 67.0f, 58.0f});
        door->mDisabled = i == kWorld5Door ? mState.mWorld5Disabled : mState.mDoorDisabled[static_cast<size_t>(i)];
    }
}

void DifficultyMenu::ResetForShowing() {
    mStartupDelay = kStartupDelay;
    if (mHost != nullptr) mHost->PlayMusic(MusicPiece::kTemple);
    TakeWheel();
    TakeFocus();
}

void DifficultyMenu::SetState(const TempleState& state) {
    // This assigns through the reference, so the journey's own temple block is overwritten too,
    // not just a copy held by the screen.
    mState = state;
    // The old continue button goes with the old state: a child left behind
    // would still take clicks.
    if (mContinue != nullptr) {
        RemoveChild(mContinue);
        delete mContinue;
        mContinue = nullptr;
    }
    PlaceDoors();
    if (mState.mWon) PlaceContinue();
}

// Moves only the target; Update brings the scroll there in steps of kScrollStep. From rest, one
// notch of 20 takes seven updates: six of 3 and a last one of 2. A door waiting to open waits for
// this new target as well.
void DifficultyMenu::OnWheel(int delta) {
    mState.mScrollTarget = std::max(0.0f, mState.mScrollTarget + (delta > 0 ? 20.0f : -20.0f));
}

// Keys and pads rely on this for their focus, so it returns null while a click should not be
// offered: during the start delay, while an opening is pending, or when the button is disabled.
// World index 2 with next slot 0 gives door 6.
Button* DifficultyMenu::ButtonToGoOn() const {
    if (mState.mWon) return mContinue != nullptr && !mContinue->mDisabled ? mContinue : nullptr;
    if (mState.mOpeningPending || mStartupDelay > 0) return nullptr;
    const int index = mState.mWorld >= 4 ? kWorld5Door : mState.mWorld * 3 + mState.mNextSlot;
    Button* door = DoorButton(index);
    return door->mDisabled ? nullptr : door;
}

// Clicks are dropped while a transition runs, so a second click cannot start another screen change
// on top of the first.
void DifficultyMenu::Notify(Object* sender) {
    if (mHost == nullptr || mHost->TransitionRunning()) return;
    if (mState.mWon) {
        // Any button of the won temple goes on to the high scores.
        if (sender == mContinue || sender == mBack) mHost->JourneyWon();
        return;
    }
    if (sender == mBack) {
        mHost->TempleBackToMainMenu();
        return;
    }
    for (int i = 0; i <= 12; ++i) {
        Button* door = DoorButton(i);
        // The button's own flag is tested again here, so a disabled door starts no group even if
        // it reports a click.
        if (sender != door || door->mDisabled) continue;
        char name[32];
        if (i == kWorld5Door) std::snprintf(name, sizeof name, "World 5-1");
        else std::snprintf(name, sizeof name, "World %d-%d", i / 3 + 1, GroupOfSlot(i % 3));
        mHost->DoorChosen(name);
        return;
    }
}

void DifficultyMenu::DoorCompleted() {
    // Both values must be copied before the journey is called, because mState refers to the very
    // block that the call changes. Comparing afterwards tells a new world or a fresh win from a
    // plain next door, which plays no new music.
    const int worldBefore = mState.mWorld;
    const bool wonBefore = mState.mWon;
    mJourney.DoorCompleted();
    PlaceDoors();
    // The journey moved on; the music says how far: a new world, or the win.
    if (mHost != nullptr) {
        if (mState.mWon && !wonBefore) mHost->PlayMusic(MusicPiece::kYouWin);
        else if (mState.mWorld != worldBefore) mHost->PlayMusic(MusicPiece::kWorldComplete);
    }
}

void DifficultyMenu::StartWin() {
    const bool wonBefore = mState.mWon;
    mJourney.StartWin();
    if (!wonBefore && mState.mWon && mHost != nullptr) mHost->PlayMusic(MusicPiece::kYouWin);
}

// May run more than once for one win, from SetState and again at kContinueFrame, so an existing
// button is reused. With a picture the left edge is kept on a whole pixel: a width of 201 gives
// 400 - 100 = 300.
void DifficultyMenu::PlaceContinue() {
    if (mContinue == nullptr) {
        mContinue = new Button();
        mContinue->SetListener(this, true);
        mContinue->SetHoverSound(ResourceCatalog::Shared().GetSound("Sounds\\snap"));
        mContinue->SetClickSound(ResourceCatalog::Shared().GetSound("Sounds\\pop"));
    }
    Sprite* picture = Picture("Graphics\\ClickToContinue");
    const float w = picture != nullptr ? static_cast<float>(picture->Width()) : 200.0f;
    if (picture != nullptr) mContinue->SetSpriteShape(400.0f - std::floor(w / 2), 430.0f, picture);
    else mContinue->SetRect(Rect{400.0f - w / 2, 430.0f, w, 40.0f});
    mContinue->mDisabled = false;
    mState.mContinueDisabled = false;
    // Brought to the top of the children.
    RemoveChild(mContinue);
    AddChild(mContinue);
    // The picture starts invisible; WinStep adds 0.02 per update, so it takes about 50 updates to
    // reach full strength.
    mState.mContinueFade = 0.0f;
    mState.mOutlineCountdown = 60;
}

// The flags are cleared in the state as well as on the button, since Update copies the state's
// flag back over the button's. Clearing the sealed flag makes Draw stop showing the closed
// picture, whose place the flying pieces take. The index must be 0 to 12.
void DifficultyMenu::OpenDoor(int index) {
    Button* door = DoorButton(index);
    door->MouseLeave();
    door->mDisabled = false;
    if (index == kWorld5Door) {
        mState.mWorld5Disabled = false;
        mState.mWorld5Sealed = false;
    } else {
        mState.mDoorDisabled[static_cast<size_t>(index)] = false;
        mState.mDoorSealed[static_cast<size_t>(index)] = false;
    }
    Shatter(index);
}

// The bolt, the thunder and the flash need no host; the flying pieces do, as both the door image
// and the mask come from it. The door's rectangle must be up to date, because the bolt's end and
// the pieces' start are measured from it.
void DifficultyMenu::Shatter(int index) {
    Button* door = DoorButton(index);
    const float cx = door->mRect.x + door->mRect.width / 2, cy = door->mRect.y + door->mRect.height / 2;
    mBolt =
        std::make_unique<LightningBolt>(200.0f + 400.0f * mLooks.Fraction(), -25.0f, cx, cy, 40, mLooks.Int(1 << 20));
    ResourceCatalog::Shared().Play("Sounds\\THUNDER_CLAP", 1.0f);
    mFlash = 30;
    if (mHost == nullptr) return;
    const Image* picture = mHost->DoorImage(index);
    // The three masks belong to the slots; the door of world 5 has none of its own and borrows the
    // first.
    const Image* mask = mHost->ShatterMask(index == kWorld5Door ? 0 : index % 3);
    if (picture == nullptr || mask == nullptr) return;
    std::vector<FragmentCutter::Fragment> pieces = FragmentCutter::Cut(*picture, *mask, 5);
    const float doorCx = door->mRect.x + static_cast<float>(picture->Width()) / 2;
    const float doorCy = door->mRect.y + static_cast<float>(picture->Height()) / 2;
    for (FragmentCutter::Fragment& piece : pieces) {
        auto* sprite = new Sprite();
        sprite->SetImage(&piece.image);
        auto* bit = new Animator_Sprite(sprite);
        // Each piece has a sprite made just for it, so its animator is told to own it. Rings and
        // flames use the catalogue's shared sprites and must leave this flag alone.
        bit->mOwnsSprite = true;
        bit->mDelay = 25 + mLooks.Int(50);
        bit->mX = door->mRect.x + piece.offsetX;
        bit->mY = door->mRect.y + piece.offsetY;
        // Pieces fly away from the door's middle, faster the further out they start: one 20 pixels
        // to the right gets 0.2 plus a random part. The extra -0.35 in y throws them upward first,
        // and the acceleration then pulls them down.
        bit->mVelocityX = (bit->mX - doorCx) / 100.0f + 0.25f * mLooks.Float(1.0f, true);
        bit->mVelocityY = (bit->mY - doorCy) / 100.0f + 0.25f * mLooks.Float(1.0f, true) - 0.35f;
        bit->mAccelerationY = 0.1f;
        bit->mSpin = 2.0f * mLooks.Float(1.0f, true);
        bit->mBounds = Rect(-200, -200, 1200, 1000);
        mFragments.Add(bit);
    }
}

// The frame count is the script of the win: three tremors, fireworks from 750, the continue button
// at kContinueFrame and growing rings after it.
void DifficultyMenu::WinStep() {
    // The count stops at its top; everything it starts lies far below.
    const int c = mState.mWinFrames = std::min(mState.mWinFrames + 1, Counter::kMax);
    mState.mShaking = (c >= 101 && c <= 199) || (c >= 301 && c <= 399) || (c >= 501 && c <= 699);
    // The countdown below already runs in this same step, so the first burst comes at frame 769.
    // Zero means that no burst is due; from then on each burst sets the countdown for the next.
    if (c == 750) mState.mFireworkCountdown = 20;
    if (c == kContinueFrame) PlaceContinue();
    if (c > kContinueFrame) {
        mState.mContinueFade = std::min(1.0f, mState.mContinueFade + 0.02f);
        // PlaceContinue set 60 at frame 1000 and counting starts at 1001, so the first ring
        // appears at frame 1060.
        if (--mState.mOutlineCountdown <= 0) {
            mState.mOutlineCountdown = 60;
            if (Sprite* outline = Picture("Graphics\\YouWinOutline")) {
                auto* ring = new Animator_Sprite(outline);
                ring->mX = 400.0f;
                ring->mY = 230.0f;
                ring->mGrowth = 0.002f;
                ring->mFade = 0.0075f;
                mOutlines.Add(ring);
            }
        }
    }
    mState.mFireworkAngle += 2.0f;
    if (mState.mFireworkAngle > 360.0f) mState.mFireworkAngle -= 360.0f;
    if (mState.mFireworkCountdown > 0 && --mState.mFireworkCountdown == 0) {
        mState.mFireworkCountdown = 30 + mLooks.Int(50);
        const float a = mState.mFireworkAngle;
        MathHelpers::Vector2 v = MathHelpers::AngleToVector(a);
        float r = 150.0f + static_cast<float>(mLooks.Int(80));
        FireworkBurst(mFireworks, 400.0f + r * v.x, 300.0f + r * v.y, mLooks);
        mState.mFireworkAngle += static_cast<float>(mLooks.Int(100));
        // Sometimes a second burst answers on the opposite side. It uses the angle saved in a,
        // since mFireworkAngle has already jumped ahead.
        if (mLooks.Int(3) == 0) {
            v = MathHelpers::AngleToVector(a + 180.0f);
            r = 150.0f + static_cast<float>(mLooks.Int(80));
            FireworkBurst(mFireworks, 400.0f + r * v.x, 300.0f + r * v.y, mLooks);
        }
    }
}

void DifficultyMenu::Update() {
    if (mState.mWon) WinStep();
    else mState.mShaking = false;
    // Counted down before the door can open further below, so a new flash is drawn from its full
    // value of 30.
    if (mFlash > 0) --mFlash;
    if (mStartupDelay > 0) {
        --mStartupDelay;
    } else {
        if (mState.mScroll < mState.mScrollTarget)
            mState.mScroll = std::min(mState.mScrollTarget, mState.mScroll + kScrollStep);
        else if (mState.mScroll > mState.mScrollTarget)
            mState.mScroll = std::max(mState.mScrollTarget, mState.mScroll - kScrollStep);
        // Comparing floats for equality works here because the clamps above assign the target
        // itself on arrival. The opening delay therefore runs only while the temple stands still
        // at its target.
        if (mState.mScroll == mState.mScrollTarget && mState.mOpeningPending) {
            if (mState.mOpeningDelay > 0) {
                --mState.mOpeningDelay;
            } else {
                if (mState.mWorld >= 0 && mState.mWorld <= 3 && mState.mNextSlot >= 0 && mState.mNextSlot <= 2)
                    OpenDoor(mState.mWorld * 3 + mState.mNextSlot);
                else if (mState.mWorld == 4) OpenDoor(kWorld5Door);
                // Cleared even when the world or slot is out of range and no door opened;
                // otherwise ButtonToGoOn would stay null and the keys would have nothing to focus.
                mState.mOpeningPending = false;
            }
        }
    }
    if (mBolt != nullptr && !mBolt->Update()) mBolt.reset();
    // Torch flames: one from each torch every 4 updates.
    if (++mFlameTimer >= 4) {
        mFlameTimer = 0;
        if (Sprite* flame = Picture("graphics\\Spark")) {
            for (float x : kTorchX) {
                auto* f = new Animator_Sprite(flame);
                f->mX = x + mLooks.Float(4.0f, true);
                // Flames keep unscrolled temple coordinates, because Draw shows them with the
                // scrolled origin. Door fragments differ: they start from a rectangle that already
                // includes the scroll and are drawn without it.
                f->mY = kTorchY;
                f->mVelocityX = mLooks.Float(0.3f, true);
                f->mVelocityY = -0.8f - mLooks.Float(0.6f);
                f->mFade = 0.03f;
                f->mGrowth = -0.01f;
                f->mScale = 1.2f;
                f->mRed = 1.0f;
                f->mGreen = 0.75f;
                f->mBlue = 0.3f;
                // Green and blue rise while the flame fades and shrinks, so it turns from orange
                // towards white.
                f->mGreenChange = 0.02f;
                f->mBlueChange = 0.02f;
                mFlames.Add(f);
            }
        }
    }
    mFlames.Update();
    mFragments.Update();
    mFireworks.Update();
    mOutlines.Update();
    mState.mFrames = mState.mFrames < Counter::kMax ? mState.mFrames + 1 : 0;
    for (int i = 0; i <= 12; ++i) {
        Button* door = DoorButton(i);
        const int world = i == kWorld5Door ? 4 : i / 3;
        // Runs after the scroll step so that the clickable areas match what Draw shows next. Only
        // y follows the scroll; x stays as PlaceDoors set it.
        door->mRect.y = FloorY(world) + mState.mScroll;
        door->mDisabled = i == kWorld5Door ? mState.mWorld5Disabled : mState.mDoorDisabled[static_cast<size_t>(i)];
    }
}

void DifficultyMenu::DrawBackButton() {
    const float cx = mBack->mRect.x + mBack->mRect.width / 2, cy = mBack->mRect.y + mBack->mRect.height / 2;
    const uint32_t t = mHost != nullptr ? mHost->UpdateCount() : 0u;
    gGraphics.SetWhite();
    if (mBack->mHovered || mBack->mDown) {
        if (Sprite* hilite = Picture("graphics\\PopupMenu\\BackToMainMenuHilite")) {
            // The highlight swings 5 degrees to either side once in 360 updates, and is furthest
            // over at t = 90. The remainder is taken on the integer, as a large count would lose
            // its last digits as a float.
            const float angle = 5.0f * std::sin(Degrees(static_cast<float>(t % 360u)));
            hilite->DrawRotated(cx, cy, angle, 0.7f);
            if (mBack->mDown) {
                // A pressed button gets a second, half-transparent pass in solid white. The mode
                // must be switched off again, or later pictures would be drawn as solid shapes.
                gGraphics.SetSolidColor(true);
                gGraphics.SetColor(1, 1, 1, 0.5f);
                hilite->DrawRotated(cx, cy, angle, 0.7f);
                gGraphics.SetSolidColor(false);
                gGraphics.SetWhite();
            }
        }
    } else if (Sprite* back = Picture("Graphics\\TempleScreen\\BackToMainMenu")) {
        back->DrawCentered(cx, cy);
    }
}

void DifficultyMenu::Draw() {
    const float s = mState.mScroll;
    const uint32_t t = mHost != nullptr ? mHost->UpdateCount() : 0u;
    auto mirrored = [this](const char* path) { return mHost != nullptr ? mHost->MirroredSprite(path) : nullptr; };
    gGraphics.SetWhite();
    if (Sprite* bg = Picture("Graphics\\TempleScreen\\Background")) bg->DrawAt(0, 0);
    mFireworks.Draw();
    gGraphics.SetWhite();

    gGraphics.PushOrigin();
    const float baseX = gGraphics.mOrigin.x, baseY = gGraphics.mOrigin.y;
    // Sets the origin from the saved base instead of adding to the current one, so layers do not
    // pile up their shifts. At a scroll of 100 the tree moves 40, the back leaves 65, the temple
    // 100 and the front leaves 145.
    auto origin = [&](float y) {
        gGraphics.mOrigin.x = baseX;
        gGraphics.mOrigin.y = baseY + y;
    };
    origin(0.4f * s);
    if (Sprite* tree = Picture("Graphics\\TempleScreen\\BackgroundTree")) {
        tree->DrawAt(0, 600.0f - static_cast<float>(tree->Height()));
        if (Sprite* right = mirrored("Graphics\\TempleScreen\\BackgroundTree"))
            right->DrawAt(800.0f - static_cast<float>(right->Width()), 600.0f - static_cast<float>(right->Height()));
    }
    origin(0.65f * s);
    if (Sprite* leaf = Picture("Graphics\\TempleScreen\\BackgroundLeaf")) {
        leaf->DrawAt(20, 338);
        if (Sprite* right = mirrored("Graphics\\TempleScreen\\BackgroundLeaf"))
            right->DrawAt(780.0f - static_cast<float>(right->Width()), 338);
    }
    origin(s);
    if (Sprite* torch = Picture("Graphics\\TempleScreen\\Torch")) {
        torch->DrawAt(155, 419);
        if (Sprite* right = mirrored("Graphics\\TempleScreen\\Torch"))
            right->DrawAt(645.0f - static_cast<float>(right->Width()), 419);
    }
    for (int w = 0; w < 5; ++w) {
        char path[48];
        std::snprintf(path, sizeof path, "Graphics\\TempleScreen\\World%d", w + 1);
        if (Sprite* world = Picture(path)) {
            float dx = 0.0f, dy = 0.0f;
            if (mState.mShaking) {
                // Drawn anew for each world in each frame, so the floors tremble apart from one
                // another. This takes numbers from mLooks inside Draw, which is acceptable only
                // because that generator decides nothing but looks.
                dx = mLooks.Float(2.0f, true);
                dy = mLooks.Float(2.0f, true);
            }
            world->DrawCentered(kAnchorX[w] + dx, kAnchorY[w] + dy);
        }
    }
    if (Sprite* stairs = Picture("Graphics\\TempleScreen\\Stairs"))
        stairs->DrawAt(128, 600.0f - static_cast<float>(stairs->Height()));
    gGraphics.SetWhite();
    mFlames.Draw();
    // The door rectangles already contain the scroll; leaving the scrolled origin in place would
    // move the doors twice.
    origin(0.0f);

    // Doors: closed pictures, or the floater over the door to play next.
    gGraphics.SetWhite();
    static const char* const kFloaters[3] = {"Graphics\\TempleScreen\\Floater2", "Graphics\\TempleScreen\\Floater1",
                                             "Graphics\\TempleScreen\\Floater3"};
    static const float kFloaterShift[3] = {-2.0f, 2.0f, 3.0f};
    // One update counts as one degree, so a floater bobs 1.5 pixels up and down in 360 updates.
    // For slot 1 at t = 210 the angle is 450 - 360 = 90, its lowest point.
    static const float kFloaterPhase[3] = {120.0f, 240.0f, 0.0f};
    for (int i = 0; i < 12; ++i) {
        Button* door = mDoors[static_cast<size_t>(i)];
        // Sealed decides the picture, disabled decides the click. The next door stays sealed until
        // OpenDoor, so its floater shows only after the lightning; an open door that is not next
        // draws nothing here.
        if (mState.mDoorSealed[static_cast<size_t>(i)]) {
            if (Sprite* closed = mHost != nullptr ? mHost->DoorSprite(i) : nullptr)
                closed->DrawAt(door->mRect.x, door->mRect.y);
        } else if (!mState.mWon && i / 3 == mState.mWorld && i % 3 == mState.mNextSlot) {
            const int slot = i % 3;
            if (Sprite* floater = Picture(kFloaters[slot])) {
                const float bob =
                    1.5f * std::sin(Degrees(std::fmod(static_cast<float>(t) + kFloaterPhase[slot], 360.0f)));
                floater->DrawCentered(door->mRect.x + door->mRect.width / 2 + kFloaterShift[slot],
                                      door->mRect.y + door->mRect.height / 2 + bob);
            }
        }
    }
    if (mState.mWorld5Sealed) {
        if (Sprite* closed = mHost != nullptr ? mHost->DoorSprite(kWorld5Door) : nullptr)
            closed->DrawAt(mWorld5->mRect.x, mWorld5->mRect.y);
    } else if (mState.mWorld == 4 && !mState.mWon) {
        if (Sprite* floater = Picture("Graphics\\TempleScreen\\Floater1")) {
            const float bob = 1.5f * std::sin(Degrees(std::fmod(static_cast<float>(t) + 240.0f, 360.0f)));
            floater->DrawCentered(mWorld5->mRect.x + mWorld5->mRect.width / 2,
                                  mWorld5->mRect.y + mWorld5->mRect.height / 2 + bob);
        }
    }
    gGraphics.SetWhite();
    mFragments.Draw();
    if (mBolt != nullptr) mBolt->Draw();
    gGraphics.SetWhite();

    origin(1.45f * s);
    if (Sprite* leaves = Picture("Graphics\\TempleScreen\\ForegroundLeaves")) {
        leaves->DrawAt(0, 600.0f - static_cast<float>(leaves->Height()));
        if (Sprite* right = mirrored("Graphics\\TempleScreen\\ForegroundLeaves"))
            right->DrawAt(800.0f - static_cast<float>(right->Width()), 600.0f - static_cast<float>(right->Height()));
    }
    // What follows sits at fixed places on the screen, so the scrolled origin has to be gone by
    // now.
    gGraphics.PopOrigin();

    DrawBackButton();
    if (mFlash > 0) {
        // Two pulses from one countdown: 30 gives |10 - 10| / 10 = 0, 20 gives 1, 10 gives 0
        // again, and 1 gives 0.9 before the flash ends.
        gGraphics.SetColor(1, 1, 1, static_cast<float>(std::abs((mFlash % 20) - 10)) / 10.0f);
        gGraphics.FillRect(0, 0, 800, 600);
    }
    gGraphics.SetWhite();
    if (mState.mWinFrames > 1000) {
        gGraphics.SetAlpha(mState.mContinueFade);
        mOutlines.Draw();
        // Set again because the rings drawn in between have fades of their own.
        gGraphics.SetAlpha(mState.mContinueFade);
        if (Sprite* go = Picture("Graphics\\ClickToContinue"); go != nullptr && mContinue != nullptr)
            go->DrawAt(mContinue->mRect.x, mContinue->mRect.y);
        if (Sprite* win = Picture("Graphics\\YouWin")) win->DrawCentered(400, 230);
    }
    gGraphics.SetWhite();
}

// ------------------------------------------------------------ keys and pads

void DifficultyMenu::FocusOrder(std::vector<Gadget*>& out) {
    // Nothing to walk while the temple opens its next door.
    if (ButtonToGoOn() == nullptr) return;
    out.push_back(mBack);
    for (Button* door : mDoors) out.push_back(door);
    out.push_back(mWorld5);
    // The button exists only after PlaceContinue, and SetState deletes it, so a list filled before
    // SetState must not be used after it.
    if (mContinue != nullptr) out.push_back(mContinue);
}

// Null in exactly the cases where FocusOrder adds nothing, as both ask ButtonToGoOn.
Gadget* DifficultyMenu::DefaultFocus() { return ButtonToGoOn(); }

bool DifficultyMenu::GoBack() { return mBack != nullptr && mBack->Activate(); }
