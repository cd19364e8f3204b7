/*
 * Builds a tree of XMLTag elements from a text, either handed to Parse or read from a file by
 * Load, which tidies the path first and then calls Parse. The parser runs over a local copy and
 * copies names and values out of it, so the tree does not point into the text. It works without
 * recursion: scanning one range attaches the elements found there and puts their contents on a
 * stack as new ranges. The first fault code ends the run and lands in errorCode.
 */
#include "core/XMLDocument.h"

#include <cstring>

#include "core/FileHelpers.h"

namespace {

// A blank for the tree reader: every byte that is at most 32 as a signed
// 8-bit number (controls, space and 0x80-0xFF).
inline bool IsBlank(char c) { return static_cast<signed char>(c) <= 32; }

// Stopping at '!' and '?' lets "<!" and "<?" end with an empty name, which leads ScanRange to its
// declaration step. Bytes from 0x80 up also end a name, because IsBlank holds for them.
inline bool IsNameStop(char c) {
    return IsBlank(c) || c == '!' || c == '/' || c == '<' || c == '>' || c == '?' || c == '\\';
}

// Unlike in a tag name, '=' is a stop here, while '!' and '?' may be part of the name.
inline bool IsAttributeNameStop(char c) {
    return IsBlank(c) || c == '/' || c == '<' || c == '=' || c == '>' || c == '\\';
}

// A half-open stretch of the text, start included and end not, with the element that receives what
// is found in it. A null parent means the top level.
struct Range {
    XMLTag* parent;
    size_t start;
    size_t end;
};

// Keeps references to the text and the root list, so both must outlive it.
class Parser {
public:
    Parser(const std::string& text, std::vector<std::unique_ptr<XMLTag>>& roots) : t(text), mRoots(roots) {}

    // Answers the fault code, 0 on success.
    int Run() {
        std::vector<Range> stack{{nullptr, 0, t.size()}};
        while (!stack.empty()) {
            // Copied out before the pop, because ScanRange pushes onto this same vector and may
            // move its storage.
            Range range = stack.back();
            stack.pop_back();
            int fault = ScanRange(range, stack);
            // Elements whose ranges are still waiting on the stack stay in the tree, without
            // children or value.
            if (fault != 0) return fault;
        }
        return 0;
    }

private:
    void SkipBlanks(size_t& pos, size_t end) const {
        while (pos < end && IsBlank(t[pos])) ++pos;
    }

    // From an opening double quote at pos: pos moves after the closing one.
    bool SkipQuoted(size_t& pos, size_t end) const {
        // The search covers the whole text, so a quote found at or beyond end lies outside this
        // range and counts as missing.
        size_t close = t.find('"', pos + 1);
        if (close == std::string::npos || close >= end) return false;
        pos = close + 1;
        return true;
    }

    // After "/" or "\" in a tag: blanks, then ">" must come.
    int EndEmptyElement(size_t& pos, size_t end) const {
        // On success pos ends just past the ">", so "<br / >" is accepted and scanning can go
        // straight on.
        ++pos;
        SkipBlanks(pos, end);
        if (pos >= end || t[pos] != '>') return 6;
        ++pos;
        return 0;
    }

    // Reads the sibling elements of one range in file order and attaches them to its parent. Their
    // contents are only measured here and pushed for a later call, so deep nesting lengthens the
    // vector and not the call stack.
    int ScanRange(const Range& range, std::vector<Range>& stack) {
        const size_t end = range.end;
        size_t pos = range.start;
        for (;;) {
            // 1. The next "<" outside double-quoted runs.
            while (pos < end && t[pos] != '<') {
                if (t[pos] == '"') {
                    if (!SkipQuoted(pos, end)) return 901;
                } else {
                    ++pos;
                }
            }
            if (pos >= end) break;
            ++pos;
            // 2. Blanks after "<".
            SkipBlanks(pos, end);
            if (pos >= end) return 45;
            // 3. The name.
            size_t nameStart = pos;
            while (pos < end && !IsNameStop(t[pos])) ++pos;
            if (pos >= end) return 46;
            // 4. Declarations and comments are skipped whole.
            if (t[pos] == '?' || t[pos] == '!') {
                if (pos + 1 >= end) return 903;
                // The depth starts at 1 for the "<" already passed. In "<!X [<!Y>]>" the inner "<"
                // raises it to 2, the first ">" lowers it to 1 and the last one ends the
                // declaration.
                int depth = 1;
                size_t p = pos;
                while (p < end) {
                    if (t[p] == '"') {
                        if (!SkipQuoted(p, end)) return 901;
                        continue;
                    }
                    if (t[p] == '<') ++depth;
                    if (t[p] == '>' && --depth == 0) break;
                    ++p;
                }
                if (p >= end) return 200;
                pos = p + 1;
                continue;
            }
            // 5. The element.
            if (pos == nameStart) return 47;
            // Owned locally until step 8, so every fault return before that frees the half-built
            // element.
            auto tag = std::make_unique<XMLTag>();
            tag->mName = t.substr(nameStart, pos - nameStart);
            SkipBlanks(pos, end);
            bool empty = false;
            if (pos < end && (t[pos] == '/' || t[pos] == '\\')) {
                if (int fault = EndEmptyElement(pos, end)) return fault;
                empty = true;
            } else if (pos < end && t[pos] == '<') {
                return 5;
            } else if (pos >= end || t[pos] != '>') {
                // 6. Attributes.
                for (;;) {
                    SkipBlanks(pos, end);
                    if (pos >= end) return 66;
                    if (t[pos] == '/' || t[pos] == '\\') {
                        if (int fault = EndEmptyElement(pos, end)) return fault;
                        empty = true;
                        break;
                    }
                    size_t keyStart = pos;
                    while (pos < end && !IsAttributeNameStop(t[pos])) {
                        if (t[pos] == '"') return 66;
                        ++pos;
                    }
                    if (pos >= end) return 66;
                    if (pos == keyStart && t[pos] == '=') return 9;
                    char stop = t[pos];
                    if (stop == '/' || stop == '<' || stop == '>' || stop == '\\') return 66;
                    // The stop is now a blank or "=". So "<a b>" has already failed with 66, while
                    // "<a b c="1">" fails below with 48.
                    std::string key = t.substr(keyStart, pos - keyStart);
                    SkipBlanks(pos, end);
                    if (pos >= end || t[pos] != '=') return 48;
                    ++pos;
                    SkipBlanks(pos, end);
                    if (pos >= end || t[pos] != '"') return 49;
                    size_t valueStart = pos + 1;
                    if (!SkipQuoted(pos, end)) return 901;
                    auto parameter = std::make_unique<XMLParameter>();
                    parameter->mName = key;
                    // pos is one past the closing quote. With the opening quote at 2 and the
                    // closing one at 5, valueStart is 3, pos is 6 and the length is 2. Empty
                    // quotes leave the value unset.
                    if (pos - 1 > valueStart) parameter->mValue = t.substr(valueStart, pos - 1 - valueStart);
                    tag->parameters.push_back(std::move(parameter));
                    SkipBlanks(pos, end);
                    if (pos < end && t[pos] == '>') break;
                }
            }
            // Here pos stands on the ">" of the opening tag; after an empty element it is already
            // past it.
            if (!empty) {
                // 7. Content, up to the first closing tag with exactly this name.
                size_t contentStart = pos + 1;
                if (contentStart >= end) return 115;
                const std::string& name = *tag->mName;
                size_t p = contentStart;
                size_t closeStart = std::string::npos;
                bool dropped = false;
                while (closeStart == std::string::npos) {
                    if (p >= end) return 44;
                    if (t[p] == '"') {
                        if (!SkipQuoted(p, end)) return 901;
                        // A quoted run that ends exactly at the range's end drops the element, as
                        // does a last "<" with only blanks behind it. Plain text running to the
                        // end gives 44 instead.
                        if (p >= end) dropped = true;
                    } else if (t[p] == '<') {
                        size_t lt = p++;
                        SkipBlanks(p, end);
                        if (p >= end) {
                            dropped = true;
                        } else if (t[p] == '/') {
                            ++p;
                            SkipBlanks(p, end);
                            // The strict bound keeps the character after the name inside the
                            // range. That character must end the name, so "</ab>" does not close
                            // "<a>". Case counts here, unlike in the lookups of XMLTag.
                            if (p + name.size() < end && t.compare(p, name.size(), name) == 0 &&
                                (t[p + name.size()] == '>' || IsBlank(t[p + name.size()]))) {
                                closeStart = lt;
                                p += name.size();
                            }
                        }
                    } else {
                        ++p;
                    }
                    if (dropped) break;
                }
                if (dropped) break;  // the text ends in the element: drop it quietly
                SkipBlanks(p, end);
                if (p >= end || t[p] != '>') return 550530;
                pos = p + 1;
                // The raw pointer stays valid when the tag is attached below, since moving a
                // unique_ptr does not move the object. Nothing is pushed for "<a></a>", which
                // therefore has no value.
                if (closeStart > contentStart) stack.push_back({tag.get(), contentStart, closeStart});
            }
            // 8. Attach.
            if (range.parent) {
                range.parent->children.push_back(std::move(tag));
            } else {
                mRoots.push_back(std::move(tag));
            }
        }
        // 9. A parent without child elements takes the range's text as value.
        if (range.parent && range.parent->children.empty()) {
            // This one scan has attached all the children the parent will get, so an empty list is
            // final. Text that stands beside child elements is not kept.
            size_t a = range.start;
            size_t b = range.end;
            while (a < b && IsBlank(t[a])) ++a;
            while (b > a && IsBlank(t[b - 1])) --b;
            if (b > a) range.parent->mValue = t.substr(a, b - a);
        }
        return 0;
    }

    const std::string& t;
    std::vector<std::unique_ptr<XMLTag>>& mRoots;
};

}  // namespace

XMLTag* XMLDocument::GetRoot(int index) const {
    // Checked before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= RootCount()) return nullptr;
    return roots[static_cast<size_t>(index)].get();
}

void XMLDocument::Clear() {
    // clear() alone may keep the capacity; the next call asks for it to be given back.
    mText.clear();
    mText.shrink_to_fit();
    roots.clear();
    errorCode = 0;
}

void XMLDocument::Parse(const char* text) {
    roots.clear();
    errorCode = 0;
    if (text == nullptr) {
        errorCode = 1;
        return;
    }
    // The parser refers to this copy, which lives until the run is over.
    std::string copy(text);  // the text ends at its first zero byte
    Parser parser(copy, roots);
    errorCode = parser.Run();
    // An earlier fault code is kept. A text holding only declarations, for example, ends here with
    // 999.
    if (errorCode == 0 && roots.empty()) errorCode = 999;
}

void XMLDocument::Load(const String& path) {
    Clear();
    if (path.IsEmpty()) {
        errorCode = 1;
        return;
    }
    // Separators at the start go; each run of them inside becomes one "\".
    std::string tidy;
    const std::string& raw = path.Str();
    size_t i = 0;
    while (i < raw.size() && (raw[i] == '\\' || raw[i] == '/')) ++i;
    bool pendingSeparator = false;
    for (; i < raw.size(); ++i) {
        if (raw[i] == '\\' || raw[i] == '/') {
            pendingSeparator = true;
            continue;
        }
        if (pendingSeparator) tidy += '\\';
        pendingSeparator = false;
        tidy += raw[i];
    }
    if (tidy.empty() || pendingSeparator) {
        errorCode = 2;
        return;
    }
    std::vector<uint8_t> bytes;
    // errorCode stays 0 on this return, so callers must also look for a root before using the
    // document.
    if (!ReadWholeFile(String(tidy), bytes)) return;
    if (bytes.empty()) {
        // Set here because Parse would report an empty text as 999.
        errorCode = 3;
        return;
    }
    mText.assign(bytes.begin(), bytes.end());
    Parse(mText.c_str());
}
