#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/TrackPoint.h"

// A piecewise cubic curve. Either loaded in one go from a vector-drawing path
// text (LoadPath) or built from knots added one by one and joined by a quick
// approximation of the natural cubic spline (AddPoint + Compute).
//
// Segment i runs from knot i (u = 0) to knot i + 1 (u = 1); its point is
//   x = xs[i] + u * (c1 + u * (c2 + u * c3))
// and likewise for y. Only c1..c3 are stored per segment.
class QuickSpline {
public:
    enum Mode : unsigned { kLinear = 1u, kClosed = 2u, kFixedTangents = 4u };

    QuickSpline();
    virtual ~QuickSpline();

    // Rebuilds the coefficients from the knots (only for AddPoint splines).
    virtual void Compute(bool linear, bool closed);

    // Coordinates beyond this (either sign) are refused: the screen is 800
    // units wide and no track strays far off it.
    static constexpr float kMaxCoordinate = 100000.0f;
    // Resample refuses curves that would give more samples than this.
    static constexpr size_t kMaxSamples = 100000;
    // A knot list longer than this is refused before it is held in memory;
    // the busiest track has a few dozen knots.
    static constexpr size_t kMaxKnots = 4096;

    // Replaces the whole spline by a path text. A null text leaves the spline
    // untouched; an empty one does nothing. False, with the reason in `why`
    // when given, when the text yields no curve; a text with a coordinate that
    // is not a number, infinite or beyond kMaxCoordinate leaves the spline
    // empty.
    bool LoadPath(const char* text, std::string* why = nullptr);
    // Replaces the whole spline by the knots of a knot list and joins them
    // (Compute, open and curved). The list is numbers in pairs, x then y in
    // screen coordinates (y downward), separated by whitespace or commas; it
    // ends at the first token that is not a number. False, with the reason,
    // when it gives fewer than two knots, more than kMaxKnots, or a
    // coordinate that is not a number, infinite or beyond kMaxCoordinate (the
    // spline is left empty).
    bool LoadKnots(const char* text, std::string* why = nullptr);

    void AddPoint(float x, float y);
    void Reserve(int n);
    void Clear();

    TrackPoint Evaluate(float t);
    // Walks t forward until the curve is `distance` away (straight line) from
    // (x, y); writes t and the point back. False when the curve ended first.
    bool Advance(float& t, float& x, float& y, float distance);
    // Appends points `spacing` apart (straight line) to the list, starting
    // with knot 0 and ending with the curve's end point. False when there is
    // no curve, or when the walk would pass kMaxSamples points (a curve too
    // long, or one the walk cannot get along): the list is then left empty.
    bool Resample(std::vector<TrackPoint>& out, float spacing);

    void Translate(float dx, float dy);
    void MirrorX(float axis);
    void SetSegment(int i, float xc1, float xc2, float xc3, float yc1, float yc2, float yc3);

    int SegmentCount() const { return mSegmentCount; }
    int PointCount() const { return mPointCount; }
    TrackPoint Point(int i) const;
    // Coefficient j (0..2 for c1..c3) of segment i, for inspection.
    float XCoefficient(int i, int j) const;
    float YCoefficient(int i, int j) const;
    float ChordLength(int i) const;
    bool IsDirty() const { return mDirty; }

private:
    void EnsureComputed();
    void EvaluateExact(double t, double& x, double& y) const;
    // One search step shared by Resample and Advance: from parameter t and
    // point (px, py), finds the next point `spacing` away. Returns the upper
    // bisection bound in t, the point found in (hx, hy) and the squared
    // distance actually reached.
    double Search(double t, double px, double py, double spacing, double& hx, double& hy, double& distSq) const;
    void SetCapacity(int n);

    int mSegmentCount = 0;
    bool mDirty = true;
    int mPointCount = 0;
    int mCapacity = 0;
    std::vector<float> mXs, mYs;
    std::vector<float> mChords;
    std::vector<float> mXc, mYc;  // three per segment
    std::vector<float> mFixedTangents;
    unsigned mMode = 0;
};
