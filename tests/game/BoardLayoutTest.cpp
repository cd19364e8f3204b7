// The board layout file: several tracks with their covered and preferred
// stretches and creatures, pieces that split the chain's drawing, and what
// a broken or missing file leaves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/BoardLayout.h"

namespace {

const char* const kTwoTracks =
    "<BoardLayout>\r\n"
    "  <Background picture=\"Levels\\Test\\Background\"/>\r\n"
    "  <Track path=\"Levels\\Test\\Track0.txt\">\r\n"
    "    <Covered from=\"100\" to=\"200\"/>\r\n"
    "    <covered FROM=\"900\" to=\"950\"/>\r\n"
    "    <Preferred from=\"0\" to=\"400\"/>\r\n"
    "    <Creature picture=\"Levels\\Test\\Enemy\" x=\"635\" y=\"347.5\"/>\r\n"
    "  </Track>\r\n"
    "  <Track knots=\"Levels\\Test\\Knots1.txt\">\r\n"
    "    <Creature picture=\"Levels\\Test\\Enemy2\" x=\"100\" y=\"50\"/>\r\n"
    "  </Track>\r\n"
    "  <Piece picture=\"Levels\\Test\\Bridge\" x=\"229\" y=\"311.51\">\r\n"
    "    <Above track=\"0\" from=\"1200\" to=\"1600\"/>\r\n"
    "    <Above track=\"1\" from=\"10\" to=\"20\"/>\r\n"
    "  </Piece>\r\n"
    "  <Piece picture=\"Levels\\Test\\Tunnel\" x=\"0\" y=\"0\">\r\n"
    "    <Above track=\"0\" from=\"1500\" to=\"1700\"/>\r\n"
    "  </Piece>\r\n"
    "  <Piece picture=\"Levels\\Test\\Leaves\" x=\"95\" y=\"181\"/>\r\n"
    "  <Unknown/>\r\n"
    "</BoardLayout>\r\n";

TEST(BoardLayout, ReadsTracksStretchesCreaturesAndPieces) {
    BoardLayout layout;
    ASSERT_TRUE(layout.Parse(kTwoTracks));
    EXPECT_EQ(layout.mBackground, "Levels\\Test\\Background");
    ASSERT_EQ(layout.mTracks.size(), 2u);
    const BoardLayout::TrackLayout& first = layout.mTracks[0];
    EXPECT_EQ(first.path, "Levels\\Test\\Track0.txt");
    EXPECT_EQ(first.covered, (std::vector<std::pair<int, int>>{{100, 200}, {900, 950}}));
    EXPECT_EQ(first.preferred, (std::vector<std::pair<int, int>>{{0, 400}}));
    EXPECT_EQ(first.creature.path, "Levels\\Test\\Enemy");
    EXPECT_FLOAT_EQ(first.creature.x, 635.0f);
    EXPECT_FLOAT_EQ(first.creature.y, 347.5f);
    EXPECT_TRUE(first.knots.empty());
    EXPECT_TRUE(layout.mTracks[1].path.empty());
    EXPECT_EQ(layout.mTracks[1].knots, "Levels\\Test\\Knots1.txt") << "a track given as a knot list";
    EXPECT_TRUE(layout.mTracks[1].covered.empty());
    EXPECT_EQ(layout.mTracks[1].creature.path, "Levels\\Test\\Enemy2");
    ASSERT_EQ(layout.mPieces.size(), 3u);
    EXPECT_EQ(layout.mPieces[0].picture.path, "Levels\\Test\\Bridge");
    EXPECT_FLOAT_EQ(layout.mPieces[0].picture.y, 311.51f);
    EXPECT_EQ(layout.mPieces[0].above.size(), 2u);
    EXPECT_TRUE(layout.mPieces[2].above.empty());
}

TEST(BoardLayout, EachBallIsDrawnAfterTheLastPieceThatClaimsIt) {
    BoardLayout layout;
    ASSERT_TRUE(layout.Parse(kTwoTracks));
    const struct {
        int track;
        float distance;
        int pass;
    } cases[] = {
        {0, 1199.9f, -1}, {0, 1200.0f, 0}, {0, 1499.0f, 0},   // under, then on the bridge (ends included)
        {0, 1500.0f, 1},  {0, 1600.0f, 1}, {0, 1700.0f, 1},   // the later piece wins where both claim
        {0, 1700.5f, -1}, {1, 15.0f, 0},   {1, 1300.0f, -1},  // ranges belong to their own track
        {2, 15.0f, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout.PassOf(c.track, c.distance), c.pass) << "track " << c.track << " at " << c.distance;
}

TEST(BoardLayout, BrokenOrMissingFilesLeaveAnEmptyLayout) {
    for (const char* text : {"", "<BoardLayout><Track path=\"x\">", "<Other><Track/></Other>", "no markup"}) {
        BoardLayout layout;
        layout.mBackground = "stale";
        EXPECT_FALSE(layout.Parse(text)) << text;
        EXPECT_TRUE(layout.mBackground.empty());
        EXPECT_TRUE(layout.mTracks.empty());
        EXPECT_TRUE(layout.mPieces.empty());
    }
    BoardLayout layout;
    EXPECT_FALSE(layout.Load("Levels\\NoSuchTheme\\Layout.xml"));
}

// Two tracks that end in one creature name its index; without one (or with
// a negative one) a track uses its place in the file, and an index past the
// two a board has is pulled back to the last.
TEST(BoardLayout, ATrackMayNameTheCreatureItShares) {
    BoardLayout layout;
    ASSERT_TRUE(
        layout.Parse("<BoardLayout>"
                     "<Track path=\"a\"/><Track path=\"b\" index=\"0\"/><Track path=\"c\" Index=\"7\"/>"
                     "<Track path=\"d\" index=\"-3\"/>"
                     "</BoardLayout>"));
    ASSERT_EQ(layout.mTracks.size(), 4u);
    EXPECT_EQ(layout.mTracks[0].index, -1);
    EXPECT_EQ(layout.mTracks[1].index, 0);
    EXPECT_EQ(layout.mTracks[2].index, 1);
    EXPECT_EQ(layout.mTracks[3].index, -1);
}

}  // namespace

// The theme's size class, layered drawing and fuse offsets come from the
// file; what it leaves out stays the board's own, and a size class outside
// 0 to 2 is held to the nearest one.
TEST(BoardLayout, ThemeSettingsAreReadAndAbsentOnesStayUnset) {
    BoardLayout given;
    ASSERT_TRUE(given.Parse("<BoardLayout sizeClass=\"1\" layered=\"1\">\r\n"
                            "  <Track path=\"a.txt\" fuseOffset=\"-4\"/>\r\n"
                            "  <Track path=\"b.txt\" index=\"0\" fuseOffset=\"19.5\"/>\r\n"
                            "  <Track path=\"c.txt\"/>\r\n"
                            "</BoardLayout>"));
    EXPECT_EQ(given.mSizeClass, 1);
    EXPECT_EQ(given.mLayered, true);
    ASSERT_EQ(given.mTracks.size(), 3u);
    EXPECT_EQ(given.mTracks[0].fuseOffset, -4.0f);
    EXPECT_EQ(given.mTracks[1].fuseOffset, 19.5f);
    EXPECT_FALSE(given.mTracks[2].fuseOffset.has_value());

    BoardLayout plain;
    ASSERT_TRUE(plain.Parse("<BoardLayout><Track path=\"a.txt\"/></BoardLayout>"));
    EXPECT_FALSE(plain.mSizeClass.has_value());
    EXPECT_FALSE(plain.mLayered.has_value());

    BoardLayout odd;
    ASSERT_TRUE(odd.Parse("<BoardLayout sizeClass=\"7\" layered=\"0\"/>"));
    EXPECT_EQ(odd.mSizeClass, 2);
    EXPECT_EQ(odd.mLayered, false);
}
