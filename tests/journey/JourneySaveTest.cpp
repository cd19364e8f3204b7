// The saved journey on the journey library alone: a file written by the
// game before the journey had a library of its own resumes mid-level and is
// written back byte for byte; damaged saves (every rule across fields, every
// counter's range) end in a new journey at the saved difficulty; files far
// too large are refused from their size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/IOBuffer.h"
#include "core/Random.h"
#include "core/String.h"
#include "gadgets/ResourceCache.h"
#include "game/BoardHost.h"
#include "game/Board_Aqua.h"
#include "journey/Counter.h"
#include "journey/Journey.h"
#include "support/GameDataFolder.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The board's view of the journey, as the game gives it.
class JourneyBoardHost : public BoardHost {
public:
    // Keeps a reference, so the journey must outlive the host and any board built on it.
    explicit JourneyBoardHost(Journey& journey) : j(journey) {}
    int World() const override { return j.mWorld; }
    int Difficulty() const override { return j.mDifficulty; }
    int DoorGroup() const override { return j.DoorGroupNumber(); }
    int LevelIndex() const override { return j.mLevelIndex; }
    void AddScore(int points) override { j.AddScore(points); }
    void AddProgress(int amount) override { j.AddProgress(amount); }
    void SetProgressTarget(int target) override { j.SetProgressTarget(target); }
    void ZeroLevelStats() override { j.ZeroLevelStats(); }
    // The board counts by Stat while the journey counts by level slot, so the statistic is
    // translated on the way.
    void CountLevelStat(Stat stat, int add) override { j.CountLevelStat(StatTable::LevelSlot(stat), add); }
    void MaxLevelStat(Stat stat, int value) override { j.MaxLevelStat(StatTable::LevelSlot(stat), value); }
    Journey& j;
};

std::string Bytes(const IOBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Size()));
}

IOBuffer Buffer(const std::string& s) {
    IOBuffer b;
    b.WriteBytes(s.data(), static_cast<int>(s.size()));
    // Writing moves the position to the end; readers of this buffer have to start at the first
    // byte.
    b.SetPosition(0);
    return b;
}

int32_t IntAt(const std::string& s, size_t at) {
    int32_t v;
    // Copied byte by byte because fields need not be aligned: single-byte flags and the 75-byte
    // temple block shift what follows.
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
void PutInt(std::string& s, size_t at, int32_t v) { std::memcpy(s.data() + at, &v, 4); }
// A text is a four-byte length followed by that many characters, so one of length 5 takes 9 bytes.
size_t SkipText(const std::string& s, size_t at) { return at + 4 + static_cast<size_t>(IntAt(s, at)); }

// Where the fields lie, walked as the reader reads.
struct Layout {
    size_t score, lives, world, difficulty, temple, inLevel, gamePresent, game, progressCount, levelIndex, stats,
        lifeScore, boardPresent, board;
};

// Works out byte offsets from the text lengths found in this save. They stay right only while
// edits overwrite bytes in place or cut the end; inserting anything would shift the later fields.
Layout Walk(const std::string& s) {
    Layout l{};
    // Two texts come first, then eight four-byte shuffle entries, so the first entry lies at score
    // - 32 and the second at score - 28.
    size_t at = SkipText(s, SkipText(s, 0)) + 32;
    l.score = at;
    l.lives = at + 4;
    l.world = at + 8;
    l.difficulty = at + 12;
    l.temple = at + 16;
    l.inLevel = l.temple + 75;
    l.gamePresent = l.inLevel + 1;
    l.game = l.gamePresent + 1;
    // The game block begins with four bytes and a text of variable length, so the counters after
    // it can only be placed by reading that length.
    at = SkipText(s, l.game + 4);
    l.progressCount = at;
    l.levelIndex = at + 8;
    l.stats = at + 12;
    // Eight level statistics of four bytes each lie before the life score.
    l.lifeScore = l.stats + 32;
    l.boardPresent = l.lifeScore + 4 + 8 + 1;
    l.board = l.boardPresent + 1;
    return l;
}

// Temple block offsets.
constexpr size_t kTempleWon = 0, kTempleDoor0Disabled = 4, kTempleWorld5Disabled = 28, kTemplePending = 30,
                 kTempleWinFrames = 31, kTempleFrames = 47, kTempleWorld = 51, kTempleSlot = 55;
// Board block offsets: the win countdown and pause, and the win flags.
constexpr size_t kBoardWinCountdown = 84, kBoardWinDelay = 88, kBoardWinStarted = 116 + 11,
                 kBoardWonReported = 116 + 12;

class JourneySaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Turns off pictures and sounds for the built-in cache, which the whole process shares;
        // TearDown turns them on again so that later tests are not affected.
        ResourceCache::BuiltIn().SetPicturesEnabled(false);
        ResourceCache::BuiltIn().SetSoundsEnabled(false);
        std::error_code ec;
        fs::copy(fs::path(GLORB_GAME_DIR) / "Levels", data.Folder().Path() / "Levels", fs::copy_options::recursive, ec);
        fixture = ReadAll(std::string(GLORB_SOURCE_DIR) + "/tests/fixtures/journey-format1-in-level.sav");
        // Stops before Walk when the fixture is missing or cut, since Walk takes lengths and
        // offsets straight from its bytes.
        ASSERT_GT(fixture.size(), 200u);
        layout = Walk(fixture);
    }
    void TearDown() override {
        ResourceCache::BuiltIn().SetPicturesEnabled(true);
        ResourceCache::BuiltIn().SetSoundsEnabled(true);
    }

    // The level rebuilt as the game builds it.
    std::function<Board*()> Rebuild(Journey& j, BoardHost& h) {
        return [this, &j, &h]() -> Board* {
            // Only the first level can be rebuilt here; for another index it returns null.
            if (j.mLevelIndex != 0) return nullptr;
            board = std::make_unique<Board_Aqua>(&h);
            board->LoadLevel("Aqua");
            board->BuildTitle();
            board->BeginPlay();
            return board.get();
        };
    }

    Journey::Resume Resume(Journey& j, const std::string& bytes, std::string* why = nullptr) {
        board.reset();
        IOBuffer file = Buffer(bytes);
        JourneyBoardHost h(j);
        // The fixture's own journey gets the lasting host, because tests go on ticking its board.
        // Another journey gets the local one, which ends with this call, so its board must not be
        // ticked afterwards.
        return j.Read(file, Rebuild(j, &j == &journey ? static_cast<BoardHost&>(host) : h), why);
    }

    GameDataFolder data;
    std::string fixture;
    Layout layout{};
    Journey journey;
    JourneyBoardHost host{journey};
    // Declared last and so destroyed first, while the host and the journey it points to still
    // exist.
    std::unique_ptr<Board> board;
};

}  // namespace

TEST_F(JourneySaveTest, TheFirstFormatsSaveResumesInItsLevelAndIsWrittenBackByteForByte) {
    std::string why;
    ASSERT_EQ(Resume(journey, fixture, &why), Journey::Resume::kLevel) << why;
    ASSERT_NE(journey.BoardInPlay(), nullptr);
    EXPECT_EQ(journey.BoardInPlay(), board.get());
    EXPECT_EQ(journey.mDoorGroup, "World 1-1");
    EXPECT_EQ(journey.mDifficulty, 1);
    EXPECT_EQ(journey.mScore, IntAt(fixture, layout.score));
    EXPECT_EQ(journey.mScoreText, std::to_string(journey.mScore));
    EXPECT_TRUE(journey.UnderWay());
    // Written before the ticks below, which would change the board and with it the bytes.
    IOBuffer again;
    journey.Write(again, true);
    EXPECT_EQ(Bytes(again), fixture) << "every field comes back as it was, in the same bytes";
    // And the level plays on from there.
    for (int t = 0; t < 200; ++t) board->Tick();
}

TEST_F(JourneySaveTest, ASaveAtTheTempleRoundTripsWithoutAGame) {
    Random random(3);
    journey.Choose(2, random);
    journey.Begin();
    // Puts the temple in the state after its first door has opened. A save with no open door, none
    // pending and no win counts as damaged.
    journey.mTemple.mOpeningPending = false;
    journey.mTemple.mDoorDisabled[1] = journey.mTemple.mDoorSealed[1] = false;
    journey.AddScore(4321);
    journey.mTemple.mScroll = 120.0f;
    IOBuffer out;
    journey.Write(out, false);
    const std::string saved = Bytes(out);
    Journey back;
    IOBuffer file = Buffer(saved);
    // No rebuild function is needed, since a save made at the temple holds no board.
    ASSERT_EQ(back.Read(file, nullptr), Journey::Resume::kTemple);
    EXPECT_EQ(back.mScore, 4321);
    EXPECT_EQ(back.mDifficulty, 2);
    EXPECT_EQ(back.mShuffle, journey.mShuffle);
    EXPECT_EQ(back.mTemple, journey.mTemple);
    // Writing the loaded journey again also covers the fields not compared one by one above.
    IOBuffer again;
    back.Write(again, false);
    EXPECT_EQ(Bytes(again), saved);
}

TEST_F(JourneySaveTest, ADamagedSaveStartsANewJourneyAtTheSavedDifficultyAndKeepsTheShuffle) {
    const Layout& l = layout;
    const size_t t = l.temple, b = l.board;
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    // Each case spoils one thing in a copy of the good fixture, so a refusal can be traced to that
    // rule. The first group breaks the range of a single field, the second leaves fields that do
    // not fit together, and the last cuts the file short.
    const std::vector<Case> cases = {
        // Fields out of their ranges.
        {"shuffle entry 8", [&](std::string& s) { PutInt(s, l.score - 32, 8); }},
        {"shuffle repeats an entry", [&](std::string& s) { PutInt(s, l.score - 28, IntAt(s, l.score - 32)); }},
        {"score past the counters' top", [&](std::string& s) { PutInt(s, l.score, INT_MAX); }},
        {"score below 0", [&](std::string& s) { PutInt(s, l.score, -1); }},
        {"no lives", [&](std::string& s) { PutInt(s, l.lives, 0); }},
        {"lives past the top", [&](std::string& s) { PutInt(s, l.lives, INT_MAX); }},
        {"world 5 of 0..4", [&](std::string& s) { PutInt(s, l.world, 5); }},
        {"temple world -1", [&](std::string& s) { PutInt(s, t + kTempleWorld, -1); }},
        {"next door slot 3", [&](std::string& s) { PutInt(s, t + kTempleSlot, 3); }},
        {"progress count past the top", [&](std::string& s) { PutInt(s, l.progressCount, INT_MAX); }},
        {"progress count below 0", [&](std::string& s) { PutInt(s, l.progressCount, -5); }},
        {"level index -1", [&](std::string& s) { PutInt(s, l.levelIndex, -1); }},
        {"a level statistic past the top", [&](std::string& s) { PutInt(s, l.stats + 4 * 5, INT_MAX); }},
        {"a level statistic below 0", [&](std::string& s) { PutInt(s, l.stats, -1); }},
        {"life score below 0", [&](std::string& s) { PutInt(s, l.lifeScore, -1); }},
        {"life score past the top", [&](std::string& s) { PutInt(s, l.lifeScore, INT_MAX); }},
        // Rules across fields.
        {"in a level without a board", [&](std::string& s) { s[l.boardPresent] = 0; }},
        {"a board while not in a level", [&](std::string& s) { s[l.inLevel] = 0; }},
        {"the journey's world is not the temple's",
         [&](std::string& s) {
             // 4 and 0 are both valid worlds; only their disagreement makes the save damaged.
             PutInt(s, l.world, 4);
             PutInt(s, t + kTempleWorld, 0);
         }},
        {"no open door and no win",
         [&](std::string& s) {
             // The disabled flags lie two bytes apart: door 0 at offset 4, door 11 at 26, and
             // world 5's own at 28.
             for (size_t d = 0; d < 12; ++d) s[t + kTempleDoor0Disabled + 2 * d] = 1;
             s[t + kTempleWorld5Disabled] = 1;
             // A door about to open would still give the player a way on, so this flag has to be
             // cleared as well.
             s[t + kTemplePending] = 0;
         }},
        {"a won journey outside world 5", [&](std::string& s) { s[t + kTempleWon] = 1; }},
        {"a win begun whose pause never ends",
         [&](std::string& s) {
             // With the win begun and its pause already at 0, nothing would be left to count down
             // to the win.
             s[b + kBoardWinStarted] = 1;
             PutInt(s, b + kBoardWinDelay, 0);
         }},
        {"a win reported before it began", [&](std::string& s) { s[b + kBoardWonReported] = 1; }},
        {"a win pause before the win", [&](std::string& s) { PutInt(s, b + kBoardWinDelay, 300); }},
        {"a win countdown past its start", [&](std::string& s) { PutInt(s, b + kBoardWinCountdown, 6); }},
        // The file ends early.
        {"cut in the temple", [&](std::string& s) { s.resize(t + 40); }},
        {"cut in the board", [&](std::string& s) { s.resize(b + 100); }},
    };
    const int savedDifficulty = IntAt(fixture, l.difficulty);
    for (const Case& c : cases) {
        std::string bad = fixture;
        c.damage(bad);
        Journey j;
        JourneyBoardHost h(j);
        // A valid order set before the read; finding it unchanged shows that nothing of the
        // damaged file's shuffle was taken over.
        j.mShuffle = {3, 1, 4, 0, 5, 2, 7, 6};
        // Differs from the fixture's 1, so the check below can tell the saved difficulty from the
        // one in memory.
        j.mDifficulty = 2;
        std::string why;
        board.reset();
        IOBuffer file = Buffer(bad);
        ASSERT_EQ(j.Read(file, Rebuild(j, h), &why), Journey::Resume::kDamaged) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        // A board may have been built before the damage was found; the journey must not keep it.
        EXPECT_EQ(j.BoardInPlay(), nullptr) << c.name;
        EXPECT_FALSE(j.UnderWay()) << c.name << ": the temple begins a new journey";
        // This holds for the cut files too, because the difficulty lies just ahead of the temple
        // block where the earliest cut falls.
        EXPECT_EQ(j.mDifficulty, savedDifficulty) << c.name << ": at the saved difficulty, " << why;
        EXPECT_EQ(j.mShuffle, (std::array<int, 8>{3, 1, 4, 0, 5, 2, 7, 6})) << c.name;
        EXPECT_EQ(j.mScore, 0) << c.name;
        EXPECT_EQ(j.mLives, Journey::kStartLives) << c.name;
    }
}

TEST_F(JourneySaveTest, AResumeThatCannotTellItsDifficultyStartsAtNormalNotTheOneInMemory) {
    // The nearest values outside the difficulties 0 to 2, above and below.
    for (int32_t difficulty : {3, -1}) {
        std::string bad = fixture;
        PutInt(bad, layout.difficulty, difficulty);
        Journey j;
        j.mDifficulty = 2;
        ASSERT_EQ(Resume(j, bad), Journey::Resume::kDamaged);
        EXPECT_EQ(j.mDifficulty, Journey::kDefaultDifficulty) << difficulty;
    }
}

TEST_F(JourneySaveTest, TheTemplesFrameCountersAreHeldBelowTheirTop) {
    std::string save = fixture;
    // Unlike the score or the lives, a frame counter past the top does not make the save damaged:
    // it is lowered to the top and the level still resumes.
    PutInt(save, layout.temple + kTempleFrames, INT_MAX);
    PutInt(save, layout.temple + kTempleWinFrames, INT_MAX);
    ASSERT_EQ(Resume(journey, save), Journey::Resume::kLevel);
    EXPECT_EQ(journey.mTemple.mFrames, Counter::kMax);
    EXPECT_EQ(journey.mTemple.mWinFrames, Counter::kMax);
}

TEST_F(JourneySaveTest, OnlyVersionTextsOfKnownFormatsAreJourneys) {
    TempFolder folder;
    const std::string path = (folder.Path() / "Journey.SAV").string();
    auto write = [&](const std::string& bytes) {
        IOBuffer b = Buffer(bytes);
        ASSERT_TRUE(b.SaveFile(String(path.c_str())));
    };
    write(fixture);
    EXPECT_TRUE(Journey::HasSaved(path));
    // An empty file, a lone version text, and an unknown version followed by the rest of the good
    // fixture. The lengths 9 and 10 are given because the literals contain zero bytes, which would
    // otherwise end them early.
    for (const std::string& foreign : {std::string(),
                                       std::string("\x05\0\0\0"
                                                   "0.99\0",
                                                   9),
                                       std::string("\x06\0\0\0"
                                                   "1.0.0\0",
                                                   10) +
                                           fixture.substr(9)}) {
        write(foreign);
        // Asked before Load, since Load empties a file it does not recognise.
        EXPECT_FALSE(Journey::HasSaved(path));
        Journey j;
        EXPECT_EQ(j.Load(path, nullptr), Journey::Resume::kNothing);
        EXPECT_EQ(ReadAll(path).size(), 0u) << "a file of no known format is emptied";
    }
}

TEST_F(JourneySaveTest, FilesFarLargerThanAnySaveAreRefusedFromTheirSize) {
    TempFolder folder;
    const std::string save = (folder.Path() / "Journey.SAV").string();
    const std::string stats = (folder.Path() / "Stats.DAT").string();
    for (const std::string& path : {save, stats}) {
        // A sparse 3 GB file that starts like a good one.
        IOBuffer head = Buffer(path == save ? fixture : std::string(56, '\x07'));
        // The valid start matters: a reader that looked only at the first bytes would accept the
        // file.
        ASSERT_TRUE(head.SaveFile(String(path.c_str())));
        // Extends the file to 3221225472 bytes, more than a 32-bit int can hold, without writing
        // the gap. The LL keeps the shift itself from overflowing.
        ASSERT_EQ(truncate(path.c_str(), 3LL << 30), 0);
    }
    // Both begin like good files; read whole they would be taken.
    EXPECT_FALSE(Journey::HasSaved(save));
    Journey j;
    EXPECT_EQ(j.Load(save, nullptr), Journey::Resume::kNothing);
    j.LoadStats(stats);
    // The stored head is filled with 7s, so a slot read from it would not be 0.
    for (int slot = 0; slot < LifetimeStats::kSlotCount; ++slot)
        EXPECT_EQ(j.mStats.mSlots[static_cast<size_t>(slot)], 0);
}
