/*
 * Animates a statistics panel in two phases told apart by mDropping: first only its position
 * changes, then the rows are counted up. Draw follows mY and mRowsShown. Continue stays disabled
 * until the panel lands, and Notify then uses mLevelWon to choose which call the current game
 * gets. The host is used without a null test and must outlive the panel, whose destructor calls
 * it.
 */
#include "screens/LevelUp.h"

#include <string>

#include "gadgets/Button.h"
#include "gadgets/GadgetHost.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"
#include "screens/Game.h"
#include "screens/GameHost.h"

namespace {
// The first row's top relative to the panel's centre, and the row pitch.
constexpr float kFirstRow = -122.0f;
// Row 0 starts at -122 and row 7 at -122 + 7 * 29 = 81, so at rest the rows start at y 178 to 381.
constexpr float kRowPitch = 29.0f;
}  // namespace

LevelUp::LevelUp(GameHost* host) : mHost(host) {
    mName = "levelup";
    SetFullScreen();
    mBackground = ResourceCatalog::Shared().SpriteOrBlank("Graphics\\Levelup\\LevelupBackground");
    mContinueStrip = mHost->LoadedResources().GetStrip("Graphics\\Levelup\\ContinueButton", 0);
    if (mContinueStrip == nullptr) {
        // The fallback strip is static: later panels share it, and it is loaded again only while
        // it has no frames.
        static SpriteStrip fallback;
        if (fallback.Count() == 0) fallback.Load("Graphics\\Levelup\\ContinueButton", 3);
        mContinueStrip = &fallback;
    }
    mContinue = new Button();
    Sprite* frame = mContinueStrip->Frame(0);
    const float w = frame ? static_cast<float>(frame->Width()) : 200.0f;
    const float h = frame ? static_cast<float>(frame->Height()) : 45.0f;
    // This is where Draw puts the picture once the panel rests: 396 is 400 - 4, and 453 is 300 +
    // 153. The rectangle does not follow the drop, so change both places together.
    mContinue->SetRect(Rect{396.0f - w / 2, 453.0f, w, h});
    mContinue->SetHoverSound(ResourceCatalog::Shared().GetSound("Sounds\\snap"));
    mContinue->SetClickSound(ResourceCatalog::Shared().GetSound("Sounds\\pop"));
    mContinue->mDisabled = true;
    mContinue->SetListener(this, true);
}

LevelUp::~LevelUp() { mHost->LevelPanelClosed(this); }

void LevelUp::SetStats(const int32_t stats[kRows]) {
    // The array parameter is really a pointer, so the compiler does not check its length: the
    // caller must supply kRows values.
    for (int i = 0; i < kRows; ++i) mStats[i] = stats[i];
}

void LevelUp::SetGameOver() {
    mLevelWon = false;
    mBackground = ResourceCatalog::Shared().SpriteOrBlank("Graphics\\GameOver\\FinalStats");
}

void LevelUp::Update() {
    if (mDropping) {
        // Falling from -600 at 15 a step, with 0.01 added each time, the panel passes 300 on the
        // 59th update, at about 302.
        if (mY < kRestY) {
            mY += mSpeed;
            mSpeed += 0.01f;
        } else {
            // Past the resting place: brake hard, come back up and settle.
            mSpeed -= 1.5f;
            // The speed drops from about 15.6 through zero, so the panel sinks to about 375 and
            // rises again. The first step above 300 is snapped back to it and ends the drop, on
            // the 20th braking update.
            mY += mSpeed;
            if (mY < kRestY) {
                mY = kRestY;
                // A pointer already resting on Continue must find it anew, now
                // that it takes clicks.
                mContinue->MouseLeave();
                if (Gadget::sLastHover == mContinue) Gadget::sLastHover = nullptr;
                mContinue->mDisabled = false;
                GadgetHost* pointer = CurrentGadgetHost();
                // Continue is enabled before this, so the resent pointer meets a button that
                // already takes clicks.
                if (pointer != nullptr && pointer->PointerInside()) pointer->ResendPointer();
                mDropping = false;
                mRowsShown = 0;
                // Fifteen updates count down to 0 and the sixteenth shows the row, so rows come
                // kRowFrames apart.
                mRowCountdown = kRowFrames - 1;
            }
        }
        return;
    }
    if (mRowsShown < kRows) {
        if (mRowCountdown > 0) {
            --mRowCountdown;
        } else {
            ResourceCatalog::Shared().Play("Sounds\\pop", 1.0f);
            ++mRowsShown;
            mRowCountdown = kRowFrames - 1;
        }
    }
}

void LevelUp::Draw() {
    gGraphics.SetWhite();
    mBackground->DrawCentered(mX, mY);
    // Only the rows revealed so far show.
    gGraphics.PushClipRect();
    // The clip edge does the revealing, as the whole table is drawn each time. At rest with three
    // rows shown it lies at 300 - 122 + 87 + 2 = 267.
    gGraphics.SetClipRect(0, 0, 800, mY + kFirstRow + kRowPitch * static_cast<float>(mRowsShown) + 2);
    ResourceCatalog::Shared().SpriteOrBlank("Graphics\\Levelup\\LevelupStats")->DrawCentered(mX - 75, mY);
    Font* font = ResourceCatalog::Shared().FontOrBlank("Fonts\\ArialBlack20Bold");
    for (int i = 0; i < kRows; ++i)
        font->DrawText(std::to_string(mStats[i]), mX + 165, mY + kFirstRow + kRowPitch * static_cast<float>(i));
    // The clip must go before Continue is drawn: even with eight rows it ends at 412, above the
    // button's top at 453.
    gGraphics.PopClipRect();
    gGraphics.SetWhite();
    // A held button shows frame 2 even while hovered.
    const int frame = mContinue->mDown ? 2 : mContinue->mHovered ? 1 : 0;
    if (Sprite* s = mContinueStrip->Frame(frame)) s->DrawAt(mX - static_cast<float>(s->Width()) / 2 - 4, mY + 153);
}

void LevelUp::Notify(Object* sender) {
    if (sender != mContinue || mHost->TransitionRunning() || mHost->CurrentGame() == nullptr) return;
    Game* game = mHost->CurrentGame();
    if (mLevelWon) {
        game->NextLevel();
    } else {
        game->GameOverContinue();
    }
}

// ------------------------------------------------------------ keys and pads

void LevelUp::FocusOrder(std::vector<Gadget*>& out) {
    if (mContinue != nullptr) out = {mContinue};
}

Gadget* LevelUp::DefaultFocus() { return mContinue; }
