#pragma once

#include <memory>
#include <vector>

#include "core/XMLElement.h"
#include "core/XMLParameter.h"

// One element of a tree-read document. Its value is the element's text
// with blanks removed at both ends, and only when it has no child elements
// (none when empty). Children and attributes are kept in file order and
// owned by the tag.
class XMLTag : public XMLElement {
public:
    // The child or attribute at index, or nullptr outside the list.
    XMLTag* GetChild(int index) const;
    XMLParameter* GetParameter(int index) const;
    int ChildCount() const { return static_cast<int>(children.size()); }
    int ParameterCount() const { return static_cast<int>(parameters.size()); }

    // The value of the first attribute whose name matches (A-Z case
    // ignored), or nullptr when there is none or its value is empty.
    const char* FindParameterValue(const char* name) const;
    // The first child whose name matches (A-Z case ignored), or nullptr.
    XMLTag* FindChild(const char* name) const;

    std::vector<std::unique_ptr<XMLTag>> children;
    std::vector<std::unique_ptr<XMLParameter>> parameters;
};
