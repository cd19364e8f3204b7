/*
 * Builds a piecewise cubic curve from a drawing's path text or from bare knots, then evaluates it
 * or walks it in steps of equal straight-line length. Path text brings its own coefficients, while
 * knots get theirs from Compute. Adding or dropping knots marks the curve dirty, and Evaluate,
 * Advance and Resample rebuild a dirty curve first. The coefficient and chord queries do no
 * rebuilding, so they show the state of the last build.
 */
#include "game/QuickSpline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/String.h"

namespace {

// Anything below '!' separates tokens (the theme texts put a tab after each ';').
bool IsSpace(char c) { return static_cast<unsigned char>(c) < '!'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'; }

// The line with every whitespace character turned into a plain space, so
// tokens can be cut at spaces.
String Spaced(String line) {
    for (char c = 1; c < '!'; ++c) line.Replace(c, ' ');
    return line;
}

struct Cubic {
    float c1, c2, c3;
};

// Turns the four Bezier control values of one axis into the power form EvaluateExact uses. With 0,
// 0, 3, 3 the result is c1 = 0, c2 = 9, c3 = -6, which sum to 3, the step from start to end.
Cubic FromBezier(float p0, float p1, float p2, float p3) {
    Cubic c;
    c.c1 = 3.0f * (p1 - p0);
    c.c2 = 3.0f * (p2 - p1) - c.c1;
    c.c3 = (p3 - p0) - c.c2 - c.c1;
    return c;
}

constexpr double kTolerance = 1e-9;

}  // namespace

QuickSpline::QuickSpline() = default;
QuickSpline::~QuickSpline() = default;

void QuickSpline::SetCapacity(int n) {
    mCapacity = n;
    mXs.resize(n);
    mYs.resize(n);
}

// mMode survives, so a spline refilled with AddPoint is rebuilt as linear or closed as before; the
// loaders reset it themselves.
void QuickSpline::Clear() {
    mXs.clear();
    mYs.clear();
    mChords.clear();
    mXc.clear();
    mYc.clear();
    mFixedTangents.clear();
    mSegmentCount = 0;
    mPointCount = 0;
    mCapacity = 0;
    mDirty = true;
}

void QuickSpline::Reserve(int n) {
    if (n < 1) {
        Clear();
        return;
    }
    if (mPointCount > n) {
        mPointCount = n;
        mDirty = true;  // the coefficients described the dropped knots too
    }
    SetCapacity(n);
}

void QuickSpline::AddPoint(float x, float y) {
    // Grows by half plus one, which also works from zero: 0, 1, 2, 4, 7, 11. The arrays are as
    // long as the capacity, so loops over knots must stop at mPointCount.
    if (mPointCount >= mCapacity) SetCapacity(mCapacity + mCapacity / 2 + 1);
    mXs[mPointCount] = x;
    mYs[mPointCount] = y;
    ++mPointCount;
    mDirty = true;
}

TrackPoint QuickSpline::Point(int i) const {
    if (i < 0 || i >= mPointCount) return {};
    return {mXs[i], mYs[i]};
}

float QuickSpline::XCoefficient(int i, int j) const {
    if (i < 0 || i >= mSegmentCount || j < 0 || j > 2) return 0.0f;
    return mXc[i * 3 + j];
}

float QuickSpline::YCoefficient(int i, int j) const {
    if (i < 0 || i >= mSegmentCount || j < 0 || j > 2) return 0.0f;
    return mYc[i * 3 + j];
}

float QuickSpline::ChordLength(int i) const {
    if (i < 0 || i >= static_cast<int>(mChords.size())) return 0.0f;
    return mChords[i];
}

void QuickSpline::Compute(bool linear, bool closed) {
    mMode = (mMode & kFixedTangents) | (linear ? kLinear : 0u) | (closed ? kClosed : 0u);
    mDirty = false;
    int n = mPointCount;
    if (n < 2) {
        mSegmentCount = 0;
        mXc.clear();
        mYc.clear();
        mChords.clear();
        return;
    }
    mSegmentCount = closed ? n : n - 1;
    mXc.assign(mSegmentCount * 3, 0.0f);
    mYc.assign(mSegmentCount * 3, 0.0f);
    mChords.assign(mSegmentCount, 0.0f);

    auto next = [n](int i) { return (i + 1) % n; };

    for (int axis = 0; axis < 2; ++axis) {
        const std::vector<float>& p = axis == 0 ? mXs : mYs;
        std::vector<float>& c = axis == 0 ? mXc : mYc;
        if (linear || n == 2) {
            for (int i = 0; i < mSegmentCount; ++i) c[i * 3] = p[next(i)] - p[i];
            continue;
        }
        // Knot tangents from one forward and one backward sweep with a fixed
        // elimination factor of 1/4: close to the natural spline, and cheap.
        std::vector<float> g(n), d(n);
        int m = n - 1;
        if (!closed) {
            // g runs forward and d backward, each correcting by a quarter of its neighbour. Knots
            // 0, 10, 20 give g = 7.5, 13.125, 4.22 and then tangents d of about 4.48, 12.07, 4.22.
            g[0] = 3.0f * (p[1] - p[0]) / 4.0f;
            for (int i = 1; i < m; ++i) g[i] = (3.0f * (p[i + 1] - p[i - 1]) - g[i - 1]) / 4.0f;
            g[m] = (3.0f * (p[m] - p[m - 1]) - g[m - 1]) / 4.0f;
            d[m] = g[m];
            for (int i = m - 1; i >= 0; --i) d[i] = g[i] - d[i + 1] / 4.0f;
        } else {
            // Cyclic form of the same sweep: the last knot joins the first.
            g[0] = 3.0f * (p[1] - p[m]) / 4.0f;
            for (int i = 1; i <= m; ++i) g[i] = (3.0f * (p[next(i)] - p[i - 1]) - g[i - 1]) / 4.0f;
            d[m] = g[m] - g[0] / 4.0f;
            for (int i = m - 1; i >= 0; --i) d[i] = g[i] - d[i + 1] / 4.0f;
        }
        if ((mMode & kFixedTangents) && static_cast<int>(mFixedTangents.size()) >= 2 * n) {
            for (int i = 0; i < n; ++i) d[i] = mFixedTangents[axis * n + i];
        }
        // Hermite form: c1 + c2 + c3 equals p[j] - p[i], so the segment ends on the next knot, and
        // its slope there is d[j], with which the next segment starts. That keeps the joints
        // smooth.
        for (int i = 0; i < mSegmentCount; ++i) {
            int j = next(i);
            c[i * 3] = d[i];
            c[i * 3 + 1] = 3.0f * (p[j] - p[i]) - 2.0f * d[i] - d[j];
            c[i * 3 + 2] = 2.0f * (p[i] - p[j]) + d[i] + d[j];
        }
    }
    for (int i = 0; i < mSegmentCount; ++i) {
        int j = next(i);
        mChords[i] = std::hypot(mXs[j] - mXs[i], mYs[j] - mYs[i]);
    }
}

void QuickSpline::EnsureComputed() {
    if (mDirty) Compute((mMode & kLinear) != 0, (mMode & kClosed) != 0);
}

bool QuickSpline::LoadPath(const char* text, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    // Tested before Clear, so a null or empty text leaves the old spline in place.
    if (text == nullptr || text[0] == 0) return fail("the text is empty");

    Clear();
    mMode = 0;

    // Lines end at ';' or a carriage return.
    String all(text);
    all.Replace('\r', ';');
    all.Replace('\n', ' ');  // LF is plain space: CR ends lines, CR LF texts load too
    std::vector<String> lines;
    for (String line = all.FirstToken(';');; line = all.NextToken(';')) {
        lines.push_back(line);
        if (all.TokenCursor() >= all.Length()) break;
    }

    // Header: up to and including the "Note" line.
    float height = 600.0f;
    size_t li = 0;
    bool noteFound = false;
    for (; li < lines.size(); ++li) {
        String line = lines[li];
        int skip = 0;
        while (skip < line.Length() && (line.At(skip) == '%' || IsSpace(line.At(skip)))) ++skip;
        line = line.Substring(skip);
        if (line.Substring(0, 4).Compare("note") == 0) {
            noteFound = true;
            ++li;
            break;
        }
        int colon = line.Find(':');
        if (colon < 0 || line.Substring(0, colon).Compare("BoundingBox") != 0) continue;
        String rest = Spaced(line.Substring(colon + 1));
        std::vector<float> numbers;
        for (String tok = rest.FirstToken(' ');; tok = rest.NextToken(' ')) {
            if (!tok.IsEmpty()) numbers.push_back(tok.ToFloat());
            if (rest.TokenCursor() >= rest.Length()) break;
        }
        // The fourth number is the height: "0 0 800 480" gives 480. A missing or zero value falls
        // back to 600, and a later BoundingBox line replaces an earlier one.
        float h = numbers.size() >= 4 ? numbers[3] : 0.0f;
        height = h != 0.0f ? h : 600.0f;
    }
    if (!noteFound) return fail("there is no Note line before the points");

    std::vector<float> xs, ys, xc, yc;
    for (; li < lines.size(); ++li) {
        String line = Spaced(lines[li]);
        float v[6];
        int count = 0;
        int restStart = line.Length();
        line.ResetTokens();
        while (line.TokenCursor() < line.Length()) {
            int before = line.TokenCursor();
            String tok = line.NextToken(' ');
            if (tok.IsEmpty()) continue;
            if (count >= 6 || !StartsNumber(tok.At(0))) {
                restStart = before;
                break;
            }
            v[count++] = tok.ToFloat();
        }
        // Any other count ends the path without an error, so text that follows the points stops
        // the loop.
        if (count != 2 && count != 4 && count != 6) break;
        // The operator is the last letter after the numbers.
        char op = 0;
        for (int k = restStart; k < line.Length(); ++k)
            if (IsLetter(line.At(k))) op = line.At(k);
        // The text is written with y upward.
        for (int k = 1; k < count; k += 2) v[k] = height - v[k];
        for (int k = 0; k < count; ++k) {
            if (!(std::fabs(v[k]) <= kMaxCoordinate)) {  // also NaN
                Clear();
                return fail("a coordinate is not a number, infinite or too large");
            }
        }

        float x3 = v[count - 2], y3 = v[count - 1];
        // The first line supplies just the start knot, whatever control values it has; each later
        // line adds one knot and one segment, which keeps the coefficients at three per segment.
        if (!xs.empty()) {
            float x0 = xs.back(), y0 = ys.back();
            Cubic cx, cy;
            if (count == 2) {
                cx = {x3 - x0, 0.0f, 0.0f};
                cy = {y3 - y0, 0.0f, 0.0f};
            } else if (count == 4 && (op == 'v' || op == 'V')) {
                // With v the first control point coincides with the start knot; any other letter
                // on four numbers puts the second control point on the end knot.
                cx = FromBezier(x0, x0, v[0], x3);
                cy = FromBezier(y0, y0, v[1], y3);
            } else if (count == 4) {
                cx = FromBezier(x0, v[0], x3, x3);
                cy = FromBezier(y0, v[1], y3, y3);
            } else {
                cx = FromBezier(x0, v[0], v[2], x3);
                cy = FromBezier(y0, v[1], v[3], y3);
            }
            xc.insert(xc.end(), {cx.c1, cx.c2, cx.c3});
            yc.insert(yc.end(), {cy.c1, cy.c2, cy.c3});
        }
        xs.push_back(x3);
        ys.push_back(y3);
    }

    SetCapacity(static_cast<int>(xs.size()));
    mPointCount = static_cast<int>(xs.size());
    for (int i = 0; i < mPointCount; ++i) {
        mXs[i] = xs[i];
        mYs[i] = ys[i];
    }
    mSegmentCount = mPointCount > 1 ? mPointCount - 1 : 0;
    mXc = std::move(xc);
    mYc = std::move(yc);
    mChords.assign(mSegmentCount, 0.0f);
    for (int i = 0; i < mSegmentCount; ++i) mChords[i] = std::hypot(mXs[i + 1] - mXs[i], mYs[i + 1] - mYs[i]);
    // Must be false here: a rebuild would replace the drawn curves with ones fitted to the knots,
    // as happens when AddPoint is called after loading.
    mDirty = false;
    if (mSegmentCount == 0) return fail("there are fewer than two points");
    return true;
}

bool QuickSpline::LoadKnots(const char* text, std::string* why) {
    auto fail = [this, why](const char* reason) {
        Clear();
        if (why != nullptr) *why = reason;
        return false;
    };
    if (text == nullptr || text[0] == 0) return fail("the text is empty");
    Clear();
    mMode = 0;
    std::vector<float> numbers;
    const char* at = text;
    for (;;) {
        while (*at != 0 && (IsSpace(*at) || *at == ',')) ++at;
        if (*at == 0 || !StartsNumber(*at)) break;
        char* end = nullptr;
        float v = std::strtof(at, &end);
        if (end == at) break;
        if (!(std::fabs(v) <= kMaxCoordinate)) return fail("a coordinate is not a number, infinite or too large");
        if (numbers.size() >= 2 * kMaxKnots) return fail("there are too many knots");
        numbers.push_back(v);
        at = end;
    }
    // An unpaired last number is dropped: 7 numbers make 3 knots.
    const int knots = static_cast<int>(numbers.size() / 2);
    if (knots < 2) return fail("there are fewer than two knots");
    Reserve(knots);
    for (int i = 0; i < knots; ++i) AddPoint(numbers[i * 2], numbers[i * 2 + 1]);
    Compute(false, false);
    return true;
}

// Expects current coefficients, so the public callers run EnsureComputed first. The whole part of
// t picks the segment and the rest is u: t = 2.25 is a quarter into segment 2. An open curve is
// held at its ends.
void QuickSpline::EvaluateExact(double t, double& x, double& y) const {
    x = y = 0.0;
    if (mSegmentCount <= 0 || mXc.empty()) return;
    if (mMode & kClosed) {
        // fmod keeps the sign: with 4 segments, -0.5 becomes 3.5. A tiny negative t may round up
        // to the segment count itself, which the clamp below maps to the last segment's end.
        t = std::fmod(t, static_cast<double>(mSegmentCount));
        if (t < 0.0) t += mSegmentCount;
    }
    if (t < 0.0) {
        x = mXs[0];
        y = mYs[0];
        return;
    }
    int i = static_cast<int>(std::floor(t));
    double u;
    if (i >= mSegmentCount) {
        i = mSegmentCount - 1;
        u = 1.0;
    } else {
        u = t - i;
    }
    const float* cx = &mXc[i * 3];
    const float* cy = &mYc[i * 3];
    x = mXs[i] + u * (cx[0] + u * (cx[1] + u * cx[2]));
    y = mYs[i] + u * (cy[0] + u * (cy[1] + u * cy[2]));
}

TrackPoint QuickSpline::Evaluate(float t) {
    EnsureComputed();
    double x, y;
    EvaluateExact(t, x, y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

double QuickSpline::Search(double t, double px, double py, double spacing, double& hx, double& hy,
                           double& distSq) const {
    // Walked and measured in double and bisected much finer than a float
    // could: with a coarse tolerance every sample lands a little long or
    // short and the error adds up along the track.
    const double target = spacing * spacing;
    auto distanceSq = [px, py](double x, double y) { return (x - px) * (x - px) + (y - py) * (y - py); };
    double lo = t, hi = t, x = px, y = py;
    // Steps of 0.1 find a bracket: lo is still too near, hi is far enough or at the end. On a
    // straight segment 100 long with spacing 25 the steps reach 10, 20 and 30, so the halving
    // below works between t = 0.2 and 0.3 and closes on 0.25.
    do {
        lo = hi;
        hi += 0.1;
        EvaluateExact(hi, x, y);
    } while (distanceSq(x, y) < target && hi < mSegmentCount);

    // When an open curve ends too soon, each midpoint is too near and hi stays put, so the
    // returned t is at or past mSegmentCount; Resample's loop relies on that to stop.
    while (hi - lo > kTolerance) {
        double mid = (lo + hi) * 0.5;
        EvaluateExact(mid, x, y);
        if (distanceSq(x, y) < target) lo = mid;
        else hi = mid;
    }
    hx = x;
    hy = y;
    distSq = distanceSq(x, y);
    return hi;
}

bool QuickSpline::Advance(float& t, float& x, float& y, float distance) {
    EnsureComputed();
    if (mSegmentCount <= 0) return false;
    double hx, hy, distSq;
    double hi = Search(t, x, y, distance, hx, hy, distSq);
    t = static_cast<float>(hi);
    x = static_cast<float>(hx);
    y = static_cast<float>(hy);
    // Half the squared distance is about 0.71 of the distance: asked for 10, a last step that
    // reaches 8 still counts, one of 7 does not.
    return distSq >= static_cast<double>(distance) * distance * 0.5;
}

bool QuickSpline::Resample(std::vector<TrackPoint>& out, float spacing) {
    EnsureComputed();
    // Written this way to refuse NaN as well. A zero spacing would find the same t again and
    // again.
    if (mSegmentCount <= 0 || !(spacing > 0.0f)) return false;
    const size_t first = out.size();
    double px, py;
    EvaluateExact(0.0, px, py);
    out.push_back({static_cast<float>(px), static_cast<float>(py)});
    double t = 0.0;
    while (t < mSegmentCount) {
        double hx, hy, distSq;
        t = Search(t, px, py, spacing, hx, hy, distSq);
        TrackPoint hit{static_cast<float>(hx), static_cast<float>(hy)};
        // Within 1 percent of the spacing: at spacing 20, an end less than 0.2 away replaces the
        // last sample rather than adding a near duplicate. Otherwise the last gap may be shorter
        // than the rest.
        if (t >= mSegmentCount && out.size() > 1 && distSq < 0.0001 * spacing * spacing) {
            // The walk stopped a hair short of the end: that sample is the end.
            out.back() = hit;
            break;
        }
        if (out.size() - first >= kMaxSamples) {
            // Too long, or the walk gets nowhere (a broken curve): without this
            // stop it would run until memory ran out.
            out.resize(first);
            return false;
        }
        out.push_back(hit);
        // Continue from the double values, not the rounded ones stored in the list, so rounding
        // does not build up.
        px = hx;
        py = hy;
    }
    return true;
}

// Coefficients are offsets from the knot, so moving the knots is enough.
void QuickSpline::Translate(float dx, float dy) {
    for (int i = 0; i < mPointCount; ++i) {
        mXs[i] += dx;
        mYs[i] += dy;
    }
}

// A knot at x = 100 mirrored about 400 goes to 700; the offsets change sign and chord lengths stay
// as they are.
void QuickSpline::MirrorX(float axis) {
    for (int i = 0; i < mPointCount; ++i) mXs[i] = axis + (axis - mXs[i]);
    for (float& c : mXc) c = -c;
}

// Changes the coefficients alone. For the curve to stay joined, each axis's three values must add
// up to the step to the next knot; a later rebuild overwrites them.
void QuickSpline::SetSegment(int i, float xc1, float xc2, float xc3, float yc1, float yc2, float yc3) {
    if (i < 0 || i >= mSegmentCount) return;
    mXc[i * 3] = xc1;
    mXc[i * 3 + 1] = xc2;
    mXc[i * 3 + 2] = xc3;
    mYc[i * 3] = yc1;
    mYc[i * 3 + 1] = yc2;
    mYc[i * 3 + 2] = yc3;
}
