#pragma once
// Reads an ELF file's section table by name, the way readelf -S lists it.

#include <elf.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

struct SectionEntry {
    std::string name;
    uint64_t address = 0;
    uint64_t size = 0;
};

inline std::vector<SectionEntry> ReadSectionTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return {};
    std::vector<Elf64_Shdr> raw(header.e_shnum);
    for (size_t i = 0; i < raw.size(); ++i) {
        in.seekg(static_cast<std::streamoff>(header.e_shoff + i * header.e_shentsize));
        in.read(reinterpret_cast<char*>(&raw[i]), sizeof(Elf64_Shdr));
    }
    if (header.e_shstrndx >= raw.size()) return {};
    const Elf64_Shdr& names = raw[header.e_shstrndx];
    std::string table(names.sh_size, '\0');
    in.seekg(static_cast<std::streamoff>(names.sh_offset));
    in.read(table.data(), static_cast<std::streamsize>(table.size()));
    std::vector<SectionEntry> sections;
    for (const Elf64_Shdr& s : raw)
        sections.push_back(
            {s.sh_name < table.size() ? std::string(table.c_str() + s.sh_name) : "", s.sh_addr, s.sh_size});
    return sections;
}

// True for a program linked at a fixed address (not position independent).
inline bool IsFixedAddress(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Elf64_Ehdr header{};
    return in.read(reinterpret_cast<char*>(&header), sizeof header) && header.e_type == ET_EXEC;
}

// The index of the named section; 0 when there is none.
inline size_t SectionIndex(const std::string& path, const std::string& name) {
    const std::vector<SectionEntry> sections = ReadSectionTable(path);
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].name == name) return i;
    return 0;
}
