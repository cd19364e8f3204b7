// The boards of the first world, each built from the generated data tree:
// the tracks and stretches agree with the board's layout file, the track is
// fair (it enters from the edge, stays clear of the launcher, is in reach of
// a shot, and ends at its creature), covered balls cannot be hit, the
// drawing split puts balls on the right side of each piece, and mirroring
// flips the track. The Bees board's bees circle the hive.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/Bee.h"
#include "game/Board.h"
#include "game/BoardLayout.h"
#include "game/Board_Beach.h"
#include "game/Board_Bees.h"
#include "game/Board_Forest.h"
#include "game/Board_Green.h"
#include "game/Board_Snail.h"
#include "game/Eater.h"
#include "game/Glorb.h"
#include "game/Track.h"
#include "platform/DataPath.h"
#include "screens/Game.h"
#include "support/BoardTable.h"
#include "support/ScopedDataRoot.h"

namespace {

using namespace board_table;

struct Theme {
    const char* name;
    BoardMaker make;
    int sizeClass;
    bool knots;  // the track is a knot list
    float fuseOffset;
    std::vector<float> splits;  // where balls start to be drawn over a piece
    std::vector<std::pair<int, int>> preferred;
    float minLength;
};

const Theme kThemes[] = {
    {"Snail", [](Game* g) -> Board* { return new Board_Snail(g); }, 1, false, 0.0f, {}, {{700, 1375}}, 2500.0f},
    {"Forest", [](Game* g) -> Board* { return new Board_Forest(g); }, 2, true, 0.0f, {1295.0f}, {}, 2200.0f},
    {"Beach", [](Game* g) -> Board* { return new Board_Beach(g); }, 2, false, 0.0f, {1415.0f}, {}, 2200.0f},
    {"Green", [](Game* g) -> Board* { return new Board_Green(g); }, 2, false, 21.0f, {}, {}, 2200.0f},
    {"Bees", [](Game* g) -> Board* { return new Board_Bees(g); }, 2, true, 0.0f, {}, {}, 2200.0f},
};

using WorldOneBoards = BoardTableTest<Theme>;

TEST_P(WorldOneBoards, TracksAndStretchesComeFromTheLayoutFile) {
    const Theme& theme = GetParam();
    BoardLayout layout;
    ASSERT_TRUE(layout.Load(std::string("Levels\\") + theme.name + "\\Layout.xml"));
    EXPECT_EQ(board->SizeClass(), theme.sizeClass);
    EXPECT_FLOAT_EQ(board->FuseOffset(0), theme.fuseOffset);
    ASSERT_EQ(board->Tracks().size(), layout.mTracks.size());
    ASSERT_EQ(board->Tracks().size(), 1u);
    const BoardLayout::TrackLayout& part = layout.mTracks[0];
    EXPECT_EQ(!part.knots.empty(), theme.knots);
    const Track& track = *board->Tracks()[0];
    EXPECT_EQ(track.mCovered, part.covered);
    EXPECT_EQ(track.mPreferred, part.preferred);
    EXPECT_EQ(track.mPreferred, theme.preferred);
    EXPECT_GT(track.mLength, theme.minLength) << "long enough for a level of minutes";
    for (const auto& range : part.covered) EXPECT_LT(range.second, track.mLength);
    for (const auto& range : part.preferred) EXPECT_LT(range.second, track.mLength);
    ASSERT_NE(board->EaterOf(0), nullptr) << "a creature at the hole";
    // Every picture the layout names is in the data tree.
    std::vector<std::string> pictures = {layout.mBackground, part.creature.path};
    for (const BoardLayout::Piece& piece : layout.mPieces) pictures.push_back(piece.picture.path);
    for (const std::string& picture : pictures) EXPECT_TRUE(DataPath::Shared().HasFile(picture + ".png")) << picture;
}

TEST_P(WorldOneBoards, TrackIsFair) {
    Track& track = *board->Tracks()[0];
    ASSERT_GT(track.mLength, 0);
    const TrackPoint start = track.PositionAt(0);
    EXPECT_TRUE(start.x <= 0.0f || start.x >= 800.0f || start.y <= 0.0f) << "enters from the edge";
    // Every stretch on screen is clear of the launcher's row and within reach
    // of a shot straight up from some launcher position.
    const float reachLeft = board->GetLauncher().mMinX - board->HitDist();
    const float reachRight = board->GetLauncher().mMaxX + board->HitDist();
    for (int d = 0; d <= track.mLength; d += 5) {
        const TrackPoint p = track.PositionAt(static_cast<float>(d));
        EXPECT_LT(p.y, 470.0f) << "at " << d;
        if (p.x < 0.0f || p.x > 800.0f || p.y < 0.0f) continue;
        EXPECT_GE(p.x, reachLeft) << "at " << d;
        EXPECT_LE(p.x, reachRight) << "at " << d;
    }
    const TrackPoint hole = track.PositionAt(static_cast<float>(track.mLength));
    const Eater* creature = board->EaterOf(0);
    ASSERT_NE(creature, nullptr);
    EXPECT_LT(std::hypot(hole.x - creature->mX, hole.y - creature->mY), 40.0f) << "the creature sits on the hole";
}

TEST_P(WorldOneBoards, CoveredBallsCannotBeHitAndOthersCan) {
    Track& track = *board->Tracks()[0];
    track.SetSpawningStopped(true);
    std::vector<std::pair<float, bool>> probes;  // distance, hittable
    for (const auto& range : track.mCovered) probes.push_back({(range.first + range.second) * 0.5f, false});
    const float open = track.mLength * 0.5f;
    bool openIsCovered = false;
    for (const auto& range : track.mCovered) openIsCovered |= open >= range.first && open <= range.second;
    if (!openIsCovered) probes.push_back({open, true});
    for (size_t i = 0; i < probes.size(); ++i)
        track.PlaceSegment(probes[i].first, {static_cast<int>(i % 3)}, 0.0f, false);
    track.Update();
    for (Glorb* ball : track.Balls()) {
        for (const auto& probe : probes)
            if (std::fabs(ball->mDistance - probe.first) < 1.0f) {
                EXPECT_EQ(ball->mVisible, probe.second) << "ball at " << probe.first;
            }
    }
}

TEST_P(WorldOneBoards, DrawingSplitPutsBallsOnTheRightSideOfEachPiece) {
    const Theme& theme = GetParam();
    const BoardLayout& layout = board->Layout();
    std::vector<float> splits;
    for (int i = 0; i < static_cast<int>(layout.mPieces.size()); ++i) {
        for (const BoardLayout::Span& span : layout.mPieces[static_cast<size_t>(i)].above) {
            splits.push_back(span.from);
            // Just before the stretch the ball goes under this piece; on it,
            // over this piece.
            EXPECT_LT(layout.PassOf(span.track, span.from - 1.0f), i) << "piece " << i << " at " << span.from;
            EXPECT_EQ(layout.PassOf(span.track, span.from + 1.0f), i) << "piece " << i << " at " << span.from;
            if (span.to < board->Tracks()[0]->mLength) {
                EXPECT_NE(layout.PassOf(span.track, span.to + 1.0f), i) << "piece " << i << " after " << span.to;
            }
        }
    }
    EXPECT_EQ(splits, theme.splits);
    // Themes whose scenery never covers the chain draw it the shared way.
    EXPECT_EQ(board->OwnPass(), !theme.splits.empty());
}

TEST_P(WorldOneBoards, MirroredBoardFlipsTheTrack) {
    Game mirrored;
    mirrored.mMirror = true;
    ExpectMirroredFlip(*board, *Build(mirrored));
}

INSTANTIATE_TEST_SUITE_P(Themes, WorldOneBoards, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

TEST(BeesBoard, TwoBeesCircleTheHiveHalfATurnApart) {
    QuietResources();
    ScopedDataRoot data(GLORB_GAME_DIR);
    Game game;
    auto* board = static_cast<Board_Bees*>(BuildBoard(game, [](Game* g) -> Board* { return new Board_Bees(g); }));
    const Eater* hive = board->EaterOf(0);
    ASSERT_NE(hive, nullptr);
    ASSERT_NE(board->mBees[0], nullptr);
    ASSERT_NE(board->mBees[1], nullptr);
    for (int tick = 0; tick < 250; ++tick) board->Update();
    const float expected = std::fmod(250 * Board_Bees::kBeeTurn, 360.0f);
    EXPECT_NEAR(board->mBeeAngle, expected, 0.05f) << "1.78 degrees a tick, wrapping at 360";
    for (const Bee* bee : board->mBees) {
        EXPECT_NEAR(std::hypot(bee->X() - hive->mX, bee->Y() - hive->mY), Bee::kRadius, 0.01f);
        EXPECT_FLOAT_EQ(bee->Turn(), bee->mAngle + 90.0f) << "turned along its flight";
    }
    const float gap = std::fmod(board->mBees[1]->mAngle - board->mBees[0]->mAngle + 360.0f, 360.0f);
    EXPECT_NEAR(gap, 180.0f, 0.01f);
    // A paused board keeps its bees still.
    game.mPaused = true;
    const float before = board->mBeeAngle;
    board->Update();
    EXPECT_EQ(board->mBeeAngle, before);
}

}  // namespace
