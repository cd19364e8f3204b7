/*
 * Shows the score table and the lifetime statistics as two halves of a strip 1600 wide, one
 * 800-wide half at a time. The constructor turns the host's data into finished strings, so later
 * changes to that data do not appear here. A click on a view button reaches Notify, which starts a
 * slide; Update moves the strip and switches the view when it arrives, and Draw reads the same
 * offset and fade counter. Without a host the lists stay empty and clicks do nothing.
 */
#include "screens/HSMenu.h"

#include <cmath>
#include <cstdio>

#include "gadgets/Button.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "journey/HighScoreList.h"
#include "journey/LifetimeStats.h"
#include "screens/JourneyHost.h"

namespace {

constexpr float kPi = 3.14159265358979f;
const char* const kFont = "Fonts\\ArialBlack16Bold";

Sprite* Picture(const char* path) { return ResourceCatalog::Shared().GetSprite(path); }

// Places a button on the bottom edge of the screen. centred wins over right, and with neither it
// stands at x 40. A picture 200 wide gives x 300 centred and 560 on the right.
Button* MakeButton(Gadget* screen, const char* picture, bool right, bool centred) {
    auto* button = new Button();
    button->SetListener(screen, true);
    button->SetHoverSound(ResourceCatalog::Shared().GetSound("Sounds\\snap"));
    button->SetClickSound(ResourceCatalog::Shared().GetSound("Sounds\\pop"));
    Sprite* sprite = Picture(picture);
    // Without a picture the button still gets a usable 160 by 40 area, set through SetRect below.
    const int w = sprite != nullptr ? sprite->Width() : 160;
    const int h = sprite != nullptr ? sprite->Height() : 40;
    const float x = centred ? static_cast<float>(400 - w / 2) : right ? static_cast<float>(760 - w) : 40.0f;
    const float y = static_cast<float>(600 - h);
    if (sprite != nullptr) button->SetSpriteShape(x, y, sprite);
    else button->SetRect(Rect{x, y, static_cast<float>(w), static_cast<float>(h)});
    return button;
}

}  // namespace

std::string HSMenu::Fit(const std::string& text, const Font& font, int maxWidth) {
    if (font.MeasureWidth(text) <= maxWidth) return text;
    // The dots are added before measuring, so the width tested is that of the text as it will be
    // shown.
    std::string fitted = text + "...";
    while (fitted != "..." && font.MeasureWidth(fitted) > maxWidth) {
        // Four characters go, the three dots and the last one before them, and the dots return:
        // "Score..." becomes "Scor...". Each pass is one shorter, so the loop ends, at the latest
        // with "..." alone, even if that is wider than maxWidth.
        const size_t keep = fitted.size() > 4 ? fitted.size() - 4 : 0;
        fitted = fitted.substr(0, keep) + "...";
    }
    return fitted;
}

HSMenu::HSMenu(JourneyHost* host) : mHost(host) {
    mName = "hsmenu";
    SetFullScreen();
    // The host may be null: the buttons are made all the same, but there is no music and there are
    // no rows.
    if (mHost != nullptr) mHost->PlayMusic(MusicPiece::kTitle);
    mBack = MakeButton(this, "Graphics\\TempleScreen\\BackToMainMenu", false, true);
    mViewStats = MakeButton(this, "Graphics\\HighScore\\ViewStats", true, false);
    mViewScores = MakeButton(this, "Graphics\\HighScore\\ViewScores", false, false);
    const Font& font = *ResourceCatalog::Shared().FontOrBlank(kFont);
    if (mHost != nullptr) {
        const HighScoreList& table = mHost->HighScores();
        for (int i = 0; i < table.Size(); ++i) {
            char rank[16];
            std::snprintf(rank, sizeof rank, "%d.) - ", i + 1);
            // Rank lines start at x 200 and scores at 500, so the limit of 300 keeps a long name
            // out of the score column.
            mRankLines.push_back(Fit(rank + table.At(i).name, font, 300));
            mScoreLines.push_back(Fit(std::to_string(table.At(i).score), font, 150));
        }
        static const Stat kOrder[10] = {Stat::kGlorbsPopped,  Stat::kGlorbsLaunched, Stat::kBonusesCaught,
                                        Stat::kComboCount,    Stat::kLargestCombo,   Stat::kLargestGroup,
                                        Stat::kSwitchesMade,  Stat::kRobotsCleared,  Stat::kLevelsCleared,
                                        Stat::kExtraLivesEarned};
        // Labels and values are added in pairs, since Draw uses one index for both lists.
        for (Stat stat : kOrder) {
            mStatLabels.push_back(StatTable::Label(stat));
            mStatValues.push_back(Fit(std::to_string(mHost->Stats().Get(stat)), font, 150));
        }
        // Compared with row numbers from 0 in Draw; the default of -1 matches no row.
        mRank = mHost->HighScoreRank();
    }
    mHighlight.AddKey(1, 0, 0, 1, 1);
    mHighlight.AddKey(1, 1, 0, 1, 1);
}

HSMenu::~HSMenu() = default;

void HSMenu::Update() {
    if (mFadeCountdown > 0) --mFadeCountdown;
    // Runs on outside a slide too, because the highlighted row takes its colour from this time.
    mTime += 0.01f;
    if (!mSliding) return;
    // mShowingScores names the view being left until the slide ends, so it also gives the
    // direction.
    if (mShowingScores) {
        mSlideOffset += kSlideStep;
        // 800 is not a multiple of 15: the 54th step would reach 810 and is set back to 800. The
        // 50-update fade is over four updates earlier.
        if (mSlideOffset >= 800.0f) {
            mSlideOffset = 800.0f;
            mShowingScores = false;
            mSliding = false;
            // Only the button that leads back to the other view is enabled again. MouseLeave comes
            // first so that it does not wake with an old hover.
            mViewScores->MouseLeave();
            mViewScores->mDisabled = false;
        }
    } else {
        mSlideOffset -= kSlideStep;
        if (mSlideOffset <= 0.0f) {
            mSlideOffset = 0.0f;
            mShowingScores = true;
            mSliding = false;
            mViewStats->MouseLeave();
            mViewStats->mDisabled = false;
        }
    }
}

void HSMenu::Notify(Object* sender) {
    // Clicks during a transition are dropped, so a second one is not started on top of it.
    if (mHost == nullptr || mHost->TransitionRunning()) return;
    if (sender == mBack) {
        mHost->StartTransition(ScreenHost::kSwitchToMainMenu);
        return;
    }
    if (sender != mViewStats && sender != mViewScores) return;
    // The incoming view's button wakes at the end of the slide; until then
    // both sleep.
    if (mSliding) return;
    // Both view buttons do the same thing, starting a slide to the other view; which one was
    // clicked does not matter.
    mSliding = true;
    mFadeCountdown = kFadeFrames;
    mViewStats->MouseLeave();
    mViewScores->MouseLeave();
    mViewStats->mDisabled = true;
    mViewScores->mDisabled = true;
}

// Draws a view button by hand, at an alpha the caller chooses for the cross-fade. Under the
// pointer it grows to one and a half times its size and rocks.
void HSMenu::DrawViewButton(Button* button, const char* picture, float alpha) {
    Sprite* sprite = Picture(picture);
    if (sprite == nullptr) return;
    const float cx = button->mRect.x + button->mRect.width / 2, cy = button->mRect.y + button->mRect.height / 2;
    gGraphics.SetAlpha(alpha);
    if (!button->mHovered && !button->mDown) {
        sprite->DrawCentered(cx, cy);
    } else {
        // One swing takes 360 updates and reaches 5 degrees either way, for example +5 at t = 90.
        // The remainder is taken before the conversion to float, which keeps the angle exact for
        // large counts.
        const uint32_t t = mHost != nullptr ? mHost->UpdateCount() : 0u;
        const float angle = 5.0f * std::sin(static_cast<float>(t % 360u) * kPi / 180.0f);
        sprite->DrawRotated(cx, cy, angle, 1.5f);
        if (button->mDown) {
            gGraphics.SetSolidColor(true);
            // The press highlight is a second pass over the same picture. Its strength follows
            // alpha, so it fades together with the button.
            gGraphics.SetColor(1, 1, 1, 0.5f * alpha);
            sprite->DrawRotated(cx, cy, angle, 1.5f);
            gGraphics.SetSolidColor(false);
        }
    }
    gGraphics.SetWhite();
}

void HSMenu::Draw() {
    gGraphics.SetWhite();
    gGraphics.PushOrigin();
    // Both halves are drawn at fixed places, scores from x 0 and statistics from x 800, and only
    // the origin moves. At an offset of 800 the title at 1200 appears at 400.
    gGraphics.mOrigin.x -= mSlideOffset;
    if (Sprite* bg = Picture("Graphics\\HighScore\\InfoBackground")) {
        bg->DrawAt(0, 0);
        bg->DrawAt(800, 0);
    }
    if (Sprite* title = Picture("Graphics\\HighScore\\MasterBursters")) title->DrawCentered(400, 100);
    if (Sprite* title = Picture("Graphics\\HighScore\\BursterStats")) title->DrawCentered(1200, 100);
    Font* font = ResourceCatalog::Shared().FontOrBlank(kFont);
    for (size_t r = 0; r < mRankLines.size(); ++r) {
        const float y = 164.0f + 27.0f * static_cast<float>(r);
        // Rows are 27 apart, so row 9 is at y 407. The else branch sets white again, or the rows
        // after the highlighted one would keep its colour.
        if (static_cast<int>(r) == mRank) {
            const Color c = mHighlight.ColorAt(mTime);
            gGraphics.SetColor(c.r, c.g, c.b, c.a);
        } else {
            gGraphics.SetWhite();
        }
        font->DrawText(mRankLines[r], 200, y);
        font->DrawText(mScoreLines[r], 500, y);
    }
    gGraphics.SetWhite();
    for (size_t r = 0; r < mStatLabels.size(); ++r) {
        const float y = 164.0f + 27.0f * static_cast<float>(r);
        font->DrawText(mStatLabels[r], 1000, y);
        font->DrawText(mStatValues[r], 1300, y);
    }
    // The origin is restored before the buttons are drawn, so they stay in place while the strip
    // slides.
    gGraphics.PopOrigin();
    gGraphics.SetWhite();

    const float bx = mBack->mRect.x + mBack->mRect.width / 2, by = mBack->mRect.y + mBack->mRect.height / 2;
    if (mBack->mHovered || mBack->mDown) {
        if (Sprite* hilite = Picture("graphics\\PopupMenu\\BackToMainMenuHilite")) {
            const uint32_t t = mHost != nullptr ? mHost->UpdateCount() : 0u;
            const float angle = 5.0f * std::sin(static_cast<float>(t % 360u) * kPi / 180.0f);
            hilite->DrawRotated(bx, by, angle, 0.7f);
            if (mBack->mDown) {
                gGraphics.SetSolidColor(true);
                gGraphics.SetColor(1, 1, 1, 0.5f);
                hilite->DrawRotated(bx, by, angle, 0.7f);
                gGraphics.SetSolidColor(false);
            }
        }
    } else if (Sprite* back = Picture("Graphics\\TempleScreen\\BackToMainMenu")) {
        back->DrawCentered(bx, by);
    }
    gGraphics.SetWhite();
    if (mSliding) {
        // The fade falls from 1 to 0. With 40 of 50 left, leaving the scores gives ViewStats 0.8
        // and ViewScores 0.2; on the way back a is turned round and the two swap.
        float a = static_cast<float>(mFadeCountdown) / kFadeFrames;
        if (!mShowingScores) a = 1.0f - a;
        DrawViewButton(mViewStats, "Graphics\\HighScore\\ViewStats", a);
        DrawViewButton(mViewScores, "Graphics\\HighScore\\ViewScores", 1.0f - a);
    } else if (mShowingScores) {
        DrawViewButton(mViewStats, "Graphics\\HighScore\\ViewStats", 1.0f);
    } else {
        DrawViewButton(mViewScores, "Graphics\\HighScore\\ViewScores", 1.0f);
    }
    gGraphics.SetWhite();
}

// ------------------------------------------------------------ keys and pads

void HSMenu::FocusOrder(std::vector<Gadget*>& out) { out = {mViewScores, mViewStats, mBack}; }

Gadget* HSMenu::DefaultFocus() { return mBack; }

// Leaves the decision to the back button and returns its answer.
bool HSMenu::GoBack() { return mBack->Activate(); }
