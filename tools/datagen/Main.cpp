// glorb-datagen <game folder> <contact sheet path>
//   Writes every picture, font, sound and level file the game loads.
// glorb-datagen --icons <folder>
//   Writes the application icons for the desktop's icon theme (installed
//   under share/icons/hicolor).
#include "Gen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

// Runs the data generators one after another, times the run and reports it. The first argument
// picks the mode: --icons makes the application icons and stops, and anything else is taken as the
// output root for a full run. The root is set and the fonts are initialised before any generator
// draws. Setting DATAGEN_PREVIEW to a folder adds a sheet of enlarged sprites there, a step that
// has to stay behind the generators because it loads their finished pictures.
int main(int argc, char** argv) {
    // Both modes read argv[2], so this check must come before either. Arguments after the second
    // are ignored.
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <game folder> <contact-sheet.png>\n       %s --icons <folder>\n", argv[0],
                     argv[0]);
        return 2;
    }
    // This branch returns before the output root and the fonts are set up, so genIcons has to work
    // without them.
    if (std::string(argv[1]) == "--icons") {
        gen::genIcons(argv[2]);
        return 0;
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
    gen::genSnail();
    gen::genForest();
    gen::genBeach();
    gen::genGreen();
    gen::genBees();
    gen::genChameleon();
    gen::genBobsled();
    gen::genSpiral();
    gen::genCheeze();
    gen::genEgypt();
    gen::genBlue();
    gen::genPretzel();
    gen::genChrome();
    gen::genSpooky();
    gen::genCosmic();
    gen::genVideo();
    gen::genTaxman();
    gen::genLava();
    gen::genMovies();
    gen::genSnake();
    gen::genTooth();
    gen::genSurreality();
    gen::genTechnicolor();
    gen::genFonts();
    gen::genLevels();
    gen::genSounds();
    gen::genMusic();
    gen::writeContactSheet(argv[2]);
    if (const char* dir = std::getenv("DATAGEN_PREVIEW")) {
        // close-up of the small sprites at three times their size
        gen::Canvas c(900, 700);
        cairo_set_source_rgb(c.cr(), 0.25, 0.45, 0.6);
        cairo_paint(c.cr());
        double x = 10, y = 10, rowH = 0;
        for (const char* p : {"graphics\\Robot", "graphics\\Launcher", "graphics\\LauncherLight", "graphics\\fireball",
                              "graphics\\Coin", "Graphics\\BonusItems", "graphics\\Bomb", "graphics\\balls\\3",
                              "graphics\\balls\\6", "Levels\\Aqua\\Enemy", "graphics\\Poof", "Graphics\\LivesIcon"}) {
            gen::Image img = gen::loadPicture(p);
            int frames = img.w > 3 * img.h ? 3 : 1;
            int fw = frames > 1 ? (img.w / (img.w / img.h > 10 ? 90 : img.w / img.h > 15 ? 20 : img.w / img.h)) : img.w;
            gen::Image part(fw * frames, img.h);
            for (int f = 0; f < frames; ++f)
                for (int yy = 0; yy < img.h; ++yy)
                    for (int xx = 0; xx < fw; ++xx)
                        std::copy(img.at(f * fw * 7 % img.w + xx, yy), img.at(f * fw * 7 % img.w + xx, yy) + 4,
                                  part.at(f * fw + xx, yy));
            gen::Image big = gen::scaled(part, part.w * 2, part.h * 2);
            // A picture that would cross the 900-pixel right edge starts a new row, placed 10
            // pixels below the tallest picture of the row just ended.
            if (x + big.w > 900) {
                x = 10;
                y += rowH + 10;
                rowH = 0;
            }
            c.put(big, x, y);
            x += big.w + 10;
            rowH = std::max(rowH, double(big.h));
        }
        // the launcher at scale 1 with its two balls (firing 16 above, ready 14 below)
        gen::Image ball = gen::renderBall(0, 0, 56, 26.4), ball2 = gen::renderBall(5, 0, 56, 26.4);
        // The 28 is half of the 56-pixel ball picture, so this ball is centred on (700, 574). It
        // goes down before the launcher, which then overlaps it.
        c.put(ball2, 700 - 28, 560 + 14 - 28);
        c.put(gen::loadPicture("graphics\\Launcher"), 650, 510);
        // Put after the launcher, so this ball lies on top of it, centred on (700, 544).
        c.put(ball, 700 - 28, 560 - 16 - 28);
        c.put(gen::loadPicture("graphics\\Launcher"), 770, 510);
        gen::savePictureTo(std::string(dir) + "/sprites-zoom.png", c.image());
    }
    // The measured time includes the contact sheet and the preview sheet, when one is made.
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("datagen: data tree written to %s in %.1f s\n", argv[1], s);
    return 0;
}
