/*
 * Fixes the behaviour of String: comparing and changing case, cutting and searching, splitting
 * into tokens, and converting to and from numbers and URL text. The token tests depend on call
 * order, because a String remembers a cursor between calls: FirstToken or ResetTokens sets it, the
 * Next methods move it on, and a failed bracket search leaves it at -1. Out-of-range positions,
 * lengths and numbers are expected to be clipped.
 */
#include "core/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <vector>

TEST(StringTest, CompareFoldsOnlyAsciiLettersUnlessCaseSensitive) {
    EXPECT_EQ(String("Sounds\\Explode").Compare("sounds\\explode"), 0);
    EXPECT_TRUE(String("Sounds") == "SOUNDS");
    EXPECT_TRUE(String("abc") < String("ABD"));
    // Only A-Z fold: Latin-1 capitals stay distinct.
    EXPECT_NE(String("\xC4").Compare("\xE4"), 0);
    // Characters compare as unsigned bytes.
    EXPECT_LT(String("a").Compare("\xE4"), 0);
    String strict("Sounds");
    strict.SetCaseSensitive(true);
    EXPECT_NE(strict.Compare("sounds"), 0);
    EXPECT_EQ(strict.Compare("Sounds"), 0);
}

TEST(StringTest, SameTextNoCaseFoldsOnlyAsciiLetters) {
    // The last two rows hold pairs whose differing bytes are 0x20 apart, just as "A" and "a" are:
    // 0xC9 and 0xE9, "[" and "{". A fold that changed that bit without first checking for a letter
    // would call them the same.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Aqua", "aQUA", true},    {"", "", true},        {"Aqua", "Aqu", false}, {"Level_1", "LEVEL_1", true},
        {"a\xC9", "a\xE9", false}, {"[a]", "{A}", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SameTextNoCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(StringTest, AbsentTextSortsBeforeAnyPresentText) {
    String absent;
    EXPECT_TRUE(absent.IsAbsent());
    // A default-made String is absent, which is not the same as empty: the two compare as
    // different, although c_str() gives "" for the absent one too.
    EXPECT_LT(absent.Compare(""), 0);
    EXPECT_GT(String("").Compare(String()), 0);
    EXPECT_EQ(absent.Compare(String()), 0);
    EXPECT_STREQ(absent.c_str(), "");
}

TEST(StringTest, CaseChangesTouchOnlyAsciiLetters) {
    EXPECT_EQ(String("aB1\xE4z").ToUpper().Str(), "AB1\xE4Z");
    EXPECT_EQ(String("aB1\xC4Z").ToLower().Str(), "ab1\xC4z");
}

TEST(StringTest, TrimRemovesControlsAndSpaces) {
    EXPECT_EQ(String(" \t\r\nab c\x01 ").Trim().Str(), "ab c");
    EXPECT_EQ(String("  x ").TrimLeft().Str(), "x ");
    EXPECT_EQ(String("  x ").TrimRight().Str(), "  x");
}

TEST(StringTest, SetLengthCutsOrPads) {
    EXPECT_EQ(String("abcdef").SetLength(3).Str(), "abc");
    EXPECT_EQ(String("ab").SetLength(4).Str(), "ab  ");
    EXPECT_EQ(String("ab").SetLength(0).Str(), "");
    EXPECT_EQ(String("ab").SetLength(-3).Str(), "");
}

TEST(StringTest, FindAndSubstringClip) {
    String s("one,two,three");
    EXPECT_EQ(s.Find(','), 3);
    EXPECT_EQ(s.Find(',', 4), 7);
    EXPECT_EQ(s.Find(',', 8), -1);
    EXPECT_EQ(s.Find("two"), 4);
    EXPECT_EQ(s.Find("four"), -1);
    EXPECT_EQ(s.FindInRange('0', '9'), -1);
    // The digits stand at 2 and 4; the third argument is the first position looked at, so starting
    // from 3 passes over the 7.
    EXPECT_EQ(String("ab7c9").FindInRange('0', '9', 3), 4);
    // A negative start moves to 0 and the count stays 3; it is not shortened by the five positions
    // that lie before the text.
    EXPECT_EQ(s.Substring(-5, 3).Str(), "one");
    EXPECT_EQ(s.Substring(8, 100).Str(), "three");
    EXPECT_EQ(s.Substring(20, 2).Str(), "");
    EXPECT_EQ(s.Substring(2, 0).Str(), "");
}

TEST(StringTest, TokensSplitAndEndWithEmptyTexts) {
    struct Case {
        const char* text;
        char separator;
        bool include;
        std::vector<std::string> tokens;  // read until the first empty token
    };
    const Case cases[] = {
        {"a,b", ',', false, {"a", "b"}},
        {"a,,b", ',', false, {"a"}},  // two commas: an empty token ends a split loop
        {"key=value=more", '=', false, {"key", "value", "more"}},
        {"a,b,", ',', true, {"a,", "b,"}},
        {"", ',', false, {}},
    };
    for (const Case& c : cases) {
        String s(c.text);
        std::vector<std::string> got;
        // An empty token is the sign to stop, so this loop cannot tell the end of the text from
        // two separators in a row. For "a,,b" it ends after "a" and never sees "b".
        for (String t = s.FirstToken(c.separator, c.include); !t.IsEmpty(); t = s.NextToken(c.separator, c.include))
            got.push_back(t.Str());
        EXPECT_EQ(got, c.tokens) << c.text;
    }
}

TEST(StringTest, NextTokenAfterDoubleSeparatorGoesOnWithTheRest) {
    String s("first,,last");
    EXPECT_EQ(s.FirstToken(',').Str(), "first");
    // The empty token stands for the gap between the two commas. The cursor still moves past the
    // second one, so the next call gets "last".
    EXPECT_EQ(s.NextToken(',').Str(), "");
    EXPECT_EQ(s.NextToken(',').Str(), "last");
    EXPECT_EQ(s.NextToken(',').Str(), "");
    EXPECT_EQ(s.NextToken(',').Str(), "");
}

TEST(StringTest, SeparatorZeroTakesTheRest) {
    String line("DX::Fullscreen=a=b");
    EXPECT_EQ(line.FirstToken('=').Str(), "DX::Fullscreen");
    // Zero matches no character, so the rest comes back whole, with its second "=". That is how a
    // value holding "=" can be split from its key.
    EXPECT_EQ(line.NextToken(0).Str(), "a=b");
    EXPECT_EQ(line.NextToken(0).Str(), "");
}

TEST(StringTest, NextTokenBeforeFirstTokenIsEmpty) {
    String s("a,b");
    EXPECT_EQ(s.NextToken(',').Str(), "");
}

TEST(StringTest, NestedTokensIgnoreQuotedAndBracketedSeparators) {
    String s("a(1,(2,3)),'x,y',\"p,q\",last");
    EXPECT_EQ(s.FirstToken(',').Str(), "a(1");
    // FirstToken ignores brackets and stopped inside "a(1". From there "(2,3)" is skipped as a
    // nested pair, and the extra ")" after it must not keep the next comma from ending the token.
    // After ResetTokens the same text is read from the start, and the whole "a(1,(2,3))" stays
    // together.
    EXPECT_EQ(s.NextTokenNested(',').Str(), "(2,3))");
    s.ResetTokens();
    EXPECT_EQ(s.NextTokenNested(',').Str(), "a(1,(2,3))");
    EXPECT_EQ(s.NextTokenNested(',').Str(), "'x,y'");
    EXPECT_EQ(s.NextTokenNested(',', true).Str(), "\"p,q\",");
    EXPECT_EQ(s.NextTokenNested(',').Str(), "last");
    EXPECT_EQ(s.NextTokenNested(',').Str(), "");
}

TEST(StringTest, BracketedCountsNesting) {
    String s("f(a(b)c) g(d)");
    // The inner "(b)" raises the depth to 2, so the first ")" does not end the run; the one after
    // "c" does. The true in the next call keeps the brackets in the result.
    EXPECT_EQ(s.NextBracketed('(', ')').Str(), "a(b)c");
    EXPECT_EQ(s.NextBracketed('(', ')', true).Str(), "(d)");
    EXPECT_EQ(s.NextBracketed('(', ')').Str(), "");
    EXPECT_EQ(s.TokenCursor(), -1);
    String open("x(unclosed(");
    EXPECT_EQ(open.NextBracketed('(', ')').Str(), "");
    EXPECT_EQ(open.TokenCursor(), -1);
}

TEST(StringTest, IsTrueWords) {
    for (const char* yes : {"true", "Yes", "ON", "1"}) EXPECT_TRUE(String(yes).IsTrue()) << yes;
    for (const char* no : {"no", "0", "", "false", "truex", " 1"}) EXPECT_FALSE(String(no).IsTrue()) << no;
    // "random" gives both answers over enough tries.
    bool seen[2] = {false, false};
    // The bool result serves as the index, so each try marks the answer it got; a missing answer
    // would need 200 equal ones in a row.
    for (int i = 0; i < 200; ++i) seen[String("Random").IsTrue()] = true;
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(StringTest, NumbersAndFormatting) {
    EXPECT_EQ(String::FromInt(-42).Str(), "-42");
    EXPECT_EQ(String::Format("%d|%s|%.2d|%.2x|%x|%%|%f", 7, "s", 5, 10, 255, 1.5).Str(), "7|s|05|0a|ff|%|1.500000");
    std::string longText(5000, 'q');
    // 5000 letters and the two brackets: long results must not be cut to a fixed buffer.
    EXPECT_EQ(String::Format("<%s>", longText.c_str()).Length(), 5002);
    EXPECT_EQ(String("  12abc").ToInt(), 12);
    EXPECT_FLOAT_EQ(String("2.5x").ToFloat(), 2.5f);
    EXPECT_EQ(String("x").ToInt(), 0);
}

TEST(StringTest, NumbersBeyondTheirTypeAreHeldAtItsEnds) {
    // Settings and data files can hold any text; none may reach an undefined conversion.
    EXPECT_EQ(String("99999999999").ToInt(), INT32_MAX);
    // This number does not fit in 64 bits either, so holding it at the limit cannot rest on
    // reading it into a wider integer first.
    EXPECT_EQ(String("-99999999999999999999999").ToInt(), INT32_MIN);
    EXPECT_EQ(String("2147483647").ToInt(), INT32_MAX);
    EXPECT_EQ(String("1e39").ToFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(String("-1e39").ToFloat(), -std::numeric_limits<float>::infinity());
    // Large but still below the float limit of about 3.4e38, so it must not turn into infinity as
    // 1e39 does.
    EXPECT_FLOAT_EQ(String("3e38").ToFloat(), 3e38f);
}

TEST(StringTest, UrlEncodeEscapesTheReservedSet) {
    EXPECT_EQ(String("a b&c=d/e?f").UrlEncode().Str(), "a%20b%26c%3dd%2fe%3ff");
    EXPECT_EQ(String("$+,:;@\"<>#%{}|\\^~[]`").UrlEncode().Str(),
              "%24%2b%2c%3a%3b%40%22%3c%3e%23%25%7b%7d%7c%5c%5e%7e%5b%5d%60");
    EXPECT_EQ(String("Az09-_.!*()'").UrlEncode().Str(), "Az09-_.!*()'");
}

TEST(StringTest, AppendTagAndEditing) {
    String s("");
    s.AppendTag("RESULT", "ok");
    EXPECT_EQ(s.Str(), "<RESULT>ok</RESULT>");
    String t("held");
    // "held" becomes "beheld"; position 99 is past the end, so "!" is appended; then one character
    // at index 2, the "h", goes, which leaves "beeld!".
    t.Insert(0, "be").Insert(99, "!").Remove(2, 1);
    EXPECT_EQ(t.Str(), "beeld!");
    EXPECT_EQ((String("a") + "b" + String("c")).Str(), "abc");
}
