// Level order and the five world files (first tuning; difficulty rises from
// world 1 to world 5: more colours, faster and longer waves).
//
// The files keep to the game's small XML dialect: one root, no declaration
// or comments, double-quoted attributes, ASCII only, closing tags spelled
// exactly like their opening tags, no element inside one of the same name.
#include "Gen.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace gen {

namespace {

struct Theme {
    const char* name;
    const char* title;
};

const Theme kThemes[] = {
    {"Aqua", "AQUA LAGOON"},        {"Beach", "SUNNY BEACH"},     {"Bees", "BUSY BEES"},
    {"Blue", "BLUE TWINS"},         {"Bobsled", "BOBSLED RUN"},   {"Chameleon", "CHAMELEON"},
    {"Cheeze", "CHEEZE CAVE"},      {"Chrome", "CHROME WORKS"},   {"Cosmic", "COSMIC DRIFT"},
    {"Egypt", "SAND TEMPLE"},       {"Forest", "DEEP FOREST"},    {"Green", "GREEN GLADE"},
    {"Lava", "LAVA FLOW"},          {"Movies", "MOVIE NIGHT"},    {"Pretzel", "PRETZEL KNOT"},
    {"Snail", "SNAIL TRAIL"},       {"Snake", "SNAKE PIT"},       {"Spiral", "SPIRAL"},
    {"Spooky", "SPOOKY MANOR"},     {"Surreality", "SURREALITY"}, {"Taxman", "TAX OFFICE"},
    {"Technicolor", "TECHNICOLOR"}, {"Tooth", "TOOTH TROUBLE"},   {"Video", "VIDEO ARCADE"},
};

// The journey's shape: worlds 1 to 4 have three doors of two boards each,
// world 5 one final door of four boards that come back from earlier worlds.
constexpr int kDoorsPerWorld = 3;
const std::vector<std::vector<const char*>> kDoors = {
    {"Aqua", "Snail"},
    {"Forest", "Beach"},
    {"Green", "Bees"},
    {"Chameleon", "Blue"},
    {"Egypt", "Cheeze"},
    {"Spiral", "Bobsled"},
    {"Pretzel", "Chrome"},
    {"Spooky", "Cosmic"},
    {"Video", "Taxman"},
    {"Lava", "Movies"},
    {"Snake", "Tooth"},
    {"Surreality", "Technicolor"},
    {"Aqua", "Lava", "Cosmic", "Surreality"},
};
constexpr int kThemeCount = static_cast<int>(std::size(kThemes));
// Every door but the last shows boards for the first time.
const int kFirstShowings = static_cast<int>(kDoors.size()) - 1;

std::string fmt(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

std::string levelOrder() {
    std::string s = "<LevelOrder>\r\n";
    for (int g = 0; g < static_cast<int>(kDoors.size()); ++g) {
        int world = g / kDoorsPerWorld + 1, door = g % kDoorsPerWorld + 1;
        s += "  <group name=\"World " + std::to_string(world) + "-" + std::to_string(door) + "\">\r\n";
        for (const char* lvl : kDoors[static_cast<size_t>(g)]) s += std::string("    <Level>") + lvl + "</Level>\r\n";
        s += "  </group>\r\n";
    }
    s += "</LevelOrder>\r\n";
    return s;
}

// Position of a theme in the play order (0 = earliest), for a gentle ramp
// inside each world.
int orderIndex(const char* name) {
    int i = 0;
    for (int g = 0; g < kFirstShowings; ++g)
        for (const char* lvl : kDoors[static_cast<size_t>(g)]) {
            if (std::string(lvl) == name) return i;
            ++i;
        }
    return kFirstShowings;
}

std::string wave(int count, int types, double speed, int delay, double delayDist, int trigger, int chain, int sameProb,
                 bool repeat) {
    std::string s = repeat ? "    <Wave>\r\n" : "    <Wave REPEAT=\"no\">\r\n";
    s += "      <Count>" + std::to_string(count) + "</Count>\r\n";
    s += "      <Types>" + std::to_string(types) + "</Types>\r\n";
    s += "      <Speed>" + fmt(speed) + "</Speed>\r\n";
    s += "      <Delay_Ticks>" + std::to_string(delay) + "</Delay_Ticks>\r\n";
    s += "      <Delay_Dist>" + fmt(delayDist) + "</Delay_Dist>\r\n";
    s += "      <Robot_Trigger>" + std::to_string(trigger) + "</Robot_Trigger>\r\n";
    s += "      <Max_Same_Type_Chain>" + std::to_string(chain) + "</Max_Same_Type_Chain>\r\n";
    s += "      <Same_Type_Probability>" + std::to_string(sameProb) + "</Same_Type_Probability>\r\n";
    s += "    </Wave>\r\n";
    return s;
}

std::string worldFile(int world) {
    std::string s = "<World>\r\n";
    s += "  <GLOBAL_SPEED_ADD>0</GLOBAL_SPEED_ADD>\r\n";
    s += "  <GLOBAL_TYPES_ADD>0</GLOBAL_TYPES_ADD>\r\n";
    s += "  <GLOBAL_PROGRESS_ADD>0</GLOBAL_PROGRESS_ADD>\r\n";
    for (const Theme& t : kThemes) {
        double ramp = std::min(1.0, orderIndex(t.name) / static_cast<double>(kThemeCount));  // 0..1 through the journey
        int w = world - 1;                                       // 0..4
        int progress = int(260 + 90 * w + 80 * ramp) / 10 * 10;
        double rush = 0.22 + 0.03 * w;
        int types = std::min(7, 4 + (w + 1) / 2);  // 4 4 5 5 6
        if (w == 4) types = 7;
        double speed = 0.42 + 0.09 * w + 0.06 * ramp;
        int count = 24 + 6 * w;
        int same = 45 + 4 * w;
        s += std::string("  <level name=\"") + t.name + "\">\r\n";
        s += "    <Progress>" + std::to_string(progress) + "</Progress>\r\n";
        s += std::string("    <DisplayName>") + t.title + "</DisplayName>\r\n";
        s += "    <Rush>" + fmt(rush) + "</Rush>\r\n";
        // a gentle opening wave, a fuller one, then a repeating main wave
        s += wave(count - 6, std::max(3, types - 1), speed * 0.9, 250, 0.45, 12, 3, same, false);
        s += wave(count, types, speed, 300, 0.40, 10, 3, same, false);
        s += wave(count + 6, types, speed * 1.08, 300, 0.38, 8, 3, same - 5, true);
        s += "  </level>\r\n";
    }
    s += "</World>\r\n";
    return s;
}

}  // namespace

void genLevels() {
    saveText("Data\\LevelOrder", ".CFG", levelOrder());
    for (int w = 1; w <= 5; ++w) saveText("Data\\Difficulty" + std::to_string(w), ".CFG", worldFile(w));
}

}  // namespace gen
