/*
 * These tests pin down how path text and knot lists become piecewise cubic curves, and how a track
 * turns such a curve into samples to look up by distance. Path text goes through LoadPath, which
 * flips y against the page height and is ready to evaluate at once. Knots added one by one leave
 * the spline dirty until a query or Compute joins them. The curve parameter counts segments, so
 * its whole part picks the segment and whole values fall on knots. Track distances are instead
 * measured in units along the path, after BuildSamples has walked the spline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ChainFixture.h"
#include "game/QuickSpline.h"
#include "game/Track.h"

namespace {

// One drawing operator with the end point and polynomial it must produce, in flipped coordinates.
struct CurveCase {
    const char* name;
    const char* path;
    TrackPoint end;
    // Factors of t, t² and t³ in that order; the constant term is the segment's start point and is
    // not listed. For "v" the x offsets are 0, 0, 10, 30, giving 3·0 = 0, 3·(10 - 0) = 30 and 30 -
    // 3·10 = 0.
    float xc[3], yc[3];
};

// The three short cubic forms and the full one, from (0, 0) flipped to (0, 600).
const CurveCase kCurves[] = {
    // "v": first control point on the current point.
    {"v", "%%Note:;\t0 0 m;\t10 20 30 40 v;", {30, 560}, {0, 30, 0}, {0, -60, 20}},
    // "y": second control point on the end point.
    {"y", "%%Note:;\t0 0 m;\t10 20 30 40 y;", {30, 560}, {30, 30, -30}, {-60, 0, 20}},
    // Any other operator with four numbers behaves like "y".
    {"Y", "%%Note:;\t0 0 m;\t10 20 30 40 Y;", {30, 560}, {30, 30, -30}, {-60, 0, 20}},
    {"V", "%%Note:;\t0 0 m;\t10 20 30 40 V;", {30, 560}, {0, 30, 0}, {0, -60, 20}},
    {"c", "%%Note:;\t0 0 m;\t10 20 30 40 50 60 c;", {50, 540}, {30, 30, -10}, {-60, 0, 0}},
    {"l", "%%Note:;\t0 0 m;\t50 60 l;", {50, 540}, {50, 0, 0}, {-60, 0, 0}},
};

TEST(QuickSplineTest, CurveFormsGiveTheirBezierCoefficients) {
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        QuickSpline spline;
        spline.LoadPath(c.path);
        ASSERT_EQ(spline.SegmentCount(), 1);
        // LoadPath computes the segments itself, so nothing is left for a later query to do.
        EXPECT_FALSE(spline.IsDirty());
        for (int j = 0; j < 3; ++j) {
            EXPECT_FLOAT_EQ(spline.XCoefficient(0, j), c.xc[j]) << j;
            EXPECT_FLOAT_EQ(spline.YCoefficient(0, j), c.yc[j]) << j;
        }
        // At t = 1 the powers are all 1, so the end is the start plus the three factors: for "v",
        // y = 600 + 0 - 60 + 20 = 560.
        TrackPoint start = spline.Evaluate(0.0f), end = spline.Evaluate(1.0f);
        EXPECT_FLOAT_EQ(start.x, 0.0f);
        EXPECT_FLOAT_EQ(start.y, 600.0f);
        EXPECT_NEAR(end.x, c.end.x, 1e-4);
        EXPECT_NEAR(end.y, c.end.y, 1e-4);
    }
}

// A path text with the knot count it must yield; the first knot is compared only when there is
// one.
struct GrammarCase {
    const char* name;
    const char* path;
    int knots;
    TrackPoint first;
};

TEST(QuickSplineTest, PathGrammar) {
    const GrammarCase cases[] = {
        {"move and line", "%%Note:;\t0 100 m;\t100 100 l;", 2, {0, 500}},
        {"carriage returns split lines", "%%Note:\r0 100 m\r100 100 l\r", 2, {0, 500}},
        {"three numbers end the path", "%%Note:;\t0 100 m;\t100 100 l;\t1 2 3 l;\t200 100 l;", 2, {0, 500}},
        {"a line without numbers ends it", "%%Note:;\t0 100 m;\t100 100 l;\tclosepath;\t200 100 l;", 2, {0, 500}},
        {"a second move joins straight", "%%Note:;\t0 100 m;\t100 100 l;\t200 100 m;", 3, {0, 500}},
        {"digits followed by letters", "%%Note:;\t12abc 100 m;\t100 100 l;", 2, {12, 500}},
        {"bounding box sets the height", "%%BoundingBox: 0 0 800 480;\t%%Note:;\t0 100 m;\t100 100 l;", 2, {0, 380}},
        {"a zero box height means 600", "%%BoundingBox: 0 0 800 0;\t%%Note:;\t0 100 m;\t100 100 l;", 2, {0, 500}},
        {"note is case-insensitive", "%%NOTE:;\t0 100 m;\t100 100 l;", 2, {0, 500}},
        {"no note line: no path", "%%Title: x;\t0 100 m;\t100 100 l;", 0, {0, 0}},
        {"at most six numbers", "%%Note:;\t0 100 m;\t10 20 30 40 50 60 70 80 c;", 2, {0, 500}},
    };
    for (const GrammarCase& c : cases) {
        SCOPED_TRACE(c.name);
        QuickSpline spline;
        spline.LoadPath(c.path);
        EXPECT_EQ(spline.PointCount(), c.knots);
        // Segments lie between neighbouring knots, so a lone knot has none, and the empty path
        // must give 0 rather than -1.
        EXPECT_EQ(spline.SegmentCount(), c.knots > 1 ? c.knots - 1 : 0);
        if (c.knots > 0) {
            EXPECT_FLOAT_EQ(spline.Point(0).x, c.first.x);
            EXPECT_FLOAT_EQ(spline.Point(0).y, c.first.y);
        }
    }
}

TEST(QuickSplineTest, NullAndEmptyTextsLeaveTheSplineAlone) {
    QuickSpline spline;
    // Loads a real curve first, so that a call which cleared the spline would show as a lost
    // segment.
    spline.LoadPath("%%Note:;\t0 100 m;\t100 100 l;");
    spline.LoadPath(nullptr);
    EXPECT_EQ(spline.SegmentCount(), 1);
    spline.LoadPath("");
    EXPECT_EQ(spline.SegmentCount(), 1);
}

TEST(QuickSplineTest, StraightTrackSamplesOneUnitApart) {
    RecordingHost host;
    auto track = MakeTrack(&host, 100);
    EXPECT_FALSE(track->mNoTrack);
    // A length of 100 has a sample at both ends, hence 101.
    EXPECT_EQ(track->mSampleCount, 101);
    EXPECT_EQ(track->mLength, 100);
    EXPECT_FLOAT_EQ(track->mFarMark, 75.0f);
    EXPECT_FLOAT_EQ(track->mRushMark, 25.0f);

    // Halfway between samples 50 and 51, so the position must be interpolated and not snapped to
    // either.
    TrackPoint p = track->PositionAt(50.5f);
    EXPECT_NEAR(p.x, 50.5f, 1e-3);
    EXPECT_NEAR(p.y, 500.0f, 1e-4);
    // Distances off either end are held to the end points instead of running on along the line.
    TrackPoint before = track->PositionAt(-250.0f), after = track->PositionAt(140.0f);
    EXPECT_FLOAT_EQ(before.x, track->mStart.x);
    EXPECT_FLOAT_EQ(before.y, track->mStart.y);
    EXPECT_NEAR(after.x, 100.0f, 1e-3);
    EXPECT_NEAR(after.y, 500.0f, 1e-4);
    for (float d : {-5.0f, 0.0f, 0.3f, 50.0f, 99.5f, 100.0f, 150.0f}) EXPECT_NEAR(track->AngleAt(d), 270.0f, 1e-3) << d;
    // The index is the whole part of the distance, held between 0 and the last sample.
    EXPECT_EQ(track->IndexAt(-0.5f), 0);
    EXPECT_EQ(track->IndexAt(7.9f), 7);
    EXPECT_EQ(track->IndexAt(1000.0f), 100);
}

// Angles grow from 90 for left through 180 for up and 270 for right; down is reported as 360, not
// 0.
TEST(QuickSplineTest, AngleFollowsTheDirectionOfTravel) {
    const struct {
        const char* path;
        float angle;
    } cases[] = {
        {"%%Note:;\t100 100 m;\t0 100 l;", 90.0f},   // heading left
        {"%%Note:;\t100 100 m;\t100 0 l;", 360.0f},  // heading down the screen
        {"%%Note:;\t100 0 m;\t100 100 l;", 180.0f},  // heading up the screen
    };
    for (const auto& c : cases) {
        Track track;
        track.mSpline.LoadPath(c.path);
        track.BuildSamples(32.0f, 1058.0f, 0.6f, 0.25f);
        EXPECT_NEAR(track.AngleAt(40.0f), c.angle, 1e-3) << c.path;
    }
}

TEST(QuickSplineTest, CurvedSamplesAreOneUnitApartAndEndAtTheEndPoint) {
    Track track;
    track.mSpline.LoadPath("%%Note:;\t0 0 m;\t100 300 400 -100 500 200 c;\t300 400 600 100 y;\t50 350 v;");
    track.BuildSamples(32.0f, 1058.0f, 0.6f, 0.25f);
    ASSERT_GT(track.mSampleCount, 500);
    // The loop stops short of the last sample: that one is placed on the end point, so its step
    // may be shorter than one unit.
    for (int i = 1; i + 1 < track.mSampleCount; ++i) {
        float dx = track.mSamples[i].x - track.mSamples[i - 1].x;
        float dy = track.mSamples[i].y - track.mSamples[i - 1].y;
        ASSERT_NEAR(std::sqrt(dx * dx + dy * dy), 1.0f, 1e-4) << i;
    }
    TrackPoint last = track.mSamples.back();
    EXPECT_NEAR(last.x, 50.0f, 1e-2);
    EXPECT_NEAR(last.y, 600.0f - 350.0f, 1e-2);
}

// A single move gives one knot and no segment, and the track must stay usable: updating it does no
// harm, it counts as finished and an angle query gives 0.
TEST(QuickSplineTest, PathWithoutSegmentsMakesNoTrack) {
    RecordingHost host;
    Track track(&host);
    track.mSpline.LoadPath("%%Note:;\t0 100 m;");
    track.BuildSamples(53.0f, 2888.0f, 1.0f, 0.25f);
    EXPECT_TRUE(track.mNoTrack);
    EXPECT_EQ(track.mLength, 0);
    track.Update();
    EXPECT_TRUE(track.Balls().empty());
    EXPECT_TRUE(track.IsFinished());
    EXPECT_NE(track.TryInsert(std::make_unique<Glorb>()), nullptr);
    EXPECT_FLOAT_EQ(track.AngleAt(5.0f), 0.0f);
}

TEST(QuickSplineTest, MirrorReflectsKnotsAndCurves) {
    QuickSpline spline;
    spline.LoadPath("%%Note:;\t0 0 m;\t10 20 30 40 50 60 c;");
    TrackPoint before = spline.Evaluate(0.3f);
    // Reflection about x = 400 maps x to 800 - x, so the knots at 0 and 50 go to 800 and 750. The
    // parameter keeps its meaning: the same t gives the reflected point.
    spline.MirrorX(400.0f);
    EXPECT_FLOAT_EQ(spline.Point(0).x, 800.0f);
    EXPECT_FLOAT_EQ(spline.Point(1).x, 750.0f);
    TrackPoint after = spline.Evaluate(0.3f);
    EXPECT_NEAR(after.x, 800.0f - before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-4);
    spline.Translate(-100.0f, 10.0f);
    EXPECT_FLOAT_EQ(spline.Point(0).x, 700.0f);
    EXPECT_FLOAT_EQ(spline.Point(0).y, 610.0f);
}

TEST(QuickSplineTest, KnotSplinePassesThroughItsKnots) {
    QuickSpline spline;
    const float xs[] = {0, 100, 180, 300, 320};
    const float ys[] = {0, 50, -20, 10, 200};
    for (int i = 0; i < 5; ++i) spline.AddPoint(xs[i], ys[i]);
    EXPECT_TRUE(spline.IsDirty());
    // Queries compute on demand with the stored (non-linear, open) mode.
    for (int i = 0; i < 5; ++i) {
        // With five knots the parameter runs from 0 to 4, and t = i lands on knot i.
        TrackPoint p = spline.Evaluate(static_cast<float>(i));
        EXPECT_NEAR(p.x, xs[i], 1e-3) << i;
        EXPECT_NEAR(p.y, ys[i], 1e-3) << i;
    }
    EXPECT_EQ(spline.SegmentCount(), 4);
    EXPECT_NEAR(spline.ChordLength(0), std::hypot(100.0f, 50.0f), 1e-3);
    // Tangents are continuous across a knot: both sides agree on direction.
    TrackPoint a = spline.Evaluate(0.999f), b = spline.Evaluate(1.001f), k = spline.Evaluate(1.0f);
    // Slopes in x just before and just after knot 1. Straight joins would give 100 and 80, well
    // outside the tolerance of 2.
    EXPECT_NEAR((k.x - a.x) / 0.001f, (b.x - k.x) / 0.001f, 2.0f);

    // Recomputes the same knots with straight joins, so halfway along the first segment is the
    // plain average of (0, 0) and (100, 50).
    spline.Compute(true, false);
    TrackPoint mid = spline.Evaluate(0.5f);
    EXPECT_NEAR(mid.x, 50.0f, 1e-4);
    EXPECT_NEAR(mid.y, 25.0f, 1e-4);
    // Parameters outside the curve are held to the first and last knots.
    EXPECT_EQ(spline.Evaluate(-1.0f).x, 0.0f);
    EXPECT_NEAR(spline.Evaluate(99.0f).y, 200.0f, 1e-4);

    // Reserve sets the number of points and can shrink it; at 0 the segments go as well, and
    // evaluating then yields (0, 0).
    spline.Reserve(2);
    EXPECT_EQ(spline.PointCount(), 2);
    spline.Reserve(0);
    EXPECT_EQ(spline.PointCount(), 0);
    EXPECT_EQ(spline.SegmentCount(), 0);
    TrackPoint none = spline.Evaluate(0.5f);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

TEST(QuickSplineTest, KnotListJoinsItsKnotsLikeAddedPoints) {
    // Pairs separated by any whitespace or commas; the list ends at the
    // first token that is not a number.
    QuickSpline listed, added;
    // The "#" token ends the list, so the 5 5 after it must not become a sixth knot.
    ASSERT_TRUE(listed.LoadKnots("0 0\r\n100, 50\n180\t-20\r\n300 10\n320 200\n# trailing note 5 5"));
    const float xs[] = {0, 100, 180, 300, 320};
    const float ys[] = {0, 50, -20, 10, 200};
    for (int i = 0; i < 5; ++i) added.AddPoint(xs[i], ys[i]);
    EXPECT_FALSE(listed.IsDirty()) << "joined as soon as it is read";
    ASSERT_EQ(listed.PointCount(), 5);
    for (float t : {0.0f, 0.4f, 1.5f, 2.9f, 4.0f}) {
        EXPECT_NEAR(listed.Evaluate(t).x, added.Evaluate(t).x, 1e-4) << t;
        EXPECT_NEAR(listed.Evaluate(t).y, added.Evaluate(t).y, 1e-4) << t;
    }
    // Mirroring a joined knot list keeps the curve, reflected.
    TrackPoint before = listed.Evaluate(2.5f);
    listed.MirrorX(400.0f);
    EXPECT_NEAR(listed.Evaluate(2.5f).x, 800.0f - before.x, 1e-3);
    EXPECT_NEAR(listed.Evaluate(2.5f).y, before.y, 1e-4);
}

TEST(QuickSplineTest, UnusableKnotListsLeaveNoCurve) {
    for (const char* text : {"", "12 34", "12 34 56", "x 1 2 3 4", "0 0 1e30 5", "0 0 nan 1 2 2", "0 0 +inf 1"}) {
        QuickSpline spline;
        // Old points are put in first to show that a refused list also clears what the spline
        // held, unlike LoadPath with an empty text.
        spline.AddPoint(1, 2);
        spline.AddPoint(3, 4);
        std::string why;
        EXPECT_FALSE(spline.LoadKnots(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
        EXPECT_EQ(spline.SegmentCount(), 0) << text;
        EXPECT_EQ(spline.PointCount(), 0) << text;
    }
    QuickSpline spline;
    EXPECT_FALSE(spline.LoadKnots(nullptr));

    // A list one knot past the limit is refused; one at the limit is read.
    std::string list;
    // The remainders keep x below 800 and y below 600, so only the number of knots can decide the
    // result.
    for (size_t i = 0; i < QuickSpline::kMaxKnots; ++i)
        list += std::to_string(i % 800) + " " + std::to_string(i % 600) + "\n";
    EXPECT_TRUE(spline.LoadKnots(list.c_str()));
    list += "1 1\n";
    std::string why;
    EXPECT_FALSE(spline.LoadKnots(list.c_str(), &why));
    // The refusal also drops the knots read successfully just before.
    EXPECT_EQ(spline.PointCount(), 0);
}

TEST(QuickSplineTest, AdvanceWalksAGivenStraightDistance) {
    QuickSpline spline;
    spline.LoadPath("%%Note:;\t0 100 m;\t100 100 l;");
    // Advance updates all three in place, so they must start out agreeing: t = 0 is the point (0,
    // 500), since 600 - 100 = 500.
    float t = 0.0f, x = 0.0f, y = 500.0f;
    // Ten units of a 100-unit line move t by 0.1; the next call carries on from there, 10 + 85 =
    // 95.
    EXPECT_TRUE(spline.Advance(t, x, y, 10.0f));
    EXPECT_NEAR(x, 10.0f, 1e-3);
    EXPECT_NEAR(t, 0.1f, 1e-4);
    EXPECT_TRUE(spline.Advance(t, x, y, 85.0f));
    EXPECT_NEAR(x, 95.0f, 1e-3);
    // A false result still moves the point, leaving it at the end of the curve.
    EXPECT_FALSE(spline.Advance(t, x, y, 40.0f));  // the curve ends 5 units on
    EXPECT_NEAR(x, 100.0f, 1e-3);
}

}  // namespace
