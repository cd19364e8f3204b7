#pragma once

#include <string>

#include "platform/DataPath.h"

// Roots the shared data resolver in a folder for the object's life, then puts
// it back on the working folder (every data reader of the game follows it).
class ScopedDataRoot {
public:
    explicit ScopedDataRoot(const std::string& root) { DataPath::Shared().SetRoot(root); }
    ~ScopedDataRoot() { DataPath::Shared().SetRoot(""); }
    ScopedDataRoot(const ScopedDataRoot&) = delete;
    ScopedDataRoot& operator=(const ScopedDataRoot&) = delete;
};
