// The boards of the third world, each built from the generated data tree:
// its tracks, stretches, creatures and fuse offsets agree with its layout
// file; its tracks are fair (they come in from the screen's edge, stay in
// a shot's reach and clear of the launcher, and are long enough for a level
// of minutes); a ball under scenery that covers the track cannot be hit; the
// chain's drawing is split around each piece at the right distances; and a
// mirrored board flips its tracks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"
#include "core/XMLDocument.h"
#include "gadgets/ResourceCache.h"
#include "game/Board.h"
#include "game/BoardBlock.h"
#include "game/Board_Cosmic.h"
#include "game/Board_Taxman.h"
#include "game/Board_Video.h"
#include "game/Eater.h"
#include "game/Glorb.h"
#include "game/Track.h"
#include "game/Wick.h"
#include "graphics/Image.h"
#include "graphics/PngDecoder.h"
#include "platform/DataPath.h"
#include "screens/Game.h"
#include "support/ScopedDataRoot.h"

namespace {

// A ball at `distance` on `track` is drawn over exactly these pieces (the
// pieces drawn before it), named by their picture's last path part.
struct Split {
    int track;
    float distance;
    std::vector<std::string> over;
};

struct Theme {
    const char* name;
    std::function<Board*(Game*)> make;
    int sizeClass;
    std::vector<int> trackIndices;  // the creature and fuse offset each track uses
    int creatures;
    float fuseOffset;
    bool ownPass;
    std::vector<Split> splits;
};

void PrintTo(const Theme& theme, std::ostream* out) { *out << theme.name; }

std::string PieceName(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

bool InRanges(const std::vector<std::pair<int, int>>& ranges, float d) {
    for (const auto& r : ranges)
        if (d >= static_cast<float>(r.first) && d <= static_cast<float>(r.second)) return true;
    return false;
}

void QuietResources() {
    ResourceCache::BuiltIn().SetPicturesEnabled(false);
    ResourceCache::BuiltIn().SetSoundsEnabled(false);
}

Board* Build(Game& game, const std::function<Board*(Game*)>& make) {
    Board* board = make(&game);
    game.mBoard = board;
    game.AddChild(board);
    board->BeginPlay();
    return board;
}

class WorldThreeBoards : public ::testing::TestWithParam<Theme> {
protected:
    ScopedDataRoot mData{GLORB_GAME_DIR};
    void SetUp() override {
        QuietResources();
        board = Build(game, GetParam().make);
    }

    Game game;
    Board* board = nullptr;
};

TEST_P(WorldThreeBoards, TracksStretchesAndCreaturesFollowTheLayoutFile) {
    const Theme& theme = GetParam();
    const BoardLayout& layout = board->Layout();
    const int tracks = static_cast<int>(theme.trackIndices.size());
    ASSERT_EQ(static_cast<int>(layout.mTracks.size()), tracks) << "the layout file was read";
    ASSERT_EQ(static_cast<int>(board->mTracks.size()), tracks);
    EXPECT_EQ(board->mSizeClass, theme.sizeClass);
    EXPECT_EQ(board->mOwnPass, theme.ownPass);
    EXPECT_FLOAT_EQ(board->mFuseOffset[0], theme.fuseOffset);
    ASSERT_EQ(static_cast<int>(board->mEaters.size()), theme.creatures);
    const float spacing = board->mSpacing;
    for (size_t i = 0; i < board->mTracks.size(); ++i) {
        const Track& track = *board->mTracks[i];
        SCOPED_TRACE("track " + std::to_string(i));
        EXPECT_EQ(track.mTrackIndex, theme.trackIndices[i]);
        EXPECT_EQ(track.mCovered, layout.mTracks[i].covered);
        EXPECT_EQ(track.mPreferred, layout.mTracks[i].preferred);
        for (const auto& range : track.mCovered) EXPECT_LT(range.second, track.mLength);
        // Long enough for a level of minutes: a single track holds about as
        // many balls as Aqua's (60), two tracks about half as many each.
        const float balls = static_cast<float>(track.mLength) / spacing;
        EXPECT_GT(balls * static_cast<float>(tracks), 45.0f);
        EXPECT_LT(balls * static_cast<float>(tracks), 80.0f);
        // The creature of the track's index sits at its hole.
        const TrackPoint hole = track.PositionAt(static_cast<float>(track.mLength));
        const Eater* eater = board->EaterOf(track.mTrackIndex);
        ASSERT_NE(eater, nullptr);
        EXPECT_LT(std::hypot(eater->mX - hole.x, eater->mY - hole.y), 90.0f);
    }
}

TEST_P(WorldThreeBoards, TracksComeInFromTheEdgeAndStayWithinTheLaunchersReach) {
    const Launcher& launcher = board->mLauncher;
    // Where a shot straight up from some launcher position meets a ball, and
    // the chain keeps clear of the launcher's row and the top border.
    auto reachable = [&](const TrackPoint& p) {
        return p.x >= launcher.mMinX - board->mHitDist && p.x <= launcher.mMaxX + board->mHitDist &&
               p.y < launcher.mY - 2.0f * board->mSpacing && p.y > 50.0f;
    };
    for (size_t i = 0; i < board->mTracks.size(); ++i) {
        const Track& track = *board->mTracks[i];
        SCOPED_TRACE("track " + std::to_string(i));
        const TrackPoint start = track.PositionAt(0.0f);
        EXPECT_TRUE(start.x <= 0.0f || start.x >= 800.0f || start.y <= 0.0f) << start.x << ", " << start.y;
        int entered = -1, firstOut = -1;
        for (int d = 0; d <= track.mLength && firstOut < 0; d += 5) {
            const TrackPoint p = track.PositionAt(static_cast<float>(d));
            if (entered < 0 && reachable(p)) entered = d;
            if (entered >= 0 && !reachable(p) && !InRanges(track.mCovered, static_cast<float>(d))) firstOut = d;
        }
        EXPECT_GE(entered, 0);
        EXPECT_LT(entered, 300) << "the track comes into play soon after it enters";
        EXPECT_EQ(firstOut, -1) << "out of reach at " << firstOut;
    }
}

// No two stretches come close enough for their balls to touch, except the
// ends of tracks that meet in one hole.
TEST_P(WorldThreeBoards, StretchesKeepApart) {
    const float apart = board->mSpacing * 1.5f;
    for (size_t a = 0; a < board->mTracks.size(); ++a)
        for (size_t b = a; b < board->mTracks.size(); ++b) {
            const Track& ta = *board->mTracks[a];
            const Track& tb = *board->mTracks[b];
            const TrackPoint hole = ta.PositionAt(static_cast<float>(ta.mLength));
            for (int da = 0; da <= ta.mLength; da += 8)
                for (int db = (a == b ? da + 200 : 0); db <= tb.mLength; db += 8) {
                    const TrackPoint pa = ta.PositionAt(static_cast<float>(da));
                    const TrackPoint pb = tb.PositionAt(static_cast<float>(db));
                    if (a != b && std::hypot(pa.x - hole.x, pa.y - hole.y) < 150.0f) continue;
                    ASSERT_GE(std::hypot(pa.x - pb.x, pa.y - pb.y), apart)
                        << "track " << a << " at " << da << " and track " << b << " at " << db;
                }
        }
}

TEST_P(WorldThreeBoards, CoveredBallsCannotBeHitAndOthersCan) {
    for (auto& owned : board->mTracks) {
        Track& track = *owned;
        track.SetSpawningStopped(true);
        const float open = static_cast<float>(track.mLength) * 0.5f;
        ASSERT_FALSE(InRanges(track.mCovered, open));
        track.PlaceSegment(open, {0}, 0.0f, false);
        for (const auto& range : track.mCovered)
            track.PlaceSegment(static_cast<float>(range.first + range.second) * 0.5f, {1}, 0.0f, false);
        track.Update();
        for (Glorb* ball : track.Balls())
            EXPECT_EQ(ball->mVisible, !InRanges(track.mCovered, ball->mDistance)) << "at " << ball->mDistance;
    }
}

TEST_P(WorldThreeBoards, EachBallIsDrawnOverThePiecesBelowIt) {
    const BoardLayout& layout = board->Layout();
    for (const Split& split : GetParam().splits) {
        std::vector<std::string> over;
        for (int i = 0; i <= layout.PassOf(split.track, split.distance); ++i)
            over.push_back(PieceName(layout.mPieces[static_cast<size_t>(i)].picture.path));
        EXPECT_EQ(over, split.over) << "track " << split.track << " at " << split.distance;
    }
    for (const BoardLayout::Piece& piece : layout.mPieces)
        EXPECT_TRUE(DataPath::Shared().HasFile(piece.picture.path + ".png")) << piece.picture.path;
}

TEST_P(WorldThreeBoards, MirroredBoardFlipsTheTracks) {
    Game mirrored;
    mirrored.mMirror = true;
    Board* flipped = Build(mirrored, GetParam().make);
    ASSERT_EQ(flipped->mTracks.size(), board->mTracks.size());
    for (size_t i = 0; i < board->mTracks.size(); ++i) {
        const Track& a = *board->mTracks[i];
        const Track& b = *flipped->mTracks[i];
        ASSERT_EQ(a.mLength, b.mLength);
        for (float d : {0.0f, a.mLength * 0.3f, a.mLength * 0.7f, static_cast<float>(a.mLength)}) {
            EXPECT_NEAR(a.PositionAt(d).x, 800.0f - b.PositionAt(d).x, 0.05f) << "track " << i << " at " << d;
            EXPECT_NEAR(a.PositionAt(d).y, b.PositionAt(d).y, 0.05f) << "track " << i << " at " << d;
        }
    }
}

const Theme kThemes[] = {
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

// The collector's hand lies over the track's entry, where the balls come
// in, and over no stretch further on (where it would hide balls in play).
TEST(TaxmanBoard, TheHandCoversOnlyTheEntry) {
    QuietResources();
    ScopedDataRoot data(GLORB_GAME_DIR);
    Game game;
    Board* board = Build(game, [](Game* g) -> Board* { return new Board_Taxman(g); });
    const BoardLayout& layout = board->Layout();
    ASSERT_EQ(layout.mPieces.size(), 1u);
    const BoardLayout::Picture& hand = layout.mPieces[0].picture;
    EXPECT_EQ(PieceName(hand.path), "Hand");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(DataPath::Shared().Read(hand.path + ".png", bytes));
    Image picture;
    ASSERT_TRUE(PngDecoder::Decode(bytes.data(), bytes.size(), picture));
    const Track& track = *board->mTracks[0];
    int firstCovered = -1, lastCovered = -1;
    for (int d = 0; d <= track.mLength; d += 2) {
        const TrackPoint p = track.PositionAt(static_cast<float>(d));
        const int x = static_cast<int>(p.x - hand.x), y = static_cast<int>(p.y - hand.y);
        if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height()) continue;
        if ((*picture.PixelAt(x, y) >> 24) < 200u) continue;
        if (firstCovered < 0) firstCovered = d;
        lastCovered = d;
    }
    EXPECT_GE(firstCovered, 0) << "the hand lies over the track";
    EXPECT_LT(firstCovered, 150) << "from the entry on";
    EXPECT_LT(lastCovered, 300) << "and no further than the entry";
}

// Cosmic's two arms share the level's waves by their target (-1 on both, 1
// only on the second arm, 0 only on the first) but end in one creature: the
// won level's two fuses both burn into it, and a saved journey brings each
// fuse back on its own arm.
TEST(CosmicBoard, TwoArmsShareTheWavesAndFeedOneCreature) {
    QuietResources();
    ScopedDataRoot data(GLORB_GAME_DIR);
    std::array<XMLDocument, 5> worlds;
    worlds[0].Parse(
        "<World><level name=\"Cosmic\">"
        "<Wave><Count>11</Count></Wave>"
        "<Wave><Count>12</Count><Target_Track>1</Target_Track></Wave>"
        "<Wave><Count>13</Count><Target_Track>0</Target_Track></Wave>"
        "<Wave><Count>14</Count><Target_Track>-1</Target_Track></Wave>"
        "</level></World>");
    Game game;
    game.SetLevelDocuments(&worlds);
    Board_Cosmic* board = new Board_Cosmic(&game);
    game.mBoard = board;
    game.AddChild(board);
    board->LoadLevel("Cosmic");
    board->BeginPlay();
    ASSERT_EQ(board->mTracks.size(), 2u);
    auto counts = [](const Track& track) {
        std::vector<int> out;
        for (const auto& wave : track.Waves()) out.push_back(wave->Count);
        return out;
    };
    EXPECT_EQ(counts(*board->mTracks[0]), (std::vector<int>{11, 13, 14}));
    EXPECT_EQ(counts(*board->mTracks[1]), (std::vector<int>{11, 12, 14}));

    board->StartFuses();
    ASSERT_EQ(board->mEaters.size(), 1u);
    const Eater& eater = *board->mEaters[0];
    ASSERT_EQ(eater.Fuses().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Track& track = *board->mTracks[i];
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
    const Eater& back = *restored->mEaters[0];
    ASSERT_EQ(back.Fuses().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(back.Fuses()[i]->Hole().x, eater.Fuses()[i]->Hole().x, 0.01f) << "fuse " << i;
        EXPECT_NEAR(back.Fuses()[i]->Hole().y, eater.Fuses()[i]->Hole().y, 0.01f) << "fuse " << i;
    }
}

}  // namespace
