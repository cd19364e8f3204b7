#pragma once
#include <string>
#include <vector>

// One temple door: a named, ordered list of level (board theme) names.
struct LevelGroup {
    std::string name;                 // "World %d-%d"
    std::vector<std::string> levels;  // in play order
};
