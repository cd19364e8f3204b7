// The real executable in real time through SDL's file-writing audio driver:
// the title, the main menu and a board each have their music, and the mix
// never clips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

std::vector<std::string> ScreensOf(const std::string& log) {
    std::vector<std::string> names;
    for (size_t at = log.find("Screen: "); at != std::string::npos; at = log.find("Screen: ", at + 1)) {
        const size_t end = log.find_first_of("\r\n", at);
        names.push_back(log.substr(at + 8, end - at - 8));
    }
    return names;
}

// RMS of both channels between two times (seconds) of a 44.1 kHz stereo recording.
double RmsBetween(const std::vector<int16_t>& pcm, double from, double to) {
    const size_t a = std::min(pcm.size(), static_cast<size_t>(from * 44100) * 2);
    const size_t b = std::min(pcm.size(), static_cast<size_t>(to * 44100) * 2);
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

}  // namespace

TEST(MusicEndToEnd, TitleMainMenuAndABoardEachHaveMusicAndNothingClips) {
    GameRunLock lock;
    TempFolder home;
    const std::string raw = home / "out.raw";
    // Real time: an update is 10 ms. The title's prompt is clicked once
    // loading is surely over, then New Game and Normal; the bot takes the
    // temple's door and plays the board.
    WriteText(home / "script.txt",
              "800 click 400 550\n"    // the title's play prompt
              "1100 click 187 292\n"   // New Game
              "1160 click 470 244\n");  // Normal
    const char* path = std::getenv("PATH");
    const pid_t game = StartGame({"-hardware", "--bot", "--seed", "3", "--script", home / "script.txt",
                                  "--exit-after-ticks", "3400"},
                                 {"HOME=" + home.Str(), std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
                                  "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
    ASSERT_EQ(WaitGame(game, 180), 0);
    const std::string log = ReadAll(GameLog());
    const std::vector<std::string> screens = ScreensOf(log);
    ASSERT_GE(screens.size(), 3u) << log;
    EXPECT_EQ(screens[0], "title");
    EXPECT_EQ(screens[1], "main menu");
    EXPECT_EQ(screens.back(), "Aqua") << log;
    EXPECT_EQ(log.find("Music: "), std::string::npos) << "no piece missing or damaged: " << log;

    const std::string bytes = ReadAll(raw);
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    ASSERT_GT(pcm.size(), static_cast<size_t>(30 * 44100) * 2) << "the device played all along";
    // The title theme (after its fade-in), the main menu, the board's last seconds.
    struct Stretch {
        const char* screen;
        double from, to;
    };
    const Stretch stretches[] = {{"title", 2.0, 7.5}, {"main menu", 9.0, 10.8}, {"board", 30.0, 33.5}};
    for (const Stretch& s : stretches)
        EXPECT_GT(RmsBetween(pcm, s.from, s.to), 300.0) << s.screen << " is not silent";
    size_t clipped = 0;
    for (int16_t v : pcm) clipped += v == 32767 || v == -32768;
    EXPECT_EQ(clipped, 0u);
}
