#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

// The framework's text type. Characters are 8-bit bytes with no encoding.
//
// Rules other code relies on:
// - Equality and ordering use Compare: A-Z fold to a-z (nothing else folds)
//   unless SetCaseSensitive(true). "Sounds" == "sounds".
// - A String may be absent (default-constructed or made from nullptr);
//   an absent text compares below every present text and reads as "".
// - Tokens: FirstToken/NextToken keep a cursor inside the String itself.
//
// Copies have value semantics (each String owns its characters); the cursor
// and the case flag are copied with the text.
class String {
public:
    String() = default;
    String(const char* text);  // nullptr gives an absent text
    String(const char* text, int length);
    String(const std::string& text);
    String(std::string_view text);

    // Signed decimal, as "%d".
    static String FromInt(int value);
    // printf-style formatting into a String of any length.
    static String Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static String FormatV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

    // Characters, never null ("" when absent or empty).
    const char* c_str() const { return mText.c_str(); }
    const std::string& Str() const { return mText; }
    int Length() const { return static_cast<int>(mText.size()); }
    bool IsEmpty() const { return mText.empty(); }
    // True for a text that was never set (not the same as "").
    bool IsAbsent() const { return !mPresent; }
    // The character at index, or 0 outside the text.
    char At(int index) const;

    bool CaseSensitive() const { return mCaseSensitive; }
    void SetCaseSensitive(bool on) { mCaseSensitive = on; }

    // Negative, 0 or positive. Folds A-Z unless this String is case-sensitive.
    int Compare(const String& other) const;
    int Compare(const char* other) const;

    String& ToLower();   // A-Z only
    String& ToUpper();   // a-z only
    String& TrimLeft();  // removes characters with codes <= 32
    String& TrimRight();
    String& Trim();
    // Cuts to n characters or pads with spaces up to n; n < 1 empties.
    String& SetLength(int n);

    String& Append(const String& text);
    String& Append(const char* text);
    String& Append(const char* text, int length);
    String& Append(char c);
    String& AppendInt(int value);
    // Appends "<key>value</key>".
    String& AppendTag(const String& key, const String& value);
    // Inserts at index (clamped to 0..Length).
    String& Insert(int index, const String& text);
    // Removes count characters from start (both clipped to the text).
    String& Remove(int start, int count);
    // Replaces every occurrence of one character by another.
    String& Replace(char from, char to);

    String& operator+=(const String& text) { return Append(text); }
    String& operator+=(const char* text) { return Append(text); }
    String& operator+=(char c) { return Append(c); }

    // Index of the character/text at or after `from`, or -1.
    int Find(char c, int from = 0) const;
    int Find(const String& text, int from = 0) const;
    // Index of the first character in low..high (as unsigned bytes) at or after from, or -1.
    int FindInRange(unsigned char low, unsigned char high, int from = 0) const;
    // start < 0 counts as 0; count is clipped to the text.
    String Substring(int start, int count) const;
    // From start to the end.
    String Substring(int start) const { return Substring(start, Length()); }

    // Token cursor. FirstToken puts the cursor at the start and reads a token.
    // NextToken: the text up to the next separator (separator 0: the whole
    // rest), the separator appended when includeSeparator; empty once past
    // the end (and before FirstToken).
    String FirstToken(char separator, bool includeSeparator = false);
    String NextToken(char separator, bool includeSeparator = false);
    // As NextToken, but separators inside '...', "..." or (...) do not count.
    String NextTokenNested(char separator, bool includeSeparator = false);
    // From the cursor (the start when no cursor is set): the text between
    // `open` and its matching `close`, nesting counted. No match clears the
    // cursor and gives an empty text.
    String NextBracketed(char open, char close, bool includeBrackets = false);
    // Cursor position, -1 when none.
    int TokenCursor() const { return mCursor; }
    void ResetTokens() { mCursor = 0; }

    // "true", "yes", "on", "1" (any case) are true; "random" is a coin toss
    // from the C library's generator; anything else false.
    bool IsTrue() const;
    // Leading decimal number as atoi; 0 when none.
    int ToInt() const;
    // Leading number as atof, in single precision.
    float ToFloat() const;

    // %-escapes the characters $&+,/:;=?@ "<>#%{}|\^~[]` as "%xx" (lowercase hex).
    String UrlEncode() const;

    // Reads the text as top-level tags and lays them out one per line:
    // "<name>content</name>\r\n".
    String LayOutTags() const;

private:
    std::string mText;
    int mCursor = -1;
    bool mPresent = false;
    bool mCaseSensitive = false;
};

bool operator==(const String& a, const String& b);
bool operator==(const String& a, const char* b);
inline bool operator!=(const String& a, const String& b) { return !(a == b); }
inline bool operator!=(const String& a, const char* b) { return !(a == b); }
inline bool operator<(const String& a, const String& b) { return a.Compare(b) < 0; }
String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);

// Equal texts when A-Z are folded to a-z (names, keys and versions in the
// data and save files are compared this way).
bool SameTextNoCase(std::string_view a, std::string_view b);
