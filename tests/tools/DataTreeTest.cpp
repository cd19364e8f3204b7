// Checks the generated data tree in the game's working folder: every file the
// game loads exists (found the way the game finds it: backslash paths, any
// letter case), pictures decode with usable sizes, fonts, level files, the
// Aqua track and the sounds are in the forms their loaders read.
#include <gtest/gtest.h>

#include <png.h>

#include "audio/OggLoader.h"
#include "audio/WavLoader.h"
#include "core/XMLDocument.h"
#include "game/BoardLayout.h"
#include "game/Track.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    // The cast matters because tolower is undefined for negative values, which a plain char holds
    // for bytes above 127 where char is signed.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Resolves "graphics\\balls\\1" + ".png" under the game folder, ignoring case.
std::optional<fs::path> resolve(const std::string& gamePath, const std::string& ext) {
    // The path is cut at either kind of slash and empty parts are dropped, so leading or doubled
    // slashes change nothing. The extension joins the last part: "graphics\\balls\\1" with ".png"
    // gives "graphics", "balls" and "1.png".
    std::vector<std::string> parts;
    std::string cur;
    for (char c : gamePath + ext) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    fs::path at = GLORB_GAME_DIR;
    for (const std::string& part : parts) {
        // With ec, listing something that is missing or is not a folder gives an empty range
        // instead of an exception, so the search ends in nullopt.
        std::error_code ec;
        bool found = false;
        for (const auto& e : fs::directory_iterator(at, ec)) {
            // Each part is matched against what is really on disk, one folder level at a time.
            // Directory order is unspecified, so if two entries differ only in letter case,
            // whichever is listed first is taken.
            if (lower(e.path().filename().string()) == lower(part)) {
                at = e.path();
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    return at;
}

// Reads in binary mode so that CR LF pairs reach the checks unchanged. A file that cannot be
// opened gives an empty string, the same as an empty file, which is why callers test the result of
// resolve first.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The lines of a text whose lines end in CR (a LF after it is dropped, a
// last line without CR is not a line), as the game's script readers see them.
std::vector<std::string> crLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        if (c == '\r') {
            // Two CRs in a row yield an empty line, which is kept so that line positions stay
            // true. For example "a\r\n\r\nb" gives "a" and "", and the unfinished "b" is left out.
            lines.push_back(cur);
            cur.clear();
        } else if (c != '\n') {
            cur += c;
        }
    }
    return lines;
}

struct Png {
    // Stays false until the read has run to its end; on any failure the sizes stay 0 as well.
    bool ok = false;
    int w = 0, h = 0, depth = 0;
    std::vector<uint8_t> rgba;  // filled when asked
};

// With pixels false only the chunks ahead of the image data are read, which is enough for size and
// bit depth, and ok then speaks for that part alone. With pixels true the whole image is unpacked
// into rgba, four bytes a pixel, rows from the top without padding.
Png readPng(const fs::path& path, bool pixels) {
    Png out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so it must be set before the first read
    // call. A fresh Png is returned instead of out, because out may have changed since setjmp and
    // its contents cannot be relied on after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return Png{};
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out.w = int(png_get_image_width(png, info));
    out.h = int(png_get_image_height(png, info));
    // Taken before any conversion is requested, so this is the depth stored in the file.
    out.depth = png_get_bit_depth(png, info);
    if (pixels) {
        // Together these bring an 8-bit picture of any colour type to RGBA: palettes and
        // transparency chunks are expanded, missing alpha becomes 255 and grey is copied to three
        // channels. png_read_update_info must follow the requests, or libpng would still work with
        // the old row layout.
        png_set_expand(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
        png_set_gray_to_rgb(png);
        png_read_update_info(png, info);
        out.rgba.resize(size_t(out.w) * out.h * 4);
        // libpng fills the image through one pointer per row, each aimed into the single rgba
        // block. For a width of 800, row 2 starts at byte 2 * 800 * 4 = 6400.
        std::vector<png_bytep> rows(size_t(out.h));
        for (int y = 0; y < out.h; ++y) rows[size_t(y)] = out.rgba.data() + size_t(y) * out.w * 4;
        png_read_image(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    out.ok = true;
    return out;
}

// ---------------------------------------------------------------- inventory
struct Picture {
    std::string path;
    int frames;   // strip frame count (1 = single picture)
    int maxSide;  // texture page limit (2047 / 1023) or 0 for own textures
};

// Builds the list that EveryPictureExistsDecodesAndFitsItsPages walks. A picture added to the
// game's data needs an entry here to be checked there. The mixed letter case of the paths does no
// harm, since resolve ignores case.
std::vector<Picture> pictures() {
    std::vector<Picture> v;
    // An entry with only a name is a single picture limited to 2047 a side; the others state their
    // frame count, their limit or both. To give a limit the frame count must be written too, hence
    // the many explicit 1s.
    auto add = [&](const std::string& p, int frames = 1, int maxSide = 2047) { v.push_back({p, frames, maxSide}); };
    for (int i = 1; i <= 8; ++i) add("graphics\\balls\\" + std::to_string(i), 90);
    add("graphics\\Robot", 90);
    for (const char* p :
         {"Graphics\\GemHalo",     "Graphics\\LivesIcon",     "Graphics\\REDO",     "Graphics\\Swirl",
          "graphics\\Launcher",    "graphics\\LauncherLight", "graphics\\PauseBox", "graphics\\ProgressFill",
          "graphics\\WickSegment", "graphics\\Spark",         "graphics\\Poof",     "graphics\\Bomb",
          "graphics\\explosion",   "graphics\\Smoke1",        "graphics\\Smoke2",   "graphics\\Smoke3",
          "graphics\\Star1",       "graphics\\Star2",         "graphics\\Star3",    "graphics\\Halo",
          "graphics\\Speck"})
        add(p);
    add("graphics\\Coin", 6);
    add("Graphics\\BonusItems", 5);
    add("graphics\\fireball", 20);
    for (const char* p : {"currentuser", "changeuser", "userscreen", "newuser"})
        add(std::string("Graphics\\usermenu\\") + p, 1, 1023);
    // Each button name stands for three files numbered 1 to 3, so this loop adds twelve entries.
    for (const char* p : {"createuser", "Deleteuser", "Selectuser", "Cancel"})
        for (int s = 1; s <= 3; ++s) add(std::string("Graphics\\usermenu\\") + p + std::to_string(s), 1, 1023);
    add("Graphics\\DialogBox\\INFOBOX", 1, 1023);
    for (const char* p : {"OK", "YES", "NO"})
        for (int s = 1; s <= 3; ++s) add(std::string("Graphics\\DialogBox\\") + p + std::to_string(s), 1, 1023);
    add("graphics\\optionsmenu\\DONEDOWN", 1, 1023);
    add("graphics\\optionsmenu\\DONEHILITE", 1, 1023);
    for (const char* p : {"SliderKnob", "SliderKnobHilite", "SliderFill"})
        add(std::string("graphics\\optionsmenu\\") + p);
    add("Graphics\\WindowIcon", 1, 0);
    for (const char* p : {"diff\\ChooseDifficultyBackground",
                          "diff\\Apocaplypse",
                          "diff\\Normal",
                          "diff\\Child",
                          "mainmenu\\HighScoresNormal",
                          "mainmenu\\HighScoresHilite",
                          "mainmenu\\ResumeGameNormal",
                          "mainmenu\\ResumeGameHilite",
                          "mainmenu\\NewGameNormal",
                          "mainmenu\\NewGameHilite",
                          "mainmenu\\OptionsNormal",
                          "mainmenu\\OptionsHilite",
                          "mainmenu\\ExitGameNormal",
                          "mainmenu\\ExitGameHilite",
                          "PopupMenu\\PopupBackground",
                          "PopupMenu\\BackToGame",
                          "PopupMenu\\BackToGameHilite",
                          "PopupMenu\\BackToMainMenu",
                          "PopupMenu\\BackToMainMenuHilite",
                          "PopupMenu\\BackToTemple",
                          "PopupMenu\\BackToTempleHilite"})
        add(std::string("graphics\\") + p, 1, 1023);
    add("graphics\\PopupMenu\\InGameMenuButton", 3, 1023);
    for (const char* p : {"BackgroundTree", "Stairs",      "ForegroundLeaves", "BackgroundLeaf", "World1",
                          "World2",         "World3",      "World4",           "World5",         "World1Doors",
                          "World2Doors",    "World3Doors", "World4Doors",      "ShatterMask",    "World5Doors",
                          "Floater1",       "Floater2",    "Floater3",         "Torch",          "BackToMainMenu"})
        add(std::string("Graphics\\TempleScreen\\") + p);
    add("Graphics\\YouWin");
    add("Graphics\\YouWinOutline");
    add("Graphics\\ClickToContinue");
    for (const char* p : {"MasterBursters", "BursterStats", "ViewScores", "ViewStats"})
        add(std::string("Graphics\\HighScore\\") + p);
    add("Graphics\\HighScore\\InfoBackground", 1, 0);
    // The names run gl10, gl20 and so on to gl80: the loop number followed by a fixed 0.
    for (int i = 1; i <= 8; ++i) add("graphics\\Glorbs\\gl" + std::to_string(i) + "0", 1, 0);
    for (const char* p :
         {"Graphics\\GameOver\\GameOver", "Graphics\\GameOver\\YouGotAHighScore", "Graphics\\GameOver\\EnterYourName",
          "graphics\\optionsmenu\\OptionsMenu", "graphics\\mainmenu\\Background", "Graphics\\GameOver\\FinalStats",
          "Graphics\\Levelup\\LevelupBackground", "Graphics\\Levelup\\LevelupStats", "graphics\\UIBorder",
          "Graphics\\TempleScreen\\Background"})
        add(p, 1, 0);
    add("Graphics\\Levelup\\ContinueButton", 3, 0);
    for (const char* p : {"Background", "BurstersOverlay", "Loading-Gray", "Loading-Full", "ClickHereToPlay"})
        add(std::string("Graphics\\Titlescreen\\") + p, 1, 0);
    for (const char* p :
         {"Background", "Bridge", "Foreground1", "Foreground2", "Foreground3", "Enemy", "Bubble", "Fish1", "Fish2"})
        add(std::string("Levels\\Aqua\\") + p, 1, 0);
    return v;
}

// The theme names serve both as the values allowed in the level files and as folder names under
// Levels. Several tests also expect exactly 24 of them. The array size is fixed, so removing a
// name without lowering it would leave a null pointer that the loops turn into a string.
const char* const kThemes[24] = {"Aqua",   "Beach",      "Bees",    "Blue",        "Bobsled", "Chameleon",
                                 "Cheeze", "Chrome",     "Cosmic",  "Egypt",       "Forest",  "Green",
                                 "Lava",   "Movies",     "Pretzel", "Snail",       "Snake",   "Spiral",
                                 "Spooky", "Surreality", "Taxman",  "Technicolor", "Tooth",   "Video"};

// One picture per name: the game takes the first format it finds.
std::optional<fs::path> pictureFile(const std::string& p) {
    // The order of the extensions is the rule: a .gif or .jpg beside a .png of the same name wins.
    // EveryPictureExistsDecodesAndFitsItsPages then fails on the extension, which exposes such a
    // stray file.
    for (const char* ext : {".gif", ".jpg", ".png"})
        if (auto f = resolve(p, ext)) return f;
    return std::nullopt;
}

}  // namespace

TEST(DataTree, EveryPictureExistsDecodesAndFitsItsPages) {
    for (const Picture& pic : pictures()) {
        SCOPED_TRACE(pic.path);
        EXPECT_FALSE(resolve(pic.path, ".cached")) << "a .cached file would shadow the picture";
        auto f = pictureFile(pic.path);
        // An ASSERT leaves the whole test function, so the first missing picture hides the state
        // of the ones after it. The EXPECT checks further down record a failure and carry on.
        ASSERT_TRUE(f) << "missing picture";
        // readPng understands PNG only, so the format is settled before the file is opened.
        ASSERT_EQ(lower(f->extension().string()), ".png");
        Png png = readPng(*f, false);
        ASSERT_TRUE(png.ok) << "does not decode";
        EXPECT_EQ(png.depth, 8);
        EXPECT_GT(png.w, 0);
        EXPECT_GT(png.h, 0);
        // Frames sit side by side, so each one is the width divided by the count. A ball strip of
        // 5040 pixels with 90 frames gives frames of 56; a width of 5041 would leave a remainder
        // of 1 and fail.
        EXPECT_EQ(png.w % pic.frames, 0) << "strip width must be a whole multiple of the frame count";
        // The limit holds for one frame and not for the strip. That is how a ball strip 5040 wide
        // passes a limit of 2047: only its 56 pixel frames are measured. A limit of 0 skips both
        // checks.
        if (pic.maxSide) {
            EXPECT_LE(png.w / pic.frames, pic.maxSide);
            EXPECT_LE(png.h, pic.maxSide);
        }
    }
}

TEST(DataTree, PictureSizesTheGameRelies) {
    struct Size {
        const char* path;
        int w, h;
    };  // 0 = free
    // Names here must match the inventory's files, but the sizes are stricter. A 0 leaves that
    // side open: OK1 must be 84 wide and may have any height. The last entry fixes the ball frame
    // at 56 x 56, which makes the strip 90 * 56 = 5040 wide.
    const Size exact[] = {
        {"Graphics\\Titlescreen\\Background", 800, 600},
        {"graphics\\mainmenu\\Background", 800, 600},
        {"Graphics\\HighScore\\InfoBackground", 800, 600},
        {"Graphics\\TempleScreen\\Background", 800, 600},
        {"Levels\\Aqua\\Background", 800, 600},
        {"graphics\\UIBorder", 800, 600},
        {"Graphics\\DialogBox\\OK1", 84, 0},
        {"Graphics\\DialogBox\\YES1", 84, 0},
        {"Graphics\\DialogBox\\NO1", 84, 0},
        {"Graphics\\usermenu\\createuser1", 120, 40},
        {"Graphics\\usermenu\\Deleteuser2", 120, 40},
        {"Graphics\\usermenu\\Selectuser3", 120, 40},
        {"Graphics\\usermenu\\Cancel1", 120, 40},
        {"graphics\\optionsmenu\\DONEHILITE", 336, 75},
        {"graphics\\optionsmenu\\DONEDOWN", 336, 75},
        {"Graphics\\TempleScreen\\World1Doors", 200, 58},
        {"Graphics\\TempleScreen\\ShatterMask", 200, 58},
        {"graphics\\balls\\1", 90 * 56, 56},
    };
    for (const Size& s : exact) {
        SCOPED_TRACE(s.path);
        auto f = pictureFile(s.path);
        ASSERT_TRUE(f);
        Png png = readPng(*f, false);
        // A free side is skipped here, since comparing it would demand a size of 0.
        if (s.w) {
            EXPECT_EQ(png.w, s.w);
        }
        if (s.h) {
            EXPECT_EQ(png.h, s.h);
        }
    }
    // A picture that is not found counts as 0 x 0 here. Reporting its absence is the work of
    // EveryPictureExistsDecodesAndFitsItsPages, which has all the names used with this helper in
    // its list.
    auto size = [](const char* p) {
        auto f = pictureFile(p);
        return f ? readPng(*f, false) : Png{};
    };
    Png swirl = size("Graphics\\Swirl");
    // The screen is 800 x 600, so its diagonal is the square root of 640000 + 360000, which is
    // 1000. A centred square of that side contains a circle of radius 500 that just reaches the
    // corners, so no rotation uncovers them.
    EXPECT_GE(std::min(swirl.w, swirl.h), 1000) << "the rewind swirl must veil the screen at every angle";
    // Drawn centred 14 above the bottom edge, under the lives number.
    EXPECT_LE(size("Graphics\\LivesIcon").h, 28);
    EXPECT_LE(size("graphics\\mainmenu\\ExitGameNormal").w, 80);
    Png door5 = size("Graphics\\TempleScreen\\World5Doors");
    // These limits equal the first slot of the shatter mask, 67 wide and 58 high, as laid out in
    // ShatterMaskCracksSplitEverySlot.
    EXPECT_LE(door5.w, 67);
    EXPECT_LE(door5.h, 58);
    EXPECT_LE(size("Graphics\\HighScore\\ViewStats").w, 160);
    EXPECT_LE(size("Graphics\\HighScore\\ViewScores").w, 160);
    for (int i = 1; i <= 8; ++i) EXPECT_GE(size(("graphics\\Glorbs\\gl" + std::to_string(i) + "0").c_str()).w, 112);
    // pairs that must share a size
    const std::pair<const char*, const char*> same[] = {
        {"Graphics\\Titlescreen\\Loading-Gray", "Graphics\\Titlescreen\\Loading-Full"},
        {"Graphics\\YouWin", "Graphics\\YouWinOutline"},
        {"graphics\\mainmenu\\NewGameNormal", "graphics\\mainmenu\\NewGameHilite"},
        {"graphics\\Launcher", "graphics\\LauncherLight"},
        {"Graphics\\DialogBox\\OK1", "Graphics\\DialogBox\\NO3"},
    };
    for (auto [a, b] : same) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        Png pa = size(a), pb = size(b);
        EXPECT_EQ(pa.w, pb.w);
        EXPECT_EQ(pa.h, pb.h);
    }
}

// Counts the pieces the cracks cut each slot into, by flood filling the pixels that are not crack.
// The slot positions take the mask to be 200 x 58, the size PictureSizesTheGameRelies demands.
TEST(DataTree, ShatterMaskCracksSplitEverySlot) {
    auto f = pictureFile("Graphics\\TempleScreen\\ShatterMask");
    ASSERT_TRUE(f);
    Png m = readPng(*f, true);
    ASSERT_TRUE(m.ok);
    EXPECT_FALSE(pictureFile("Graphics\\TempleScreen\\ShatterMask_alpha"));
    // The slots lie edge to edge and fill the mask: 67 + 68 = 135 is where the third starts, and
    // 135 + 65 = 200 is the full width. Changing one width means moving the starts after it.
    const int slotX[3] = {0, 67, 135}, slotW[3] = {67, 68, 65};
    for (int s = 0; s < 3; ++s) {
        // count 4-connected non-crack regions inside the slot
        std::vector<int> seen(size_t(slotW[s]) * 58, 0);
        // Only opaque pure white is crack. A softened edge pixel, say 254 in one channel, belongs
        // to a region and could open a gap between two pieces. Coordinates are those of the whole
        // mask, so callers add the slot's start to x.
        auto crack = [&](int x, int y) {
            const uint8_t* p = &m.rgba[(size_t(y) * m.w + x) * 4];
            return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
        };
        int regions = 0;
        for (int y = 0; y < 58; ++y)
            for (int x = 0; x < slotW[s]; ++x) {
                // Every pixel that is neither crack nor already reached begins a new region, and
                // the fill below then claims all pixels connected to it. The number of starts is
                // therefore the number of regions.
                if (seen[size_t(y) * slotW[s] + x] || crack(slotX[s] + x, y)) continue;
                ++regions;
                std::vector<std::pair<int, int>> stack{{x, y}};
                // Pixels are marked when they are pushed and not when they are popped, so none
                // enters the stack twice even if several neighbours touch it.
                seen[size_t(y) * slotW[s] + x] = 1;
                while (!stack.empty()) {
                    auto [cx, cy] = stack.back();
                    stack.pop_back();
                    // Diagonal neighbours are left out on purpose of the count: a crack one pixel
                    // wide running diagonally still separates its two sides, whereas eight
                    // directions would leak through it.
                    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                    for (auto& dd : d) {
                        int nx = cx + dd[0], ny = cy + dd[1];
                        // The bounds test comes first because the next line indexes seen with
                        // these values. It also stops the fill at the slot's edge, so regions of
                        // neighbouring slots are counted separately even where no crack lies
                        // between them.
                        if (nx < 0 || ny < 0 || nx >= slotW[s] || ny >= 58) continue;
                        if (seen[size_t(ny) * slotW[s] + nx] || crack(slotX[s] + nx, ny)) continue;
                        seen[size_t(ny) * slotW[s] + nx] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
        // Fewer than 4 regions means that cracks fail to meet or to reach an edge. More than 20
        // points to fragments, since even a single enclosed pixel counts as a region.
        EXPECT_GE(regions, 4) << "slot " << s;
        EXPECT_LE(regions, 20) << "slot " << s;
    }
}

// ---------------------------------------------------------------- fonts
namespace {

// The text between the first "(" and its matching ")".
std::string bracketed(const std::string& line) {
    size_t a = line.find('(');
    if (a == std::string::npos) return "";
    // Counts nesting, so "((1,2),(3,4))" gives "(1,2),(3,4)". Quotes are not looked at: a
    // character list holding both '(' and ')' stays balanced when the opening one comes first,
    // while the reverse order would end the text early. With no bracket or no match the result is
    // empty.
    int depth = 0;
    for (size_t i = a; i < line.size(); ++i) {
        if (line[i] == '(') ++depth;
        if (line[i] == ')' && --depth == 0) return line.substr(a + 1, i - a - 1);
    }
    return "";
}

// Splits at commas outside quotes and parentheses.
std::vector<std::string> splitItems(const std::string& s) {
    // Quotes hide commas and brackets, and brackets hide commas. So 'a',',','(' splits into three
    // items, and (0,0,9,12),(9,0,8,12) into two. Quotes, brackets and leading blanks stay in the
    // items for the caller to deal with.
    std::vector<std::string> out;
    std::string cur;
    char quote = 0;
    int depth = 0;
    for (char c : s) {
        if (quote) {
            cur += c;
            if (c == quote) quote = 0;
            continue;
        }
        // An opening quote is remembered and then falls through to be added like any other
        // character. Only the same kind closes it, which lets \"'\" hold an apostrophe.
        if (c == '\'' || c == '"') quote = c;
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Collects runs of digits and minus signs and treats everything else as a separator, so "(0, 12,
// -3)" gives 0, 12 and -3. It is meant for whole numbers: a decimal point would split 1.5 into 1
// and 5.
std::vector<int> numbers(const std::string& s) {
    std::vector<int> v;
    std::string cur;
    // The added comma ends the last number, which would otherwise still be waiting in cur when the
    // loop stops.
    for (char c : s + ",") {
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            cur += c;
        } else if (!cur.empty()) {
            v.push_back(std::stoi(cur));
            cur.clear();
        }
    }
    return v;
}

// The four lists run in parallel: entry i of each one describes the same character. The test
// compares their lengths before it indexes them together.
struct ScriptFont {
    std::string layer;
    std::vector<char> chars;
    std::vector<int> widths;
    std::vector<std::vector<int>> rects, offsets;
    // Kept apart from widths because the parser takes it from a LayerSetCharWidths line and not
    // from the character list.
    int spaceWidth = 0;
};

ScriptFont parseFont(const std::string& text) {
    ScriptFont f;
    const std::vector<std::string> lines = crLines(text);
    for (const std::string& line : lines) {
        // When a line has no blank, find gives npos and the whole line becomes the command.
        std::string cmd = line.substr(0, line.find(' '));
        if (cmd == "LayerSetImage") {
            size_t a = line.find('\''), b = line.find('\'', a + 1);
            if (a != std::string::npos && b != std::string::npos) f.layer = line.substr(a + 1, b - a - 1);
        } else if (cmd == "Define") {
            std::string body = bracketed(line);
            if (line.rfind("Define CharList ", 0) == 0) {
                for (std::string item : splitItems(body)) {
                    // Items after the first usually keep the blank that followed the comma, and
                    // the quote must be at index 0 for the next line to work.
                    item.erase(0, item.find_first_not_of(' '));
                    // An item such as 'A' has the same quote at 0 and 2 with the character between
                    // them. Anything else is stored as 0 instead of being dropped, so that later
                    // characters keep the index of their width, rect and offset.
                    if (item.size() >= 3 && item[2] == item[0]) f.chars.push_back(item[1]);
                    else f.chars.push_back(0);
                }
            } else if (line.rfind("Define WidthList ", 0) == 0) {
                f.widths = numbers(body);
            } else if (line.rfind("Define RectList ", 0) == 0) {
                // Each item is still in its brackets, which numbers skips over, so (0,0,9,12)
                // becomes one list of four values.
                for (const std::string& item : splitItems(body)) f.rects.push_back(numbers(item));
            } else if (line.rfind("Define OffsetList ", 0) == 0) {
                for (const std::string& item : splitItems(body)) f.offsets.push_back(numbers(item));
            }
        } else if (cmd == "LayerSetCharWidths" && line.find("(' ')") != std::string::npos) {
            // Skips the five characters of (' ') so that bracketed finds the next pair of
            // brackets, the one with the width. A line ending in (' ') (6) gives 6.
            std::string rest = line.substr(line.find("(' ')") + 5);
            f.spaceWidth = numbers(bracketed(rest)).empty() ? 0 : numbers(bracketed(rest))[0];
        }
    }
    return f;
}

}  // namespace

TEST(DataTree, FontsAreScriptsThatDefineAllPrintableAscii) {
    struct Spec {
        const char* name;
        // The greatest glyph height, in pixels, that the font's rects may have.
        int maxLine;
    };
    const Spec specs[] = {{"Arial24Bold", 40}, {"Arial14Bold", 24}, {"ArialBlack16Bold", 27}, {"ArialBlack20Bold", 29}};
    std::map<std::string, std::set<char>> sets;
    for (const Spec& s : specs) {
        SCOPED_TRACE(s.name);
        std::string folder = std::string("Fonts\\") + s.name;
        EXPECT_FALSE(resolve(folder + "\\font.description", "")) << "a compiled font would be loaded instead";
        auto txt = resolve(folder, ".txt");
        ASSERT_TRUE(txt);
        std::string text = readFile(*txt);
        // crLines finishes a line only at a CR, so a script saved with bare LF endings would parse
        // to nothing.
        ASSERT_NE(text.find("\r\n"), std::string::npos) << "lines must end with CR LF";
        ScriptFont f = parseFont(text);
        ASSERT_FALSE(f.layer.empty());
        EXPECT_EQ(f.layer.find(' '), std::string::npos);
        auto layer = pictureFile("Fonts\\" + f.layer);
        ASSERT_TRUE(layer) << "layer picture " << f.layer;
        Png png = readPng(*layer, true);
        ASSERT_TRUE(png.ok);
        // The loop below uses one index for all four lists, so unequal lengths must end the test
        // here.
        ASSERT_EQ(f.widths.size(), f.chars.size());
        ASSERT_EQ(f.rects.size(), f.chars.size());
        ASSERT_EQ(f.offsets.size(), f.chars.size());
        int lineHeight = 0;
        for (size_t i = 0; i < f.chars.size(); ++i) {
            // The values are x, y, width and height within the layer picture. A rect of 10, 0, 12,
            // 20 needs a layer at least 22 wide and 20 high. The size must be confirmed as four
            // before the entries are read.
            const auto& r = f.rects[i];
            ASSERT_EQ(r.size(), 4u) << "rect " << i;
            EXPECT_EQ(f.offsets[i].size(), 2u);
            EXPECT_GE(r[0], 0);
            EXPECT_GE(r[1], 0);
            EXPECT_LE(r[0] + r[2], png.w) << "glyph " << f.chars[i];
            EXPECT_LE(r[1] + r[3], png.h) << "glyph " << f.chars[i];
            EXPECT_LE(r[2], 254);
            EXPECT_LE(r[3], 254);
            EXPECT_GT(f.widths[i], 0);
            lineHeight = std::max(lineHeight, r[3]);
            // the glyph must carry some ink in the alpha channel
            int ink = 0;
            // The picture's size is tested again in the loops because the EXPECT checks above do
            // not stop the test, so a rect running off the right or bottom edge still gets here.
            for (int y = r[1]; y < r[1] + r[3] && y < png.h; ++y)
                for (int x = r[0]; x < r[0] + r[2] && x < png.w; ++x)
                    ink += png.rgba[(size_t(y) * png.w + x) * 4 + 3] > 0;
            EXPECT_GT(ink, 0) << "glyph " << f.chars[i] << " is empty";
        }
        EXPECT_LE(lineHeight, s.maxLine);
        EXPECT_GT(f.spaceWidth, 0);
        std::set<char> defined(f.chars.begin(), f.chars.end());
        // The space needs no glyph and is covered by the spaceWidth check, so it is added by hand
        // before the range from 32 to 126 is tested.
        defined.insert(' ');
        for (int c = 32; c <= 126; ++c) EXPECT_TRUE(defined.count(char(c))) << "missing character " << char(c);
        sets[s.name] = defined;
    }
    // Printable ASCII is already assured for each font, so this catches extra characters present
    // in only one of the two.
    EXPECT_EQ(sets["ArialBlack16Bold"], sets["ArialBlack20Bold"]);
}

// ---------------------------------------------------------------- level files
namespace {

// One node of the tree StrictXml builds. Attribute keys are lowered on reading, but element names,
// values and text keep their case, so callers lower those before comparing.
struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;  // lower-case keys
    std::string text;
    std::vector<Element> children;
};

// A strict reader for the dialect the game's tree reader accepts; returns an
// error text, or empty when the document is fine.
class StrictXml {
public:
    // Holds a reference, so the text must outlive the reader. The position is not rewound, so each
    // object parses once.
    explicit StrictXml(const std::string& s) : mS(s) {}
    std::string parse(Element& root) {
        // These three scans cover the whole text, attribute values included, before any structure
        // is read. The element reader therefore needs no handling for entities, comments or
        // declarations.
        for (unsigned char c : mS)
            if (c >= 0x80) return "non-ASCII byte";
        if (mS.find("<?") != std::string::npos || mS.find("<!") != std::string::npos) return "declaration or comment";
        if (mS.find('&') != std::string::npos) return "entity reference";
        skipBlanks();
        std::string err = element(root);
        if (!err.empty()) return err;
        skipBlanks();
        // Only blanks may follow the root's closing tag, so a second root element is an error.
        return mPos == mS.size() ? "" : "text after the root";
    }

private:
    void skipBlanks() {
        while (mPos < mS.size() && static_cast<unsigned char>(mS[mPos]) <= 32) ++mPos;
    }
    // Expects mPos on the opening "<" and leaves it just past the closing tag on success, which is
    // what lets it call itself for children. The returned text is empty on success; any error is
    // passed up unchanged and ends the parse.
    std::string element(Element& e) {
        if (mPos >= mS.size() || mS[mPos] != '<') return "expected <";
        ++mPos;
        size_t a = mPos;
        while (mPos < mS.size() &&
               (std::isalnum(static_cast<unsigned char>(mS[mPos])) || mS[mPos] == '_' || mS[mPos] == '-'))
            ++mPos;
        e.name = mS.substr(a, mPos - a);
        if (e.name.empty()) return "empty name";
        while (true) {
            skipBlanks();
            if (mPos >= mS.size()) return "unclosed tag";
            if (mS[mPos] == '>') {
                ++mPos;
                break;
            }
            if (mS[mPos] == '/') return "self-closing element " + e.name;
            // The key ends at "=" or at a blank, and "=" must come next. So name="x" is accepted,
            // while name = "x" stops at the blank and is refused.
            size_t k = mPos;
            while (mPos < mS.size() && mS[mPos] != '=' && static_cast<unsigned char>(mS[mPos]) > 32) ++mPos;
            std::string key = lower(mS.substr(k, mPos - k));
            if (mPos >= mS.size() || mS[mPos] != '=') return "attribute without =";
            ++mPos;
            if (mPos >= mS.size() || mS[mPos] != '"') return "attribute value not in double quotes";
            size_t v = ++mPos;
            // Jumps straight to the closing quote, so a ">" inside a value does not end the tag.
            mPos = mS.find('"', mPos);
            if (mPos == std::string::npos) return "unclosed attribute";
            // A repeated attribute replaces the earlier value.
            e.attrs[key] = mS.substr(v, mPos - v);
            ++mPos;
        }
        while (true) {
            size_t t = mPos;
            while (mPos < mS.size() && mS[mPos] != '<') ++mPos;
            std::string text = mS.substr(t, mPos - t);
            if (text.find('"') != std::string::npos) return "double quote in text of " + e.name;
            // Text is gathered in pieces, one before each child and one before the closing tag.
            e.text += text;
            // Covers both running out of text and a lone "<" as the last character, and makes it
            // valid to look one character ahead on the next line.
            if (mPos + 1 >= mS.size()) return "no closing tag for " + e.name;
            if (mS[mPos + 1] == '/') {
                std::string close = "</" + e.name + ">";
                // The comparison is exact in letter case and allows no blank before ">", so
                // <Level> closed by </level> is refused even though names are compared without
                // case elsewhere.
                if (mS.compare(mPos, close.size(), close) != 0)
                    return "closing tag does not match " + e.name + " exactly";
                mPos += close.size();
                break;
            }
            Element child;
            std::string err = element(child);
            if (!err.empty()) return err;
            // Compares a child with its direct parent only, ignoring case. A group inside a level
            // inside a group would pass.
            if (lower(child.name) == lower(e.name)) return "element inside one of the same name: " + e.name;
            e.children.push_back(std::move(child));
        }
        size_t b = e.text.find_first_not_of(" \t\r\n"), c = e.text.find_last_not_of(" \t\r\n");
        e.text = b == std::string::npos ? "" : e.text.substr(b, c - b + 1);
        // An element holds either children or text. With children present, the text gathered is
        // normally just the line breaks and indentation between them.
        if (!e.children.empty()) e.text.clear();
        return "";
    }
    const std::string& mS;
    size_t mPos = 0;
};

// Problems are recorded with EXPECT and whatever was read is still returned, perhaps an empty
// element. Callers go on with it, so one broken file may also show up as failures in their own
// counts.
Element loadXml(const std::string& gamePath) {
    Element root;
    auto f = resolve(gamePath, "");
    EXPECT_TRUE(f) << gamePath;
    if (!f) return root;
    std::string text = readFile(*f);
    std::string err = StrictXml(text).parse(root);
    EXPECT_EQ(err, "") << gamePath;
    return root;
}

bool isTheme(const std::string& name) {
    for (const char* t : kThemes)
        if (lower(t) == lower(name)) return true;
    return false;
}

}  // namespace

// Reads the play order and compares the group names as a list, so a swapped pair fails just as a
// missing group does.
TEST(DataTree, LevelOrderHasThirteenGroupsOfKnownThemes) {
    Element root = loadXml("Data\\LevelOrder.CFG");
    std::vector<std::string> names;
    std::set<std::string> used;
    for (const Element& g : root.children) {
        if (lower(g.name) != "group") continue;
        // A group without a name adds an empty entry, which keeps the list aligned and makes the
        // comparison below show where the name is missing.
        names.push_back(g.attrs.count("name") ? g.attrs.at("name") : "");
        int levels = 0;
        for (const Element& l : g.children) {
            if (lower(l.name) != "level") continue;
            EXPECT_TRUE(isTheme(l.text)) << l.text;
            // A set, because a theme may be played in several groups. Only distinct themes count
            // towards the 24 checked at the end.
            used.insert(lower(l.text));
            ++levels;
        }
        EXPECT_GT(levels, 0) << names.back();
    }
    // Worlds 1 to 4 with three groups each make twelve, from "World 1-1" to "World 4-3"; world 5
    // adds the thirteenth.
    std::vector<std::string> expected;
    for (int w = 1; w <= 4; ++w)
        for (int d = 1; d <= 3; ++d) expected.push_back("World " + std::to_string(w) + "-" + std::to_string(d));
    expected.push_back("World 5-1");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(used.size(), 24u) << "every theme is played somewhere";
}

// Walks the five difficulty files in order and carries each world's average speed and highest
// types value into the next, so the worlds must be visited from 1 upwards.
TEST(DataTree, WorldFilesTuneEveryThemeAndGetHarder) {
    // Starting from 0 means world 1 only has to have a positive average speed.
    double lastSpeed = 0;
    int lastTypes = 0;
    for (int w = 1; w <= 5; ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        Element root = loadXml("Data\\Difficulty" + std::to_string(w) + ".CFG");
        std::set<std::string> themes;
        double speedSum = 0;
        int waves = 0, maxTypes = 0;
        for (const Element& lvl : root.children) {
            if (lower(lvl.name) != "level") continue;
            std::string name = lvl.attrs.count("name") ? lvl.attrs.at("name") : "";
            EXPECT_TRUE(isTheme(name)) << name;
            themes.insert(lower(name));
            // Reset for each level, so a setting in one level cannot stand in for one missing in
            // the next.
            bool progress = false, title = false, rush = false;
            for (const Element& c : lvl.children) {
                std::string n = lower(c.name);
                if (n == "progress") {
                    progress = true;
                    EXPECT_GE(std::stoi(c.text), 100);
                    EXPECT_LE(std::stoi(c.text), 25000);
                } else if (n == "displayname") {
                    title = !c.text.empty();
                } else if (n == "rush") {
                    rush = true;
                    EXPECT_GE(std::stod(c.text), 0.0);
                    EXPECT_LE(std::stod(c.text), 0.75);
                } else if (n == "wave") {
                    // Every wave counts in the average, even one without a speed, which adds
                    // nothing to the sum and so pulls the average down.
                    ++waves;
                    for (const Element& f : c.children) {
                        std::string k = lower(f.name);
                        // The text must be a number: stod and stoi throw on anything else, which
                        // fails the test.
                        if (k == "speed") speedSum += std::stod(f.text);
                        if (k == "types") {
                            int t = std::stoi(f.text);
                            EXPECT_GE(t, 3);
                            EXPECT_LE(t, 8);
                            maxTypes = std::max(maxTypes, t);
                        }
                        if (k == "count") {
                            EXPECT_GE(std::stoi(f.text), 1);
                        }
                    }
                }
            }
            EXPECT_TRUE(progress && title && rush) << name;
        }
        EXPECT_EQ(themes.size(), 24u);
        // Guards the division below.
        ASSERT_GT(waves, 0);
        // The average is over all waves of all levels in the world: speeds of 0.4, 0.5 and 0.6
        // give 0.5.
        double speed = speedSum / waves;
        // Speed must rise strictly from world to world, while the highest types value may stay
        // level, since it is capped at 8 and could not go on rising for ever.
        EXPECT_GT(speed, lastSpeed);
        EXPECT_GE(maxTypes, lastTypes);
        lastSpeed = speed;
        lastTypes = maxTypes;
    }
}

TEST(DataTree, AquaTrackIsAPathTextOfTheExpectedShape) {
    auto f = resolve("Levels\\Aqua\\Track0", ".txt");
    ASSERT_TRUE(f);
    std::string text = readFile(*f);
    const std::vector<std::string> lines = crLines(text);
    // Two opening lines and the thirteen curve lines expected at the end make fifteen.
    ASSERT_GE(lines.size(), 15u);
    EXPECT_EQ(lines[0], "%%Note:");
    EXPECT_EQ(lines[1], "-50.9999 123 m");
    std::string ops;
    for (size_t i = 2; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        std::istringstream in(lines[i]);
        std::vector<double> nums;
        std::string tok;
        // Each line is numbers followed by an operator. Reading stops at the first token that
        // begins with a letter, so anything after it is ignored.
        while (in >> tok) {
            if (std::isalpha(static_cast<unsigned char>(tok[0]))) {
                ops += tok;
                break;
            }
            nums.push_back(std::stod(tok));
        }
        // A c curve gives three points, which is six numbers. The v and y forms each leave out one
        // control point and give two points, four numbers.
        size_t want = ops.back() == 'c' ? 6 : 4;
        EXPECT_EQ(nums.size(), want) << lines[i];
    }
    // The curve operators in file order: one v, eleven c and a closing y. Redrawing the track with
    // another number of curves means changing this string.
    EXPECT_EQ(ops, "v" + std::string(11, 'c') + "y");
}

// ---------------------------------------------------------------- sounds
TEST(DataTree, SoundsAreCanonicalWavOrOgg) {
    const char* names[] = {
        "explode",   "shot_sound", "ball_bump", "DiedSong",   "DIEDSONGREVERSE", "Coin", "fanfare",      "blip",
        "ROBO_BUST", "FIREWORK",   "pop",       "glorbsound", "glorbsoundskull", "snap", "THUNDER_CLAP", "FIREBALL",
        "ROLL",      "GapBonus"};
    int wavs = 0, oggs = 0;
    for (const char* n : names) {
        SCOPED_TRACE(n);
        std::string path = std::string("Sounds\\") + n;
        // The Ogg form is looked for first, and when it exists a WAV of the same name is not
        // examined.
        if (auto ogg = resolve(path, ".ogg")) {
            std::string d = readFile(*ogg);
            ASSERT_GE(d.size(), 58u);
            EXPECT_EQ(d.substr(0, 4), "OggS");
            EXPECT_NE(d.find("vorbis"), std::string::npos);
            ++oggs;
            continue;
        }
        auto wav = resolve(path, ".wav");
        ASSERT_TRUE(wav) << "missing sound";
        std::string d = readFile(*wav);
        // The header in its plain form is 12 bytes of RIFF, 24 of format and 8 of data heading, 44
        // in all. The fixed offsets below rely on that length.
        ASSERT_GE(d.size(), 44u);
        // Builds little-endian values byte by byte. The uint8_t casts keep bytes above 127 from
        // being sign extended. The bytes 44 AC 00 00 in hex read as 0xAC44, which is 44100.
        auto u16 = [&](size_t at) { return unsigned(uint8_t(d[at])) | unsigned(uint8_t(d[at + 1])) << 8; };
        auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
        EXPECT_EQ(d.substr(0, 4), "RIFF");
        EXPECT_EQ(d.substr(8, 4), "WAVE");
        EXPECT_EQ(d.substr(12, 4), "fmt ");
        EXPECT_EQ(u16(20), 1u);  // PCM
        EXPECT_EQ(u16(22), 1u);  // mono
        EXPECT_EQ(u32(24), 44100u);
        EXPECT_EQ(u16(32), 2u);  // block align
        EXPECT_EQ(u16(34), 16u);
        size_t data = d.find("data", 34);
        ASSERT_NE(data, std::string::npos);
        // Offset 36 leaves no room for any extra chunk between the format and the samples.
        EXPECT_EQ(data, 36u);
        // Both stored sizes must agree with the file. In a file of 1044 bytes the data size is
        // 1000 and the RIFF size 1036, and at two bytes a sample it holds 500 samples.
        EXPECT_EQ(u32(data + 4), d.size() - data - 8);
        EXPECT_EQ(u32(4), d.size() - 8);
        size_t samples = (d.size() - 44) / 2;
        EXPECT_GT(samples, 0u);
        // Narrowing to int16_t brings back the sign: 0xFFFF becomes -1.
        auto sample = [&](size_t i) { return int16_t(u16(44 + 2 * i)); };
        if (std::string(n) == "blip") {
            // At 44100 samples a second, 0.12 seconds is 5292 samples.
            EXPECT_LE(samples, size_t(0.12 * 44100));
        }
        if (std::string(n) == "ROLL") {
            // loops: the wrap from the last sample to the first is as smooth as a normal step
            EXPECT_LT(std::abs(sample(samples - 1) - sample(0)), 2000);
        } else {
            // Samples reach about 32767 either way, so 600 is under 2 percent of full scale, close
            // enough to silence for the sound to start and stop without a jump.
            EXPECT_LT(std::abs(sample(0)), 600) << "click at the start";
            EXPECT_LT(std::abs(sample(samples - 1)), 600) << "click at the end";
        }
        ++wavs;
    }
    // Both kinds must occur among the names, so that each branch above has really run.
    EXPECT_GT(wavs, 0);
    EXPECT_GT(oggs, 0);
}

// ---------------------------------------------------------------- the game's own readers
TEST(DataTree, GameReadersAcceptTheLevelFilesSoundsAndAquaTrack) {
    std::vector<std::string> cfgs = {"Data\\LevelOrder.CFG"};
    for (int w = 1; w <= 5; ++w) cfgs.push_back("Data\\Difficulty" + std::to_string(w) + ".CFG");
    for (const std::string& c : cfgs) {
        SCOPED_TRACE(c);
        auto f = resolve(c, "");
        ASSERT_TRUE(f);
        std::string text = readFile(*f);
        XMLDocument doc;
        doc.Parse(text.c_str());
        EXPECT_EQ(doc.errorCode, 0);
        EXPECT_EQ(doc.RootCount(), 1);
        ASSERT_NE(doc.FirstRoot(), nullptr);
        // One lower bound serves all six files: the level order has 13 groups, and each difficulty
        // file has a level for each of the 24 themes.
        EXPECT_GE(doc.FirstRoot()->ChildCount(), 13);
    }
    for (const char* n : {"explode", "DiedSong", "DIEDSONGREVERSE", "ROLL", "blip", "THUNDER_CLAP"}) {
        SCOPED_TRACE(n);
        std::string path = std::string("Sounds\\") + n;
        SampleData data;
        if (auto ogg = resolve(path, ".ogg")) {
            std::string bytes = readFile(*ogg);
            EXPECT_TRUE(OggLoader::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), data));
        } else {
            auto wav = resolve(path, ".wav");
            ASSERT_TRUE(wav);
            std::string bytes = readFile(*wav);
            EXPECT_EQ(WavLoader::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), data), WavLoader::kOk);
        }
        EXPECT_EQ(data.mChannels, 1);
        EXPECT_EQ(data.mRate, 44100u);
        EXPECT_GT(data.Frames(), 1000u);
    }
    // the Aqua track as the board will build it from its layout: long enough
    // for the covered stretch, the bridge stretch crossing an earlier stretch
    auto layoutFile = resolve("Levels\\Aqua\\Layout", ".xml");
    ASSERT_TRUE(layoutFile);
    BoardLayout layout;
    ASSERT_TRUE(layout.Parse(readFile(*layoutFile)));
    // These counts are asserted because fixed entries are read just below. Pieces are picked by
    // position, 0 for the bridge and 2 for the arch, so reordering them in the layout file changes
    // what is tested.
    ASSERT_EQ(layout.mTracks.size(), 1u);
    ASSERT_EQ(layout.mTracks[0].covered.size(), 1u);
    ASSERT_EQ(layout.mPieces.size(), 4u);
    ASSERT_EQ(layout.mPieces[0].above.size(), 1u);
    const BoardLayout::Span bridge = layout.mPieces[0].above[0];
    const std::pair<int, int> covered = layout.mTracks[0].covered[0];
    const BoardLayout::Picture arch = layout.mPieces[2].picture;
    const BoardLayout::Picture creature = layout.mTracks[0].creature;
    auto f = resolve(layout.mTracks[0].path, "");
    ASSERT_TRUE(f);
    std::string text = readFile(*f);
    Track track;
    track.mSpline.LoadPath(text.c_str());
    track.BuildSamples(42.0f, 1800.0f, 0.8f, 0.25f);
    // One less than the number of samples, so it is the index of the last one and the furthest
    // position asked for below.
    int length = int(track.mSamples.size()) - 1;
    EXPECT_GT(length, 2400);
    EXPECT_LT(length, 4000);
    TrackPoint start = track.PositionAt(0), end = track.PositionAt(float(length));
    EXPECT_NEAR(start.x, -51.0f, 0.01f);
    // The path text of AquaTrackIsAPathTextOfTheExpectedShape opens at -50.9999, 123. On a screen
    // 600 high, 600 - 123 = 477 is the same point with y measured from the top.
    EXPECT_NEAR(start.y, 477.0f, 0.01f);
    // The creature sits beside its hole, its body clear of every lane (a
    // lane with its rim is 54 wide; the body's radius is 46).
    EXPECT_LT(std::hypot(end.x - creature.x, end.y - creature.y), 100.0f) << "the creature is at its hole";
    float nearest = 1e9f;
    for (int d = 0; d <= length; d += 2) {
        TrackPoint p = track.PositionAt(float(d));
        nearest = std::min(nearest, std::hypot(p.x - creature.x, p.y - creature.y));
    }
    // The body's radius of 46 plus half a lane, 54 / 2 = 27, makes 73. With the limit of 100
    // above, the creature has only a narrow ring around the end of the track to sit in.
    EXPECT_GE(nearest, 46.0f + 27.0f) << "the creature hides balls on a lane";
    // Moving scenery keeps off the lanes: every picture stays inside its
    // area, so the whole area must be clear.
    ASSERT_FALSE(layout.mLife.empty());
    for (const BoardLayout::Life& life : layout.mLife) {
        SCOPED_TRACE(life.picture.path);
        float gap = 1e9f;
        for (int d = 0; d <= length; d += 2) {
            TrackPoint p = track.PositionAt(float(d));
            // Distance from the point to the area along x, 0 when the point is level with it. For
            // an area from 100 to 200, a point at 80 gives 20, one at 150 gives 0 and one at 230
            // gives 30. dy does the same, and hypot joins them into the shortest distance to the
            // rectangle.
            const float dx = std::max({life.picture.x - p.x, 0.0f, p.x - (life.picture.x + life.w)});
            const float dy = std::max({life.picture.y - p.y, 0.0f, p.y - (life.picture.y + life.h)});
            gap = std::min(gap, std::hypot(dx, dy));
        }
        // Half a lane with its rim, the same 27 as above.
        EXPECT_GT(gap, 27.0f) << "area over a lane";
        auto picture = pictureFile(life.picture.path);
        ASSERT_TRUE(picture);
        Png png = readPng(*picture, false);
        EXPECT_LE(png.w, life.w);
        EXPECT_LE(png.h, life.h);
    }
    bool crosses = false;
    // Compares the bridge stretch with the track before it. Trimming 50 at each end and stopping
    // 50 short of the bridge keeps the two positions more than 100 apart along the track;
    // otherwise neighbouring points where the bridge begins would pass for a crossing.
    for (int d = int(bridge.from) + 50; d < int(bridge.to) - 50 && !crosses; d += 2)
        for (int e = 0; e < int(bridge.from) - 50; e += 2) {
            TrackPoint a = track.PositionAt(float(d)), b = track.PositionAt(float(e));
            // The tolerance of 3 leaves room for the true crossing to fall between the positions
            // visited, which go in steps of 2.
            if (std::hypot(a.x - b.x, a.y - b.y) < 3.0f) {
                crosses = true;
                break;
            }
        }
    EXPECT_TRUE(crosses) << "the bridge stretch should pass over an earlier stretch";
    EXPECT_LT(covered.second, length);
    for (int d = covered.first; d <= covered.second; d += 10) {
        TrackPoint p = track.PositionAt(float(d));
        // Compares with the top left corner of the arch picture only: the covered stretch must lie
        // to the right of it and below it.
        EXPECT_GT(p.x, arch.x) << "covered stretch lies under the arch";
        EXPECT_GT(p.y, arch.y);
    }
}

TEST(DataTree, BoardLayoutsNamePicturesOnTheScreen) {
    // Every theme built so far has its layout file; Aqua was the first.
    for (const char* theme : kThemes) {
        auto f = resolve(std::string("Levels\\") + theme + "\\Layout", ".xml");
        if (!f) {
            // A theme without a layout file is passed over, but for Aqua the missing file is a
            // failure.
            EXPECT_STRNE(theme, "Aqua");
            continue;
        }
        SCOPED_TRACE(theme);
        BoardLayout layout;
        ASSERT_TRUE(layout.Parse(readFile(*f)));
        EXPECT_FALSE(layout.mTracks.empty());
        // Gathers the background, pieces, moving scenery and creatures, so that one loop at the
        // end can check them all alike. The name hides the pictures() function within this block.
        std::vector<BoardLayout::Picture> pictures;
        if (!layout.mBackground.empty()) {
            pictures.push_back({layout.mBackground, 0.0f, 0.0f});
            auto background = pictureFile(layout.mBackground);
            ASSERT_TRUE(background) << layout.mBackground;
            Png png = readPng(*background, false);
            EXPECT_EQ(png.w, 800);
            EXPECT_EQ(png.h, 600);
        }
        for (const BoardLayout::Piece& piece : layout.mPieces) pictures.push_back(piece.picture);
        for (const BoardLayout::Life& life : layout.mLife) {
            pictures.push_back(life.picture);
            EXPECT_LE(life.picture.x + life.w, 800.0f) << life.picture.path;
            EXPECT_LE(life.picture.y + life.h, 600.0f) << life.picture.path;
        }
        for (const BoardLayout::TrackLayout& track : layout.mTracks) {
            // A track is given by knots or by a path, and knots win when both are set. Either way
            // the named file must exist.
            const std::string& shape = track.knots.empty() ? track.path : track.knots;
            EXPECT_TRUE(resolve(shape, "")) << shape;
            if (!track.creature.path.empty()) pictures.push_back(track.creature);
            // Strictly less, so an empty range is refused as well as a reversed one.
            for (const auto& range : track.covered) EXPECT_LT(range.first, range.second);
            for (const auto& range : track.preferred) EXPECT_LT(range.first, range.second);
        }
        for (const BoardLayout::Piece& piece : layout.mPieces)
            for (const BoardLayout::Span& span : piece.above) {
                // The track number is an index into mTracks, so with a single track only 0 is
                // valid.
                EXPECT_GE(span.track, 0);
                EXPECT_LT(span.track, int(layout.mTracks.size()));
                EXPECT_LT(span.from, span.to);
            }
        // The sum of background, pieces, moving scenery and creature. Adding or removing a picture
        // in Aqua's layout means changing this number.
        if (std::string(theme) == "Aqua") EXPECT_EQ(pictures.size(), 10u);
        for (const BoardLayout::Picture& picture : pictures) {
            SCOPED_TRACE(picture.path);
            ASSERT_TRUE(pictureFile(picture.path)) << "missing picture";
            EXPECT_FALSE(resolve(picture.path, ".cached")) << "a .cached file would shadow the picture";
            // The top left corner must be on the 800 x 600 screen. For moving scenery the far
            // edges were checked above; other pictures may run past the right or bottom edge.
            EXPECT_GE(picture.x, 0.0f);
            EXPECT_GE(picture.y, 0.0f);
            EXPECT_LT(picture.x, 800.0f);
            EXPECT_LT(picture.y, 600.0f);
        }
    }
}

TEST(DataTree, BallStripsLoopWithoutAJump) {
    // frame 89 -> 0 must look like any other step of the roll (half-turn pattern)
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE("ball " + std::to_string(k));
        auto f = pictureFile("graphics\\balls\\" + std::to_string(k));
        ASSERT_TRUE(f);
        Png png = readPng(*f, true);
        ASSERT_TRUE(png.ok);
        // A strip of 5040 pixels gives frames of 56. Pixel x of frame a lies in column a * fw + x,
        // so pixel 5 of frame 2 is in column 117.
        int fw = png.w / 90;
        // Measures how far two frames differ by adding up the absolute differences of all four
        // channels, alpha included, over every pixel.
        auto diff = [&](int a, int b) {
            double sum = 0;
            for (int y = 0; y < png.h; ++y)
                for (int x = 0; x < fw; ++x)
                    for (int c = 0; c < 4; ++c)
                        sum += std::abs(int(png.rgba[(size_t(y) * png.w + a * fw + x) * 4 + c]) -
                                        int(png.rgba[(size_t(y) * png.w + b * fw + x) * 4 + c]));
            return sum;
        };
        double worstStep = 0;
        // The largest of the 89 steps inside the strip, from 0 to 1 up to 88 to 89, is the measure
        // for the step back to the start.
        for (int i = 0; i < 89; ++i) worstStep = std::max(worstStep, diff(i, i + 1));
        // With identical frames every difference is 0 and the check below would pass without
        // proving anything.
        EXPECT_GT(worstStep, 0.0) << "the ball does not turn";
        // The wrap may exceed the largest inner step by a quarter: if that step is 100000, up to
        // 125000 is accepted.
        EXPECT_LE(diff(89, 0), worstStep * 1.25);
    }
}
