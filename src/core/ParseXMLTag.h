#pragma once

#include "core/String.h"

// One tag handed out by the streaming reader: its name, its raw content
// (nested tags stay as text) and its raw attribute text.
class ParseXMLTag {
public:
    // The number of attribute tokens: pieces of `attributes` split at spaces
    // outside single- or double-quoted runs.
    int CountAttributes() const;
    // Attribute token number index as a tag: name = the text before its
    // first "=", content = the text after it with one pair of matching
    // quotes removed. atEnd is true when there is no such token.
    ParseXMLTag GetAttribute(int index) const;

    bool atEnd = true;  // true: nothing was found
    String name = String("");
    String content = String("");
    String attributes = String("");
};
