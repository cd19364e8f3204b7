/*
 * Translates an offset in a 64-bit little-endian ELF file into a section index and an offset
 * within that section. Resolve goes in two steps: the loadable segments turn the file offset into
 * a virtual address, then the section headers are searched for that address. Whatever fails on the
 * way, found is not set and the Location goes back as it was constructed.
 */
#include "platform/ElfSections.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace ElfSections {
namespace {
class File {
public:
    explicit File(const std::string& path) : mFd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File() {
        if (mFd >= 0) close(mFd);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool IsOpen() const { return mFd >= 0; }
    // Fills the whole buffer or fails: short reads go on where they stopped, and the end of the
    // file counts as failure. The offset is passed in, so no file position is kept.
    bool ReadAt(uint64_t offset, void* to, size_t size) {
        char* out = static_cast<char*>(to);
        while (size > 0) {
            ssize_t n = pread(mFd, out, size, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            out += n;
            offset += static_cast<uint64_t>(n);
            size -= static_cast<size_t>(n);
        }
        return true;
    }

private:
    int mFd;
};

template <typename T>
bool ReadTable(File& file, uint64_t offset, uint16_t entrySize, uint32_t count, std::vector<T>& out) {
    // Tables beyond this many entries are not real program files.
    if (count == 0 || count > 65535 || entrySize < sizeof(T)) return false;
    // Entries are entrySize apart in the file, which may be more than sizeof(T); only the known
    // front part of each is read.
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!file.ReadAt(offset + static_cast<uint64_t>(i) * entrySize, &out[i], sizeof(T))) return false;
    return true;
}
}  // namespace

Location Resolve(const std::string& path, uint64_t fileOffset) {
    Location location;
    File file(path);
    if (!file.IsOpen()) return location;
    Elf64_Ehdr header;
    if (!file.ReadAt(0, &header, sizeof header)) return location;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB)
        return location;

    std::vector<Elf64_Phdr> segments;
    if (!ReadTable(file, header.e_phoff, header.e_phentsize, header.e_phnum, segments)) return location;
    bool mapped = false;
    uint64_t address = 0;
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type != PT_LOAD) continue;
        // Subtracting instead of adding offset and size cannot overflow. With p_offset 0x1000 and
        // p_vaddr 0x2000, file offset 0x1234 becomes address 0x2234.
        if (fileOffset >= segment.p_offset && fileOffset - segment.p_offset < segment.p_filesz) {
            address = fileOffset - segment.p_offset + segment.p_vaddr;
            mapped = true;
            break;
        }
    }
    if (!mapped) return location;

    uint32_t sectionCount = header.e_shnum;
    std::vector<Elf64_Shdr> sections;
    if (sectionCount == 0 && header.e_shoff != 0) {
        // More sections than the header can count: the count is in section 0.
        Elf64_Shdr first;
        if (!file.ReadAt(header.e_shoff, &first, sizeof first)) return location;
        sectionCount = static_cast<uint32_t>(first.sh_size);
    }
    if (!ReadTable(file, header.e_shoff, header.e_shentsize, sectionCount, sections)) return location;
    // Section 0 is a reserved entry, so the search starts at 1.
    for (uint32_t i = 1; i < sections.size(); ++i) {
        const Elf64_Shdr& section = sections[i];
        // Sections that are not loaded have no address to compare, and SHT_NOBITS ones such as
        // .bss hold no bytes in the file.
        if (!(section.sh_flags & SHF_ALLOC) || section.sh_type == SHT_NOBITS) continue;
        // Address 0x2234 in a section at 0x2200 gives offset 0x34.
        if (address >= section.sh_addr && address - section.sh_addr < section.sh_size) {
            location.found = true;
            location.section = i;
            location.offset = address - section.sh_addr;
            return location;
        }
    }
    return location;
}
}  // namespace ElfSections
