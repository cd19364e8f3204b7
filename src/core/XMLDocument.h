#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/String.h"
#include "core/XMLTag.h"

// The tree reader: reads a whole text into XMLTag elements. It knows
// elements, double-quoted attributes and text; no entities, CDATA,
// namespaces or encodings (bytes pass through). On a fault it stops at once
// with errorCode set and keeps the elements attached so far.
//
// Fault codes: 1 no text / empty path; 2 path only separators or ending in
// one; 3 empty file; 5 "<" right after a tag name; 6 "/" in a tag not
// followed by ">"; 9 "=" where an attribute name should be; 44 no closing
// tag; 45 only blanks after "<"; 46 text ends inside a tag name; 47 empty
// tag name; 48 attribute name not followed by "="; 49 "=" not followed by
// a double quote; 66 bad character in or after an attribute name (or the
// text ends in one); 115 text ends right after an opening ">"; 200 "<?" or
// "<!" not closed; 550530 junk between a closing name and its ">"; 901
// unclosed double quote; 903 text ends right after "<?" or "<!"; 999 no
// top-level element.
class XMLDocument {
public:
    // Clears, then reads the file (a data path: any case, "\" or "/") and
    // parses it. A file that cannot be opened leaves the document empty with
    // errorCode 0.
    void Load(const String& path);
    // Parses a NUL-terminated text (nullptr sets 1).
    void Parse(const char* text);
    // The first top-level element, or nullptr.
    XMLTag* FirstRoot() const { return roots.empty() ? nullptr : roots.front().get(); }
    XMLTag* GetRoot(int index) const;
    int RootCount() const { return static_cast<int>(roots.size()); }
    // Frees the text and the tree; errorCode 0.
    void Clear();

    int32_t errorCode = 0;
    std::vector<std::unique_ptr<XMLTag>> roots;

private:
    std::string mText;
};
