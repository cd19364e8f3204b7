/*
 * Builds a jagged bolt by repeatedly displacing midpoints, then draws it as thick lines that fade.
 * The constructor makes the main path and its forks once; afterwards Update only counts mLife
 * down, and Draw derives the brightness from it.
 */
#include "gadgets/LightningBolt.h"

#include <cmath>

#include "graphics/Graphics.h"

// mStartLife is at least 1 because Draw divides by it.
LightningBolt::LightningBolt(float fromX, float fromY, float toX, float toY, int life, int32_t seed)
    : mLife(life), mStartLife(life > 0 ? life : 1), mRandom(seed) {
    mPoints = {fromX, fromY};
    const float length = std::hypot(toX - fromX, toY - fromY);
    // Depth 6 halves the line into 64 pieces; with the start point already in the list that makes
    // 65 points, or 130 floats.
    Split(fromX, fromY, toX, toY, length * 0.25f, 6, mPoints);
    // A few forks from points along the way, reaching out and down.
    for (int i = 0; i < 3 && mPoints.size() >= 8; ++i) {
        // Picks a point number and doubles it, so the index lands on an x with its y right after.
        const size_t at = 2 * static_cast<size_t>(mRandom.Int(static_cast<int32_t>(mPoints.size() / 2 - 1)));
        const float x = mPoints[at], y = mPoints[at + 1];
        std::vector<float> fork = {x, y};
        Split(x, y, x + mRandom.Float(90.0f, true), y + 40.0f + mRandom.Float(60.0f), 25.0f, 4, fork);
        mForks.push_back(std::move(fork));
    }
}

void LightningBolt::Split(float ax, float ay, float bx, float by, float spread, int depth, std::vector<float>& out) {
    // Only the end point is written, since the start is already the last point in out; joints are
    // therefore not doubled.
    if (depth <= 0) {
        out.push_back(bx);
        out.push_back(by);
        return;
    }
    const float mx = (ax + bx) / 2 + mRandom.Float(spread, true);
    const float my = (ay + by) / 2 + mRandom.Float(spread * 0.3f, true);
    Split(ax, ay, mx, my, spread / 2, depth - 1, out);
    Split(mx, my, bx, by, spread / 2, depth - 1, out);
}

bool LightningBolt::Update() {
    if (mLife > 0) --mLife;
    return mLife > 0;
}

void LightningBolt::DrawPath(const std::vector<float>& p, float width) const {
    std::vector<float> tris;
    for (size_t i = 0; i + 3 < p.size(); i += 2) {
        const float ax = p[i], ay = p[i + 1], bx = p[i + 2], by = p[i + 3];
        const float len = std::hypot(bx - ax, by - ay);
        // A piece without length has no direction, and dividing by len would fail.
        if (len <= 0.0f) continue;
        // Half the width at right angles to the piece: from (0, 0) to (10, 0) at width 4 this
        // gives (0, 2), so the two triangles cover y from -2 to 2.
        const float nx = -(by - ay) / len * width / 2, ny = (bx - ax) / len * width / 2;
        tris.insert(tris.end(), {ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny});
        tris.insert(tris.end(), {ax + nx, ay + ny, bx - nx, by - ny, ax - nx, ay - ny});
    }
    if (!tris.empty()) gGraphics.FillTriangles(tris);
}

void LightningBolt::Draw() const {
    if (mLife <= 0) return;
    const float fade = static_cast<float>(mLife) / static_cast<float>(mStartLife);
    // Flickers: every few updates the glow dims.
    const float flicker = (mLife / 3) % 2 == 0 ? 1.0f : 0.6f;
    gGraphics.PushColor();
    // The wide bluish glow goes first, so the thin white core lies on top of it.
    gGraphics.SetColor(0.55f, 0.7f, 1.0f, 0.45f * fade * flicker);
    DrawPath(mPoints, 9.0f);
    for (const auto& fork : mForks) DrawPath(fork, 5.0f);
    gGraphics.SetColor(1.0f, 1.0f, 1.0f, fade * flicker);
    DrawPath(mPoints, 3.0f);
    for (const auto& fork : mForks) DrawPath(fork, 1.5f);
    gGraphics.PopColor();
}
