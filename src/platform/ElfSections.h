#pragma once
#include <cstdint>
#include <string>

// Where a code address lies inside a module file, as the crash report
// names it: the index of the section (naturally 1-based, index 0 being the
// undefined section) and the offset from that section's start.
namespace ElfSections {
struct Location {
    bool found = false;
    uint32_t section = 0;
    uint64_t offset = 0;
};

// fileOffset is the address's position in the file, as the memory map gives
// it (address - mapping start + mapping's file offset). The file's loadable
// segment holding that position turns it into a link-time address, which is
// then looked up among the sections that occupy memory. Not found when the
// file is not a 64-bit ELF file of this machine or no section holds it.
Location Resolve(const std::string& path, uint64_t fileOffset);
}  // namespace ElfSections
