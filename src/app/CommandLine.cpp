/*
 * Keeps one table of command-line switches and draws both the help text and the check for unknown
 * arguments from it, so a new row reaches both. Unknown looks up each dashed argument through
 * Find, which ignores case and the number of dashes. The switches are only described and
 * recognised here, not carried out.
 */
#include "app/CommandLine.h"

namespace CommandLine {

namespace {

// Changes ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 characters,
// pass through.
std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The switch typed as `arg` (any case, one dash or two, "=value" cut off),
// or nullptr.
const Switch* Find(const std::string& arg, bool& inlineValue) {
    std::string name = Lower(arg);
    const size_t eq = name.find('=');
    inlineValue = eq != std::string::npos;
    // "--Seed=7" has become "--seed=7" by now; cutting at position 6 leaves "--seed", and without
    // its dashes "seed".
    if (inlineValue) name.resize(eq);
    const size_t start = name.find_first_not_of('-');
    // Refuses arguments with nothing but dashes before any "=", and those with three dashes or
    // more. A word with no dash would get through, but Unknown filters those out first.
    if (start == std::string::npos || start > 2) return nullptr;
    const std::string bare = name.substr(start);
    for (const Switch& s : Switches()) {
        const std::string known = s.name;
        // Dashes are dropped on both sides, so "-seed" and "--software" match too. Table names
        // must be lower case to be found, and need a character other than a dash, or substr
        // throws.
        if (known.substr(known.find_first_not_of('-')) == bare) return &s;
    }
    return nullptr;
}

}  // namespace

// Built on the first call and kept until the process ends, so pointers from Find stay valid. A
// null second field means the switch takes no value; the third picks its list in HelpText, which
// follows the row order.
const std::vector<Switch>& Switches() {
    static const std::vector<Switch> table = {
        {"--help", nullptr, true, "show this text and quit"},
        {"--version", nullptr, true, "show the name and version and quit"},
        {"-software", nullptr, true, "draw with the software renderer (safe mode) and skip the hardware test"},
        {"-hardware", nullptr, true, "draw with OpenGL and skip the hardware test"},
        {"-hwtest", nullptr, true, "test the graphics hardware again, keeping its pictures in the cache folder"},
        {"-windowed", nullptr, true, "play in a window (kept for later starts)"},
        {"-fullscreen", nullptr, true, "play full screen (kept for later starts)"},
        {"--script", "FILE", false, "run the timed commands of FILE (clicks, keys, captures)"},
        {"--seed", "N", false, "seed the random numbers, for a run that repeats exactly"},
        {"--exit-after-ticks", "N", false, "quit after N updates (100 a second)"},
        {"--speed", "N", false, "run N updates per frame (1 to 100)"},
        {"--play-level", "NAME", false, "go straight to the board NAME"},
        {"--world", "N", false, "the world (1 to 5) of --play-level"},
        {"--difficulty", "N", false, "the difficulty (0 to 2) of --play-level"},
        {"--bot", nullptr, false, "let the bot play"},
        {"--fast", nullptr, false, "no waiting between frames"},
        {"--check", nullptr, false, "check the chains' invariants every update"},
        {"-crash", nullptr, false, "crash on purpose, to try the crash report"},
        {"--crash-headless", nullptr, false, "store the crash report without showing its window"},
    };
    return table;
}

std::string VersionText(const std::string& product, const std::string& version) {
    return product + " " + version + "\n";
}

std::string HelpText(const std::string& program, const std::string& product, const std::string& version) {
    auto list = [](bool player) {
        std::string text;
        for (const Switch& s : Switches()) {
            if (s.player != player) continue;
            std::string head = std::string("  ") + s.name + (s.value ? std::string(" ") + s.value : std::string());
            // Help starts at column 26: "  --seed N" is 10 characters and gets 16 spaces. A head
            // of 26 or more stays on its own line, with the help indented below it.
            if (head.size() < 26) head.resize(26, ' ');
            else head += "\n" + std::string(26, ' ');
            text += head + s.help + "\n";
        }
        return text;
    };
    return "Usage: " + program + " [SWITCH]...\n" + product + " " + version +
           ": shoot balls at the rolling chains and pop three of a colour.\n\n"
           "Switches:\n" +
           list(true) +
           "\nFiles:\n"
           "  settings, profiles, journeys, scores and crash reports:\n"
           "      $XDG_DATA_HOME/glorb-bursters (~/.local/share/glorb-bursters)\n"
           "  the log, DEBUG.TXT: beside the game's data when that folder is writable,\n"
           "      else $XDG_STATE_HOME/glorb-bursters (~/.local/state/glorb-bursters)\n"
           "  the hardware test's pictures: $XDG_CACHE_HOME/glorb-bursters (~/.cache/glorb-bursters)\n"
           "\nFor testing and automation:\n" +
           list(false);
}

std::vector<std::string> Unknown(const std::vector<std::string>& args) {
    std::vector<std::string> unknown;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Words without a dash, and a lone "-", are not switches and are passed over.
        if (arg.size() < 2 || arg[0] != '-') continue;
        bool inlineValue = false;
        const Switch* known = Find(arg, inlineValue);
        if (known == nullptr) {
            // Reported as typed, with its case and any "=value".
            unknown.push_back(arg);
            continue;
        }
        // In "--seed -5" the -5 is skipped as the value; after "--seed=5" the next argument is
        // checked as usual. If the value is absent at the end, the index just passes the end and
        // the loop stops.
        if (known->value != nullptr && !inlineValue) ++i;  // its value, whatever it looks like
    }
    return unknown;
}

}  // namespace CommandLine
