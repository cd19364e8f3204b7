/*
 * Implements a byte string that can also be absent, a state kept in mPresent apart from the empty
 * text. The editing methods work in place and return the string itself so that calls can be
 * chained, and the appending ones make an absent string present. The token readers share one
 * cursor, mCursor: FirstToken resets it and each later call goes on from where the last one
 * stopped, so two scans of one string cannot be interleaved. Case folding covers A-Z alone and
 * does not depend on the locale.
 */
#include "core/String.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {
inline unsigned char Fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The end of a reads as 0, like the terminator of b, so the loop stops there at the latest and
// never reads past b. A zero byte inside a therefore counts as its end: "ab", zero, "c" equals
// "ab".
int CompareTexts(const std::string& a, const char* b, bool caseSensitive) {
    size_t i = 0;
    for (;; ++i) {
        unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (!caseSensitive) {
            ca = Fold(ca);
            cb = Fold(cb);
        }
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}
}  // namespace

String::String(const char* text) : mText(text ? text : ""), mPresent(text != nullptr) {}

// Copies exactly length bytes, zero bytes included, so text must hold at least that many.
String::String(const char* text, int length) : mPresent(text != nullptr) {
    if (text && length > 0) mText.assign(text, static_cast<size_t>(length));
}

String::String(const std::string& text) : mText(text), mPresent(true) {}

String::String(std::string_view text) : mText(text), mPresent(true) {}

String String::FromInt(int value) { return Format("%d", value); }

String String::FormatV(const char* format, va_list args) {
    va_list copy;
    // The first vsnprintf uses up the list it is given; args must stay untouched for the second
    // pass.
    va_copy(copy, args);
    char small[256];
    int needed = std::vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (needed < 0) return String("");
    // needed leaves out the terminator: 255 characters still fit the small buffer, 256 take the
    // second pass.
    if (static_cast<size_t>(needed) < sizeof(small)) return String(small, needed);
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    return String(big.data(), needed);
}

String String::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    String result = FormatV(format, args);
    va_end(args);
    return result;
}

char String::At(int index) const {
    if (index < 0 || index >= Length()) return 0;
    return mText[static_cast<size_t>(index)];
}

int String::Compare(const String& other) const {
    // An absent string equals only another absent one and sorts before every present one, even "".
    if (!mPresent || !other.mPresent) {
        if (mPresent == other.mPresent) return 0;
        return mPresent ? 1 : -1;
    }
    // Texts may hold zero bytes; compare over the full length.
    size_t n = std::max(mText.size(), other.mText.size());
    for (size_t i = 0; i < n; ++i) {
        if (i >= mText.size()) return -1;
        if (i >= other.mText.size()) return 1;
        unsigned char a = static_cast<unsigned char>(mText[i]);
        unsigned char b = static_cast<unsigned char>(other.mText[i]);
        // Only this string's setting is used, so a.Compare(b) and b.Compare(a) can disagree when
        // the two settings differ.
        if (!mCaseSensitive) {
            a = Fold(a);
            b = Fold(b);
        }
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

int String::Compare(const char* other) const {
    if (!mPresent || other == nullptr) {
        if (mPresent == (other != nullptr)) return 0;
        return mPresent ? 1 : -1;
    }
    return CompareTexts(mText, other, mCaseSensitive);
}

String& String::ToLower() {
    for (char& c : mText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return *this;
}

String& String::ToUpper() {
    for (char& c : mText)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    return *this;
}

// Strips every byte up to 32, so control and zero bytes go as well as blanks. The unsigned cast
// keeps bytes from 128 up, which could otherwise be negative and pass the test.
String& String::TrimLeft() {
    size_t i = 0;
    while (i < mText.size() && static_cast<unsigned char>(mText[i]) <= 32) ++i;
    mText.erase(0, i);
    return *this;
}

String& String::TrimRight() {
    while (!mText.empty() && static_cast<unsigned char>(mText.back()) <= 32) mText.pop_back();
    return *this;
}

String& String::Trim() {
    TrimRight();
    return TrimLeft();
}

String& String::SetLength(int n) {
    mPresent = true;
    if (n < 1) {
        mText.clear();
    } else {
        // Growing pads with blanks, not zero bytes.
        mText.resize(static_cast<size_t>(n), ' ');
    }
    return *this;
}

String& String::Append(const String& text) {
    mPresent = true;
    mText += text.mText;
    return *this;
}

String& String::Append(const char* text) {
    mPresent = true;
    if (text) mText += text;
    return *this;
}

String& String::Append(const char* text, int length) {
    mPresent = true;
    if (text && length > 0) mText.append(text, static_cast<size_t>(length));
    return *this;
}

String& String::Append(char c) {
    mPresent = true;
    mText += c;
    return *this;
}

String& String::AppendInt(int value) { return Append(FromInt(value)); }

// AppendTag("a", "b") adds <a>b</a>; the value goes in as it is, with no escaping.
String& String::AppendTag(const String& key, const String& value) {
    Append("<").Append(key).Append(">").Append(value);
    return Append("</").Append(key).Append(">");
}

String& String::Insert(int index, const String& text) {
    mPresent = true;
    if (index < 0) index = 0;
    if (index > Length()) index = Length();
    mText.insert(static_cast<size_t>(index), text.mText);
    return *this;
}

String& String::Remove(int start, int count) {
    // The part before the start is taken off the count: Remove(-2, 5) removes the first three
    // bytes. A count beyond the end is cut by erase.
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (count <= 0 || start >= Length()) return *this;
    mText.erase(static_cast<size_t>(start), static_cast<size_t>(count));
    return *this;
}

String& String::Replace(char from, char to) {
    for (char& c : mText)
        if (c == from) c = to;
    return *this;
}

int String::Find(char c, int from) const {
    if (from < 0) from = 0;
    if (from >= Length()) return -1;
    size_t at = mText.find(c, static_cast<size_t>(from));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int String::Find(const String& text, int from) const {
    if (from < 0) from = 0;
    // Unlike the search for a character, from may equal the length, where an empty text still
    // matches.
    if (from > Length()) return -1;
    size_t at = mText.find(text.mText, static_cast<size_t>(from));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int String::FindInRange(unsigned char low, unsigned char high, int from) const {
    if (from < 0) from = 0;
    for (int i = from; i < Length(); ++i) {
        unsigned char c = static_cast<unsigned char>(mText[static_cast<size_t>(i)]);
        if (c >= low && c <= high) return i;
    }
    return -1;
}

String String::Substring(int start, int count) const {
    if (start < 0) start = 0;
    if (start >= Length() || count <= 0) return String("");
    // Measured against what is left, so a huge count cannot overflow a sum with start.
    if (count > Length() - start) count = Length() - start;
    return String(mText.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

String String::FirstToken(char separator, bool includeSeparator) {
    mCursor = 0;
    return NextToken(separator, includeSeparator);
}

// An empty result means either an empty field or the end of the text: "a,,b" gives "a", "", "b"
// and then "" for good. A separator of 0 answers the whole rest, which is how Registry takes a
// value that may itself hold "=".
String String::NextToken(char separator, bool includeSeparator) {
    if (mCursor < 0 || mCursor >= Length()) return String("");
    int start = mCursor;
    int end = separator == 0 ? -1 : Find(separator, start);
    if (end < 0) {
        mCursor = Length();
        return Substring(start, Length() - start);
    }
    mCursor = end + 1;
    return Substring(start, end - start + (includeSeparator ? 1 : 0));
}

// Splits like NextToken, but only at separators outside quotes and round brackets: "f(a,b),c"
// gives "f(a,b)" and then "c". If a quote or bracket is left open, no later separator counts and
// the rest comes back as one token.
String String::NextTokenNested(char separator, bool includeSeparator) {
    if (mCursor < 0 || mCursor >= Length()) return String("");
    int start = mCursor;
    bool inSingle = false;
    bool inDouble = false;
    int depth = 0;
    for (int i = start; i < Length(); ++i) {
        char c = mText[static_cast<size_t>(i)];
        if (separator != 0 && c == separator && !inSingle && !inDouble && depth == 0) {
            mCursor = i + 1;
            return Substring(start, i - start + (includeSeparator ? 1 : 0));
        }
        if (c == '\'' && !inDouble) {
            inSingle = !inSingle;
        } else if (c == '"' && !inSingle) {
            inDouble = !inDouble;
        } else if (!inSingle && !inDouble) {
            // Brackets inside quotes are not counted, and a stray ")" cannot take the depth below
            // 0, which would hide every later separator.
            if (c == '(') ++depth;
            else if (c == ')' && depth > 0) --depth;
        }
    }
    mCursor = Length();
    return Substring(start, Length() - start);
}

// Finds the next bracketed run and its matching close by counting depth: in "x[a[b]c]y" it answers
// "a[b]c" and leaves the cursor at 8, on the y.
String String::NextBracketed(char open, char close, bool includeBrackets) {
    int from = mCursor < 0 ? 0 : mCursor;
    int first = Find(open, from);
    if (first >= 0) {
        int depth = 1;
        for (int i = first + 1; i < Length(); ++i) {
            char c = mText[static_cast<size_t>(i)];
            // Tested before open, so a pair made of the same character twice ends at its second
            // one.
            if (c == close) {
                if (--depth == 0) {
                    mCursor = i + 1;
                    if (includeBrackets) return Substring(first, i - first + 1);
                    return Substring(first + 1, i - first - 1);
                }
            } else if (c == open) {
                ++depth;
            }
        }
    }
    // Marks the failure, since "" is also the answer for an empty pair. NextToken then gives ""
    // until FirstToken resets the cursor, while another NextBracketed starts again from 0.
    mCursor = -1;
    return String("");
}

bool String::IsTrue() const {
    if (*this == "true" || *this == "yes" || *this == "on" || *this == "1") return true;
    // Drawn from std::rand on each call, so two calls on the same text can differ, and seeding
    // Random has no effect on it.
    if (*this == "random") return (std::rand() & 1) != 0;
    return false;
}

int String::ToInt() const {
    // atoi leaves a number beyond int undefined: it is held at the nearest end.
    const long long n = std::strtoll(mText.c_str(), nullptr, 10);
    // Text after the digits is ignored and text without digits gives 0: "12px" is 12.
    return static_cast<int>(std::clamp<long long>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float String::ToFloat() const {
    // A number beyond a float's range becomes an infinity (a plain conversion
    // of such a value is undefined); callers refuse what they cannot use.
    const double d = std::atof(mText.c_str());
    // Both tests run in double, before the narrowing; a NaN fails both and passes through.
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

String String::UrlEncode() const {
    static const char kEscaped[] = "$&+,/:;=?@ \"<>#%{}|\\^~[]`";
    String out("");
    for (char c : mText) {
        // strchr would also find the list's own terminator, so a zero byte is excluded first. "a
        // b" becomes "a%20b"; bytes from 128 up are not in the list and stay as they are.
        if (c != 0 && std::strchr(kEscaped, c) != nullptr) {
            out.Append(Format("%%%.2x", static_cast<unsigned char>(c)));
        } else {
            out.Append(c);
        }
    }
    return out;
}

bool operator==(const String& a, const String& b) { return a.Compare(b) == 0; }
bool operator==(const String& a, const char* b) { return a.Compare(b) == 0; }

// Append makes the sum present even when both operands are absent.
String operator+(const String& a, const String& b) {
    String r(a);
    r.Append(b);
    return r;
}

String operator+(const String& a, const char* b) {
    String r(a);
    r.Append(b);
    return r;
}

String operator+(const char* a, const String& b) {
    String r(a);
    r.Append(b);
    return r;
}

// Zero bytes are compared like any others here, unlike in CompareTexts. The size test comes first
// because the loop indexes b by the length of a.
bool SameTextNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}
