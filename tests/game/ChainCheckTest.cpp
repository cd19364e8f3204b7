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
        {"not one spacing apart", [](Track& t) { t.mBalls[2]->mDistance += 5.0f; }},
        {"NaN", [](Track& t) { t.mBalls[1]->mDistance = std::numeric_limits<float>::quiet_NaN(); }},
        {"ball list not ordered", [](Track& t) { std::swap(t.mBalls[3], t.mBalls[4]); }},
        {"segment list not ordered", [](Track& t) { std::swap(t.mSegments[0], t.mSegments[1]); }},
        {"not in any segment",
         [](Track& t) {
             Segment* s = t.mSegments[1];
             s->mBalls.pop_back();
         }},
        {"more than one segment",
         [](Track& t) {
             t.mSegments[1]->mBalls.push_back(t.mSegments[0]->mBalls[0]);
         }},
        {"segment reference", [](Track& t) { t.mBalls[0]->mSegment = t.mSegments[1]; }},
        {"rear ball", [](Track& t) { t.mRearBall = t.mBalls[1]; }},
        {"robot missing", [](Track& t) { t.mRobots.clear(); }},
        {"empty segment", [](Track& t) { t.mSegments.push_back(new Segment); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        RecordingHost host;
        auto track = MakeTrack(&host);
        track->PlaceSegment(300.0f, {0, 1, 2}, 0.0f, true);
        track->PlaceSegment(800.0f, {1, 2}, 0.0f, false);
        std::string problem;
        ASSERT_TRUE(ChainCheck::Check(*track, &problem)) << problem;
        // Keep ownership simple: the track deletes what its lists hold, so
        // take a snapshot and restore it before the track goes away.
        std::vector<Glorb*> balls = track->mBalls;
        std::vector<Segment*> segments = track->mSegments;
        std::vector<std::vector<Glorb*>> members;
        for (Segment* s : segments) members.push_back(s->mBalls);
        std::vector<Pusher*> robots = track->mRobots;
        std::vector<Segment*> owners;
        for (Glorb* b : balls) owners.push_back(b->mSegment);

        c.breakIt(*track);
        EXPECT_FALSE(ChainCheck::Check(*track, &problem));
        EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;

        for (Segment* s : track->mSegments) {
            bool known = false;
            for (Segment* k : segments) known = known || k == s;
            if (!known) delete s;
        }
        track->mBalls = balls;
        track->mSegments = segments;
        for (size_t i = 0; i < segments.size(); ++i) segments[i]->mBalls = members[i];
        for (size_t i = 0; i < balls.size(); ++i) balls[i]->mSegment = owners[i];
        track->mRobots = robots;
    }
}

}  // namespace
