/*
 * Scans text forward, one element per ReadTag call: it skips to a '<', splits the header into name
 * and attributes, then collects content until the closing tag of that name. Inner elements are not
 * parsed but stay in the content as text, which a caller can give to another reader. Once the end
 * is reached, or a part grows past its limit, the reader stays at its end until SetText or Open.
 */
#include "core/ParseXML.h"

#include <vector>

#include "core/FileHelpers.h"

void ParseXML::SetText(const char* text) {
    mText = text ? text : "";
    mPosition = 0;
    mAtEnd = false;
}

void ParseXML::Open(const String& path) {
    mText.clear();
    mPosition = 0;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        mAtEnd = true;
        return;
    }
    mText.assign(bytes.begin(), bytes.end());
    mAtEnd = false;
}

int ParseXML::Get() {
    if (mPosition >= mText.size()) return -1;
    // The unsigned cast keeps byte 255 from looking like the -1 that marks the end.
    return static_cast<unsigned char>(mText[mPosition++]);
}

ParseXMLTag ParseXML::ReadTag() {
    ParseXMLTag result;
    if (mAtEnd) return result;
    auto finish = [&]() {
        mAtEnd = true;
        return ParseXMLTag();
    };

    int c;
    do {
        c = Get();
        if (c < 0) return finish();
    } while (c != '<');

    std::string header;
    for (;;) {
        c = Get();
        if (c < 0 || header.size() >= kMaxHeader) return finish();
        if (c == '>') break;
        header += static_cast<char>(c);
    }
    // Only a space ends the name; a tab or line break would become part of it.
    size_t space = header.find(' ');
    std::string name = header.substr(0, space);
    std::string attributes;
    if (space != std::string::npos) {
        size_t first = header.find_first_not_of(' ', space);
        if (first != std::string::npos) attributes = header.substr(first);
    }

    String closing = String("/") + String(name);
    std::string content;
    for (;;) {
        c = Get();
        if (c < 0) break;
        if (content.size() >= kMaxContent) return finish();
        // Line breaks and tabs vanish from content without leaving a space.
        if (c >= 1 && c <= 31) continue;
        if (c != '<') {
            content += static_cast<char>(c);
            continue;
        }
        std::string run;
        bool closed = false;
        for (;;) {
            c = Get();
            if (c < 0) break;
            if (run.size() >= kMaxRun) return finish();
            if (c == '>') {
                closed = true;
                break;
            }
            if (c >= 1 && c <= 31) continue;
            run += static_cast<char>(c);
        }
        // Nesting is not counted, so the first matching end closes the element: <a><a>x</a></a>
        // gives the content "<a>x".
        if (closed && closing.Compare(String(run)) == 0) {
            result.atEnd = false;
            result.name = String(name);
            result.content = String(content);
            result.attributes = String(attributes);
            return result;
        }
        // Any other tag goes back as it was read: <a>1<b>2</b></a> gives "1<b>2</b>".
        content += '<';
        content += run;
        if (closed) content += '>';
        if (c < 0) break;
    }
    // The input ended first: the content is everything read.
    result.atEnd = false;
    // mAtEnd stays false here; the next call sets it when its search for '<' runs out of input.
    result.name = String(name);
    result.content = String(content);
    result.attributes = String(attributes);
    return result;
}

String String::LayOutTags() const {
    ParseXML reader;
    reader.SetText(c_str());
    String out("");
    // Attributes and text between elements are left out: <a x="1">1</a> becomes <a>1</a> and a
    // line end.
    for (ParseXMLTag tag = reader.ReadTag(); !tag.atEnd; tag = reader.ReadTag()) {
        out.Append("<").Append(tag.name).Append(">").Append(tag.content);
        out.Append("</").Append(tag.name).Append(">\r\n");
    }
    return out;
}
