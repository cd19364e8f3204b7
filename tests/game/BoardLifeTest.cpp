// The board's moving scenery: read from the layout, kept whole inside its
// areas however long it moves, bubbles starting again at the bottom, fish
// turning at both ends, and the game's random numbers left alone.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "game/BoardLayout.h"
#include "game/BoardLife.h"
#include "game/Eater.h"

namespace {

// The position of an element here is the kind number its movers carry and the index into
// kHalfSizes, so a new element needs its half sizes at the same place. The lower-case tag and the
// odd spelling of MOTION="Drift" show that letter case does not matter: the fish must still be
// read and built.
const char* const kLayout =
    "<BoardLayout>\r\n"
    "  <Life picture=\"Levels\\Test\\Bubble\" motion=\"rise\" count=\"4\" x=\"500\" y=\"60\" w=\"45\" h=\"250\""
    " speed=\"0.8\"/>\r\n"
    "  <life picture=\"Levels\\Test\\Fish\" MOTION=\"Drift\" x=\"160\" y=\"160\" w=\"220\" h=\"70\"/>\r\n"
    "  <Life picture=\"Levels\\Test\\Crab\" motion=\"scuttle\" count=\"3\" x=\"0\" y=\"0\" w=\"99\" h=\"99\"/>\r\n"
    "  <Life picture=\"Levels\\Test\\Whale\" motion=\"drift\" count=\"2\" x=\"0\" y=\"0\" w=\"40\" h=\"40\"/>\r\n"
    "  <Life picture=\"Levels\\Test\\Swarm\" motion=\"rise\" count=\"100000\" x=\"0\" y=\"300\" w=\"60\""
    " h=\"200\"/>\r\n"
    "</BoardLayout>\r\n";

// Half sizes of the five kinds' pictures: the whale is bigger than its area.
const std::vector<std::pair<float, float>> kHalfSizes = {{8, 8}, {22, 14}, {10, 10}, {30, 30}, {8, 8}};

BoardLayout Parsed() {
    BoardLayout layout;
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so compiles
    // only in functions that return void.
    EXPECT_TRUE(layout.Parse(kLayout));
    return layout;
}

}  // namespace

TEST(BoardLife, ReadsLifeElementsWithTheirDefaults) {
    const BoardLayout layout = Parsed();
    ASSERT_EQ(layout.mLife.size(), 5u);
    const BoardLayout::Life& bubbles = layout.mLife[0];
    EXPECT_EQ(bubbles.picture.path, "Levels\\Test\\Bubble");
    EXPECT_EQ(bubbles.motion, "rise");
    EXPECT_EQ(bubbles.count, 4);
    EXPECT_FLOAT_EQ(bubbles.picture.x, 500.0f);
    EXPECT_FLOAT_EQ(bubbles.picture.y, 60.0f);
    EXPECT_FLOAT_EQ(bubbles.w, 45.0f);
    EXPECT_FLOAT_EQ(bubbles.h, 250.0f);
    EXPECT_FLOAT_EQ(bubbles.speed, 0.8f);
    EXPECT_EQ(layout.mLife[1].count, 1) << "one copy unless told";
    EXPECT_FLOAT_EQ(layout.mLife[1].speed, 0.5f);
}

TEST(BoardLife, UnknownMotionsPicturesTooBigAndHugeCountsAreKeptInCheck) {
    BoardLife life;
    life.Build(Parsed().mLife, kHalfSizes);
    // Counts movers by kind. At scale 1 the whale's half size of 30 makes a picture 60 across,
    // which cannot fit its area of 40, so it gets none; the swarm asks for 100000 and is held to
    // kMaxPerKind.
    int perKind[5] = {};
    for (const BoardLife::Mover& mover : life.Movers()) ++perKind[mover.kind];
    EXPECT_EQ(perKind[0], 4);
    EXPECT_EQ(perKind[1], 1);
    EXPECT_EQ(perKind[2], 0) << "unknown motion";
    EXPECT_EQ(perKind[3], 0) << "picture bigger than its area";
    EXPECT_EQ(perKind[4], BoardLife::kMaxPerKind);
}

TEST(BoardLife, EveryPictureStaysWholeInItsAreaBubblesStartAgainFishTurn) {
    const BoardLayout layout = Parsed();
    BoardLife life;
    life.Build(layout.mLife, kHalfSizes);
    int restarts = 0, turnsLeft = 0, turnsRight = 0;
    std::vector<BoardLife::Mover> before = life.Movers();
    for (int tick = 0; tick < 20000; ++tick) {
        life.Update();
        const std::vector<BoardLife::Mover>& now = life.Movers();
        // The comparison with the tick before pairs movers by index, so their number must not
        // change, even when a bubble starts again.
        ASSERT_EQ(now.size(), before.size());
        for (size_t i = 0; i < now.size(); ++i) {
            const BoardLife::Mover& m = now[i];
            const BoardLayout::Life& kind = layout.mLife[m.kind];
            const float hw = kHalfSizes[m.kind].first * m.scale, hh = kHalfSizes[m.kind].second * m.scale;
            // The drawn picture: a bubble sways sideways, a fish bobs.
            const float sway = kind.motion == "rise" ? BoardLife::kWobble : 0.0f;
            // At scale 1 a bubble has a half width of 8 in an area from 500 to 545, so its x must
            // stay between 508 and 537, drawn in by a further kWobble at both ends. The 0.01 is
            // room for float rounding.
            ASSERT_GE(m.x - hw - sway, kind.picture.x - 0.01f) << "tick " << tick << " mover " << i;
            ASSERT_LE(m.x + hw + sway, kind.picture.x + kind.w + 0.01f) << "tick " << tick << " mover " << i;
            ASSERT_GE(m.y - hh, kind.picture.y - 0.01f) << "tick " << tick << " mover " << i;
            ASSERT_LE(m.y + hh, kind.picture.y + kind.h + 0.01f) << "tick " << tick << " mover " << i;
            if (kind.motion == "rise") {
                // y grows downwards, so a y larger than on the tick before means the bubble was
                // put back at the bottom. Standing still fails the check as well.
                if (m.y > before[i].y) ++restarts;
                else EXPECT_LT(m.y, before[i].y) << "a bubble always rises";
            } else {
                // The sign of the speed is the direction, so a turn is a change of sign between
                // two ticks.
                if (m.speed < 0.0f && before[i].speed > 0.0f) ++turnsLeft;
                if (m.speed > 0.0f && before[i].speed < 0.0f) ++turnsRight;
            }
        }
        before = now;
    }
    EXPECT_GT(restarts, 40) << "bubbles come back from the bottom";
    // A fish that never moved would pass every area check above, so its turns are counted in both
    // directions.
    EXPECT_GT(turnsLeft, 3);
    EXPECT_GT(turnsRight, 3);
}

TEST(BoardLife, MovingTheSceneryAndTheCreatureLeavesTheGamesRandomNumbersAlone) {
    Random::Shared().Seed(77);
    // A second generator with the same seed is the yardstick. Had the scenery or the creature
    // drawn even one number from the shared one, the two would be out of step in the comparison
    // after the loop.
    Random expected(77);
    BoardLife life;
    life.Build(Parsed().mLife, kHalfSizes);
    Eater creature(nullptr, "Levels\\Test\\Enemy", 100.0f, 100.0f);
    // Both start beyond the range the scale is expected to cover, so the first tick replaces them.
    float smallest = 2.0f, largest = 0.0f;
    for (int tick = 0; tick < 3000; ++tick) {
        life.Update();
        creature.Update();
        smallest = std::min(smallest, creature.BreathScale());
        largest = std::max(largest, creature.BreathScale());
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Shared().Next(), expected.Next());
    EXPECT_LT(smallest, 1.0f) << "the creature breathes";
    EXPECT_GT(largest, 1.0f);
    // A swing from 1 - kBreath to 1 + kBreath is 2 * kBreath wide; the small extra is for
    // rounding.
    EXPECT_LE(largest - smallest, 2.0f * Eater::kBreath + 1e-4f);
}
