// The journey's files away from the game: the temple's block, the
// high-score table, the lifetime statistics, and saves that survive the game
// being killed while it writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"
#include "journey/Counter.h"
#include "journey/HighScoreList.h"
#include "journey/JourneyFile.h"
#include "journey/LifetimeStats.h"
#include "journey/TempleState.h"
#include "support/TempFolder.h"

// Checks the journey's stored data by writing it, reading it back and comparing. The temple block
// goes through a memory buffer, while high scores and statistics go through files in a temporary
// folder, some written by hand with odd, short or oversized content. The last test runs a child
// process that saves without pause, kills it at varying moments and loads what is left on disk.
// Values read from files are expected to be held to the same limits as values earned in play.
TEST(TempleStateFile, WrittenAndReadBackInTheSameOrder) {
    TempleState s;
    s.mWon = true;
    s.mDoorSealed[4] = false;
    s.mDoorDisabled[7] = false;
    s.mWorld = 4;  // a won journey is in world 5
    s.mNextSlot = 2;
    s.mScroll = 959.0f;
    s.mScrollTarget = 959.0f;
    s.mWinFrames = 1234;
    s.mFireworkAngle = 77.0f;
    s.mContinueFade = 0.5f;
    IOBuffer out;
    s.Write(out);
    EXPECT_EQ(out.Size(), 75);
    out.SetPosition(0);
    CheckedReader in(out);
    TempleState back;
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back, s);
}

// ----------------------------------------------------------- high scores

TEST(HighScores, AFirstStartGivesTheDefaultsHighestFirst) {
    HighScoreList table;
    table.SetSize(10);
    table.AddDefaults();
    const std::vector<std::pair<std::string, int>> expected = {
        {"Bodrin", 200000}, {"Pellix", 150000}, {"Tesk", 100000}, {"Tavenor", 50000}, {"Orsa", 25000},
        {"Quenby", 10000},  {"Fennick", 7500},  {"Lumo", 5000},   {"Cadwell", 2500},  {"Gristlebone", 1000}};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(table.At(i).name, expected[static_cast<size_t>(i)].first);
        EXPECT_EQ(table.At(i).score, expected[static_cast<size_t>(i)].second);
    }
}

TEST(HighScores, InsertionOrderTiesAndTheBottomOfTheTable) {
    HighScoreList table;
    table.SetSize(10);
    table.AddDefaults();
    struct Case {
        int score;
        int rank;  // -1: does not qualify
    };
    // A score must beat an entry to take its place. 1000 only equals the last default and stays
    // out, while 1001 takes rank 9; 50000 ties with rank 3 and goes to 4, and 7500 ties with rank
    // 6 and goes to 7.
    for (const Case& c : std::vector<Case>{{1000, -1}, {0, -1}, {1001, 9}, {50000, 4}, {250000, 0}, {7500, 7}})
        EXPECT_EQ(table.RankOf(c.score), c.rank) << c.score;
    table.Insert("Tie", 50000);
    EXPECT_EQ(table.At(3).name, "Tavenor") << "an equal score goes below";
    EXPECT_EQ(table.At(4).name, "Tie");
    EXPECT_EQ(table.At(9).name, "Cadwell") << "the last entry fell off";
    table.Insert("Bottom", 1000);
    EXPECT_FALSE(table.HasName("Bottom")) << "2500 is the lowest now; 1000 does not enter";
    // 100001 beats Tesk's 100000 and takes rank 2; the second one ties with the first and lands
    // below it at 3.
    table.Insert("Twice", 100001);
    table.Insert("Twice", 100001);
    EXPECT_EQ(table.At(2).name, "Twice");
    EXPECT_EQ(table.At(3).name, "Twice") << "one name may appear several times";
}

TEST(HighScores, SavedAndLoadedWithDefaultsFillingOnlyWhereTheyBeat) {
    TempFolder folder;
    const std::string path = (folder.Path() / "HighScoreJourney.SCORE").string();
    // The name differs from the default Bodrin only in case, and Zed's 5 is lower than every
    // default score.
    WriteText(path, "Other=kept\r\nNAME0=bodrin\r\nSCORE0=300000\r\nNAME1=Zed\r\nSCORE1=5\r\n");
    HighScoreList table;
    table.SetSize(10);
    table.Load(path);
    table.AddDefaults();
    EXPECT_EQ(table.At(0).name, "bodrin");
    EXPECT_FALSE(table.At(1).name == "Bodrin") << "a default present in any case is not added again";
    EXPECT_EQ(table.At(1).name, "Pellix");
    ASSERT_TRUE(table.Save());
    const std::string text = ReadAll(path);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("Other=kept", 0), 0u) << "other lines stay where they are: " << text;
    // AddDefaults is not called on this table, so what it holds must have come from the file.
    HighScoreList again;
    again.SetSize(10);
    again.Load(path);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(again.At(i).name, table.At(i).name);
        EXPECT_EQ(again.At(i).score, table.At(i).score);
    }
}

TEST(HighScores, ScoresAndNamesFromTheFileAreHeldToWhatPlayCanMake) {
    TempFolder folder;
    const std::string path = (folder.Path() / "HighScoreJourney.SCORE").string();
    // The name is far over the length limit, one score is the largest 32-bit value and the other
    // is negative; they must come back cut, lowered to the counter's top and raised to 0.
    WriteText(path, "NAME0=" + std::string(200000, 'q') + "\r\nSCORE0=2147483647\r\nNAME1=Low\r\nSCORE1=-5\r\n");
    HighScoreList table;
    table.SetSize(10);
    table.Load(path);
    EXPECT_EQ(table.At(0).name.size(), HighScoreList::kMaxNameLength);
    EXPECT_EQ(table.At(0).score, Counter::kMax);
    EXPECT_EQ(table.At(1).score, 0);
}

// ------------------------------------------------------------- statistics

TEST(LifetimeStatistics, AccumulateAcrossGamesAndKeepShortFilesSlots) {
    TempFolder folder;
    const std::string path = (folder.Path() / "Stats.DAT").string();
    {
        // Two integers make an eight-byte file. They fill the first two slots, and the slots the
        // file does not reach read as 0.
        IOBuffer eight;
        eight.WriteInt(5);
        eight.WriteInt(7);
        ASSERT_TRUE(eight.SaveFile(String(path.c_str())));
    }
    LifetimeStats stats;
    stats.Load(path);
    EXPECT_EQ(stats.Get(Stat::kLevelsCleared), 5);
    EXPECT_EQ(stats.Get(Stat::kBonusesCaught), 7);
    EXPECT_EQ(stats.Get(Stat::kGlorbsPopped), 0);
    // Two games, each adding its counters through the board's labels.
    for (int game = 0; game < 2; ++game) {
        stats.Add(Stat::kGlorbsPopped, 30);
        // The second game's 3 must not replace the first game's 4, while the added counters sum up
        // to 60 and 2.
        stats.Max(Stat::kLargestCombo, game == 0 ? 4 : 3);
        stats.Add(Stat::kMissedShots, 1);
        ASSERT_TRUE(stats.Save(path));
        // Loading after each save makes the totals pass through the file, so the second game adds
        // to what was stored.
        stats.Load(path);
    }
    // The eight-byte file has grown to the full 56 bytes, fourteen slots of four.
    EXPECT_EQ(ReadAll(path).size(), 56u);
    EXPECT_EQ(stats.Get(Stat::kGlorbsPopped), 60);
    EXPECT_EQ(stats.Get(Stat::kLargestCombo), 4);
    EXPECT_EQ(stats.Get(Stat::kMissedShots), 2);
    EXPECT_EQ(stats.Get(Stat::kLevelsCleared), 5);
    EXPECT_STREQ(StatTable::Label(Stat::kMissedShots), "") << "stored, never shown";
    // Two below the top, so adding 5 would pass it by 3.
    stats.mSlots[static_cast<size_t>(Stat::kGlorbsPopped)] = Counter::kMax - 2;
    stats.Add(Stat::kGlorbsPopped, 5);
    EXPECT_EQ(stats.Get(Stat::kGlorbsPopped), Counter::kMax) << "a counter stops at the top";
    stats.Max(Stat::kLargestCombo, INT32_MAX);
    EXPECT_EQ(stats.Get(Stat::kLargestCombo), Counter::kMax);
}

// --------------------------------------------------------- killed mid-save

namespace {

// A saved journey whose score tells which of two saves it is.
// Bytes after the journey (where a board's block would lie) make it large.
std::string JourneyBytes(int32_t score, int padding) {
    JourneyFile f;
    f.mScore = score;
    f.mLives = 3;
    IOBuffer out;
    f.Write(out);
    return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Size())) +
           std::string(static_cast<size_t>(padding), 'x');
}

}  // namespace

TEST(JourneyFileSaving, KilledWhileSavingLeavesTheOldOrTheNewSaveAndBothLoad) {
    TempFolder folder;
    const std::string path = (folder.Path() / "Journey.SAV").string();
    // Large enough that a write takes a while.
    const std::string first = JourneyBytes(1, 200000), second = JourneyBytes(2, 300000);
    {
        // A complete save is in place before the first fork, so a child killed before it writes
        // anything still leaves a file that loads.
        IOBuffer b;
        b.WriteBytes(first.data(), static_cast<int>(first.size()));
        ASSERT_TRUE(b.SaveFile(String(path.c_str())));
    }
    // A fixed seed gives the same series of delays on each run, though where a kill lands still
    // depends on scheduling.
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two journeys in turn until it is killed.
            IOBuffer a, b;
            a.WriteBytes(first.data(), static_cast<int>(first.size()));
            b.WriteBytes(second.data(), static_cast<int>(second.size()));
            // The loop has no end, so the child never returns into the test framework. It begins
            // with the second journey, which differs from the one first put on disk.
            for (int i = 0;; ++i) (i % 2 ? a : b).SaveFile(String(path.c_str()));
        }
        // Waits 0 to 19999 microseconds, so kills fall before, during and between saves.
        usleep(static_cast<useconds_t>(random() % 20000));
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up its write.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting until the child is gone keeps it from still writing while the file is read
        // below, and leaves no zombie behind.
        waitpid(child, &status, 0);
        IOBuffer file;
        ASSERT_TRUE(file.LoadFile(String(path.c_str()))) << "round " << round;
        CheckedReader in(file);
        JourneyFile f;
        ASSERT_TRUE(f.Read(in)) << "round " << round << ": " << in.Why();
        EXPECT_TRUE(f.mScore == 1 || f.mScore == 2);
        const std::string bytes(reinterpret_cast<const char*>(file.Data()), static_cast<size_t>(file.Size()));
        // Read takes only the journey at the front, so the whole file is compared too; that shows
        // a tail cut short or mixed from both saves.
        EXPECT_TRUE(bytes == first || bytes == second) << "round " << round;
    }
}
