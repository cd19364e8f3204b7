// Fuzz target: the level files. The input is read as a world file (every
// level in it, at every difficulty, its waves handed to one to four tracks)
// and as the level order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/XMLDocument.h"
#include "game/LevelConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    XMLDocument document;
    document.Parse(text.c_str());

    for (const LevelGroup& group : LevelConfig::ReadGroups(document)) (void)group;

    const XMLTag* root = document.FirstRoot();
    if (root == nullptr) return 0;
    int levels = 0;
    for (const auto& child : root->children) {
        const char* name = child->FindParameterValue("name");
        if (name == nullptr || ++levels > 8) continue;
        for (int difficulty = 0; difficulty < 3; ++difficulty) {
            LevelConfig::Level level = LevelConfig::ReadLevel(document, name, difficulty);
            LevelConfig::Distribute(level.waves, 1 + levels % 4);
        }
    }
    return 0;
}
