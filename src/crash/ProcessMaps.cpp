/*
 * Turns the text of a process memory map into a list of address ranges and looks addresses up in
 * it. Parse walks each line with one cursor that the small helpers move forward, and Find searches
 * the list that the last Parse left.
 */
#include "crash/ProcessMaps.h"

#include <cstdlib>

namespace {
// Fails when there is no digit or more than 16, since a longer number would not fit into 64 bits.
// The cursor has moved past the digits even then, which is harmless because Parse drops the line.
bool ReadHex(const std::string& line, size_t& at, uint64_t& value) {
    const size_t start = at;
    value = 0;
    while (at < line.size()) {
        const char c = line[at];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        value = value * 16 + static_cast<uint64_t>(digit);
        ++at;
    }
    return at > start && at - start <= 16;
}

void SkipField(const std::string& line, size_t& at) {
    while (at < line.size() && line[at] != ' ') ++at;
}

void SkipSpaces(const std::string& line, size_t& at) {
    while (at < line.size() && line[at] == ' ') ++at;
}

// The kernel writes a line break inside a path as "\012".
std::string Unescape(const std::string& path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path.compare(i, 4, "\\012") == 0) {
            out += '\n';
            // The loop's own step adds the fourth character of the escape.
            i += 3;
        } else {
            out += path[i];
        }
    }
    return out;
}
}  // namespace

void ProcessMaps::Parse(const std::string& text) {
    mMappings.clear();
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        // For "1000-2000 r-xp 400 08:01 42 /lib/a.so" this gives start 0x1000, end 0x2000, offset
        // 0x400 and the path. Fields are separated by runs of spaces, so the padding before the
        // path does not matter.
        Mapping m;
        size_t at = 0;
        if (!ReadHex(line, at, m.start) || at >= line.size() || line[at] != '-') continue;
        ++at;
        if (!ReadHex(line, at, m.end) || m.end <= m.start) continue;
        SkipSpaces(line, at);
        SkipField(line, at);  // permissions
        SkipSpaces(line, at);
        if (!ReadHex(line, at, m.offset)) continue;
        SkipSpaces(line, at);
        SkipField(line, at);  // device
        SkipSpaces(line, at);
        SkipField(line, at);  // inode
        SkipSpaces(line, at);
        // The path is the whole rest of the line, so spaces inside it are kept.
        if (at < line.size()) m.path = Unescape(line.substr(at));
        mMappings.push_back(m);
    }
}

// The pointer refers into mMappings and is valid only until the next Parse.
const ProcessMaps::Mapping* ProcessMaps::Find(uint64_t address) const {
    for (const Mapping& m : mMappings)
        if (address >= m.start && address < m.end) return &m;
    return nullptr;
}
