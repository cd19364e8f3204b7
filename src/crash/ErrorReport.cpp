/*
 * Builds the web address of an error report: Query wraps the report and the cleaned description in
 * tags, and Url percent-encodes the result behind the endpoint. PercentDecode reverses the
 * encoding, and HideHome shortens paths separately from that chain. The functions share no state.
 */
#include "crash/ErrorReport.h"

namespace ErrorReport {
std::string CleanDescription(const std::string& text) {
    size_t size = text.size();
    if (size > kMaxDescription) {
        // text[size] is the first byte dropped. With 254 ASCII bytes and a two-byte character,
        // size starts at 255 on the continuation byte and steps back to 254, so the whole
        // character is left out.
        size = kMaxDescription;
        // Step back over continuation bytes to the start of the cut character.
        while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    }
    std::string out = text.substr(0, size);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return out;
}

// Only ASCII capitals are lowered, whatever the locale: "My Game" gives "my_game
// <ERRORREPORT>...". An empty description leaves out the USER item altogether.
std::string Query(const std::string& product, const std::string& report, const std::string& description) {
    std::string name;
    for (char c : product) {
        if (c == ' ') name += '_';
        else if (c >= 'A' && c <= 'Z') name += static_cast<char>(c - 'A' + 'a');
        else name += c;
    }
    std::string text = name + " <ERRORREPORT>" + report;
    const std::string user = CleanDescription(description);
    if (!user.empty()) text += "<USER>" + user + "</USER>";
    return text + "</ERRORREPORT>";
}

std::string PercentEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Without the unsigned type, bytes from 0x80 up could be negative and c >> 4 would index
        // outside kHex. Byte 0xC3 becomes "%C3".
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string PercentDecode(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is kept as it stands, so "5%" comes back
        // unchanged. A decoded "%2B" gives '+' directly and is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size() && value(text[i + 1]) >= 0 && value(text[i + 2]) >= 0) {
            out += static_cast<char>(value(text[i + 1]) * 16 + value(text[i + 2]));
            i += 2;
        } else if (text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Url(const std::string& endpoint, const std::string& query) { return endpoint + "?" + PercentEncode(query); }

std::string HideHome(const std::string& path, const std::string& home) {
    std::string base = home;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // An empty or root home would match every absolute path, so the path is left alone.
    if (base.empty() || base == "/") return path;
    // The match must end at a folder border: with home "/home/u", "/home/u/game" becomes "~/game"
    // but "/home/u2/game" stays.
    if (path.compare(0, base.size(), base) == 0 && (path.size() == base.size() || path[base.size()] == '/'))
        return std::string("~").append(path, base.size(), std::string::npos);
    return path;
}
}  // namespace ErrorReport
