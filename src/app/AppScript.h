#pragma once
#include <string>
#include <vector>

// A test script: lines "TICK COMMAND ARGS", run at the start of update TICK.
// Positions are logical 800 x 600 coordinates; "#" starts a comment.
//   move X Y | press B | release B | click X Y | wheel N | key NAME |
//   text STRING | capture FILE | quit          (B: left, right or middle)
//   pad BUTTON | padhold BUTTON | padrelease BUTTON | axis AXIS VALUE |
//   padremove      (a virtual controller; BUTTON a, b, x, y, start, back,
//                  dpup...; AXIS leftx, lefty, righttrigger...; VALUE -1 to 1)
class AppScript {
public:
    struct Command {
        int tick = 0;
        std::string name;  // lower-case command word
        int x = 0, y = 0;  // move, click; wheel steps in x; button in x for press/release
        std::string text;  // key name, text, capture file, pad button or axis
        float value = 0;   // axis
    };

    // Parses the script text; lines that cannot be read are reported in errors
    // ("line N: ...") and skipped.
    bool Parse(const std::string& text);
    bool Load(const std::string& path);
    // Commands of one tick, in file order.
    std::vector<Command> TakeTick(int tick);
    // Adds a command after those already due at its tick.
    void Insert(const Command& command);
    bool Empty() const { return mCommands.empty(); }
    // Some command drives the virtual controller.
    bool UsesPad() const;
    const std::vector<std::string>& Errors() const { return mErrors; }

private:
    std::vector<Command> mCommands;  // sorted by tick, stable
    std::vector<std::string> mErrors;
};
