#pragma once

#include <cstddef>
#include <string>

#include "core/ParseXMLTag.h"
#include "core/String.h"

// The streaming reader: hands out one top-level tag at a time from a text
// or a file. Nested tags stay as text in the content (run a second reader
// over it). Closing names match without case; nesting is not counted.
// Over-long input (a header, closing run or content beyond its cap) ends
// the reading with an atEnd result instead of growing without bound.
class ParseXML {
public:
    static constexpr size_t kMaxHeader = 4096;
    static constexpr size_t kMaxRun = 4096;
    static constexpr size_t kMaxContent = 16u << 20;

    ParseXML() = default;

    // Reads from a private copy of text (up to its first zero byte).
    void SetText(const char* text);
    // Reads the file (a data path: any case, "\" or "/"); at end when it
    // cannot be opened.
    void Open(const String& path);
    // The next top-level tag, or a result with atEnd set.
    ParseXMLTag ReadTag();
    bool AtEnd() const { return mAtEnd; }

private:
    // The next byte, or -1 at the end of the input.
    int Get();

    std::string mText;
    size_t mPosition = 0;
    bool mAtEnd = true;
};
