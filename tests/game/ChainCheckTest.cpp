/*
 * Damages an intact chain in one specific way per table row and expects ChainCheck to reject it
 * with a message naming that damage. Each row gets a fresh track, since a break is never undone.
 * The rows reach private lists through TrackProbe and otherwise edit balls and segments directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ChainFixture.h"

namespace {

TEST(ChainCheckTest, NamesEachBrokenInvariant) {
    const struct {
        const char* expected;
        std::function<void(Track&)> breakIt;
    } cases[] = {
        {"not one spacing apart", [](Track& t) { t.Balls()[2]->mDistance += 5.0f; }},
        {"NaN", [](Track& t) { t.Balls()[1]->mDistance = std::numeric_limits<float>::quiet_NaN(); }},
        {"ball list not ordered", [](Track& t) { std::swap(TrackProbe::Balls(t)[3], TrackProbe::Balls(t)[4]); }},
        {"segment list not ordered",
         [](Track& t) { std::swap(TrackProbe::Segments(t)[0], TrackProbe::Segments(t)[1]); }},
        {"not in any segment",
         [](Track& t) {
             // The ball leaves its segment but stays in the track's owning list, so it exists
             // without belonging to any segment.
             Segment* s = t.Segments()[1];
             s->mBalls.pop_back();
         }},
        {"more than one segment", [](Track& t) { t.Segments()[1]->mBalls.push_back(t.Segments()[0]->mBalls[0]); }},
        {"segment reference", [](Track& t) { t.Balls()[0]->mSegment = t.Segments()[1]; }},
        {"rear ball", [](Track& t) { TrackProbe::RearBall(t) = t.Balls()[1]; }},
        {"robot missing", [](Track& t) { TrackProbe::Robots(t).clear(); }},
        {"empty segment", [](Track& t) { TrackProbe::Segments(t).push_back(std::make_unique<Segment>()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        RecordingHost host;
        auto track = MakeTrack(&host);
        track->PlaceSegment(300.0f, {0, 1, 2}, 0.0f, true);
        track->PlaceSegment(800.0f, {1, 2}, 0.0f, false);
        std::string problem;
        // The untouched chain has to pass first; otherwise the failure below could come from the
        // setup instead of the break.
        ASSERT_TRUE(ChainCheck::Check(*track, &problem)) << problem;
        c.breakIt(*track);
        EXPECT_FALSE(ChainCheck::Check(*track, &problem));
        // A substring match leaves the message free to carry further detail around the expected
        // words.
        EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
        // Every break keeps the balls and segments in the track's owning
        // lists, so the track still frees each exactly once.
    }
}

}  // namespace
