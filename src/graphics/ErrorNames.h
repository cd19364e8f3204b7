#pragma once

#include <cstdint>
#include <string>

// Names of the result codes that appear in device and sound log lines.
class ErrorNames {
public:
    // The symbolic name of code, or "0x%.8x" of it when it has none.
    static std::string Name(uint32_t code);
};
