// The boards of the third world, built from the generated data tree: each
// one's tracks, stretches, creatures and fuse offsets agree with its layout
// file, its tracks are fair to play (they come in from the screen's edge and
// every stretch lies where a shot from the launcher reaches it), a ball
// under scenery that covers the track cannot be hit, covered stretches lie
// exactly under opaque scenery, the chain's drawing is split around each
// piece at the right distances, stretches keep apart, and a mirrored board
// flips its tracks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"
#include "core/XMLDocument.h"
#include "game/Board.h"
#include "game/Board_Chrome.h"
#include "game/Board_Cosmic.h"
#include "game/Board_Pretzel.h"
#include "game/Board_Spooky.h"
#include "game/Board_Taxman.h"
#include "game/Board_Video.h"
#include "game/Eater.h"
#include "game/Track.h"
#include "game/Wick.h"
#include "journey/BoardBlock.h"
#include "screens/Game.h"
#include "support/BoardTable.h"
#include "support/ScopedDataRoot.h"

namespace {

using namespace board_table;

struct Theme {
    const char* name;
    BoardMaker make;
    int sizeClass;
    std::vector<int> trackIndices;  // the creature and fuse offset each track uses
    int creatures;
    float fuseOffset;
    bool ownPass;
    std::vector<Split> splits;
};

void PrintTo(const Theme& theme, std::ostream* out) { *out << theme.name; }

using WorldThreeBoards = BoardTableTest<Theme>;

TEST_P(WorldThreeBoards, TracksStretchesAndCreaturesFollowTheLayoutFile) {
    const Theme& theme = GetParam();
    const BoardLayout& layout = board->Layout();
    const int tracks = static_cast<int>(theme.trackIndices.size());
    ASSERT_EQ(static_cast<int>(layout.mTracks.size()), tracks) << "the layout file was read";
    ASSERT_EQ(static_cast<int>(board->Tracks().size()), tracks);
    EXPECT_EQ(board->SizeClass(), theme.sizeClass);
    EXPECT_EQ(board->OwnPass(), theme.ownPass);
    EXPECT_FLOAT_EQ(board->FuseOffset(0), theme.fuseOffset);
    ASSERT_EQ(static_cast<int>(board->Eaters().size()), theme.creatures);
    for (size_t i = 0; i < board->Tracks().size(); ++i) ExpectTrackFollowsLayout(*board, i, theme.trackIndices[i]);
    ExpectEachTrackLastsALevel(*board);
}

TEST_P(WorldThreeBoards, TracksComeInFromTheEdgeAndStayWithinTheLaunchersReach) {
    ExpectTracksComeInAndStayInReach(*board);
}

TEST_P(WorldThreeBoards, CoveredBallsCannotBeHitAndOthersCan) { ExpectCoveredBallsHiddenWithTheMiddleOpen(*board); }

TEST_P(WorldThreeBoards, EachBallIsDrawnOverThePiecesBelowIt) { ExpectSplits(*board, GetParam().splits); }

TEST_P(WorldThreeBoards, EveryCrossingIsBridgedByAnOpaquePiece) { ExpectCrossingsBridged(*board); }

// A covered stretch is hidden by scenery drawn over its balls, from end to
// end, and the track just beyond its ends is in the open: the pieces cover
// exactly the stretches where balls cannot be hit. Scenery drawn over every
// ball (after the last piece that splits the chain) hides nothing else.
TEST_P(WorldThreeBoards, CoveredStretchesLieExactlyUnderOpaqueScenery) {
    const BoardLayout& layout = board->Layout();
    std::vector<Placed> pieces(layout.mPieces.size());
    int lastSplit = -1;
    for (size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(Decode(layout.mPieces[i].picture, pieces[i]));
        if (!layout.mPieces[i].above.empty()) lastSplit = static_cast<int>(i);
    }
    // Some piece from `first` on is opaque at the centre of a ball at `d`.
    auto hiddenFrom = [&](size_t first, int track, float d) {
        const TrackPoint p = board->Tracks()[static_cast<size_t>(track)]->PositionAt(d);
        for (size_t k = first; k < pieces.size(); ++k)
            if (pieces[k].AlphaAt(p) >= 200u) return true;
        return false;
    };
    auto hidden = [&](int track, float d) {
        return hiddenFrom(static_cast<size_t>(layout.PassOf(track, d) + 1), track, d);
    };
    for (size_t t = 0; t < board->Tracks().size(); ++t) {
        const Track& track = *board->Tracks()[t];
        const int index = static_cast<int>(t);
        const float margin = board->Spacing() * 0.25f;
        for (const auto& range : track.mCovered) {
            const float from = static_cast<float>(range.first), to = static_cast<float>(range.second);
            for (float d = from; d <= to; d += 4.0f) EXPECT_TRUE(hidden(index, d)) << "track " << t << " at " << d;
            EXPECT_TRUE(hidden(index, to)) << "track " << t << " at " << to;
            for (float d : {from - margin, to + margin}) {
                if (!InRanges(track.mCovered, d)) {
                    EXPECT_FALSE(hidden(index, d)) << "track " << t << " at " << d << " is hidden but can be hit";
                }
            }
        }
        for (int d = 0; d <= track.mLength; d += 4) {
            const float at = static_cast<float>(d);
            if (InRanges(track.mCovered, at - margin) || InRanges(track.mCovered, at + margin)) continue;
            EXPECT_FALSE(hiddenFrom(static_cast<size_t>(lastSplit + 1), index, at))
                << "track " << t << " at " << d << " lies under scenery drawn over every ball";
        }
    }
}

// No two stretches come close enough for their balls to touch, except the
// ends of tracks that meet in one hole and stretches that a bridge keeps
// apart (drawn in different passes).
TEST_P(WorldThreeBoards, StretchesKeepApart) {
    const BoardLayout& layout = board->Layout();
    const float apart = board->Spacing() * 1.1f;
    for (size_t a = 0; a < board->Tracks().size(); ++a)
        for (size_t b = a; b < board->Tracks().size(); ++b) {
            const Track& ta = *board->Tracks()[a];
            const Track& tb = *board->Tracks()[b];
            const TrackPoint hole = ta.PositionAt(static_cast<float>(ta.mLength));
            for (int da = 0; da <= ta.mLength; da += 8)
                for (int db = (a == b ? da + 200 : 0); db <= tb.mLength; db += 8) {
                    const TrackPoint pa = ta.PositionAt(static_cast<float>(da));
                    const TrackPoint pb = tb.PositionAt(static_cast<float>(db));
                    if (a != b && std::hypot(pa.x - hole.x, pa.y - hole.y) < 150.0f) continue;
                    if (layout.PassOf(static_cast<int>(a), static_cast<float>(da)) !=
                        layout.PassOf(static_cast<int>(b), static_cast<float>(db)))
                        continue;
                    ASSERT_GE(std::hypot(pa.x - pb.x, pa.y - pb.y), apart)
                        << "track " << a << " at " << da << " and track " << b << " at " << db;
                }
        }
}

TEST_P(WorldThreeBoards, MirroredBoardFlipsTheTracks) {
    Game mirrored;
    mirrored.mMirror = true;
    ExpectMirroredFlip(*board, *Build(mirrored));
}

const std::vector<std::string> kBridges = {"Bridge1", "Bridge2", "Bridge3"};

const Theme kThemes[] = {
    // Pretzel: the three stretches that run under the dough bridges
    // (400 to 900, 1450 to 1950, past 2475) are drawn before all three, the
    // others over them; the bee is drawn over every ball.
    {"Pretzel",
     [](Game* g) -> Board* { return new Board_Pretzel(g); },
     2,
     {0},
     1,
     0.0f,
     true,
     {{0, 0.0f, kBridges},
      {0, 399.0f, kBridges},
      {0, 401.0f, {}},
      {0, 899.0f, {}},
      {0, 901.0f, kBridges},
      {0, 1449.0f, kBridges},
      {0, 1451.0f, {}},
      {0, 1949.0f, {}},
      {0, 1951.0f, kBridges},
      {0, 2474.0f, kBridges},
      {0, 2476.0f, {}},
      {0, 2600.0f, {}}}},
    {"Chrome", [](Game* g) -> Board* { return new Board_Chrome(g); }, 2, {0}, 1, 0.0f, false, {{0, 1500.0f, {}}}},
    // Spooky: every ball is drawn before the bridge (and the creature).
    {"Spooky",
     [](Game* g) -> Board* { return new Board_Spooky(g); },
     2,
     {0},
     1,
     0.0f,
     true,
     {{0, 100.0f, {}}, {0, 1200.0f, {}}, {0, 2500.0f, {}}}},
    // Cosmic: two arms that end in one creature, both on index 0.
    {"Cosmic",
     [](Game* g) -> Board* { return new Board_Cosmic(g); },
     1,
     {0, 0},
     1,
     0.0f,
     false,
     {{0, 700.0f, {}}, {1, 700.0f, {}}}},
    {"Video", [](Game* g) -> Board* { return new Board_Video(g); }, 2, {0}, 1, 0.0f, false, {{0, 1500.0f, {}}}},
    // Taxman: the hand lies over every ball, from the entry to the hole.
    {"Taxman",
     [](Game* g) -> Board* { return new Board_Taxman(g); },
     2,
     {0},
     1,
     3.0f,
     true,
     {{0, 0.0f, {}}, {0, 100.0f, {}}, {0, 2000.0f, {}}}},
};

INSTANTIATE_TEST_SUITE_P(World3, WorldThreeBoards, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

// The collector's hand hides the track's entry, where the balls come in:
// that stretch is covered (and lies exactly under the hand, as every row
// checks), and no stretch further on is.
TEST(TaxmanBoard, TheHandCoversOnlyTheEntry) {
    QuietResources();
    ScopedDataRoot data(GLORB_GAME_DIR);
    Game game;
    Board* board = BuildBoard(game, [](Game* g) -> Board* { return new Board_Taxman(g); });
    ASSERT_EQ(board->Layout().mPieces.size(), 1u);
    EXPECT_EQ(PieceName(board->Layout().mPieces[0].picture.path), "Hand");
    const Track& track = *board->Tracks()[0];
    ASSERT_EQ(track.mCovered.size(), 1u);
    EXPECT_LT(track.mCovered[0].first, 150);
    EXPECT_LT(track.mCovered[0].second, 300);
    EXPECT_GT(track.mCovered[0].second - track.mCovered[0].first, 50);
}

// Cosmic's two arms share the level's waves by their target (-1 on both, 1
// only on the second arm, 0 only on the first) but end in one creature: the
// won level's two fuses both burn into it, and a saved journey brings each
// fuse back on its own arm.
TEST(CosmicBoard, TwoArmsShareTheWavesAndFeedOneCreature) {
    QuietResources();
    ScopedDataRoot data(GLORB_GAME_DIR);
    std::array<XMLDocument, 5> worlds;
    worlds[0].Parse(TargetedWavesLevel("Cosmic").c_str());
    Game game;
    game.SetLevelDocuments(&worlds);
    Board_Cosmic* board = new Board_Cosmic(&game);
    game.mBoard = board;
    game.AddChild(board);
    board->LoadLevel("Cosmic");
    board->BeginPlay();
    ASSERT_EQ(board->Tracks().size(), 2u);
    EXPECT_EQ(WaveCounts(*board->Tracks()[0]), (std::vector<int>{11, 13, 14}));
    EXPECT_EQ(WaveCounts(*board->Tracks()[1]), (std::vector<int>{11, 12, 14}));

    board->StartFuses();
    ASSERT_EQ(board->Eaters().size(), 1u);
    const Eater& eater = *board->Eaters()[0];
    ASSERT_EQ(eater.Fuses().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Track& track = *board->Tracks()[i];
        const TrackPoint hole = track.PositionAt(static_cast<float>(track.mLength));
        EXPECT_NEAR(eater.Fuses()[i]->Hole().x, hole.x, 2.0f) << "fuse " << i;
        EXPECT_NEAR(eater.Fuses()[i]->Hole().y, hole.y, 2.0f) << "fuse " << i;
    }

    IOBuffer saved;
    BoardBlock::Write(*board, saved);
    Game other;
    Board_Cosmic* restored = new Board_Cosmic(&other);
    other.mBoard = restored;
    other.AddChild(restored);
    restored->BeginPlay();
    saved.SetPosition(0);
    CheckedReader in(saved);
    ASSERT_TRUE(BoardBlock::Read(*restored, in));
    const Eater& back = *restored->Eaters()[0];
    ASSERT_EQ(back.Fuses().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(back.Fuses()[i]->Hole().x, eater.Fuses()[i]->Hole().x, 0.01f) << "fuse " << i;
        EXPECT_NEAR(back.Fuses()[i]->Hole().y, eater.Fuses()[i]->Hole().y, 0.01f) << "fuse " << i;
    }
}

}  // namespace
