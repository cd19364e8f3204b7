// Fuzz target: both XML readers on the same text, the tree reader and the
// streaming reader (with a second streaming pass over each tag's content,
// as the game reads nested tags).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ParseXML.h"
#include "core/XMLDocument.h"

namespace {

// Visits every element and attribute of the tree.
size_t Walk(const XMLTag* tag, int depth) {
    if (tag == nullptr || depth > 2000) return 0;
    size_t n = 1;
    for (int i = 0; i < tag->ParameterCount(); ++i) n += tag->GetParameter(i) != nullptr;
    tag->FindParameterValue("name");
    tag->FindChild("Level");
    for (int i = 0; i < tag->ChildCount(); ++i) n += Walk(tag->GetChild(i), depth + 1);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    XMLDocument document;
    document.Parse(text.c_str());
    for (int i = 0; i < document.RootCount(); ++i) Walk(document.GetRoot(i), 0);

    ParseXML reader;
    reader.SetText(text.c_str());
    for (int tags = 0; tags < 100000; ++tags) {
        ParseXMLTag tag = reader.ReadTag();
        if (tag.atEnd) break;
        ParseXML inner;
        inner.SetText(tag.content.c_str());
        for (int k = 0; k < 1000 && !inner.ReadTag().atEnd; ++k) {
        }
    }
    return 0;
}
