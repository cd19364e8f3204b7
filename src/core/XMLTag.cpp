/*
 * Finds an element's attributes and children by index or by name, with a linear search for names.
 * The returned pointers are still owned by the tag.
 */
#include "core/XMLTag.h"

#include "core/String.h"

XMLTag* XMLTag::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)].get();
}

XMLParameter* XMLTag::GetParameter(int index) const {
    if (index < 0 || index >= ParameterCount()) return nullptr;
    return parameters[static_cast<size_t>(index)].get();
}

// The result points into the parameter's own string, so it is good only while that parameter lives
// unchanged.
const char* XMLTag::FindParameterValue(const char* name) const {
    for (const auto& parameter : parameters)
        if (String(parameter->Name()).Compare(name) == 0) return parameter->Value();
    return nullptr;
}

XMLTag* XMLTag::FindChild(const char* name) const {
    for (const auto& child : children)
        if (String(child->Name()).Compare(name) == 0) return child.get();
    return nullptr;
}
