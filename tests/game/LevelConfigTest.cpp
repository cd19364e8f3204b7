// Level files: world adjustments, wave records, difficulty, distribution to
// tracks and the level groups, read from small XML texts.
#include <gtest/gtest.h>

#include <string>

#include "core/XMLDocument.h"
#include "game/LevelConfig.h"

namespace {

// Parse errors are not reported here; they stay in the document's errorCode, which the test with
// broken files reads.
XMLDocument Doc(const std::string& text) {
    XMLDocument doc;
    doc.Parse(text.c_str());
    return doc;
}

// The document ends with this call, so the returned Level must hold its own names and waves, which
// the tests read afterwards.
LevelConfig::Level Read(const std::string& text, const std::string& name = "Aqua",
                        int difficulty = LevelConfig::kNormal) {
    XMLDocument doc = Doc(text);
    return LevelConfig::ReadLevel(doc, name, difficulty);
}

}  // namespace

TEST(LevelConfig, WaveWithOnlySpeedTakesTheWorldAddAndDerivesTheOthers) {
    auto level = Read(
        "<World><GLOBAL_SPEED_ADD>0.5</GLOBAL_SPEED_ADD>"
        "<level name=\"Aqua\"><Wave><Speed>2.0</Speed></Wave></level></World>");
    ASSERT_TRUE(level.found);
    ASSERT_EQ(level.waves.size(), 1u);
    const WaveRecord& w = level.waves[0];
    EXPECT_FLOAT_EQ(w.Speed, 2.5f);
    EXPECT_FLOAT_EQ(w.Speed_Initial, 7.5f);
    EXPECT_FLOAT_EQ(w.Speed_Fast, 4.0f);
    EXPECT_FLOAT_EQ(w.Speed_Slow, 1.25f);
    // Keys the wave does not give keep their defaults, the GLOBALs untouched.
    EXPECT_EQ(w.Count, 15);
    EXPECT_EQ(w.Types, 3);
    EXPECT_EQ(w.Delay_Ticks, 25);
    EXPECT_FLOAT_EQ(w.Delay_Dist, 0.35f);
    EXPECT_EQ(w.Robot_Trigger, 100000);
    EXPECT_EQ(w.Target_Track, -1);
    EXPECT_EQ(w.Max_Same_Type_Chain, 3);
    EXPECT_TRUE(w.REPEAT);
    EXPECT_FLOAT_EQ(w.Same_Type_Probability, 1.0f);
}

// A later GLOBAL of the same name replaces the earlier one instead of adding to it. The last
// GLOBALs stand after the level and still count, so they have to be known before a wave's values
// are final.
TEST(LevelConfig, GlobalsApplyOnlyToGivenKeysAndTheLastOneCounts) {
    auto level = Read(
        "<World><GLOBAL_TYPES_ADD>9</GLOBAL_TYPES_ADD><GLOBAL_SPEED_ADD>7</GLOBAL_SPEED_ADD>"
        "<level name=\"aqua\"><Wave/><Wave><Types>4</Types><Speed_Fast>1</Speed_Fast></Wave></level>"
        "<GLOBAL_TYPES_ADD>1</GLOBAL_TYPES_ADD><GLOBAL_SPEED_FAST_ADD>0.5</GLOBAL_SPEED_FAST_ADD>"
        "</World>");
    ASSERT_EQ(level.waves.size(), 2u);
    // An empty wave: default Speed (no GLOBAL: it gave none) and its derived speeds.
    EXPECT_EQ(level.waves[0].Types, 3);
    EXPECT_FLOAT_EQ(level.waves[0].Speed, 1.0f);
    EXPECT_FLOAT_EQ(level.waves[0].Speed_Initial, 3.0f);
    EXPECT_FLOAT_EQ(level.waves[0].Speed_Fast, 1.6f);
    EXPECT_FLOAT_EQ(level.waves[0].Speed_Slow, 0.5f);
    EXPECT_EQ(level.waves[1].Types, 5);  // the later GLOBAL_TYPES_ADD (1) counts
    // 1 + 0.5: a speed that the wave gives itself is not replaced by the derived 1.6.
    EXPECT_FLOAT_EQ(level.waves[1].Speed_Fast, 1.5f);
}

TEST(LevelConfig, ValuesAreClampedAndConverted) {
    struct Case {
        const char* wave;
        // Each row sets just one of the two member pointers, and that choice decides how the value
        // is compared.
        int WaveRecord::*intField;
        float WaveRecord::*floatField;
        double expected;
    };
    // Whole-number keys are cut, not rounded, so 12.9 becomes 12. Probabilities are given in
    // percent and stored as 0 to 1, so 50 becomes 0.5. Speed is clamped before the others are
    // derived: 50 is cut to 10 and gives an initial speed of 30. Target_Track 7 passes through as
    // given; Distribute later drops waves without a matching track.
    const Case cases[] = {
        {"<Count>0</Count>", &WaveRecord::Count, nullptr, 1},
        {"<Count>999</Count>", &WaveRecord::Count, nullptr, 300},
        {"<Count>12.9</Count>", &WaveRecord::Count, nullptr, 12},
        {"<Count></Count>", &WaveRecord::Count, nullptr, 1},  // missing text reads as 0
        {"<Types>12</Types>", &WaveRecord::Types, nullptr, 8},
        {"<Types>1</Types>", &WaveRecord::Types, nullptr, 3},
        {"<Delay_Ticks>-5</Delay_Ticks>", &WaveRecord::Delay_Ticks, nullptr, 0},
        {"<Delay_Ticks>5000</Delay_Ticks>", &WaveRecord::Delay_Ticks, nullptr, 1000},
        {"<Robot_Trigger>-3</Robot_Trigger>", &WaveRecord::Robot_Trigger, nullptr, 1},
        {"<Target_Track>7</Target_Track>", &WaveRecord::Target_Track, nullptr, 7},
        {"<Max_Same_Type_Chain>9</Max_Same_Type_Chain>", &WaveRecord::Max_Same_Type_Chain, nullptr, 6},
        {"<Max_Same_Type_Chain>0</Max_Same_Type_Chain>", &WaveRecord::Max_Same_Type_Chain, nullptr, 1},
        {"<Delay_Dist>0.01</Delay_Dist>", nullptr, &WaveRecord::Delay_Dist, 0.15},
        {"<Delay_Dist>2</Delay_Dist>", nullptr, &WaveRecord::Delay_Dist, 0.85},
        {"<Speed>50</Speed>", nullptr, &WaveRecord::Speed, 10},
        {"<Speed>0</Speed>", nullptr, &WaveRecord::Speed, 0.25},
        {"<Speed>50</Speed>", nullptr, &WaveRecord::Speed_Initial, 30},  // derived: not clamped
        {"<Speed_Slow>0.1</Speed_Slow>", nullptr, &WaveRecord::Speed_Slow, 0.25},
        {"<Same_Type_Probability>50</Same_Type_Probability>", nullptr, &WaveRecord::Same_Type_Probability, 0.5},
        {"<Same_Type_Probability>300</Same_Type_Probability>", nullptr, &WaveRecord::Same_Type_Probability, 1},
        {"<Same_Type_Probability>-4</Same_Type_Probability>", nullptr, &WaveRecord::Same_Type_Probability, 0},
        {"<SPEED>2</SPEED>", nullptr, &WaveRecord::Speed, 2},  // names ignore case
    };
    for (const Case& c : cases) {
        auto level = Read(std::string("<W><level name=\"Aqua\"><Wave>") + c.wave + "</Wave></level></W>");
        ASSERT_EQ(level.waves.size(), 1u) << c.wave;
        if (c.intField) EXPECT_EQ(level.waves[0].*c.intField, static_cast<int>(c.expected)) << c.wave;
        else EXPECT_NEAR(level.waves[0].*c.floatField, c.expected, 1e-5) << c.wave;
    }
}

// Copies repeats a wave in place, with 40 cut to 26 and 0 raised to 1. The copies of the fifth
// wave therefore fill indexes 4 to 29, and the next wave is at 30. REPEAT is true when absent.
TEST(LevelConfig, RepeatAndCopiesAttributes) {
    auto level = Read(
        "<W><level name=\"Aqua\">"
        "<Wave REPEAT=\"no\"/><Wave/><Wave REPEAT=\"yes please\"/><Wave REPEAT=\"True\"/>"
        "<Wave REPEAT=\"0\" Copies=\"40\"><Count>7</Count></Wave>"
        "<Wave Copies=\"0\"/><Wave Copies=\"3\"/><Wave REPEAT=\"\"/></level></W>");
    ASSERT_EQ(level.waves.size(), 4u + 26u + 1u + 3u + 1u);
    EXPECT_FALSE(level.waves.back().REPEAT);
    EXPECT_FALSE(level.waves[0].REPEAT);
    EXPECT_TRUE(level.waves[1].REPEAT);
    EXPECT_TRUE(level.waves[2].REPEAT);
    EXPECT_TRUE(level.waves[3].REPEAT);
    for (int i = 4; i < 30; ++i) {
        EXPECT_EQ(level.waves[i].Count, 7);
        EXPECT_FALSE(level.waves[i].REPEAT);
    }
    EXPECT_EQ(level.waves[30].Count, 15);
}

// Child multiplies the speeds by 0.8 and Apocalypse by 1.15. Derived speeds carry the factor once,
// as in 2.0 * 3 * 0.8 = 4.8.
TEST(LevelConfig, DifficultyAdjustsEveryWave) {
    const std::string text =
        "<W><level name=\"Aqua\"><Wave><Types>4</Types><Speed>2</Speed><Max_Same_Type_Chain>5</Max_Same_Type_Chain>"
        "</Wave><Wave><Types>7</Types></Wave></level></W>";
    auto normal = Read(text, "Aqua", LevelConfig::kNormal);
    auto child = Read(text, "Aqua", LevelConfig::kChild);
    auto apoc = Read(text, "Aqua", LevelConfig::kApocalypse);
    EXPECT_FLOAT_EQ(normal.waves[0].Speed, 2.0f);
    EXPECT_FLOAT_EQ(child.waves[0].Speed, 1.6f);
    EXPECT_FLOAT_EQ(child.waves[0].Speed_Initial, 4.8f);
    EXPECT_EQ(child.waves[0].Types, 4);
    EXPECT_FLOAT_EQ(apoc.waves[0].Speed, 2.3f);
    EXPECT_FLOAT_EQ(apoc.waves[0].Speed_Fast, 2.0f * 1.6f * 1.15f);
    EXPECT_FLOAT_EQ(apoc.waves[0].Speed_Slow, 1.15f);
    // Types 4 is raised to 6 while the 7 of the second wave stays, so this acts as a lower limit
    // and not as an add.
    EXPECT_EQ(apoc.waves[0].Types, 6);
    EXPECT_EQ(apoc.waves[0].Max_Same_Type_Chain, 2);
    EXPECT_EQ(apoc.waves[1].Types, 7);
    EXPECT_EQ(normal.waves[0].Max_Same_Type_Chain, 5);
}

// Names match regardless of case and the first match wins, so nothing from the later level with
// two waves is mixed in.
TEST(LevelConfig, LevelFieldsFirstMatchAndMissingLevels) {
    const std::string text =
        "<W><GLOBAL_PROGRESS_ADD>50</GLOBAL_PROGRESS_ADD>"
        "<level name=\"Snail\"><Progress>20</Progress></level>"
        "<level name=\"AQUA\"><Progress>1000</Progress><DisplayName>DEEP BLUE</DisplayName><Rush>0.9</Rush>"
        "<Wave/><Bogus>1</Bogus></level>"
        "<level name=\"Aqua\"><Progress>5</Progress><Wave/><Wave/></level>"
        "<level name=\"Tiki\"><Progress>90000</Progress><Rush>-1</Rush></level></W>";
    auto aqua = Read(text, "aqua");
    ASSERT_TRUE(aqua.found);
    EXPECT_TRUE(aqua.hasProgress);
    EXPECT_EQ(aqua.progress, 1050);
    EXPECT_EQ(aqua.displayName, "DEEP BLUE");
    EXPECT_TRUE(aqua.hasRush);
    EXPECT_FLOAT_EQ(aqua.rush, 0.75f);
    EXPECT_EQ(aqua.waves.size(), 1u);  // the first "Aqua" only

    // The global add comes before the limits: 20 + 50 = 70 is raised to 100, and below 90050 is
    // cut to 25000.
    EXPECT_EQ(Read(text, "Snail").progress, 100);
    auto tiki = Read(text, "Tiki");
    EXPECT_EQ(tiki.progress, 25000);
    EXPECT_FLOAT_EQ(tiki.rush, 0.0f);

    auto none = Read(text, "Beach");
    EXPECT_FALSE(none.found);
    EXPECT_FALSE(none.hasProgress);
    EXPECT_TRUE(none.waves.empty());
    // Without a Rush element the level still carries the default of 0.25, so hasRush is what tells
    // a given value from a default.
    auto bare = Read("<W><level name=\"Beach\"><Wave/></level></W>", "Beach");
    EXPECT_FALSE(bare.hasProgress);
    EXPECT_FALSE(bare.hasRush);
    EXPECT_FLOAT_EQ(bare.rush, 0.25f);
}

// A file that cannot be loaded reads like one without the level: nothing is found and there are no
// groups.
TEST(LevelConfig, MissingOrBrokenFilesGiveNothing) {
    XMLDocument missing;
    missing.Load("Data\\NoSuchFile.CFG");
    EXPECT_FALSE(LevelConfig::ReadLevel(missing, "Aqua", 0).found);
    EXPECT_TRUE(LevelConfig::ReadGroups(missing).empty());
    // Faulty files read as far as the reader got, without a crash.
    for (const char* text : {"<W><level name=\"Aqua\"><Wave><Count>9</Count></Wave></level></W><X><Cou",
                             "<W><level name=\"Aqua\"><Wave><Count>9</Count></Wave><Wave><Cou", "<W><level name="}) {
        XMLDocument broken = Doc(text);
        EXPECT_NE(broken.errorCode, 0) << text;
        auto level = LevelConfig::ReadLevel(broken, "Aqua", 0);
        // How many waves survive depends on where the reader stopped, so only the upper limit is
        // checked; none of these texts starts more than two.
        EXPECT_LE(level.waves.size(), 2u) << text;
    }
}

// A target of -1 sends a wave to every track, and the list order is kept. Track 0 gets waves 1 and
// 2 and takes its delay of 10 from wave 1. Track 1 gets waves 0 and 1 and takes 70 from wave 0.
TEST(LevelConfig, WavesGoToTheirTracksAndTheFirstSetsTheSpawnDelay) {
    std::vector<WaveRecord> waves(4);
    waves[0].Target_Track = 1;
    waves[0].Delay_Ticks = 70;
    waves[1].Target_Track = -1;
    waves[1].Delay_Ticks = 10;
    waves[2].Target_Track = 0;
    waves[2].Count = 99;
    waves[3].Target_Track = 5;  // no such track: dropped
    auto tracks = LevelConfig::Distribute(waves, 2);
    ASSERT_EQ(tracks.size(), 2u);
    ASSERT_EQ(tracks[0].queue.size(), 2u);
    EXPECT_EQ(tracks[0].spawnDelay, 10);
    EXPECT_EQ(tracks[0].queue[1].Count, 99);
    ASSERT_EQ(tracks[1].queue.size(), 2u);
    EXPECT_EQ(tracks[1].spawnDelay, 70);
    // With one track, wave 0 has no track to go to either, which leaves waves 1 and 2.
    auto single = LevelConfig::Distribute(waves, 1);
    EXPECT_EQ(single[0].queue.size(), 2u);
    // A track still gets its entry when there are no waves; hasSpawnDelay then tells that no delay
    // was set.
    EXPECT_FALSE(LevelConfig::Distribute({}, 1)[0].hasSpawnDelay);
}

// Only groups under the first root element count, so the one in Second is left out. Tag names
// ignore case, other elements are passed over, and a level may be listed twice. A group without
// levels still takes its place in the list.
TEST(LevelConfig, GroupsInFileOrder) {
    auto groups = LevelConfig::ReadGroups(
        Doc("<Order><group name=\"World 1-1\"><Level>Aqua</Level><junk>x</junk><LEVEL>Snail</LEVEL></group>"
            "<other/><GROUP name=\"World 1-2\"><Level>Aqua</Level><Level>Aqua</Level></GROUP><group/></Order>"
            "<Second><group name=\"ignored\"/></Second>"));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].name, "World 1-1");
    EXPECT_EQ(groups[0].levels, (std::vector<std::string>{"Aqua", "Snail"}));
    EXPECT_EQ(groups[1].levels, (std::vector<std::string>{"Aqua", "Aqua"}));
    EXPECT_EQ(groups[2].name, "");
    EXPECT_TRUE(groups[2].levels.empty());
    // An index out of range falls back to file 0, while 4 is still within it.
    EXPECT_EQ(LevelConfig::WorldFileIndex(7), 0);
    EXPECT_EQ(LevelConfig::WorldFileIndex(-1), 0);
    EXPECT_EQ(LevelConfig::WorldFileIndex(4), 4);
}
