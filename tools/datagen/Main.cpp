// glorb-datagen <game folder> <contact sheet path>
// Writes every picture, font, sound and level file the game loads.
#include "Gen.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <game folder> <contact-sheet.png>\n", argv[0]);
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    gen::setOutputRoot(argv[1]);
    gen::initFonts();
    gen::genTitle();
    gen::genBalls();
    gen::genRobot();
    gen::genLauncher();
    gen::genEffects();
    gen::genInterface();
    gen::genMenus();
    gen::genTemple();
    gen::genAqua();
    gen::genFonts();
    gen::genLevels();
    gen::genSounds();
    gen::writeContactSheet(argv[2]);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("datagen: data tree written to %s in %.1f s\n", argv[1], s);
    return 0;
}
