/*
 * Checks a byte buffer that is written and read through one position: writes advance it, so it
 * must be set back to 0 before the written data can be read. Bad input is judged by the returned
 * value, the error flag and the final position together. The last tests cover text reading and
 * file storage.
 */
#include "core/IOBuffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/FakeFileSystem.h"

namespace {
IOBuffer FromBytes(const std::vector<uint8_t>& bytes) {
    IOBuffer b;
    b.WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
    b.SetPosition(0);
    return b;
}
std::vector<uint8_t> BytesOf(const IOBuffer& b) { return std::vector<uint8_t>(b.Data(), b.Data() + b.Size()); }
}  // namespace

TEST(IOBufferTest, EncodingsAreLittleEndianWithCountedStrings) {
    IOBuffer b;
    b.WriteInt(-2);
    b.WriteFloat(1.0f);
    b.WriteBool(true);
    b.WriteByte(0xAB);
    b.WriteString("hi");
    b.WriteString("");
    // The value -2 is stored low byte first as FE FF FF FF, and 1.0f (3F800000) as 00 00 80 3F.
    // String counts include the closing zero, so "hi" counts 3 and "" counts 1.
    EXPECT_EQ(BytesOf(b), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x01, 0xAB, 3,
                                                0,    0,    0,    'h',  'i',  0,    1,    0,    0,    0,    0}));
    b.SetPosition(0);
    EXPECT_EQ(b.ReadInt(), -2);
    EXPECT_EQ(b.ReadFloat(), 1.0f);
    EXPECT_TRUE(b.ReadBool());
    EXPECT_EQ(b.ReadByte(), 0xAB);
    EXPECT_EQ(b.ReadString().Str(), "hi");
    EXPECT_EQ(b.ReadString().Str(), "");
    EXPECT_FALSE(b.Error());
    EXPECT_TRUE(b.AtEnd());
}

TEST(IOBufferTest, OnlyByteOneReadsAsTrue) {
    IOBuffer b = FromBytes({1, 2, 0, 255});
    EXPECT_TRUE(b.ReadBool());
    EXPECT_FALSE(b.ReadBool());
    EXPECT_FALSE(b.ReadBool());
    EXPECT_FALSE(b.ReadBool());
}

TEST(IOBufferTest, ShortReadSetsErrorButReadingAtTheEndDoesNot) {
    IOBuffer partial = FromBytes({1, 2});
    EXPECT_EQ(partial.ReadInt(), 0);
    EXPECT_TRUE(partial.Error());
    EXPECT_EQ(partial.ReadByte(), 0);  // error state: every later read gives 0

    // Four bytes hold exactly one int, so the next reads start at the end. They give zero values
    // without an error, unlike a read that finds only part of its bytes.
    IOBuffer empty = FromBytes({7, 0, 0, 0});
    EXPECT_EQ(empty.ReadInt(), 7);
    EXPECT_EQ(empty.ReadInt(), 0);
    EXPECT_EQ(empty.ReadFloat(), 0.0f);
    EXPECT_FALSE(empty.ReadBool());
    EXPECT_FALSE(empty.Error());
}

TEST(IOBufferTest, ReadBytesFillsZerosWhenShort) {
    IOBuffer b = FromBytes({1, 2, 3});
    // The nines show that a short read zeroes the whole output instead of leaving a partial copy.
    uint8_t out[4] = {9, 9, 9, 9};
    b.ReadBytes(out, 4);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_TRUE(b.Error());
    IOBuffer ok = FromBytes({1, 2, 3});
    ok.ReadBytes(out, 2);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(ok.Position(), 2);
}

TEST(IOBufferTest, ReadStringNeverTrustsItsCount) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string text;
        bool error;
        int position;
    };
    // A bad count sets the error and moves to the end of the data: -8 ends at 8 of 8 bytes. A good
    // count skips all its bytes even if the text stops early: count 4 gives "a" but ends at 4 + 4
    // = 8, with the 9 unread.
    const Case cases[] = {
        {{0xF8, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 0}, "", true, 8},  // -8
        {{0, 0, 0, 0, 'a', 0}, "", true, 6},                        // 0
        {{100, 0, 0, 0, 'a'}, "", true, 5},                         // beyond the end
        {{3, 0, 0, 0, 'a', 'b', 'c'}, "abc", false, 7},             // no zero: all n bytes
        {{4, 0, 0, 0, 'a', 0, 'c', 0, 9}, "a", false, 8},           // stops at the first zero
    };
    for (const Case& c : cases) {
        IOBuffer b = FromBytes(c.bytes);
        EXPECT_EQ(b.ReadString().Str(), c.text);
        EXPECT_EQ(b.Error(), c.error);
        EXPECT_EQ(b.Position(), c.position);
        if (c.error) {
            EXPECT_EQ(b.ReadInt(), 0);
        }
    }
}

TEST(IOBufferTest, ReadLineEndsAtCarriageReturnAndDropsLineFeeds) {
    IOBuffer b = FromBytes({'a', '=', '1', '\r', '\n', 'b', '\n', 'c', '\r', 'x'});
    EXPECT_EQ(b.ReadLine().Str(), "a=1");
    EXPECT_EQ(b.ReadLine().Str(), "bc");
    EXPECT_EQ(b.ReadLine().Str(), "x");
    EXPECT_EQ(b.ReadLine().Str(), "");
}

TEST(IOBufferTest, ReadStatementTidiesBlanksOutsideQuotes) {
    // Leading blanks vanish and the run around the tab becomes one space, while the quoted blanks
    // and semicolon stay. Bytes 01 and E9 are dropped without leaving a gap, which gives "xy".
    std::string text = "\r\n  font  \t name = \"A  b;c\" ;\x01x\xE9y 'q;  r';last";
    IOBuffer b = FromBytes(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(b.ReadStatement().Str(), "font name = \"A  b;c\" ");
    EXPECT_EQ(b.ReadStatement().Str(), "xy 'q;  r'");
    EXPECT_EQ(b.ReadStatement().Str(), "last");
    EXPECT_EQ(b.ReadStatement().Str(), "");
}

TEST(IOBufferTest, FilesRoundTripAndMissingFilesLoadEmpty) {
    FakeFileSystem fake;
    ScopedFileSystem use(fake);
    IOBuffer out;
    out.WriteInt(5);
    out.WriteString("Bob");
    EXPECT_TRUE(out.SaveFile("/user\\Profiles\\Bob\\Stats.DAT"));
    EXPECT_EQ(fake.files.count("/user/Profiles/Bob/Stats.DAT"), 1u);

    IOBuffer in;
    in.WriteInt(1);
    EXPECT_TRUE(in.LoadFile("/user/Profiles/Bob/Stats.DAT"));
    EXPECT_EQ(in.ReadInt(), 5);
    EXPECT_EQ(in.ReadString().Str(), "Bob");

    // A failed load also discards the earlier content, and reports itself through the return
    // value, not the error flag.
    EXPECT_FALSE(in.LoadFile("/user/none.DAT"));
    EXPECT_EQ(in.Size(), 0);
    EXPECT_EQ(in.Position(), 0);
    EXPECT_FALSE(in.Error());
}
