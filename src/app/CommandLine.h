#pragma once

#include <string>
#include <vector>

// The switches the game knows, for --help, --version and the warning about
// a switch it does not know. The switches themselves are read where they
// act (App::ParseOptions, LevelPlay::Parse, DisplaySettings, which find
// "-software" and its kin anywhere in the lower-cased command line); this
// table only describes them, so a new switch is added here too.
namespace CommandLine {

struct Switch {
    const char* name;   // as typed: "-software", "--seed"
    const char* value;  // the value's name ("N", "FILE"), or nullptr
    bool player;        // listed for players; else under the testing heading
    const char* help;
};

const std::vector<Switch>& Switches();

// What --help prints: usage, the player's switches, where files live, then
// the switches for testing.
std::string HelpText(const std::string& program, const std::string& product, const std::string& version);
// What --version prints: "<product> <version>".
std::string VersionText(const std::string& product, const std::string& version);

// The arguments that look like switches ("-x", "--x", "--x=v") but name none
// the game knows, in order; a value given to a switch is never one. Case is
// ignored, and a switch may be typed with one dash or two.
std::vector<std::string> Unknown(const std::vector<std::string>& args);

}  // namespace CommandLine
