// Damaged track files: a track that cannot be used is refused with a log line
// naming its file, and the level goes on without it (as with a missing one)
// instead of sampling forever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Board.h"
#include "game/GameAssets.h"
#include "game/QuickSpline.h"
#include "game/Track.h"
#include "support/LogCapture.h"

namespace {

struct DamagedCase {
    const char* name;
    const char* text;
    const char* reason;  // expected in the log line
};

const DamagedCase kDamaged[] = {
    {"not a number", "%%Note:;\t0 100 m;\t+nan 100 l;\t300 100 l;", "coordinate"},
    {"infinite", "%%Note:;\t0 100 m;\t100 -inf l;\t300 100 l;", "coordinate"},
    {"beyond a float", "%%Note:;\t0 100 m;\t1e39 100 l;\t300 100 l;", "coordinate"},
    {"a million", "%%Note:;\t0 100 m;\t1000000 100 l;\t300 100 l;", "coordinate"},
    {"a million in a curve", "%%Note:;\t0 100 m;\t10 20 30 40 -2e6 60 c;", "coordinate"},
    {"box height not a number", "%%BoundingBox: 0 0 800 +nan;\t%%Note:;\t0 100 m;\t100 100 l;", "coordinate"},
    {"longer than allowed", "%%Note:;\t0 0 m;\t90000 0 l;\t0 0 l;", "longer than 100000"},
    {"empty", "", "empty"},
    {"garbage", "\x01\x02 zz 7 \xff", "no Note line"},
    {"a single point", "%%Note:;\t0 100 m;", "fewer than two points"},
};

TEST(DamagedTrack, IsRefusedWithItsFileNamedAndTheBoardHasNoTrack) {
    GameAssets::SetPicturesEnabled(false);
    GameAssets::SetSoundsEnabled(false);
    LogCapture log;
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.name);
        Board board(nullptr);
        const std::string source = std::string("Levels\\Damaged\\") + c.name + ".txt";
        Track* track = board.AddTrack(c.text, source.c_str());
        board.BeginPlay();  // once sampled the track forever
        EXPECT_TRUE(track->mNoTrack);
        EXPECT_TRUE(track->mSamples.empty());
        EXPECT_EQ(track->mLength, 0);
        track->Update();
        EXPECT_TRUE(track->Balls().empty());

        const std::string added = log.Take();
        EXPECT_NE(added.find("Track " + source + ": "), std::string::npos) << added;
        EXPECT_NE(added.find(c.reason), std::string::npos) << added;
    }
}

TEST(DamagedTrack, ResamplingStopsAtTheSampleLimit) {
    // Knot splines never go through the path reader's checks.
    QuickSpline spline;
    spline.AddPoint(0.0f, 0.0f);
    spline.AddPoint(60000.0f, 0.0f);
    spline.AddPoint(0.0f, 1.0f);
    spline.Compute(true, false);
    std::vector<TrackPoint> samples{{1.0f, 2.0f}};
    EXPECT_FALSE(spline.Resample(samples, 1.0f));
    ASSERT_EQ(samples.size(), 1u) << "what was in the list before stays";

    QuickSpline fits;
    fits.AddPoint(0.0f, 0.0f);
    fits.AddPoint(99000.0f, 0.0f);
    fits.Compute(true, false);
    samples.clear();
    EXPECT_TRUE(fits.Resample(samples, 1.0f));
    ASSERT_GE(samples.size(), 99000u);  // the last one may fall on the end point
    EXPECT_NEAR(samples.back().x, 99000.0f, 0.5f);
}

}  // namespace
