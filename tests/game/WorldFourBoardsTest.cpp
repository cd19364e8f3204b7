// The boards of world 4, each built from the generated data tree: tracks,
// stretches, creatures and overlays agree with the board's layout file; the
// tracks are fair on the plain and on the mirrored board (world 4 mirrors
// every level) with the creature drawn at the hole either way; scenery
// drawn over the chain hides exactly the covered stretches, and balls there
// cannot be hit; the chain's drawing is split around each piece at the
// right distances; two tracks that share one hole give both fuses to its
// creature, and the saved journey keeps each fuse on its own track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"
#include "game/Board.h"
#include "game/Board_Lava.h"
#include "game/Board_Movies.h"
#include "game/Board_Snake.h"
#include "game/Board_Surreality.h"
#include "game/Board_Technicolor.h"
#include "game/Board_Tooth.h"
#include "game/Eater.h"
#include "game/Track.h"
#include "game/Wick.h"
#include "journey/BoardBlock.h"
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
    int tracks;
    int creatures;  // one per hole; tracks may share a hole
    float fuseOffset;
    bool ownPass;
    std::vector<std::pair<int, int>> preferred;  // of the first track
    std::vector<std::string> overlays;           // drawn over the whole board
    std::vector<Split> splits;
};

void PrintTo(const Theme& theme, std::ostream* out) { *out << theme.name; }

using WorldFourBoards = BoardTableTest<Theme>;

TEST_P(WorldFourBoards, TracksStretchesCreaturesAndOverlaysFollowTheLayoutFile) {
    const Theme& theme = GetParam();
    const BoardLayout& layout = board->Layout();
    ASSERT_EQ(static_cast<int>(layout.mTracks.size()), theme.tracks) << "the layout file was read";
    ASSERT_EQ(static_cast<int>(board->Tracks().size()), theme.tracks);
    EXPECT_EQ(board->SizeClass(), theme.sizeClass);
    EXPECT_EQ(board->OwnPass(), theme.ownPass);
    EXPECT_FLOAT_EQ(board->FuseOffset(0), theme.fuseOffset);
    EXPECT_EQ(static_cast<int>(board->Eaters().size()), theme.creatures);
    EXPECT_EQ(board->Tracks()[0]->mPreferred, theme.preferred);
    std::vector<std::string> overlays;
    for (const BoardLayout::Picture& overlay : layout.mOverlays) {
        overlays.push_back(PieceName(overlay.path));
        EXPECT_TRUE(DataPath::Shared().HasFile(overlay.path + ".png")) << overlay.path;
    }
    EXPECT_EQ(overlays, theme.overlays);
    const float spacing = board->Spacing();
    float balls = 0.0f;
    for (size_t i = 0; i < board->Tracks().size(); ++i) {
        const Track& track = *board->Tracks()[i];
        SCOPED_TRACE("track " + std::to_string(i));
        const int index = layout.mTracks[i].index >= 0 ? layout.mTracks[i].index : static_cast<int>(i);
        EXPECT_EQ(track.mTrackIndex, index);
        EXPECT_EQ(track.mCovered, layout.mTracks[i].covered);
        EXPECT_EQ(track.mPreferred, layout.mTracks[i].preferred);
        for (const auto& range : track.mCovered) EXPECT_LT(range.second, track.mLength);
        for (const auto& range : track.mPreferred) EXPECT_LT(range.second, track.mLength);
        balls += static_cast<float>(track.mLength) / spacing;
        // The creature of the track's index sits at its hole.
        const TrackPoint hole = track.PositionAt(static_cast<float>(track.mLength));
        const Eater* eater = board->EaterOf(track.mTrackIndex);
        ASSERT_NE(eater, nullptr);
        EXPECT_LT(std::hypot(eater->mX - hole.x, eater->mY - hole.y), 90.0f);
    }
    // Long enough for a level of minutes: all tracks together hold about as
    // many balls as Aqua's one (60).
    EXPECT_GT(balls, 45.0f);
    EXPECT_LT(balls, 80.0f);
}

// World 4 mirrors its boards: the track flips about the middle and the
// creature is drawn flipped with it, and either way the track comes in from
// the edge and every stretch not hidden under scenery can be reached by a
// shot straight up from the launcher.
TEST_P(WorldFourBoards, TracksAreFairAndEndAtTheCreatureOnThePlainAndTheMirroredBoard) {
    Game mirroredGame;
    mirroredGame.mMirror = true;
    Board* mirrored = Build(mirroredGame);
    for (Board* b : {board, mirrored}) {
        SCOPED_TRACE(b == mirrored ? "mirrored" : "plain");
        ExpectTracksComeInAndStayInReach(*b);
        for (size_t i = 0; i < b->Tracks().size(); ++i) {
            const Track& track = *b->Tracks()[i];
            SCOPED_TRACE("track " + std::to_string(i));
            const TrackPoint hole = track.PositionAt(static_cast<float>(track.mLength));
            const Eater& eater = *b->EaterOf(track.mTrackIndex);
            const float drawnX = b->Mirrored() ? 800.0f - eater.mX : eater.mX;
            EXPECT_LT(std::hypot(drawnX - hole.x, eater.mY - hole.y), 90.0f) << "the creature is drawn at the hole";
        }
    }
    const Track& plain = *board->Tracks()[0];
    const Track& flipped = *mirrored->Tracks()[0];
    ASSERT_EQ(plain.mLength, flipped.mLength);
    for (float d : {0.0f, plain.mLength * 0.4f, static_cast<float>(plain.mLength)})
        EXPECT_NEAR(plain.PositionAt(d).x, 800.0f - flipped.PositionAt(d).x, 0.05f) << "at " << d;
}

TEST_P(WorldFourBoards, CoveredBallsCannotBeHitAndOthersCan) {
    for (auto& owned : board->Tracks()) {
        float open = static_cast<float>(owned->mLength) * 0.5f;
        while (InRanges(owned->mCovered, open)) open += 60.0f;
        ExpectCoveredBallsHidden(*owned, open);
    }
}

// Where a piece drawn after the chain, or an overlay, is opaque over the
// track, the stretch is covered; and every covered stretch lies under such
// scenery: hidden balls cannot be hit, and balls that can be hit are seen.
TEST_P(WorldFourBoards, SceneryOverTheChainHidesExactlyTheCoveredStretches) {
    const BoardLayout& layout = board->Layout();
    std::vector<Placed> pieces(layout.mPieces.size()), overlays(layout.mOverlays.size());
    for (size_t i = 0; i < pieces.size(); ++i) ASSERT_TRUE(Decode(layout.mPieces[i].picture, pieces[i]));
    for (size_t i = 0; i < overlays.size(); ++i) ASSERT_TRUE(Decode(layout.mOverlays[i], overlays[i]));
    for (size_t t = 0; t < board->Tracks().size(); ++t) {
        const Track& track = *board->Tracks()[t];
        SCOPED_TRACE("track " + std::to_string(t));
        // The hole's own end is hidden by the creature, not by scenery.
        for (int d = 0; d <= track.mLength - 60; ++d) {
            const TrackPoint p = track.PositionAt(static_cast<float>(d));
            if (!OnScreen(p)) continue;
            const int pass = layout.PassOf(static_cast<int>(t), static_cast<float>(d));
            unsigned over = 0u;
            for (size_t k = 0; k < pieces.size(); ++k)
                if (static_cast<int>(k) > pass) over = std::max(over, pieces[k].AlphaAt(p));
            for (const Placed& overlay : overlays) over = std::max(over, overlay.AlphaAt(p));
            // A pixel's rounding either way at the ends of a stretch.
            const bool covered = InRanges(track.mCovered, static_cast<float>(d)) ||
                                 InRanges(track.mCovered, static_cast<float>(d - 1)) ||
                                 InRanges(track.mCovered, static_cast<float>(d + 1));
            if (over >= 200u) {
                EXPECT_TRUE(covered) << "hidden but not covered at " << d;
            }
            const bool inside = InRanges(track.mCovered, static_cast<float>(d - 1)) &&
                                InRanges(track.mCovered, static_cast<float>(d)) &&
                                InRanges(track.mCovered, static_cast<float>(d + 1));
            if (inside) {
                EXPECT_GE(over, 100u) << "covered but in sight at " << d;
            }
        }
    }
}

TEST_P(WorldFourBoards, EachBallIsDrawnOverThePiecesBelowIt) { ExpectSplits(*board, GetParam().splits); }

// Crossings away from a hole two tracks share are bridged.
TEST_P(WorldFourBoards, EveryCrossingIsBridgedByAnOpaquePiece) {
    ExpectCrossingsBridged(*board, [&](const TrackPoint& p) {
        for (const Eater* eater : board->Eaters())
            if (std::hypot(p.x - eater->mX, p.y - eater->mY) < 70.0f) return true;
        return false;
    });
}

// The world plays mirrored: the tracks flip left to right and each still
// ends where its creature is drawn (the creature is drawn at its mirrored
// point with the rest of the scenery).
TEST_P(WorldFourBoards, MirroredTracksFlipAndEndAtTheirCreatures) {
    Game mirroredGame;
    mirroredGame.mMirror = true;
    Board* mirrored = Build(mirroredGame);
    ASSERT_TRUE(mirrored->Mirrored());
    ExpectMirroredFlip(*board, *mirrored);
    for (size_t i = 0; i < mirrored->Tracks().size(); ++i) {
        const Track& flipped = *mirrored->Tracks()[i];
        const TrackPoint hole = flipped.PositionAt(static_cast<float>(flipped.mLength));
        const Eater* eater = mirrored->EaterOf(flipped.mTrackIndex);
        ASSERT_NE(eater, nullptr);
        EXPECT_LT(std::hypot(800.0f - eater->mX - hole.x, eater->mY - hole.y), 90.0f);
    }
}

const Theme kThemes[] = {
    // Lava: its four lava pieces lie over every ball.
    {"Lava",
     [](Game* g) -> Board* { return new Board_Lava(g); },
     2,
     1,
     1,
     0.0f,
     true,
     {},
     {},
     {{0, 0.0f, {}}, {0, 1500.0f, {}}, {0, 2600.0f, {}}}},
    {"Movies",
     [](Game* g) -> Board* { return new Board_Movies(g); },
     0,
     1,
     1,
     19.0f,
     false,
     {{1380, 2075}},
     {"Bridge"},
     {}},
    // Snake: two tracks into one snake's jaws.
    {"Snake", [](Game* g) -> Board* { return new Board_Snake(g); }, 2, 2, 1, 0.0f, false, {}, {"Rattle"}, {}},
    // Tooth: the chain first, then the toothbrush and the scrubber over it.
    {"Tooth",
     [](Game* g) -> Board* { return new Board_Tooth(g); },
     1,
     1,
     1,
     0.0f,
     true,
     {},
     {},
     {{0, 100.0f, {}}, {0, 1200.0f, {}}}},
    // Surreality: past 1500 under Bridge1 only, 700 to 1400 under both.
    {"Surreality",
     [](Game* g) -> Board* { return new Board_Surreality(g); },
     2,
     1,
     1,
     0.0f,
     true,
     {},
     {},
     {{0, 699.0f, {"Bridge2", "Bridge1"}},
      {0, 701.0f, {}},
      {0, 1399.0f, {}},
      {0, 1401.0f, {"Bridge2", "Bridge1"}},
      {0, 1499.0f, {"Bridge2", "Bridge1"}},
      {0, 1501.0f, {"Bridge2"}}}},
    {"Technicolor",
     [](Game* g) -> Board* { return new Board_Technicolor(g); },
     0,
     1,
     1,
     0.0f,
     false,
     {},
     {},
     {{0, 1000.0f, {}}}},
};

INSTANTIATE_TEST_SUITE_P(World4, WorldFourBoards, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

// Both of Snake's tracks end in the one creature: the win gives it both
// fuses, one along each track, and a journey saved while they burn brings
// each fuse back on its own track.
TEST(SnakeBoard, BothFusesBurnToTheOneCreatureAndSurviveASave) {
    QuietResources();
    ScopedDataRoot data(GLORB_GAME_DIR);
    auto build = [](Game& game) {
        return static_cast<Board_Snake*>(BuildBoard(game, [](Game* g) -> Board* { return new Board_Snake(g); }));
    };
    Game game;
    Board_Snake* board = build(game);
    ASSERT_EQ(board->Tracks().size(), 2u);
    ASSERT_EQ(board->Eaters().size(), 1u);
    EXPECT_EQ(board->EaterOf(board->Tracks()[0]->mTrackIndex), board->EaterOf(board->Tracks()[1]->mTrackIndex));
    board->StartFuses();
    const Eater& snake = *board->Eaters()[0];
    ASSERT_EQ(snake.Fuses().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Track& track = *board->Tracks()[i];
        // Each fuse starts at its own track's hole and runs back along it.
        const TrackPoint hole = track.PositionAt(static_cast<float>(track.mLength));
        EXPECT_NEAR(snake.Fuses()[i]->Hole().x, hole.x, 0.5f) << "fuse " << i;
        EXPECT_NEAR(snake.Fuses()[i]->Hole().y, hole.y, 0.5f) << "fuse " << i;
    }
    // The two holes lie apart, so a fuse put back on the wrong track shows.
    ASSERT_GT(std::fabs(snake.Fuses()[0]->Hole().x - snake.Fuses()[1]->Hole().x), 4.0f);

    IOBuffer saved;
    BoardBlock::Write(*board, saved);
    saved.SetPosition(0);
    CheckedReader in(saved);
    Game other;
    Board_Snake* restored = build(other);
    ASSERT_TRUE(BoardBlock::Read(*restored, in));
    ASSERT_EQ(restored->Eaters().size(), 1u);
    const Eater& back = *restored->Eaters()[0];
    ASSERT_EQ(back.Fuses().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(back.Fuses()[i]->Hole().x, snake.Fuses()[i]->Hole().x, 0.5f) << "fuse " << i;
        EXPECT_EQ(back.Fuses()[i]->mPoints.size(), snake.Fuses()[i]->mPoints.size()) << "fuse " << i;
    }
}

}  // namespace
