// The journey's rules away from the game: the temple's doors through a
// world and the winning sequence, the high-score table, the lifetime
// statistics, and saves that survive the game being killed while it writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"
#include "gadgets/Button.h"
#include "gadgets/ResourceCache.h"
#include "screens/DifficultyMenu.h"
#include "screens/HighScoreList.h"
#include "screens/JourneyFile.h"
#include "screens/JourneyHost.h"
#include "screens/LifetimeStats.h"
#include "support/TempFolder.h"

namespace {

// A host that records what the temple asks for.
class RecordingJourneyHost : public JourneyHost {
public:
    bool TransitionRunning() const override { return false; }
    void StartTransition(int code) override { codes.push_back(code); }
    uint32_t UpdateCount() const override { return 0; }
    void ScreenOpened(const std::string&) override {}
    ResourceCatalog& LoadedResources() override { return ResourceCache::BuiltIn(); }
    void DoorChosen(const std::string& groupName) override { doors.push_back(groupName); }
    void DoorBonusLife() override { ++lives; }
    void SetJourneyWorld(int w) override { world = w; }
    void TempleBackToMainMenu() override { ++backs; }
    void JourneyWon() override { ++wins; }
    Sprite* DoorSprite(int) override { return nullptr; }
    const Image* DoorImage(int) override { return nullptr; }
    const Image* ShatterMask(int) override { return nullptr; }
    Sprite* MirroredSprite(const std::string&) override { return nullptr; }
    const HighScoreList& HighScores() const override { return table; }
    int HighScoreRank() const override { return -1; }
    const LifetimeStats& Stats() const override { return stats; }

    std::vector<int> codes;
    std::vector<std::string> doors;
    int lives = 0, world = 0, backs = 0, wins = 0;
    HighScoreList table;
    LifetimeStats stats;
};

class TempleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceCache::BuiltIn().SetPicturesEnabled(false);
        ResourceCache::BuiltIn().SetSoundsEnabled(false);
    }
    void TearDown() override {
        ResourceCache::BuiltIn().SetPicturesEnabled(true);
        ResourceCache::BuiltIn().SetSoundsEnabled(true);
    }
    // Updates until the pending door has opened (or a limit).
    int UntilOpen(DifficultyMenu& temple) {
        int n = 0;
        while (temple.State().mOpeningPending && n < 3000) {
            temple.Update();
            ++n;
        }
        return n;
    }
    RecordingJourneyHost host;
};

}  // namespace

TEST_F(TempleTest, TheFirstDoorOpensOnceTheScrollHasArrivedAndFiftyMoreFrames) {
    DifficultyMenu temple(&host);
    temple.ResetForShowing();
    EXPECT_FLOAT_EQ(temple.State().mScroll, TempleState::kTopScroll);
    for (int i = 0; i < DifficultyMenu::kStartupDelay; ++i) temple.Update();
    EXPECT_FLOAT_EQ(temple.State().mScroll, TempleState::kTopScroll) << "nothing scrolls during the start-up delay";
    const int frames = UntilOpen(temple);
    // 1337 at 3 a frame arrives in frame 446; the 50-frame pause counts from there.
    EXPECT_EQ(frames, 446 + 50);
    EXPECT_FALSE(temple.State().mDoorSealed[1]);
    EXPECT_FALSE(temple.State().mDoorDisabled[1]);
    EXPECT_EQ(temple.Flash(), 30);
    EXPECT_TRUE(temple.BoltActive());
    EXPECT_EQ(temple.ButtonToGoOn(), temple.DoorButton(1));
    // Only the open door takes a click: it starts "World 1-1".
    temple.Notify(temple.DoorButton(0));
    temple.Notify(temple.DoorButton(1));
    EXPECT_EQ(host.doors, (std::vector<std::string>{"World 1-1"}));
}

TEST_F(TempleTest, DoorsOpenMiddleLeftRightThenTheNextWorldAndWorldFiveEndsInTheWin) {
    DifficultyMenu temple(&host);
    UntilOpen(temple);
    struct Step {
        int world, slot;
        const char* group;
    };
    const std::vector<Step> order = {{0, 0, "World 1-2"}, {0, 2, "World 1-3"}, {1, 1, "World 2-1"}, {1, 0, "World 2-2"},
                                     {1, 2, "World 2-3"}, {2, 1, "World 3-1"}, {2, 0, "World 3-2"}, {2, 2, "World 3-3"},
                                     {3, 1, "World 4-1"}, {3, 0, "World 4-2"}, {3, 2, "World 4-3"}};
    int lives = 0;
    for (const Step& s : order) {
        temple.DoorCompleted();
        ++lives;
        EXPECT_EQ(host.lives, lives) << "a completed door gives a life";
        // Every door is closed until the next one opens.
        for (int i = 0; i < 12; ++i) EXPECT_TRUE(temple.State().mDoorDisabled[static_cast<size_t>(i)]) << s.group;
        temple.DoorCompleted();
        EXPECT_EQ(host.lives, lives) << "a second completion while the door is pending counts nothing";
        UntilOpen(temple);
        EXPECT_EQ(temple.State().mWorld, s.world) << s.group;
        EXPECT_EQ(temple.State().mNextSlot, s.slot) << s.group;
        EXPECT_EQ(host.world, s.world);
        host.doors.clear();
        temple.Notify(temple.ButtonToGoOn());
        EXPECT_EQ(host.doors, (std::vector<std::string>{s.group}));
    }
    // The right door of world 4 leads to world 5's single door.
    temple.DoorCompleted();
    UntilOpen(temple);
    EXPECT_EQ(temple.State().mWorld, 4);
    EXPECT_FALSE(temple.State().mWorld5Sealed);
    host.doors.clear();
    temple.Notify(temple.ButtonToGoOn());
    EXPECT_EQ(host.doors, (std::vector<std::string>{"World 5-1"}));
    // Finishing it wins the journey without another life.
    const int before = host.lives;
    temple.DoorCompleted();
    EXPECT_EQ(host.lives, before);
    EXPECT_TRUE(temple.State().mWon);
    EXPECT_FLOAT_EQ(temple.State().mScroll, 0.0f);
    EXPECT_FLOAT_EQ(temple.State().mScrollTarget, TempleState::kTopScroll);
}

TEST_F(TempleTest, TheWinningSequenceShakesThenFireworksThenTheContinueButton) {
    DifficultyMenu temple(&host);
    temple.StartWin();
    std::vector<int> shaking;
    int firstBurst = -1;
    for (int c = 1; c <= 1100; ++c) {
        const int countdown = temple.State().mFireworkCountdown;
        temple.Update();
        if (temple.State().mShaking) shaking.push_back(c);
        if (firstBurst < 0 && countdown == 1) firstBurst = c;
        if (c == 999) EXPECT_EQ(temple.ButtonToGoOn(), nullptr);
        if (c == 1000) EXPECT_NE(temple.ButtonToGoOn(), nullptr) << "the continue button at frame 1000";
    }
    ASSERT_EQ(shaking.size(), 99u + 99u + 199u);
    EXPECT_EQ(shaking.front(), 101);
    EXPECT_EQ(shaking.back(), 699);
    EXPECT_EQ(firstBurst, 769);
    EXPECT_FLOAT_EQ(temple.State().mContinueFade, 1.0f);
    temple.Notify(temple.ButtonToGoOn());
    EXPECT_EQ(host.wins, 1);
}

TEST_F(TempleTest, TheWheelMovesTheViewButNotBelowTheFloor) {
    DifficultyMenu temple(&host);
    temple.OnWheel(1);
    temple.OnWheel(1);
    EXPECT_FLOAT_EQ(temple.State().mScrollTarget, 40.0f);
    for (int i = 0; i < 5; ++i) temple.OnWheel(-1);
    EXPECT_FLOAT_EQ(temple.State().mScrollTarget, 0.0f);
}

TEST(TempleStateFile, WrittenAndReadBackInTheSameOrder) {
    TempleState s;
    s.mWon = true;
    s.mDoorSealed[4] = false;
    s.mDoorDisabled[7] = false;
    s.mWorld = 3;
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
    for (const Case& c : std::vector<Case>{{1000, -1}, {0, -1}, {1001, 9}, {50000, 4}, {250000, 0}, {7500, 7}})
        EXPECT_EQ(table.RankOf(c.score), c.rank) << c.score;
    table.Insert("Tie", 50000);
    EXPECT_EQ(table.At(3).name, "Tavenor") << "an equal score goes below";
    EXPECT_EQ(table.At(4).name, "Tie");
    EXPECT_EQ(table.At(9).name, "Cadwell") << "the last entry fell off";
    table.Insert("Bottom", 1000);
    EXPECT_FALSE(table.HasName("Bottom")) << "2500 is the lowest now; 1000 does not enter";
    table.Insert("Twice", 100001);
    table.Insert("Twice", 100001);
    EXPECT_EQ(table.At(2).name, "Twice");
    EXPECT_EQ(table.At(3).name, "Twice") << "one name may appear several times";
}

TEST(HighScores, SavedAndLoadedWithDefaultsFillingOnlyWhereTheyBeat) {
    TempFolder folder;
    const std::string path = (folder.Path() / "HighScoreJourney.SCORE").string();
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
    EXPECT_EQ(text.rfind("Other=kept", 0), 0u) << "other lines stay where they are: " << text;
    HighScoreList again;
    again.SetSize(10);
    again.Load(path);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(again.At(i).name, table.At(i).name);
        EXPECT_EQ(again.At(i).score, table.At(i).score);
    }
}

// ------------------------------------------------------------- statistics

TEST(LifetimeStatistics, AccumulateAcrossGamesAndKeepShortFilesSlots) {
    TempFolder folder;
    const std::string path = (folder.Path() / "Stats.DAT").string();
    {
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
        stats.Max(Stat::kLargestCombo, game == 0 ? 4 : 3);
        stats.Add(Stat::kMissedShots, 1);
        ASSERT_TRUE(stats.Save(path));
        stats.Load(path);
    }
    EXPECT_EQ(ReadAll(path).size(), 56u);
    EXPECT_EQ(stats.Get(Stat::kGlorbsPopped), 60);
    EXPECT_EQ(stats.Get(Stat::kLargestCombo), 4);
    EXPECT_EQ(stats.Get(Stat::kMissedShots), 2);
    EXPECT_EQ(stats.Get(Stat::kLevelsCleared), 5);
    EXPECT_STREQ(StatTable::Label(Stat::kMissedShots), "") << "stored, never shown";
    stats.mSlots[static_cast<size_t>(Stat::kGlorbsPopped)] = INT32_MAX;
    stats.Add(Stat::kGlorbsPopped, 5);
    EXPECT_EQ(stats.Get(Stat::kGlorbsPopped), INT32_MAX) << "a counter stops at the top";
}

// --------------------------------------------------------- killed mid-save

namespace {

// A saved journey whose score tells which of two saves it is.
std::string JourneyBytes(int32_t score, int padding) {
    JourneyFile f;
    f.mVersion = "1.00";
    f.mDoorGroup = std::string(static_cast<size_t>(padding), 'x');
    f.mScore = score;
    f.mLives = 3;
    IOBuffer out;
    f.Write(out);
    return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Size()));
}

}  // namespace

TEST(JourneyFileSaving, KilledWhileSavingLeavesTheOldOrTheNewSaveAndBothLoad) {
    TempFolder folder;
    const std::string path = (folder.Path() / "Journey.SAV").string();
    // Large enough that a write takes a while.
    const std::string first = JourneyBytes(1, 200000), second = JourneyBytes(2, 300000);
    {
        IOBuffer b;
        b.WriteBytes(first.data(), static_cast<int>(first.size()));
        ASSERT_TRUE(b.SaveFile(String(path.c_str())));
    }
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two journeys in turn until it is killed.
            IOBuffer a, b;
            a.WriteBytes(first.data(), static_cast<int>(first.size()));
            b.WriteBytes(second.data(), static_cast<int>(second.size()));
            for (int i = 0;; ++i) (i % 2 ? a : b).SaveFile(String(path.c_str()));
        }
        usleep(static_cast<useconds_t>(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        IOBuffer file;
        ASSERT_TRUE(file.LoadFile(String(path.c_str()))) << "round " << round;
        CheckedReader in(file);
        JourneyFile f;
        ASSERT_TRUE(f.Read(in)) << "round " << round << ": " << in.Why();
        EXPECT_TRUE(f.mScore == 1 || f.mScore == 2);
        const std::string bytes(reinterpret_cast<const char*>(file.Data()), static_cast<size_t>(file.Size()));
        EXPECT_TRUE(bytes == first || bytes == second) << "round " << round;
    }
}
