/*
 * Writes through a Console into a temporary folder and compares DEBUG.TXT byte for byte or by
 * search. The end marker is written when the Console is destroyed, so each test keeps it in an
 * inner block and reads the file after that block. The folder setters are called before the first
 * Log, and the whole log then lands in the folder finally chosen.
 */
#include "core/Console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

TEST(ConsoleTest, EachRunEmptiesTheFileAndFramesItsLines) {
    TempFolder dir;
    {
        Console first(dir.Str());
        first.Log("first run %d", 1);
    }
    {
        // Same folder again: the second run must empty the file, so no line of the first remains.
        Console second(dir.Str());
        second.Log("second run %s", "two");
    }
    EXPECT_EQ(ReadAll(dir / "DEBUG.TXT"),
              "*** BEGIN TARVIX SESSION ***\r\n"
              "second run two\r\n"
              "*** END TARVIX SESSION ***\r\n");
}

TEST(ConsoleTest, SilentRunStillLeavesBothMarkers) {
    TempFolder dir;
    { Console quiet(dir.Str()); }
    // The markers do not depend on Log being called.
    EXPECT_EQ(ReadAll(dir / "DEBUG.TXT"), "*** BEGIN TARVIX SESSION ***\r\n*** END TARVIX SESSION ***\r\n");
}

TEST(ConsoleTest, LongLinesAreCutTo2047Characters) {
    TempFolder dir;
    {
        Console log(dir.Str());
        std::string longText(5000, 'x');
        log.Log("%s", longText.c_str());
    }
    std::string text = ReadAll(dir / "DEBUG.TXT");
    // The limit covers the text only. The line end still follows it, and the characters cut off do
    // not move to another line.
    std::string expected =
        "*** BEGIN TARVIX SESSION ***\r\n" + std::string(2047, 'x') + "\r\n*** END TARVIX SESSION ***\r\n";
    EXPECT_EQ(text, expected);
}

TEST(ConsoleTest, UnwritableFolderFallsBack) {
    TempFolder dir;
    std::string fallback = dir / "user\\data";  // backslash form of the program
    {
        // This folder does not exist, so the log goes to the fallback, whose folders are made as
        // needed.
        Console log(dir / "missing/folder");
        log.SetFallbackFolder(fallback);
        log.Log("hello");
        // Asked after the first Log, FilePath names the file really in use, with forward slashes.
        EXPECT_EQ(log.FilePath(), dir / "user/data/DEBUG.TXT");
    }
    EXPECT_EQ(ReadAll(dir / "user/data/DEBUG.TXT"),
              "*** BEGIN TARVIX SESSION ***\r\nhello\r\n*** END TARVIX SESSION ***\r\n");
}

// An installed game moves its log to the state folder, which may not exist yet.
TEST(ConsoleTest, AMovedLogMakesItsFolder) {
    TempFolder dir;
    {
        Console log(dir / "game");
        log.SetFolder(dir / "state/glorb-bursters");
        log.Log("hello");
    }
    // Constructing a Console must not create its first folder when the log is moved before
    // anything is written.
    EXPECT_FALSE(fs::exists(dir / "game"));
    EXPECT_NE(ReadAll(dir / "state/glorb-bursters/DEBUG.TXT").find("hello\r\n"), std::string::npos);
}

TEST(ConsoleTest, PlantedSymlinkIsNeverWrittenThrough) {
    TempFolder dir;
    WriteText(dir / "sentinel.txt", "keep me");
    fs::create_directories(dir / "game");
    // The link sits exactly where the log would be opened. Opening it in the usual way would empty
    // the sentinel, so the Console has to use the fallback.
    fs::create_symlink(dir / "sentinel.txt", dir / "game/DEBUG.TXT");
    {
        Console log(dir / "game");
        log.SetFallbackFolder(dir / "user");
        log.Log("line");
    }
    EXPECT_EQ(ReadAll(dir / "sentinel.txt"), "keep me");
    EXPECT_NE(ReadAll(dir / "user/DEBUG.TXT").find("line\r\n"), std::string::npos);
}

TEST(ConsoleTest, LinesFromTwoThreadsNeverInterleave) {
    TempFolder dir;
    {
        Console log(dir.Str());
        auto writer = [&log](char c) {
            std::string line(300, c);
            for (int i = 0; i < 200; ++i) log.Log("%s", line.c_str());
        };
        std::thread a(writer, 'a'), b(writer, 'b');
        // Both threads must end before the block does, because they use log by reference.
        a.join();
        b.join();
    }
    std::string text = ReadAll(dir / "DEBUG.TXT");
    int lines = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        // Has to stop the test: npos + 2 wraps round to 1 and the loop would start again near the
        // beginning.
        ASSERT_NE(end, std::string::npos);
        std::string line = text.substr(start, end - start);
        // Skips the two marker lines. Any other line must be 300 equal letters.
        if (lines > 0 && line.find("***") == std::string::npos) {
            EXPECT_TRUE(line == std::string(300, 'a') || line == std::string(300, 'b'));
        }
        ++lines;
        start = end + 2;
    }
    // 200 lines from each thread plus the two markers.
    EXPECT_EQ(lines, 402);
}
