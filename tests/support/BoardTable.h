#pragma once

// What the tables of themed boards share: a fixture that builds the row's
// board from the generated data tree (pictures and sounds off), helpers to
// look at a layout piece's pixels, and the checks every themed board must
// pass whatever its world (tracks follow the layout file, come in from the
// edge and stay in the launcher's reach, covered balls cannot be hit, each
// ball is drawn over the right pieces, crossings are bridged, a mirrored
// board flips its tracks). Each world's test file keeps its own table and
// its stricter checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gadgets/ResourceCache.h"
#include "game/Board.h"
#include "game/BoardLayout.h"
#include "game/Eater.h"
#include "game/Glorb.h"
#include "game/Track.h"
#include "graphics/Image.h"
#include "graphics/PngDecoder.h"
#include "platform/DataPath.h"
#include "screens/Game.h"
#include "support/ScopedDataRoot.h"

namespace board_table {

using BoardMaker = std::function<Board*(Game*)>;

// A ball at `distance` on `track` is drawn over exactly these pieces (the
// pieces drawn before it), named by their picture's last path part.
struct Split {
    int track;
    float distance;
    std::vector<std::string> over;
};

inline std::string PieceName(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

inline bool InRanges(const std::vector<std::pair<int, int>>& ranges, float d) {
    for (const auto& r : ranges)
        if (d >= static_cast<float>(r.first) && d <= static_cast<float>(r.second)) return true;
    return false;
}

inline bool OnScreen(const TrackPoint& p) { return p.x >= 0.0f && p.x <= 800.0f && p.y >= 0.0f && p.y <= 600.0f; }

// A layout picture with its top-left corner, for looking at its pixels.
struct Placed {
    Image picture;
    float x = 0.0f, y = 0.0f;
    // The alpha under a board point (0 outside the picture).
    unsigned AlphaAt(const TrackPoint& p) const {
        const int px = static_cast<int>(p.x - x), py = static_cast<int>(p.y - y);
        if (px < 0 || py < 0 || px >= picture.Width() || py >= picture.Height()) return 0u;
        return *picture.PixelAt(px, py) >> 24;
    }
};

inline bool Decode(const BoardLayout::Picture& where, Placed& out) {
    std::vector<uint8_t> bytes;
    if (!DataPath::Shared().Read(where.path + ".png", bytes)) return false;
    out.x = where.x;
    out.y = where.y;
    return PngDecoder::Decode(bytes.data(), bytes.size(), out.picture);
}

inline void QuietResources() {
    ResourceCache::BuiltIn().SetPicturesEnabled(false);
    ResourceCache::BuiltIn().SetSoundsEnabled(false);
}

// The board `make` builds, placed in `game` and ready to play.
inline Board* BuildBoard(Game& game, const BoardMaker& make) {
    Board* board = make(&game);
    game.mBoard = board;
    game.AddChild(board);
    board->BeginPlay();
    return board;
}

// One row of a world's table per test: `board` is the row's board, played
// in `game`; Build makes another one (a mirrored one, say) in a game of the
// test's own.
template <class Theme>
class BoardTableTest : public ::testing::TestWithParam<Theme> {
protected:
    ScopedDataRoot mData{GLORB_GAME_DIR};
    void SetUp() override {
        QuietResources();
        board = Build(game);
    }
    Board* Build(Game& host) const { return BuildBoard(host, this->GetParam().make); }

    Game game;
    Board* board = nullptr;
};

// Track `i` has the layout file's stretches, plays as creature `index`, and
// that creature sits at its hole.
inline void ExpectTrackFollowsLayout(const Board& board, size_t i, int index) {
    const Track& track = *board.Tracks()[i];
    const BoardLayout& layout = board.Layout();
    SCOPED_TRACE("track " + std::to_string(i));
    EXPECT_EQ(track.mTrackIndex, index);
    EXPECT_EQ(track.mCovered, layout.mTracks[i].covered);
    EXPECT_EQ(track.mPreferred, layout.mTracks[i].preferred);
    for (const auto& range : track.mCovered) EXPECT_LT(range.second, track.mLength);
    const TrackPoint hole = track.PositionAt(static_cast<float>(track.mLength));
    const Eater* eater = board.EaterOf(track.mTrackIndex);
    ASSERT_NE(eater, nullptr);
    EXPECT_LT(std::hypot(eater->mX - hole.x, eater->mY - hole.y), 90.0f);
}

// Long enough for a level of minutes: a single track holds about as many
// balls as Aqua's (60), each of two tracks about half as many.
inline void ExpectEachTrackLastsALevel(const Board& board) {
    const float tracks = static_cast<float>(board.Tracks().size());
    for (size_t i = 0; i < board.Tracks().size(); ++i) {
        const float balls = static_cast<float>(board.Tracks()[i]->mLength) / board.Spacing();
        EXPECT_GT(balls * tracks, 45.0f) << "track " << i;
        EXPECT_LT(balls * tracks, 80.0f) << "track " << i;
    }
}

// Every track comes in from the screen's edge, soon comes where a shot
// straight up from some launcher position meets a ball (clear of the
// launcher's row and the top border), and from there to the hole every
// stretch not hidden under scenery stays within that reach.
inline void ExpectTracksComeInAndStayInReach(const Board& board) {
    const Launcher& launcher = board.GetLauncher();
    auto reachable = [&](const TrackPoint& p) {
        return p.x >= launcher.mMinX - board.HitDist() && p.x <= launcher.mMaxX + board.HitDist() &&
               p.y < launcher.mY - 2.0f * board.Spacing() && p.y > 50.0f;
    };
    for (size_t i = 0; i < board.Tracks().size(); ++i) {
        const Track& track = *board.Tracks()[i];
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

// With a ball at `open` and one in the middle of every covered stretch,
// exactly the balls outside the covered stretches can be hit.
inline void ExpectCoveredBallsHidden(Track& track, float open) {
    track.SetSpawningStopped(true);
    track.PlaceSegment(open, {0}, 0.0f, false);
    for (const auto& range : track.mCovered)
        track.PlaceSegment(static_cast<float>(range.first + range.second) * 0.5f, {1}, 0.0f, false);
    track.Update();
    for (Glorb* ball : track.Balls())
        EXPECT_EQ(ball->mVisible, !InRanges(track.mCovered, ball->mDistance)) << "at " << ball->mDistance;
}

// The same on every track of a board whose tracks are in the open halfway along.
inline void ExpectCoveredBallsHiddenWithTheMiddleOpen(Board& board) {
    for (auto& owned : board.Tracks()) {
        const float open = static_cast<float>(owned->mLength) * 0.5f;
        ASSERT_FALSE(InRanges(owned->mCovered, open));
        ExpectCoveredBallsHidden(*owned, open);
    }
}

// Each split's ball is drawn over exactly its pieces, and every piece's
// picture is in the data tree.
inline void ExpectSplits(const Board& board, const std::vector<Split>& splits) {
    const BoardLayout& layout = board.Layout();
    for (const Split& split : splits) {
        std::vector<std::string> over;
        for (int i = 0; i <= layout.PassOf(split.track, split.distance); ++i)
            over.push_back(PieceName(layout.mPieces[static_cast<size_t>(i)].picture.path));
        EXPECT_EQ(over, split.over) << "track " << split.track << " at " << split.distance;
    }
    for (const BoardLayout::Piece& piece : layout.mPieces)
        EXPECT_TRUE(DataPath::Shared().HasFile(piece.picture.path + ".png")) << piece.picture.path;
}

// Wherever a track crosses itself (or another track) on screen, away from
// points `ignored` says to skip, the two stretches are drawn in different
// passes and a piece drawn between them is opaque over the crossing: the
// stretch underneath is hidden by the bridge the other one runs on. Bridges
// stand where tracks cross, and only there.
inline void ExpectCrossingsBridged(const Board& board,
                                   const std::function<bool(const TrackPoint&)>& ignored = nullptr) {
    const BoardLayout& layout = board.Layout();
    std::vector<Placed> pieces(layout.mPieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) ASSERT_TRUE(Decode(layout.mPieces[i].picture, pieces[i]));
    int crossings = 0;
    for (size_t a = 0; a < board.Tracks().size(); ++a)
        for (size_t b = a; b < board.Tracks().size(); ++b) {
            const Track& ta = *board.Tracks()[a];
            const Track& tb = *board.Tracks()[b];
            for (int da = 0; da <= ta.mLength; da += 4)
                for (int db = (a == b ? da + 300 : 0); db <= tb.mLength; db += 4) {
                    const TrackPoint pa = ta.PositionAt(static_cast<float>(da));
                    const TrackPoint pb = tb.PositionAt(static_cast<float>(db));
                    if (std::hypot(pa.x - pb.x, pa.y - pb.y) > 3.0f || !OnScreen(pa)) continue;
                    if (ignored && ignored(pa)) continue;
                    ++crossings;
                    const int passA = layout.PassOf(static_cast<int>(a), static_cast<float>(da));
                    const int passB = layout.PassOf(static_cast<int>(b), static_cast<float>(db));
                    ASSERT_NE(passA, passB) << "crossing at " << da << " and " << db << " without a bridge";
                    // Some piece drawn after the lower stretch and before
                    // (or under) the upper one covers the crossing.
                    bool hidden = false;
                    for (int k = std::min(passA, passB) + 1; k <= std::max(passA, passB); ++k)
                        hidden = hidden || pieces[static_cast<size_t>(k)].AlphaAt(pa) >= 200u;
                    EXPECT_TRUE(hidden) << "crossing at " << da << " and " << db << " (" << pa.x << ", " << pa.y
                                        << ") shows the stretch underneath";
                }
        }
    bool split = false;
    for (const BoardLayout::Piece& piece : layout.mPieces) split = split || !piece.above.empty();
    EXPECT_EQ(crossings > 0, split) << "bridges stand where tracks cross, and only there";
}

// `flipped` is `plain` mirrored: each track flips left to right and keeps
// its height and length.
inline void ExpectMirroredFlip(const Board& plain, const Board& flipped) {
    ASSERT_EQ(flipped.Tracks().size(), plain.Tracks().size());
    for (size_t i = 0; i < plain.Tracks().size(); ++i) {
        const Track& a = *plain.Tracks()[i];
        const Track& b = *flipped.Tracks()[i];
        ASSERT_EQ(a.mLength, b.mLength);
        for (float d : {0.0f, a.mLength * 0.3f, a.mLength * 0.7f, static_cast<float>(a.mLength)}) {
            EXPECT_NEAR(a.PositionAt(d).x, 800.0f - b.PositionAt(d).x, 0.05f) << "track " << i << " at " << d;
            EXPECT_NEAR(a.PositionAt(d).y, b.PositionAt(d).y, 0.05f) << "track " << i << " at " << d;
        }
    }
}

// The wave counts of a track, in order: the level below gives each of its
// waves its own count, so the counts tell which waves a track plays.
inline std::vector<int> WaveCounts(const Track& track) {
    std::vector<int> out;
    for (const auto& wave : track.Waves()) out.push_back(wave->Count);
    return out;
}

// A level `name` of four waves, 11 to 14, aimed at both tracks (no target),
// the second track, the first, and both (-1).
inline std::string TargetedWavesLevel(const std::string& name) {
    return "<World><level name=\"" + name +
           "\">"
           "<Wave><Count>11</Count></Wave>"
           "<Wave><Count>12</Count><Target_Track>1</Target_Track></Wave>"
           "<Wave><Count>13</Count><Target_Track>0</Target_Track></Wave>"
           "<Wave><Count>14</Count><Target_Track>-1</Target_Track></Wave>"
           "</level></World>";
}

}  // namespace board_table
