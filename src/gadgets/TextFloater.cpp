/*
 * Renders a caption into a sprite once, then animates that picture. The constructor picks a
 * resting place, lets Place move it away from other captions, and joins the current layer if there
 * is one. Update then runs three phases in order, growing, holding and fading, and ends with Kill.
 * Draw uses the scale both for size and for progress from start to target.
 */
#include "gadgets/TextFloater.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ObjectManager.h"
#include "gadgets/OutlinedText.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/FXImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Matrix.h"
#include "graphics/Sprite.h"

namespace {
ObjectManager* gLayer = nullptr;

// The area captions may use.
constexpr float kLeft = 20, kRight = 780, kTop = 50, kBottom = 560;
// Captions about to fade no longer push new ones away.
constexpr int kObstacleHold = 20;

bool Overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that merely touch do not overlap.
    return a.x < b.x + b.width && a.y < b.y + b.height && b.x < a.x + a.width && b.y < a.y + a.height;
}
}  // namespace

void TextFloater::SetLayer(ObjectManager* layer) { gLayer = layer; }
ObjectManager* TextFloater::Layer() { return gLayer; }

TextFloater::TextFloater(const std::string& text, float x, float y, bool avoidOverlap, bool small, float red,
                         float green, float blue, float alpha, float outlineRed, float outlineGreen,
                         float outlineBlue) {
    mName = "textfloater";
    const Font* font = ResourceCatalog::Shared().FontOrBlank(small ? "Fonts\\Arial14Bold" : "Fonts\\Arial24Bold");
    FXImage picture = OutlinedText::Render(text, *font, red, green, blue, alpha, outlineRed, outlineGreen, outlineBlue,
                                           small ? 1 : 3);
    const int width = picture.Width();
    const int height = picture.Height();
    mPictureWidth = width;
    mPictureHeight = height;
    mSprite = std::make_unique<Sprite>();
    mSprite->SetImage(&picture);

    x = std::clamp(x, kLeft, kRight);
    y = std::clamp(y, kTop, kBottom);
    mStartX = x;
    mStartY = y;
    mTargetX = x;
    // Captions normally rise by 40, but those released near the top sink instead: y = 100 rests at
    // 140, y = 300 at 260.
    mTargetY = y < 125 ? y + 40 : y - 40;
    const float half = static_cast<float>(width) / 2;
    // Shifts the resting place so the picture stays inside the sides. Released at x = 30 with a
    // width of 100, its left edge would be at -20, so the target moves right by 40 to 70.
    if (x - half < kLeft) mTargetX += kLeft - (x - half);
    if (x + half > kRight) mTargetX -= (x + half) - kRight;
    mRect = Rect(mTargetX - half, mTargetY - static_cast<float>(height) / 2, static_cast<float>(width),
                 static_cast<float>(height));
    Place(avoidOverlap);
    // Joins the layer only now, when the rectangle is final, so later captions avoid the place
    // where this one comes to rest.
    if (gLayer) gLayer->Add(this);
}

TextFloater::~TextFloater() = default;

void TextFloater::Place(bool avoidOverlap) {
    if (!avoidOverlap || !gLayer) return;
    std::vector<Rect> obstacles;
    for (int i = 0; i < gLayer->Count(); ++i) {
        const TextFloater* other = dynamic_cast<const TextFloater*>(gLayer->Get(i));
        // The hold starts at 160 and does not fall while growing, so a caption blocks others
        // through its growth and its first 140 holding updates.
        if (other && other != this && other->mHold > kObstacleHold) obstacles.push_back(other->mRect);
    }
    auto clear = [&](const Rect& r) {
        for (const Rect& o : obstacles)
            if (Overlap(r, o)) return false;
        return true;
    };
    if (clear(mRect)) return;
    // The free place on a 25-unit grid nearest to where the caption was released.
    bool found = false;
    Rect best;
    double bestDistance = 1e13;
    for (int dx = -300; dx <= 300; dx += 25) {
        for (int dy = -300; dy <= 300; dy += 25) {
            const Rect r(mRect.x + static_cast<float>(dx), mRect.y + static_cast<float>(dy), mRect.width, mRect.height);
            if (!(r.x > kLeft && r.y > kTop && r.x + r.width < kRight && r.y + r.height < kBottom)) continue;
            if (!clear(r)) continue;
            // Distance is measured from the release point, not from the resting place first
            // chosen. On a tie the earlier candidate wins, the one further left and then further
            // up.
            const double cx = r.x + r.width / 2 - mStartX, cy = r.y + r.height / 2 - mStartY;
            const double d = cx * cx + cy * cy;
            if (d < bestDistance) {
                bestDistance = d;
                best = r;
                found = true;
            }
        }
    }
    if (!found) return;  // nowhere free: it rests on top of the others
    mRect = best;
    mTargetX = best.x + best.width / 2;
    mTargetY = best.y + best.height / 2;
}

void TextFloater::Update() {
    if (mGrowing) {
        // The added 0.02 is needed because the scale starts at 0, which multiplying alone would
        // never leave. It runs 0.0206, 0.0418 and so on, reaching 1 after 31 updates.
        mScale = (mScale + 0.02f) * 1.03f;
        if (mScale >= 1) {
            mScale = 1;
            mGrowing = false;
        }
        return;
    }
    if (mHold > 0) {
        --mHold;
        return;
    }
    mSettled = true;
    // The subtraction carries the alpha below zero, which multiplying alone would not do, so Kill
    // is reached, after about 41 updates.
    mAlpha = (mAlpha - 0.01f) * 0.96f;
    if (mAlpha < 0) Kill();
}

void TextFloater::Draw() {
    const float cx = mSettled ? mTargetX : mStartX + (mTargetX - mStartX) * mScale;
    const float cy = mSettled ? mTargetY : mStartY + (mTargetY - mStartY) * mScale;
    gGraphics.SetColor(1, 1, 1, mAlpha);
    Matrix m;
    m.Scale(mScale, mScale, mScale);
    m.Translate(cx, cy);
    mSprite->Draw(m);
}
