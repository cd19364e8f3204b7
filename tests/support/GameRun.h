#pragma once
// Helpers for tests that run the whole game as a child process: start it
// headless, read the screens its log names, and read pixels of its captures.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/GameProcess.h"

// Runs the game with ARGS under the offscreen video and dummy audio drivers,
// HOME as its home folder; its exit status, or -1 after SECONDS.
inline int RunGameHeadless(const std::vector<std::string>& args, const std::string& home, int seconds) {
    const char* path = std::getenv("PATH");
    return WaitGame(StartGame(args, {"HOME=" + home, std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
                                     "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}),
                    seconds);
}

// The "Screen: <name>" lines of a log, in order.
inline std::vector<std::string> ScreenLines(const std::string& log) {
    std::vector<std::string> names;
    for (size_t at = log.find("Screen: "); at != std::string::npos; at = log.find("Screen: ", at + 1)) {
        const size_t end = log.find_first_of("\r\n", at);
        names.push_back(log.substr(at + 8, end - at - 8));
    }
    return names;
}

// The 24-bit BMP's pixel (x, y) of an 800 x 600 capture as 0xRRGGBB
// (white when the capture is too short to hold it).
inline uint32_t CapturePixel(const std::string& bmp, int x, int y) {
    const size_t at = 54 + static_cast<size_t>(599 - y) * 2400 + static_cast<size_t>(x) * 3;
    if (bmp.size() < at + 3) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 1])) << 8 | static_cast<uint8_t>(bmp[at]);
}

inline int Brightness(uint32_t rgb) {
    return static_cast<int>((rgb >> 16 & 255) + (rgb >> 8 & 255) + (rgb & 255));
}
