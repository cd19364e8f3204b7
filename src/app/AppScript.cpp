/*
 * Turns script text into a list of commands sorted by tick, which the caller then drains one tick
 * at a time. Load hands the file's text to Parse, which checks each line and goes on after a bad
 * one. TakeTick and Insert both rely on the sorted order, and Insert keeps it.
 */
#include "app/AppScript.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "input/MouseButton.h"
#include "platform/GamePads.h"

namespace {
// The whole word must be a number: "12x" fails because end stops at the x. A number too big for
// long comes back as long's limit, which the range test rejects. On failure value is left as it
// was.
bool ParseInt(const std::string& word, int& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (*end != 0 || v < -1000000 || v > 1000000000) return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseButton(const std::string& word, int& button) {
    if (word == "left") button = kMouseLeft;
    else if (word == "right") button = kMouseRight;
    else if (word == "middle") button = kMouseMiddle;
    else return false;
    return true;
}
}  // namespace

bool AppScript::Load(const std::string& path) {
    // Binary mode leaves carriage returns in the text on every platform; Parse strips them.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        mErrors.push_back("cannot read " + path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

// Good commands are kept even when the result is false. Errors add up over calls, so one earlier
// failure makes later calls return false too.
bool AppScript::Parse(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t hash = line.find('#');
        // "text" keeps everything after its command word, so only cut comments
        // that start a line or follow other commands.
        std::istringstream words(line);
        std::string tickWord, name;
        if (!(words >> tickWord) || tickWord[0] == '#') continue;
        auto fail = [&](const char* why) { mErrors.push_back("line " + std::to_string(number) + ": " + why); };
        Command c;
        if (!ParseInt(tickWord, c.tick) || c.tick < 1) {
            fail("bad tick");
            continue;
        }
        if (!(words >> name)) {
            fail("missing command");
            continue;
        }
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        c.name = name;
        if (name == "text") {
            std::string rest;
            std::getline(words, rest);
            // Only the one separating space goes; further leading spaces and any "#" belong to the
            // text.
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            c.text = rest;
            mCommands.push_back(c);
            continue;
        }
        if (hash != std::string::npos) {
            std::string cut = line.substr(0, hash);
            words = std::istringstream(cut);
            // The shortened line is read from its start again, so the tick and command words must
            // be stepped over before the arguments.
            words >> tickWord >> name;
        }
        std::string a, b;
        words >> a >> b;
        bool ok = true;
        if (name == "move" || name == "click") ok = ParseInt(a, c.x) && ParseInt(b, c.y);
        else if (name == "press" || name == "release") ok = ParseButton(a, c.x);
        else if (name == "wheel") ok = ParseInt(a, c.x);
        else if (name == "key" || name == "capture") {
            c.text = a;
            ok = !a.empty();
        } else if (name == "pad" || name == "padhold" || name == "padrelease") {
            c.text = a;
            ok = GamePads::ButtonByName(a) >= 0;
        } else if (name == "axis") {
            c.text = a;
            char* end = nullptr;
            c.value = std::strtof(b.c_str(), &end);
            // The empty test is needed because strtof also stops at the end of an empty word,
            // which would pass as 0.
            ok = GamePads::AxisByName(a) >= 0 && !b.empty() && *end == 0 && c.value >= -1.0f && c.value <= 1.0f;
        } else if (name != "quit" && name != "padremove") {
            fail("unknown command");
            continue;
        }
        if (!ok) {
            fail("bad arguments");
            continue;
        }
        mCommands.push_back(c);
    }
    // Stable, so commands of one tick keep their file order.
    std::stable_sort(mCommands.begin(), mCommands.end(),
                     [](const Command& l, const Command& r) { return l.tick < r.tick; });
    return mErrors.empty();
}

// Looks only at commands still waiting; those already taken no longer count.
bool AppScript::UsesPad() const {
    return std::any_of(mCommands.begin(), mCommands.end(), [](const Command& c) {
        return c.name == "pad" || c.name == "padhold" || c.name == "padrelease" || c.name == "axis";
    });
}

// Call with rising ticks: commands of earlier ticks are removed without being returned. With
// commands at 3, 5, 5 and 8, TakeTick(5) returns both 5s, drops the 3 and keeps the 8.
std::vector<AppScript::Command> AppScript::TakeTick(int tick) {
    std::vector<Command> due;
    auto it = mCommands.begin();
    while (it != mCommands.end() && it->tick <= tick) {
        if (it->tick == tick) due.push_back(*it);
        ++it;
    }
    mCommands.erase(mCommands.begin(), it);
    return due;
}

void AppScript::Insert(const Command& command) {
    auto at = std::upper_bound(mCommands.begin(), mCommands.end(), command.tick,
                               [](int tick, const Command& c) { return tick < c.tick; });
    mCommands.insert(at, command);
}
