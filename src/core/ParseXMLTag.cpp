/*
 * Splits a tag's raw attribute text into tokens and hands one back as a tag of its own. Nothing is
 * cached: both methods cut the whole text again on each call, so an index holds only while
 * `attributes` is unchanged.
 */
#include "core/ParseXMLTag.h"

#include <string>
#include <vector>

namespace {
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::string piece;
    bool inSingle = false;
    bool inDouble = false;
    for (char c : text) {
        if (c == ' ' && !inSingle && !inDouble) {
            if (!piece.empty()) tokens.push_back(piece);
            piece.clear();
            continue;
        }
        // Quote marks stay in the piece and each kind hides the other, so title="it's on" is one
        // token; an unclosed quote takes the rest of the text.
        if (c == '\'' && !inDouble) inSingle = !inSingle;
        else if (c == '"' && !inSingle) inDouble = !inDouble;
        piece += c;
    }
    if (!piece.empty()) tokens.push_back(piece);
    return tokens;
}
}  // namespace

int ParseXMLTag::CountAttributes() const { return static_cast<int>(Tokens(attributes.Str()).size()); }

ParseXMLTag ParseXMLTag::GetAttribute(int index) const {
    ParseXMLTag result;
    std::vector<std::string> tokens = Tokens(attributes.Str());
    if (index < 0 || index >= static_cast<int>(tokens.size())) return result;
    const std::string& token = tokens[static_cast<size_t>(index)];
    size_t equals = token.find('=');
    std::string key = token.substr(0, equals);
    std::string value = equals == std::string::npos ? std::string() : token.substr(equals + 1);
    // The size test keeps a lone quote, its own front and back, from counting as a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    result.atEnd = false;
    result.name = String(key);
    result.content = String(value);
    return result;
}
