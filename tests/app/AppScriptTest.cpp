// Test scripts: parsing and the ticks their commands run at.
#include <gtest/gtest.h>

#include <string>

#include "app/AppScript.h"

namespace {

// The fifteen lines go in as one string, and the script is then drained by TakeTick with rising
// tick numbers, because taking a tick also discards whatever was due before it.
TEST(AppScript, ParsesCommandsInTickOrderAndReportsBadLines) {
    AppScript script;
    // Parse returns false as soon as one line is bad, yet the good lines around it are kept and
    // checked below.
    EXPECT_FALSE(
        script.Parse("# a comment line\n"
                     "20 key Return   # trailing comment\n"
                     "5 move 100 200\r\n"
                     "5 press left\n"
                     "\n"
                     "7 text Hello # World\n"
                     "6 release right\n"
                     "9 wheel -2\n"
                     "12 capture shot.bmp\n"
                     "30 quit\n"
                     "0 move 1 1\n"
                     "x move 1 1\n"
                     "8 press sideways\n"
                     "8 jump\n"
                     "8 move 1\n"));
    // The five are tick 0, the tick "x", the side "sideways", the unknown command "jump" and a
    // move with one number. The comment and the blank line are not errors.
    EXPECT_EQ(script.Errors().size(), 5u);

    auto t5 = script.TakeTick(5);
    // Commands of one tick keep the order of their lines. The button's side travels in x, -1 for
    // left and 1 for right.
    ASSERT_EQ(t5.size(), 2u);
    EXPECT_EQ(t5[0].name, "move");
    EXPECT_EQ(t5[0].x, 100);
    EXPECT_EQ(t5[0].y, 200);
    EXPECT_EQ(t5[1].name, "press");
    EXPECT_EQ(t5[1].x, -1);
    auto t6 = script.TakeTick(6);
    ASSERT_EQ(t6.size(), 1u);
    EXPECT_EQ(t6[0].x, 1);
    auto t7 = script.TakeTick(7);
    ASSERT_EQ(t7.size(), 1u);
    EXPECT_EQ(t7[0].text, "Hello # World") << "text keeps the rest of its line";
    EXPECT_TRUE(script.TakeTick(8).empty());
    EXPECT_EQ(script.TakeTick(9)[0].x, -2);
    // A tick that was skipped (the loop never ran it) is dropped, not replayed later.
    auto t20 = script.TakeTick(20);
    // Tick 12's capture was never taken, so a size of 1 shows it was dropped. The comment after
    // "Return" was cut off too.
    ASSERT_EQ(t20.size(), 1u);
    EXPECT_EQ(t20[0].text, "Return");

    AppScript::Command release;
    release.tick = 21;
    release.name = "release";
    script.Insert(release);
    EXPECT_EQ(script.TakeTick(21).size(), 1u);
    EXPECT_EQ(script.TakeTick(30)[0].name, "quit");
    EXPECT_TRUE(script.Empty());
}

TEST(AppScript, ControllerCommandsNameRealButtonsAndAxesWithValuesInRange) {
    struct Row {
        const char* line;
        bool ok;
    } rows[] = {
        {"3 pad a", true},
        {"3 pad START", true},  // names are case-insensitive
        {"3 padhold dpleft", true},
        {"3 padrelease rightshoulder", true},
        {"3 axis leftx -0.5", true},
        {"3 axis righttrigger 1", true},
        {"3 padremove", true},
        {"3 pad", false},
        {"3 pad z", false},
        {"3 axis leftx", false},
        {"3 axis leftx 1.5", false},
        {"3 axis leftx half", false},
        {"3 axis sideways 0.5", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        AppScript script;
        EXPECT_EQ(script.Parse(row.line), row.ok);
        // A rejected line must not make the script claim a pad, and neither does a pad's removal.
        EXPECT_EQ(script.UsesPad(), row.ok && std::string(row.line) != "3 padremove");
    }
    AppScript script;
    ASSERT_TRUE(script.Parse("4 axis lefty -0.25\n"));
    const auto due = script.TakeTick(4);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].text, "lefty");
    EXPECT_FLOAT_EQ(due[0].value, -0.25f);
}

TEST(AppScript, MissingFileIsAnError) {
    AppScript script;
    EXPECT_FALSE(script.Load("/nonexistent/script.txt"));
    EXPECT_FALSE(script.Errors().empty());
}

}  // namespace
