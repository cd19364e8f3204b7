// The title screen: its path, the stream of balls from the loaded strips,
// and the play area that appears when loading ends.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "framework/GlorbBurstersApp.h"
#include "framework/Random.h"
#include "screens/TitleScreen.h"
#include "support/GameDataFolder.h"

namespace {

class TitleScreenTest : public ::testing::Test {
 protected:
  GameDataFolder data;
  GlorbBurstersApp app;
};

}  // namespace

TEST_F(TitleScreenTest, PathRunsFromBelowTheScreenThroughTheLowerHalfAndBack) {
  TitleScreen title(&app);
  EXPECT_EQ(app.GetTitleScreen(), &title);
  EXPECT_TRUE(title.IsLoading());
  const auto& points = title.PathPoints();
  ASSERT_GT(points.size(), 1500u);
  EXPECT_NEAR(points.front().x, 155.8247f, 0.01f);
  EXPECT_NEAR(points.front().y, 654.1412f, 0.01f);
  EXPECT_NEAR(points.back().x, 641.8409f, 1.0f);
  EXPECT_NEAR(points.back().y, 675.4999f, 1.0f);
  float highest = 1000;
  for (size_t i = 1; i < points.size(); ++i) {
    // Steps of one pixel: a smooth path without jumps.
    EXPECT_LT(std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y), 1.01f) << i;
    EXPECT_GT(points[i].x, 0);
    EXPECT_LT(points[i].x, 800);
    highest = std::min(highest, points[i].y);
  }
  EXPECT_GT(highest, 300.0f);  // stays in the lower half
}

TEST_F(TitleScreenTest, BallsComeOnlyFromLoadedStripsEvery32Updates) {
  Random::Shared().Seed(7);
  app.mColorShuffle = {5, 2, 7, 0, 1, 3, 4, 6};
  TitleScreen title(&app);
  for (int i = 0; i < 50; ++i) title.Update();
  EXPECT_TRUE(title.Balls().empty()) << "no strip loaded yet";

  app.mLoadedBallStrips = 1;
  // A ball at once, then one every 32 updates.
  for (int i = 0; i < 32 * 9 + 1; ++i) title.Update();
  ASSERT_EQ(title.Balls().size(), 10u);
  for (const auto& b : title.Balls()) {
    EXPECT_EQ(b.colour, 5);
    EXPECT_GE(b.frame, 0.0f);
    EXPECT_LE(b.frame, 90.0f);
  }
  EXPECT_EQ(title.Balls().front().step, 0);
  EXPECT_EQ(title.Balls().front().x, -100);
  EXPECT_EQ(title.Balls()[1].step, 32);

  app.mLoadedBallStrips = 3;
  std::set<int> colours;
  const size_t points = title.PathPoints().size();
  for (size_t i = 0; i < points + 200; ++i) {
    title.Update();
    for (const auto& b : title.Balls()) {
      colours.insert(b.colour);
      EXPECT_LT(b.step, static_cast<int>(points));
    }
  }
  EXPECT_EQ(colours, (std::set<int>{5, 2, 7}));
  // Balls leave at the end of the path: the list stays bounded.
  EXPECT_LE(title.Balls().size(), points / 32 + 1);
}

TEST_F(TitleScreenTest, BallsFaceTheirDirectionOfTravel) {
  TitleScreen::Ball b;
  b.prevX = 10, b.prevY = 10;
  b.x = 11, b.y = 10;  // to the right
  EXPECT_NEAR(std::fmod(TitleScreen::BallAngle(b), 360.0f), 0.0f, 1e-3);
  b.x = 10, b.y = 9;  // up
  EXPECT_NEAR(TitleScreen::BallAngle(b), 270.0f, 1e-3);
  b.x = 10, b.y = 11;  // down
  EXPECT_NEAR(TitleScreen::BallAngle(b), 450.0f, 1e-3);
}

TEST_F(TitleScreenTest, LoadCompletePlacesThePlayAreaAndOnlyItPlays) {
  TitleScreen* title = new TitleScreen(&app);
  app.mGadgets.Add(title);
  title->OnMouseUp(400, 550, -1);
  EXPECT_EQ(title->PlayChosen(), 0) << "no play while loading";

  app.LoadComplete();
  EXPECT_FALSE(title->IsLoading());
  ASSERT_NE(title->PlayButton(), nullptr);
  const auto& r = title->PlayButton()->mRect;
  EXPECT_EQ(r.x, 200);
  EXPECT_EQ(r.y, 530);
  EXPECT_EQ(r.width, 400);
  EXPECT_EQ(r.height, 40);
  EXPECT_EQ(title->PlayButton()->mParent, title);

  title->OnMouseUp(400, 100, -1);
  title->OnMouseUp(400, 550, 1);  // right button
  EXPECT_EQ(title->PlayChosen(), 0);
  title->OnMouseUp(201, 531, -1);
  EXPECT_EQ(title->PlayChosen(), 1);
  // The screen stays until the main menu exists.
  EXPECT_EQ(app.mGadgets.Count(), 1);
  EXPECT_FALSE(title->IsKilled());
}

TEST_F(TitleScreenTest, DestroyingTheScreenClearsTheApplicationsReference) {
  {
    TitleScreen title(&app);
    EXPECT_EQ(app.GetTitleScreen(), &title);
  }
  EXPECT_EQ(app.GetTitleScreen(), nullptr);
  app.LoadComplete();  // nothing to tell: no crash
}
