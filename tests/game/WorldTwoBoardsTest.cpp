// The themed boards built from the generated data tree: each one's tracks,
// stretches, creatures and fuse offsets agree with its layout file, its
// tracks are fair to play (they come in from the screen's edge and every
// stretch lies where a shot from the launcher reaches it), a ball under
// scenery that covers the track cannot be hit, and the chain's drawing is
// split around each piece at the right distances.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/XMLDocument.h"
#include "game/Board.h"
#include "game/Board_Blue.h"
#include "game/Board_Bobsled.h"
#include "game/Board_Chameleon.h"
#include "game/Board_Cheeze.h"
#include "game/Board_Egypt.h"
#include "game/Board_Spiral.h"
#include "game/Eater.h"
#include "game/Track.h"
#include "screens/Game.h"
#include "support/BoardTable.h"
#include "support/ScopedDataRoot.h"

namespace {

using namespace board_table;

struct Theme {
    const char* name;
    BoardMaker make;
    int sizeClass;
    int tracks;
    float fuseOffset;
    std::vector<Split> splits;
};

void PrintTo(const Theme& theme, std::ostream* out) { *out << theme.name; }

using WorldTwoBoards = BoardTableTest<Theme>;

TEST_P(WorldTwoBoards, TracksStretchesAndCreaturesFollowTheLayoutFile) {
    const Theme& theme = GetParam();
    const BoardLayout& layout = board->Layout();
    ASSERT_EQ(static_cast<int>(layout.mTracks.size()), theme.tracks) << "the layout file was read";
    ASSERT_EQ(static_cast<int>(board->Tracks().size()), theme.tracks);
    EXPECT_EQ(board->SizeClass(), theme.sizeClass);
    EXPECT_FLOAT_EQ(board->FuseOffset(0), theme.fuseOffset);
    ASSERT_EQ(static_cast<int>(board->Eaters().size()), theme.tracks) << "a creature at every hole";
    for (size_t i = 0; i < board->Tracks().size(); ++i) ExpectTrackFollowsLayout(*board, i, static_cast<int>(i));
    ExpectEachTrackLastsALevel(*board);
}

TEST_P(WorldTwoBoards, TracksComeInFromTheEdgeAndStayWithinTheLaunchersReach) {
    ExpectTracksComeInAndStayInReach(*board);
}

TEST_P(WorldTwoBoards, CoveredBallsCannotBeHitAndOthersCan) { ExpectCoveredBallsHiddenWithTheMiddleOpen(*board); }

TEST_P(WorldTwoBoards, EachBallIsDrawnOverThePiecesBelowIt) { ExpectSplits(*board, GetParam().splits); }

TEST_P(WorldTwoBoards, EveryCrossingIsBridgedByAnOpaquePiece) { ExpectCrossingsBridged(*board); }

const Theme kThemes[] = {
    {"Chameleon", [](Game* g) -> Board* { return new Board_Chameleon(g); }, 1, 1, -4.0f, {{0, 1500.0f, {}}}},
    // Egypt: under both bridges before 350 and between 2400 and 2700.
    {"Egypt",
     [](Game* g) -> Board* { return new Board_Egypt(g); },
     2,
     1,
     0.0f,
     {{0, 349.0f, {}},
      {0, 351.0f, {"Bridge2", "Bridge1"}},
      {0, 2399.0f, {"Bridge2", "Bridge1"}},
      {0, 2401.0f, {}},
      {0, 2699.0f, {}},
      {0, 2701.0f, {"Bridge2", "Bridge1"}}}},
    {"Blue", [](Game* g) -> Board* { return new Board_Blue(g); }, 2, 2, 0.0f, {{0, 700.0f, {}}, {1, 700.0f, {}}}},
    {"Cheeze", [](Game* g) -> Board* { return new Board_Cheeze(g); }, 2, 1, -5.0f, {{0, 1500.0f, {}}}},
    {"Spiral", [](Game* g) -> Board* { return new Board_Spiral(g); }, 2, 1, 0.0f, {{0, 1500.0f, {}}}},
    // Bobsled: 1000 to 1500 over the two trestles; the footbridge and the
    // pines over every ball.
    {"Bobsled",
     [](Game* g) -> Board* { return new Board_Bobsled(g); },
     1,
     1,
     0.0f,
     {{0, 999.0f, {}}, {0, 1001.0f, {"Bridge1", "Bridge2"}}, {0, 1499.0f, {"Bridge1", "Bridge2"}}, {0, 1501.0f, {}}}},
};

INSTANTIATE_TEST_SUITE_P(World2, WorldTwoBoards, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

// Blue's two tracks share the level's waves by their target: -1 on both,
// 1 only on the second (upper) track, 0 only on the first. The waves are
// told apart by their counts.
TEST(BlueBoard, WavesGoToTheTracksTheyTarget) {
    QuietResources();
    ScopedDataRoot data(GLORB_GAME_DIR);
    std::array<XMLDocument, 5> worlds;
    worlds[0].Parse(TargetedWavesLevel("Blue").c_str());
    Game game;
    game.SetLevelDocuments(&worlds);
    Board_Blue* board = new Board_Blue(&game);
    game.mBoard = board;
    game.AddChild(board);
    board->LoadLevel("Blue");
    board->BeginPlay();
    ASSERT_EQ(board->Tracks().size(), 2u);
    EXPECT_EQ(WaveCounts(*board->Tracks()[0]), (std::vector<int>{11, 13, 14}));
    EXPECT_EQ(WaveCounts(*board->Tracks()[1]), (std::vector<int>{11, 12, 14}));
    // The second track is the upper one, and each has its own creature.
    EXPECT_LT(board->Tracks()[1]->PositionAt(600.0f).y, board->Tracks()[0]->PositionAt(600.0f).y);
    EXPECT_NE(board->EaterOf(0), board->EaterOf(1));
}

}  // namespace
