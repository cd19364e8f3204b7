// The saved journey inside the game: a busy level saved and resumed field by
// field, and damaged saves (one per rule the reader checks, truncations at
// every block boundary) that must end in a new journey at the temple with
// nothing of the damaged file taken over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/GlorbBurstersApp.h"
#include "core/IOBuffer.h"
#include "gadgets/ResourceCache.h"
#include "game/Board.h"
#include "game/Bonus.h"
#include "game/Bot.h"
#include "game/ChainCheck.h"
#include "game/Glorb.h"
#include "game/Segment.h"
#include "game/Track.h"
#include "graphics/Graphics.h"
#include "journey/TrackBlock.h"
#include "screens/DifficultyMenu.h"
#include "screens/Game.h"
#include "support/GameDataFolder.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an application with its own data folder, one selected profile and real level
// files, with pictures and sounds off. The graphics settings and the resource cache are global, so
// both are put back at the end.
class JourneySaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        gGraphics.SetDefaults();
        ResourceCache::BuiltIn().SetPicturesEnabled(false);
        ResourceCache::BuiltIn().SetSoundsEnabled(false);
        std::error_code ec;
        fs::copy(fs::path(GLORB_GAME_DIR) / "Levels", data.Folder().Path() / "Levels", fs::copy_options::recursive, ec);
        // Set before the profile is added, so that the profile and its saved journey belong to the
        // temporary folder.
        app.mProfiles.SetUserFolder(String(data.Folder().Str().c_str()));
        app.mProfiles.Add("Tester");
        app.mProfiles.Select(0);
        for (int i = 0; i < 5; ++i)
            app.mLevelDocuments[static_cast<size_t>(i)].Load(
                String(("Data\\Difficulty" + std::to_string(i + 1) + ".CFG").c_str()));
        // Two short groups are enough: the tests enter the first door, and the second gives the
        // journey somewhere to go on to.
        app.mLevelGroups = {{"World 1-1", {"Aqua", "Snail"}}, {"World 1-2", {"Forest", "Beach"}}};
    }
    void TearDown() override {
        ResourceCache::BuiltIn().SetPicturesEnabled(true);
        ResourceCache::BuiltIn().SetSoundsEnabled(true);
        gGraphics.SetDefaults();
    }

    // Runs whole application frames: the count, then the gadgets, then PostUpdate. The order
    // matters to code that reads the new count or leaves work for the end of the frame.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++app.mUpdateCount;
            app.mGadgets.Update();
            app.PostUpdate();
        }
    }
    // Until the running transition has switched and gone.
    void Settle() {
        // Gives up after 200 ticks without failing, so callers check afterwards that the game or
        // the temple they expect is there.
        for (int i = 0; i < 200 && app.TransitionRunning(); ++i) Tick();
    }

    // A journey at the first door, in its first level, with the chain
    // running, a loose run of balls ahead of it, a falling coin and a shot in
    // the air. The saved bytes are returned.
    std::string BusyLevel() {
        // The damaged-save test relies on this value: it holds 2 in memory while loading and
        // expects the saved 1 back.
        app.mJourney.mDifficulty = 1;
        app.ShowTemple();
        app.DoorChosen("World 1-1");
        Settle();
        EXPECT_NE(app.mGame, nullptr);
        Board* board = app.mGame->mBoard;
        EXPECT_NE(board, nullptr);
        board->MutableState().mStartDelay = 0;
        Bot bot;
        Track& track = *board->Tracks()[0];
        bool loose = false;
        for (int t = 0; t < 4000; ++t) {
            Tick();
            // The flag lets the loose run and the coin be added only once, as soon as the rear
            // ball has passed 300 and the chain is well on its way.
            if (!loose && track.RearBall() != nullptr && track.RearBall()->mDistance > 300.0f) {
                // A loose run far ahead of the chain.
                track.PlaceSegment(static_cast<float>(track.mLength) * 0.6f, {0, 1, 2}, 0.0f, false);
                board->AddBonus(Bonus::kCoin, 400.0f, 100.0f);
                loose = true;
            }
            Bot::Action a = bot.Think(*board);
            if (a.move) board->SetAim(a.x, board->AimY());
            // Only the aim is taken from the bot. Firing waits for the loose run, and the order of
            // the tests means TryFire is not called before that or while the launcher is not
            // ready.
            const bool fired = loose && board->GetLauncher().Ready() && board->TryFire();
            // Stops in the same tick as the shot, before another update can land it or join the
            // segments. If only one segment is left the search goes on.
            if (fired && track.Segments().size() >= 2) break;
        }
        // These checks matter beyond this helper: the damage cases overwrite fields of a shot and
        // a segment, which must exist in the saved bytes.
        EXPECT_FALSE(board->Shots().empty()) << "a shot in the air";
        EXPECT_GE(track.Segments().size(), 2u) << "a loose segment";
        EXPECT_GT(track.Balls().size(), 10u);
        IOBuffer out;
        app.WriteJourney(out);
        // Copied with an explicit length because the save holds zero bytes, which would end a
        // plain C string early.
        return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Size()));
    }

    // Puts bytes on disk exactly as given, without going through the application's own saving, so
    // damaged files can be planted.
    void WriteSave(const std::string& bytes) {
        IOBuffer file;
        file.WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
        ASSERT_TRUE(file.SaveFile(String(app.JourneyPath().c_str())));
    }

    // Declared before the application, so the folder is destroyed after it and still exists while
    // the application shuts down.
    GameDataFolder data;
    GlorbBurstersApp app;
};

// Where the fields of a saved level lie, found by walking the file as the
// reader does.
struct Layout {
    size_t shuffle = 0, world = 0, difficulty = 0, temple = 0, inLevel = 0, levelIndex = 0, progress = 0, board = 0;
    size_t trackCount = 0, track = 0, waveCount = 0, ballCount = 0, flags = 0, firstRecord = 0, firstBall = 0;
    size_t robotCount = 0, segmentCount = 0, firstSegmentBalls = 0, pending = 0, trackEnd = 0;
    size_t shotCount = 0, creatureCount = 0, bonusCount = 0, launcher = 0;
    int balls = 0;
};

int32_t IntAt(const std::string& s, size_t at) {
    int32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
// Overwrites four bytes in place. The length of the save doesn't change, so offsets found by Walk
// stay valid after the damage.
void PutInt(std::string& s, size_t at, int32_t v) { std::memcpy(s.data() + at, &v, 4); }
void PutFloat(std::string& s, size_t at, float v) { std::memcpy(s.data() + at, &v, 4); }
size_t SkipString(const std::string& s, size_t at) { return at + 4 + static_cast<size_t>(IntAt(s, at)); }

// Finds each field by adding up block sizes and the counts stored in the save. The sizes are
// written out here, so a change to the save format must be repeated in this function, or the
// damage lands in the wrong field.
Layout Walk(const std::string& s) {
    Layout l;
    // Two strings stand at the front, each a four-byte length followed by its bytes, so the inner
    // call finds the start of the second.
    size_t at = SkipString(s, SkipString(s, 0));
    l.shuffle = at;
    at += 32 + 8;
    l.world = at;
    l.difficulty = at + 4;
    l.temple = at + 8;
    // The temple block takes 75 bytes. The damage cases reach into it at 51 for its world, 55 for
    // the next slot and 67 for the scroll.
    at = l.temple + 75;
    l.inLevel = at;
    at += 2 + 4;
    at = SkipString(s, at);
    l.levelIndex = at + 8;
    // Two floats lie here, the progress and then the shown progress; with two more bytes they lead
    // up to the board, 10 bytes further on. The progress target sits 4 bytes before the level
    // index.
    l.progress = at + 12 + 32 + 4;
    l.board = at + 12 + 32 + 4 + 8 + 2;
    l.trackCount = l.board + 132;
    l.track = l.trackCount + 4;
    l.waveCount = l.track + 158;
    at = l.waveCount;
    // Two lists in a row have this form, a count and then 41 bytes for each entry. With 3 entries,
    // a list takes 4 + 123 = 127 bytes.
    at += 4 + 41 * static_cast<size_t>(IntAt(s, at));
    at += 4 + 41 * static_cast<size_t>(IntAt(s, at));
    l.ballCount = at;
    l.balls = IntAt(s, at);
    l.flags = at + 4;
    at = l.flags + static_cast<size_t>(l.balls);
    // All the flags come first, one byte a ball, and the records follow. This is the first record
    // of either kind; the robot colour case adds 16 + 70 to it and so needs a robot at the front.
    l.firstRecord = at;
    for (int i = 0; i < l.balls; ++i) {
        const bool robot = s[l.flags + static_cast<size_t>(i)] == 1;
        // Zero stands for not found yet, which works because no record can lie at the start of the
        // save.
        if (!robot && l.firstBall == 0) l.firstBall = at;
        // A robot's record has 16 extra bytes in front of the ordinary ball data, so records
        // differ in length and can't be reached by multiplying.
        at += (robot ? 16 : 0) + TrackBlock::kBallBytes;
    }
    l.robotCount = at;
    at += 4 + 4 * static_cast<size_t>(IntAt(s, at));
    l.segmentCount = at;
    const int segments = IntAt(s, at);
    at += 4;
    for (int i = 0; i < segments; ++i) {
        if (i == 0) l.firstSegmentBalls = at + 9;
        // A segment has 9 bytes before its ball indices, with the count at offset 5. Three balls
        // take 9 + 12 = 21 bytes.
        at += 9 + 4 * static_cast<size_t>(IntAt(s, at + 5));
    }
    l.pending = at;
    at += 4 + 4 * static_cast<size_t>(IntAt(s, at));
    // One byte tells whether a single ball follows; only a 1 adds its bytes. The closing 24 bytes
    // are there either way.
    at += 1 + (s[at] == 1 ? TrackBlock::kBallBytes : 0) + 24;
    l.trackEnd = at;
    // The shots begin where the track ends, which holds for one track only; the damage test
    // asserts that count before using the offsets.
    l.shotCount = at;
    at += 4 + (4 + TrackBlock::kBallBytes) * static_cast<size_t>(IntAt(s, at));
    l.creatureCount = at;
    const int creatures = IntAt(s, at);
    at += 4;
    for (int c = 0; c < creatures; ++c) at += 4 + 4 + 4 + 1;  // no fuses while the level runs
    l.bonusCount = at;
    at += 4 + 52 * static_cast<size_t>(IntAt(s, at));
    l.launcher = at;
    return l;
}

}  // namespace

TEST_F(JourneySaveTest, ABusyLevelResumesFieldByFieldAndPlaysOn) {
    const std::string saved = BusyLevel();
    const std::array<int, 8> shuffle = app.mJourney.mShuffle;
    const int32_t score = app.mGame->Model().mScore;
    WriteSave(saved);
    app.SaveJourney();  // leaves the level for good
    Tick(3);
    ASSERT_EQ(app.mGame, nullptr);
    // SaveJourney has just written the file itself, so the bytes to be compared are put back
    // before loading.
    WriteSave(saved);
    // Deliberately different values, so the later checks on shuffle and score can pass only if the
    // load replaced them.
    app.mJourney.mShuffle = {7, 6, 5, 4, 3, 2, 1, 0};
    app.mJourney.mScore = 0;

    app.LoadJourney();
    ASSERT_NE(app.mGame, nullptr);
    ASSERT_NE(app.mGame->mBoard, nullptr);
    IOBuffer again;
    app.WriteJourney(again);
    // Compared before any tick, since a single update would move the balls and the shot. Writing
    // the loaded journey again covers the whole save in one comparison.
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(again.Data()), static_cast<size_t>(again.Size())), saved)
        << "every saved field comes back as it was";
    EXPECT_EQ(app.mJourney.mShuffle, shuffle);
    EXPECT_EQ(app.mGame->Model().mScore, score);
    EXPECT_EQ(app.mGame->mBoard->Shots().size(), 1u);

    // The switch goes straight into the level, without the temple.
    Settle();
    ASSERT_NE(app.mGame, nullptr);
    EXPECT_TRUE(app.mGadgets.Objects().IndexOf(app.mGame) >= 0);
    EXPECT_TRUE(app.mGadgets.Objects().IndexOf(app.mTemple) < 0);
    for (int t = 0; t < 300; ++t) {
        Tick();
        ASSERT_NE(app.mGame, nullptr);
        std::string problem;
        // Checked after each tick, so a chain that was restored with bad links shows up at the
        // tick where it first breaks a rule.
        ASSERT_TRUE(ChainCheck::Check(*app.mGame->mBoard->Tracks()[0], &problem)) << problem << " at tick " << t;
    }
}

TEST_F(JourneySaveTest, ASaveAtTheTempleResumesAtTheSameDoorAndScroll) {
    app.mJourney.mDifficulty = 0;
    app.ShowTemple();
    Tick(1000);  // the first door opens
    app.mJourney.mScore = 1234;
    app.mJourney.mLives = 2;
    const TempleState state = app.mTemple->State();
    ASSERT_FALSE(state.mDoorSealed[1]);
    app.SaveJourney();
    app.DropTemple();
    app.mJourney.mScore = 0;
    app.LoadJourney();
    Settle();
    ASSERT_NE(app.mTemple, nullptr);
    EXPECT_EQ(app.mGame, nullptr);
    TempleState now = app.mTemple->State();
    // The frame count goes on while the transition settles after the load, so it is taken out of
    // the comparison; everything else must match.
    now.mFrames = state.mFrames;
    EXPECT_EQ(now, state);
    EXPECT_EQ(app.mJourney.mScore, 1234);
    EXPECT_EQ(app.mJourney.mLives, 2);
}

TEST_F(JourneySaveTest, ADamagedSaveStartsANewJourneyAtTheTempleAndKeepsTheShuffle) {
    const std::string good = BusyLevel();
    const Layout l = Walk(good);
    ASSERT_GT(l.balls, 3);
    ASSERT_GE(IntAt(good, l.shotCount), 1);
    ASSERT_GE(IntAt(good, l.bonusCount), 1);
    ASSERT_EQ(IntAt(good, l.trackCount), 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    // Each case changes one thing in a copy of the good save. Counts are tried both ways: 5000
    // waves break the limit of 4096, while 4000 keep it but would need 164000 bytes for their
    // entries.
    const std::vector<Case> cases = {
        {"shuffle repeats an entry", [&](std::string& s) { PutInt(s, l.shuffle + 4, IntAt(s, l.shuffle)); }},
        {"shuffle entry above 7", [&](std::string& s) { PutInt(s, l.shuffle, 9); }},
        {"world 5", [&](std::string& s) { PutInt(s, l.world, 5); }},
        {"difficulty 3", [&](std::string& s) { PutInt(s, l.difficulty, 3); }},
        {"temple world -1", [&](std::string& s) { PutInt(s, l.temple + 51, -1); }},
        {"next door slot 3", [&](std::string& s) { PutInt(s, l.temple + 55, 3); }},
        {"temple scroll NaN", [&](std::string& s) { PutFloat(s, l.temple + 67, nan); }},
        {"level index -1", [&](std::string& s) { PutInt(s, l.levelIndex, -1); }},
        {"progress NaN", [&](std::string& s) { PutFloat(s, l.progress, nan); }},
        {"two tracks on a one-track board", [&](std::string& s) { PutInt(s, l.trackCount, 2); }},
        {"next robot colour not a robot's", [&](std::string& s) { PutInt(s, l.track + 124, -5); }},
        {"wave count above 4096", [&](std::string& s) { PutInt(s, l.waveCount, 5000); }},
        {"wave count beyond the bytes left", [&](std::string& s) { PutInt(s, l.waveCount, 4000); }},
        {"ball count above 100000", [&](std::string& s) { PutInt(s, l.ballCount, 200000); }},
        {"ball count beyond the bytes left", [&](std::string& s) { PutInt(s, l.ballCount, 90000); }},
        {"ball colour 8", [&](std::string& s) { PutInt(s, l.firstBall + 70, 8); }},
        {"robot colour -3", [&](std::string& s) { PutInt(s, l.firstRecord + 16 + 70, -3); }},
        {"ball distance NaN", [&](std::string& s) { PutFloat(s, l.firstBall + 38, nan); }},
        {"gap ball index out of range", [&](std::string& s) { PutInt(s, l.firstBall + 78, l.balls); }},
        {"a robot flag on an ordinary ball",
         [&](std::string& s) {
             for (int i = 0; i < l.balls; ++i)
                 if (s[l.flags + static_cast<size_t>(i)] == 0) {
                     // Only the flag changes, not the record, so the ball now claims 16 bytes that
                     // were never written for it. One ball is enough, hence the break.
                     s[l.flags + static_cast<size_t>(i)] = 1;
                     break;
                 }
         }},
        {"a ball in two segments",
         [&](std::string& s) { PutInt(s, l.firstSegmentBalls + 4, IntAt(s, l.firstSegmentBalls)); }},
        {"segment ball index -1", [&](std::string& s) { PutInt(s, l.firstSegmentBalls, -1); }},
        {"shot kind 3", [&](std::string& s) { PutInt(s, l.shotCount + 4, 3); }},
        {"65 shots", [&](std::string& s) { PutInt(s, l.shotCount, 65); }},
        {"creature count differs", [&](std::string& s) { PutInt(s, l.creatureCount, IntAt(s, l.creatureCount) + 1); }},
        {"bonus kind 6", [&](std::string& s) { PutInt(s, l.bonusCount + 4, 6); }},
        {"257 bonuses", [&](std::string& s) { PutInt(s, l.bonusCount, 257); }},
    };
    // Each number is how many bytes are kept. Even the shortest cut ends after the difficulty
    // field, which is why the cuts also expect the saved difficulty.
    std::vector<std::pair<std::string, size_t>> cuts = {
        {"header", l.temple},        {"temple block", l.inLevel},    {"game flags", l.inLevel + 2},
        {"game block", l.board},     {"board values", l.trackCount}, {"track values", l.waveCount},
        {"balls", l.firstRecord},    {"track block", l.trackEnd},    {"shots", l.creatureCount},
        {"creatures", l.bonusCount}, {"bonuses", l.launcher},        {"one byte short", good.size() - 1}};
    // Sets a known shuffle and another difficulty and drops the temple before loading, so a temple
    // found afterwards is a new one and anything taken from the damaged file stands out.
    auto expectNewJourney = [&](const std::string& what) {
        app.mJourney.mShuffle = {3, 1, 4, 0, 5, 2, 7, 6};
        app.mJourney.mDifficulty = 2;
        app.DropTemple();
        app.LoadJourney();
        Settle();
        EXPECT_EQ(app.mGame, nullptr) << what;
        ASSERT_NE(app.mTemple, nullptr) << what;
        TempleState now = app.mTemple->State();
        now.mFrames = 0;
        EXPECT_EQ(now, TempleState{}) << what << ": a new journey's temple";
        EXPECT_EQ(app.mJourney.mScore, 0) << what;
        EXPECT_EQ(app.mJourney.mLives, 3) << what;
        EXPECT_EQ(app.mJourney.mShuffle, (std::array<int, 8>{3, 1, 4, 0, 5, 2, 7, 6})) << what;
        // At the difficulty the journey was saved at (not the one in memory),
        // or Normal when the save cannot tell it.
        EXPECT_EQ(app.mJourney.mDifficulty, what == "difficulty 3" ? 0 : 1) << what;
    };
    for (const Case& c : cases) {
        std::string bad = good;
        c.damage(bad);
        WriteSave(bad);
        expectNewJourney(c.name);
    }
    for (const auto& [name, size] : cuts) {
        WriteSave(good.substr(0, size));
        expectNewJourney(std::string("cut after ") + name);
    }
    // The untouched save still resumes into the level.
    WriteSave(good);
    // Loading the good save last shows that the failures above come from the damage and that none
    // of them left the application unable to resume.
    app.LoadJourney();
    Settle();
    EXPECT_NE(app.mGame, nullptr);
}

TEST_F(JourneySaveTest, AnEmptyOrForeignSaveIsNoJourneyAndResumeStartsNothing) {
    // The second sample is nine bytes: a four-byte length of 5, then "0.99" with its closing zero.
    // The literal is split because a zero digit right after \0 would be read as part of the
    // escape, and the length is given because of the zeros inside.
    for (const std::string& bytes : {std::string(), std::string("\x05\0\0\0"
                                                                "0.99\0",
                                                                9)}) {
        WriteSave(bytes);
        EXPECT_FALSE(app.HasSavedJourney());
        app.LoadJourney();
        EXPECT_FALSE(app.TransitionRunning());
        EXPECT_EQ(app.mGame, nullptr);
        EXPECT_EQ(app.mTemple, nullptr);
        IOBuffer file;
        file.LoadFile(String(app.JourneyPath().c_str()));
        EXPECT_EQ(file.Size(), 0) << "a foreign version is emptied";
    }
}

TEST_F(JourneySaveTest, ProgressTargetAndProgressAreKeptInTheirRanges) {
    std::string save = BusyLevel();
    const Layout l = Walk(save);
    PutInt(save, l.levelIndex - 4, 3);      // progress target
    PutFloat(save, l.progress, 7.5f);       // progress
    PutFloat(save, l.progress + 4, -2.0f);  // shown progress
    WriteSave(save);
    app.SaveJourney();
    // Written after SaveJourney, which has left the level and put its own bytes in the file; the
    // edited save has to be the last one on disk.
    WriteSave(save);
    app.LoadJourney();
    ASSERT_NE(app.mGame, nullptr);
    // Each value lies outside its range: a target of 3 comes back as 100, a progress of 7.5 as 1
    // and a shown progress of -2 as 0. The load still succeeds, unlike the damage cases, which
    // start a new journey.
    EXPECT_EQ(app.mGame->Model().mProgressTarget, 100);
    EXPECT_FLOAT_EQ(app.mGame->Model().mProgress, 1.0f);
    EXPECT_FLOAT_EQ(app.mGame->Model().mShownProgress, 0.0f);
}

TEST_F(JourneySaveTest, QuittingDuringTheNameEntryEntersNoName) {
    HighScoreList& table = app.mJourney.mHighScores;
    table.SetSize(10);
    table.AddDefaults();
    // High enough to earn a place among the default entries, so EndJourney gets as far as the name
    // entry.
    app.mJourney.mScore = 999999;
    // The program is quitting: the name entry ends without a name typed.
    app.mQuit = true;
    EXPECT_TRUE(app.EndJourney()) << "the score made the table";
    // Cleared again once the journey has ended, so the flag covers only the name entry.
    app.mQuit = false;
    EXPECT_FALSE(table.HasName("Player")) << "no name the player never typed";
    // The top row still has its default name, so the score was not entered above it under some
    // other name either.
    EXPECT_EQ(table.At(0).name, "Bodrin");
}
