// Closing the game's window the way a window manager's close box does, on a
// real X server with no window manager, at several moments of a run and in
// both renderers, while other processes keep the machine busy. Each time the
// game must take the normal way out: it ends with status 0 and its settings
// are saved.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/GameProcess.h"
#include "support/PlayerFolders.h"
#include "support/TempFolder.h"
#include "support/XSession.h"

namespace {

// Processes that only spin, so that the game runs on a loaded machine.
class BusyProcesses {
public:
    explicit BusyProcesses(int count) {
        for (int i = 0; i < count; ++i) {
            pid_t child = fork();
            if (child == 0) {
                for (volatile unsigned long n = 0;; n = n + 1) {
                }
            }
            if (child > 0) mChildren.push_back(child);
        }
    }
    ~BusyProcesses() {
        for (pid_t child : mChildren) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }

private:
    std::vector<pid_t> mChildren;
};

struct Moment {
    const char* name;
    std::vector<std::string> args;
    int waitMs;  // after the window first shows
};

TEST(WindowClose, CloseRequestEndsTheGameAtAnyMomentInBothRenderers) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    GameRunLock lock;
    XServer server;
    ASSERT_FALSE(server.Display().empty());
    XClient client(server.Display());
    ASSERT_TRUE(client.IsOpen());
    BusyProcesses busy(2);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    const std::vector<Moment> moments = {
        {"as soon as the window shows", {}, 0},
        {"on the title screen", {}, 1500},
        {"in a level with the bot playing", {"--play-level", "Aqua", "--bot"}, 2500},
        {"right after a level starts", {"--play-level", "Aqua"}, 900},
    };
    for (const char* renderer : {"-software", "-hardware"}) {
        for (const Moment& moment : moments) {
            SCOPED_TRACE(std::string(renderer) + ", " + moment.name);
            TempFolder home;
            std::vector<std::string> args = {renderer, "--exit-after-ticks", "6000"};
            args.insert(args.end(), moment.args.begin(), moment.args.end());
            pid_t game = StartGame(args, {"HOME=" + home.Str(), "PATH=" + path, "DISPLAY=" + server.Display(),
                                          "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
            ASSERT_GT(game, 0);
            // The very first window a person could see is the one closed first.
            ::Window window = 0;
            for (int i = 0; i < 10000 && !window; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                window = client.FindMapped("Glorb Bursters");
            }
            ASSERT_NE(window, 0u) << "the window never showed: " << ReadAll(GameLog());
            if (moment.waitMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(moment.waitMs));
                window = client.FindMapped("Glorb Bursters");
                ASSERT_NE(window, 0u);
            }
            client.SendClose(window);
            // 6000 updates take a minute: ending long before that is the close's doing.
            EXPECT_EQ(WaitGame(game, 20), 0) << ReadAll(GameLog());
            const std::string log = ReadAll(GameLog());
            EXPECT_EQ(log.find(" ticks 6000 "), std::string::npos) << "ended by the close, not the tick limit: " << log;
            EXPECT_TRUE(std::filesystem::exists(PlayerFolder(home) + "/config.cfg"))
                << "settings are saved on the way out";
        }
    }
}

}  // namespace
