// The title screen: its path, the stream of balls from the loaded strips,
// and the play area that appears when loading ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/GlorbBurstersApp.h"
#include "core/Random.h"
#include "gadgets/Button.h"
#include "screens/TitleScreen.h"
#include "screens/Transition.h"
#include "support/GameDataFolder.h"
#include "support/GameProcess.h"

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
    app.mJourney.mShuffle = {5, 2, 7, 0, 1, 3, 4, 6};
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

TEST_F(TitleScreenTest, LoadCompletePlacesThePlayButtonAndOnlyItPlays) {
    TitleScreen* title = new TitleScreen(&app);
    app.mGadgets.Add(title);
    // A click as the window would deliver it: move, press, release.
    auto click = [&](int x, int y, int button) {
        app.MouseMove(x, y);
        app.MouseDown(x, y, button);
        app.MouseUp(x, y, button);
    };
    click(400, 550, -1);
    EXPECT_EQ(title->PlayChosen(), 0) << "no play while loading";
    EXPECT_EQ(title->PlayButton(), nullptr);

    app.LoadComplete();
    EXPECT_FALSE(title->IsLoading());
    ASSERT_NE(title->PlayButton(), nullptr);
    const auto& r = title->PlayButton()->mRect;
    EXPECT_EQ(r.x, 200);
    EXPECT_EQ(r.y, 530);
    EXPECT_EQ(r.width, 400);
    EXPECT_EQ(r.height, 40);
    EXPECT_EQ(title->PlayButton()->mParent, title);
    EXPECT_EQ(title->PlayButton()->mListener, title);

    click(400, 100, -1);
    click(400, 550, 1);  // right button
    EXPECT_EQ(title->PlayChosen(), 0);
    click(201, 531, -1);
    EXPECT_EQ(title->PlayChosen(), 1);
    // The ball transition to the main menu starts; the title stays under it
    // until the switch.
    ASSERT_NE(app.mTransition, nullptr);
    EXPECT_EQ(app.mTransition->Code(), GlorbBurstersApp::kSwitchToMainMenu);
    EXPECT_FALSE(title->IsKilled());
    EXPECT_EQ(app.mMainMenu, nullptr);
}

TEST_F(TitleScreenTest, DestroyingTheScreenClearsTheApplicationsReference) {
    {
        TitleScreen title(&app);
        EXPECT_EQ(app.GetTitleScreen(), &title);
    }
    EXPECT_EQ(app.GetTitleScreen(), nullptr);
    app.LoadComplete();  // nothing to tell: no crash
}

// ------------------------------------------------------------ end to end
// The real game, headless, in a private copy of the data (its DEBUG.TXT
// stays there): the title screen during and after loading, then a click on play.

namespace {

int RunGame(const std::vector<std::string>& args, const std::string& home, int seconds) {
    const std::string folder = std::filesystem::current_path().string();  // the private data copy
    const char* path = std::getenv("PATH");
    return WaitGame(StartGame(args,
                              {"HOME=" + home, std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
                               "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"},
                              folder),
                    seconds);
}

// The 24-bit BMP's pixel (x, y) of an 800 x 600 capture as 0xRRGGBB.
uint32_t BmpPixel(const std::string& bmp, int x, int y) {
    const size_t row = 800 * 3;
    const size_t at = 54 + static_cast<size_t>(599 - y) * row + static_cast<size_t>(x) * 3;
    if (bmp.size() < at + 3) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 1])) << 8 | static_cast<uint8_t>(bmp[at]);
}

}  // namespace

TEST(TitleScreenEndToEnd, LoadsEverythingShowsThePlayPromptAndTakesTheClick) {
    GameDataFolder data;
    TempFolder home;
    const std::string loading = home / "loading.bmp", loaded = home / "loaded.bmp";
    // Loading takes about a second; the margin covers a machine busy with
    // parallel builds and tests.
    WriteText(home / "script.txt",
              "1 capture " + loading + "\n1500 capture " + loaded + "\n1510 click 400 550\n1520 click 400 100\n");
    ASSERT_EQ(RunGame({"-hardware", "--seed", "3", "--script", home / "script.txt", "--exit-after-ticks", "1540"},
                      home.Str(), 120),
              0);
    const std::string log = ReadAll(GameLog());
    const size_t at = log.find("Resources loaded in ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_GE(std::atoi(log.c_str() + at + 20), 1) << log;
    EXPECT_EQ(log.find("Could not load"), std::string::npos) << log;
    EXPECT_EQ(log.find("MessageBox"), std::string::npos) << log;
    // One click on the play prompt, one elsewhere.
    const size_t play = log.find("Title screen: play chosen");
    ASSERT_NE(play, std::string::npos) << log;
    EXPECT_EQ(log.find("Title screen: play chosen", play + 1), std::string::npos) << log;

    const std::string before = ReadAll(loading), after = ReadAll(loaded);
    ASSERT_EQ(before.size(), 54u + 800 * 600 * 3);
    ASSERT_EQ(after.size(), before.size());
    // The background is the same; the bar area changed from the loading bar to the prompt.
    EXPECT_EQ(BmpPixel(before, 10, 10), BmpPixel(after, 10, 10));
    int changed = 0;
    for (int x = 210; x < 590; x += 10) changed += BmpPixel(before, x, 550) != BmpPixel(after, x, 550);
    EXPECT_GT(changed, 10);
}

TEST(TitleScreenEndToEnd, QuittingWhileLoadingStopsTheLoaderAndEndsNormally) {
    GameDataFolder data;
    TempFolder home;
    WriteText(home / "script.txt", "1 quit\n");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(RunGame({"-hardware", "--script", home / "script.txt"}, home.Str(), 60), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 20.0);
    const std::string log = ReadAll(GameLog());
    EXPECT_NE(log.find("Resource loading stopped after step"), std::string::npos) << log;
    EXPECT_EQ(log.find("Resources loaded in"), std::string::npos) << log;
    EXPECT_NE(log.find("*** END TARVIX SESSION ***"), std::string::npos) << log;
}
