/*
 * Verifies that a track's ball list, segments and robot list describe the same chain, changing
 * none of them. Check returns at the first broken rule, with Fail writing the message. The order
 * of the passes matters: balls are tested for null and finite values before their distances are
 * compared, segments for emptiness before their ends are read, and the map of balls seen in
 * segments is filled before the robot and inserting-ball tests use it.
 */
#include "game/ChainCheck.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "game/Glorb.h"
#include "game/Pusher.h"
#include "game/Segment.h"
#include "game/Track.h"

namespace {

// Returns false so that callers can report and leave in one statement. An index left at -1 means
// the message has no position to give.
bool Fail(std::string* problem, const char* what, int a = -1, int b = -1) {
    if (problem != nullptr) {
        char text[200];
        std::snprintf(text, sizeof text, "%s (at %d, %d)", what, a, b);
        *problem = text;
    }
    return false;
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

bool ChainCheck::Check(const Track& track, std::string* problem) {
    const OwnedView<Glorb> balls = track.Balls();
    const OwnedView<Segment> segments = track.Segments();
    // Distances are sums of floats: allow rounding, never a visible step.
    const float tolerance = 0.01f;

    for (size_t i = 0; i < balls.size(); ++i) {
        const Glorb* b = balls[i];
        if (b == nullptr) return Fail(problem, "null ball in the ball list", static_cast<int>(i));
        // This must precede the distance comparisons: a comparison with NaN is false, so the order
        // test below would let one through.
        if (!Finite(b->mDistance) || !Finite(b->mX) || !Finite(b->mY) || !Finite(b->mSpeed) || !Finite(b->mAngle))
            return Fail(problem, "NaN or infinite value in a ball", static_cast<int>(i));
        if (b->mTrack != &track) return Fail(problem, "ball belongs to another track", static_cast<int>(i));
        if (i > 0 && b->mDistance < balls[i - 1]->mDistance - tolerance)
            return Fail(problem, "ball list not ordered by distance", static_cast<int>(i - 1), static_cast<int>(i));
    }
    // An empty list requires a null rear ball.
    if (track.RearBall() != (balls.empty() ? nullptr : balls.front()))
        return Fail(problem, "rear ball is not the first ball of the list");

    for (size_t s = 0; s < segments.size(); ++s) {
        const Segment* seg = segments[s];
        if (seg == nullptr || seg->Empty()) return Fail(problem, "empty segment", static_cast<int>(s));
        if (!Finite(seg->mSpeed)) return Fail(problem, "NaN segment speed", static_cast<int>(s));
        // The protected segment may overlap the one ahead while a shot is
        // pushing its way in between them.
        if (s > 0 && seg->Rear()->mDistance < segments[s - 1]->Front()->mDistance - tolerance &&
            segments[s - 1] != track.ProtectedSegment())
            return Fail(problem, "segment list not ordered by distance", static_cast<int>(s - 1), static_cast<int>(s));
    }

    // A new entry starts at 0, so the first sighting makes it 1 and a second sighting, in the same
    // segment or another, makes it 2 and fails.
    std::unordered_map<const Glorb*, int> seen;
    for (size_t s = 0; s < segments.size(); ++s)
        for (size_t k = 0; k < segments[s]->mBalls.size(); ++k)
            if (++seen[segments[s]->mBalls[k]] > 1)
                return Fail(problem, "ball in more than one segment", static_cast<int>(s), static_cast<int>(k));

    // Walks the ball list in step with the segments: with segments of 3 and 2 balls, list entries
    // 0 to 2 must be the first segment's and 3 to 4 the second's, in the same order.
    size_t listed = 0;
    for (size_t s = 0; s < segments.size(); ++s) {
        const Segment* seg = segments[s];
        for (size_t k = 0; k < seg->mBalls.size(); ++k) {
            const Glorb* b = seg->mBalls[k];
            if (b->mSegment != seg)
                return Fail(problem, "ball's segment reference is wrong", static_cast<int>(s), static_cast<int>(k));
            // A robot may only be a segment's first ball, except while a ball is being inserted or
            // others are pending.
            if (b->mIsPusher && k != 0 && track.Inserting() == nullptr && track.Pending().empty())
                return Fail(problem, "robot inside a segment", static_cast<int>(s), static_cast<int>(k));
            // With a spacing of 32, a ball at 100 needs the next one at 132, give or take 0.01.
            if (k > 0 && std::fabs(b->mDistance - seg->mBalls[k - 1]->mDistance - track.mSpacing) > tolerance)
                return Fail(problem, "balls of a segment not one spacing apart", static_cast<int>(s),
                            static_cast<int>(k));
            if (listed >= balls.size() || balls[listed] != b)
                return Fail(problem, "segments and ball list disagree", static_cast<int>(s), static_cast<int>(k));
            ++listed;
        }
    }
    // Mismatches within the walked part have already failed, so a difference here means extra
    // balls at the list's end.
    if (listed != balls.size()) return Fail(problem, "ball not in any segment", static_cast<int>(listed));

    for (size_t r = 0; r < track.Robots().size(); ++r) {
        const Pusher* robot = track.Robots()[r];
        if (!robot->mIsPusher || seen.find(robot) == seen.end())
            return Fail(problem, "robot list holds a ball that is not a robot on the track", static_cast<int>(r));
    }
    // The reverse of the loop above; together they require the robot list and the chain's flagged
    // balls to hold the same robots.
    for (const Glorb* b : balls)
        if (b->mIsPusher) {
            bool found = false;
            for (const Pusher* robot : track.Robots()) found = found || robot == b;
            if (!found) return Fail(problem, "robot missing from the robot list");
        }
    // The ball being inserted must not be in any segment yet, so the first loop did not cover it
    // and its values are tested here.
    if (const Glorb* b = track.Inserting()) {
        if (!Finite(b->mDistance) || !Finite(b->mX) || !Finite(b->mY))
            return Fail(problem, "NaN in the inserting ball");
        if (seen.count(b)) return Fail(problem, "inserting ball already in a segment");
    }
    return true;
}
