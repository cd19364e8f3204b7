#pragma once

#include <optional>
#include <string>

// The base of both tree-reader nodes: a name and a value, each an owned
// copy or none.
class XMLElement {
public:
    virtual ~XMLElement() = default;

    // nullptr when none.
    const char* Name() const { return mName ? mName->c_str() : nullptr; }
    const char* Value() const { return mValue ? mValue->c_str() : nullptr; }
    bool HasValue() const { return mValue.has_value(); }

    std::optional<std::string> mName;
    std::optional<std::string> mValue;
};
