// The boards of the fourth world, built from the generated data tree: each
// one's tracks, stretches, creatures and fuse offsets agree with its layout
// file; its tracks are fair (they come in from the edge and every stretch in
// play lies where a shot from the launcher reaches it); a ball under a
// stretch the scenery covers cannot be hit, and scenery drawn over every
// ball hides those stretches and no others; the chain's drawing is split
// around each piece at the right distances, and every crossing is bridged;
// on a mirrored board (the whole world plays mirrored) the tracks flip and
// still end at their creatures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gadgets/ResourceCache.h"
#include "game/Board.h"
#include "game/BoardLayout.h"
#include "game/Board_Surreality.h"
#include "game/Board_Technicolor.h"
#include "game/Board_Tooth.h"
#include "game/Eater.h"
#include "game/Glorb.h"
#include "game/Track.h"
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
    std::vector<int> trackIndices;  // the creature and fuse index of each track
    bool ownPass;
    float fuseOffset;
    std::vector<std::pair<int, int>> preferred;  // of track 0
    std::vector<Split> splits;
};

void PrintTo(const Theme& theme, std::ostream* out) { *out << theme.name; }

std::string PieceName(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

bool InRanges(const std::vector<std::pair<int, int>>& ranges, float d, float margin = 0.0f) {
    for (const auto& r : ranges)
        if (d >= static_cast<float>(r.first) - margin && d <= static_cast<float>(r.second) + margin) return true;
    return false;
}

bool OnScreen(const TrackPoint& p) { return p.x >= 0.0f && p.x < 800.0f && p.y >= 0.0f && p.y < 600.0f; }

class WorldFourBoards : public ::testing::TestWithParam<Theme> {
protected:
    ScopedDataRoot mData{GLORB_GAME_DIR};
    void SetUp() override {
        ResourceCache::BuiltIn().SetPicturesEnabled(false);
        ResourceCache::BuiltIn().SetSoundsEnabled(false);
        board = Build(game);
    }

    Board* Build(Game& host) {
        Board* made = GetParam().make(&host);
        host.mBoard = made;
        host.AddChild(made);
        made->BeginPlay();
        return made;
    }

    // The layout's piece pictures, decoded, in drawing order.
    std::vector<Image> PiecePictures() {
        const BoardLayout& layout = board->Layout();
        std::vector<Image> pictures(layout.mPieces.size());
        for (size_t i = 0; i < layout.mPieces.size(); ++i) {
            std::vector<uint8_t> bytes;
            EXPECT_TRUE(DataPath::Shared().Read(layout.mPieces[i].picture.path + ".png", bytes))
                << layout.mPieces[i].picture.path;
            EXPECT_TRUE(PngDecoder::Decode(bytes.data(), bytes.size(), pictures[i]));
        }
        return pictures;
    }

    bool OpaqueAt(const std::vector<Image>& pictures, size_t piece, const TrackPoint& p) const {
        const BoardLayout::Picture& at = board->Layout().mPieces[piece].picture;
        const Image& picture = pictures[piece];
        const int x = static_cast<int>(p.x - at.x), y = static_cast<int>(p.y - at.y);
        if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height()) return false;
        return (*picture.PixelAt(x, y) >> 24) >= 200u;
    }

    Game game;
    Board* board = nullptr;
};

TEST_P(WorldFourBoards, TracksStretchesAndCreaturesFollowTheLayoutFile) {
    const Theme& theme = GetParam();
    const BoardLayout& layout = board->Layout();
    const size_t tracks = theme.trackIndices.size();
    ASSERT_EQ(layout.mTracks.size(), tracks) << "the layout file was read";
    ASSERT_EQ(board->mTracks.size(), tracks);
    EXPECT_EQ(board->mSizeClass, theme.sizeClass);
    EXPECT_EQ(board->mOwnPass, theme.ownPass);
    EXPECT_FLOAT_EQ(board->mFuseOffset[0], theme.fuseOffset);
    EXPECT_EQ(board->mTracks[0]->mPreferred, theme.preferred);
    const std::set<int> creatures(theme.trackIndices.begin(), theme.trackIndices.end());
    EXPECT_EQ(board->mEaters.size(), creatures.size()) << "one creature per track index";
    const float spacing = board->mSpacing;
    for (size_t i = 0; i < tracks; ++i) {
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
        // The track's creature sits at its hole.
        const TrackPoint hole = track.PositionAt(static_cast<float>(track.mLength));
        const Eater* eater = board->EaterOf(track.mTrackIndex);
        ASSERT_NE(eater, nullptr);
        EXPECT_LT(std::hypot(eater->mX - hole.x, eater->mY - hole.y), 90.0f);
    }
}

TEST_P(WorldFourBoards, TracksComeInFromTheEdgeAndStayWithinTheLaunchersReach) {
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
        // From where it first comes within reach to the hole, every stretch
        // not hidden under scenery stays within reach.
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

TEST_P(WorldFourBoards, CoveredBallsCannotBeHitAndOthersCan) {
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

// Scenery drawn over every ball (a piece no stretch rides over) must not
// hide a ball that can still be hit, and every ball that cannot be hit must
// be out of sight under it or off the screen. Within half a ball of a
// covered stretch's ends either is fine.
TEST_P(WorldFourBoards, SceneryOverTheChainHidesExactlyTheCoveredStretches) {
    const BoardLayout& layout = board->Layout();
    const std::vector<Image> pictures = PiecePictures();
    for (size_t t = 0; t < board->mTracks.size(); ++t) {
        const Track& track = *board->mTracks[t];
        SCOPED_TRACE("track " + std::to_string(t));
        for (int d = 0; d <= track.mLength; d += 3) {
            const float distance = static_cast<float>(d);
            const TrackPoint p = track.PositionAt(distance);
            if (!OnScreen(p)) continue;
            bool hidden = false;
            for (size_t k = 0; k < layout.mPieces.size(); ++k)
                if (layout.mPieces[k].above.empty()) hidden = hidden || OpaqueAt(pictures, k, p);
            if (hidden) {
                EXPECT_TRUE(InRanges(track.mCovered, distance, board->mSpacing * 0.5f))
                    << "a ball that can be hit is hidden at " << d;
            } else {
                EXPECT_FALSE(InRanges(track.mCovered, distance)) << "a ball that cannot be hit shows at " << d;
            }
        }
    }
}

TEST_P(WorldFourBoards, EachBallIsDrawnOverThePiecesBelowIt) {
    const BoardLayout& layout = board->Layout();
    for (const Split& split : GetParam().splits) {
        std::vector<std::string> over;
        for (int i = 0; i <= layout.PassOf(split.track, split.distance); ++i)
            over.push_back(PieceName(layout.mPieces[static_cast<size_t>(i)].picture.path));
        EXPECT_EQ(over, split.over) << "track " << split.track << " at " << split.distance;
    }
    for (const BoardLayout::Piece& piece : layout.mPieces) {
        EXPECT_TRUE(DataPath::Shared().HasFile(piece.picture.path + ".png")) << piece.picture.path;
    }
}

// Wherever a track crosses itself (or another track), the two stretches are
// drawn in different passes and a piece drawn between them is opaque over
// the crossing: the stretch underneath is hidden by the bridge the other
// one runs on.
TEST_P(WorldFourBoards, EveryCrossingIsBridgedByAnOpaquePiece) {
    const BoardLayout& layout = board->Layout();
    const std::vector<Image> pictures = PiecePictures();
    int crossings = 0;
    for (size_t a = 0; a < board->mTracks.size(); ++a)
        for (size_t b = a; b < board->mTracks.size(); ++b) {
            const Track& ta = *board->mTracks[a];
            const Track& tb = *board->mTracks[b];
            for (int da = 0; da <= ta.mLength; da += 4)
                for (int db = (a == b ? da + 300 : 0); db <= tb.mLength; db += 4) {
                    const TrackPoint pa = ta.PositionAt(static_cast<float>(da));
                    const TrackPoint pb = tb.PositionAt(static_cast<float>(db));
                    if (std::hypot(pa.x - pb.x, pa.y - pb.y) > 3.0f || !OnScreen(pa)) continue;
                    ++crossings;
                    const int passA = layout.PassOf(static_cast<int>(a), static_cast<float>(da));
                    const int passB = layout.PassOf(static_cast<int>(b), static_cast<float>(db));
                    ASSERT_NE(passA, passB) << "crossing at " << da << " and " << db << " without a bridge";
                    bool hidden = false;
                    for (int k = std::min(passA, passB) + 1; k <= std::max(passA, passB); ++k)
                        hidden = hidden || OpaqueAt(pictures, static_cast<size_t>(k), pa);
                    EXPECT_TRUE(hidden) << "crossing at " << da << " and " << db << " (" << pa.x << ", " << pa.y
                                        << ") shows the stretch underneath";
                }
        }
    bool split = false;
    for (const BoardLayout::Piece& piece : layout.mPieces) split = split || !piece.above.empty();
    EXPECT_EQ(crossings > 0, split) << "bridges stand where the track crosses itself, and only there";
}

// The world plays mirrored: the tracks flip left to right and each still
// ends where its creature is drawn (the creature is drawn at its mirrored
// point with the rest of the scenery).
TEST_P(WorldFourBoards, MirroredTracksFlipAndEndAtTheirCreatures) {
    Game mirroredGame;
    mirroredGame.mMirror = true;
    Board* mirrored = Build(mirroredGame);
    ASSERT_TRUE(mirrored->Mirrored());
    ASSERT_EQ(mirrored->mTracks.size(), board->mTracks.size());
    for (size_t i = 0; i < board->mTracks.size(); ++i) {
        const Track& plain = *board->mTracks[i];
        const Track& flipped = *mirrored->mTracks[i];
        ASSERT_EQ(plain.mLength, flipped.mLength);
        for (float d : {0.0f, plain.mLength * 0.3f, plain.mLength * 0.7f, static_cast<float>(plain.mLength)}) {
            EXPECT_NEAR(plain.PositionAt(d).x, 800.0f - flipped.PositionAt(d).x, 0.05f) << "at " << d;
            EXPECT_NEAR(plain.PositionAt(d).y, flipped.PositionAt(d).y, 0.05f) << "at " << d;
        }
        const TrackPoint hole = flipped.PositionAt(static_cast<float>(flipped.mLength));
        const Eater* eater = mirrored->EaterOf(flipped.mTrackIndex);
        ASSERT_NE(eater, nullptr);
        EXPECT_LT(std::hypot(800.0f - eater->mX - hole.x, eater->mY - hole.y), 90.0f);
    }
}

const Theme kThemes[] = {
    // Tooth: the chain first, then the toothbrush and the scrubber over it.
    {"Tooth",
     [](Game* g) -> Board* { return new Board_Tooth(g); },
     1,
     {0},
     true,
     0.0f,
     {},
     {{0, 100.0f, {}}, {0, 1200.0f, {}}}},
    // Surreality: past 1500 under Bridge1 only, 700 to 1400 under both.
    {"Surreality",
     [](Game* g) -> Board* { return new Board_Surreality(g); },
     2,
     {0},
     true,
     0.0f,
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
     {0},
     false,
     0.0f,
     {},
     {{0, 1000.0f, {}}}},
};

INSTANTIATE_TEST_SUITE_P(World4, WorldFourBoards, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

}  // namespace
