#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The memory map of a process in the text form of /proc/<pid>/maps:
// "start-end perms offset dev inode path" per line.
class ProcessMaps {
public:
    struct Mapping {
        uint64_t start = 0;
        uint64_t end = 0;
        uint64_t offset = 0;
        std::string path;  // empty for anonymous memory
    };

    // Lines that do not parse are skipped.
    void Parse(const std::string& text);
    // The mapping with start <= address < end; nullptr when none.
    const Mapping* Find(uint64_t address) const;
    const std::vector<Mapping>& Mappings() const { return mMappings; }

private:
    std::vector<Mapping> mMappings;
};
