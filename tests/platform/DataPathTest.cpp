/*
 * Looks up data files below one root folder without regard to case, on a real temporary tree. The
 * fixture builds the same tree for each test, and each test makes its own DataPath over it, so no
 * listing remembered in one test reaches the next. Lookup turns a path with either separator into
 * the real path or nullopt, while HasFile, Read and ReadPrefix are stricter about what they
 * accept. The remembered listings are the state the later tests work on, through ClearCache and
 * SetRoot.
 */
#include "platform/DataPath.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

class DataPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(root / "Graphics/TempleScreen/world1doors.PNG", "png");
        WriteText(root / "Data/LevelOrder.CFG", "cfg");
        WriteText(root / "pair/a.png", "lower");
        WriteText(root / "pair/A.png", "upper");
        WriteText(root / "mixed/Fonts", "a file");  // a file and a folder that differ in case
        WriteText(root / "mixed/fonts/main.txt", "font");
        WriteText(outside / "secret.txt", "secret");
        // The link lies inside the root but leads out of it, so checking only the text of a path
        // would let "escape\secret.txt" through.
        fs::create_symlink(outside.Path(), root / "escape");
    }
    TempFolder root;
    TempFolder outside;
};

TEST_F(DataPathTest, FindsDataPathsInAnyCaseAndSeparator) {
    DataPath data(root.Str());
    EXPECT_EQ(data.Lookup("Graphics\\TempleScreen\\World1Doors.png"), root / "Graphics/TempleScreen/world1doors.PNG");
    EXPECT_EQ(data.Lookup("data/levelorder.cfg"), root / "Data/LevelOrder.CFG");
    // Separators alone leave no part to look up, which gives nullopt and not the root itself.
    EXPECT_EQ(data.Lookup("\\\\"), std::nullopt);
    EXPECT_EQ(data.Lookup("GRAPHICS\\\\templescreen\\"), root / "Graphics/TempleScreen");
    EXPECT_EQ(data.Lookup("Graphics\\Missing.png"), std::nullopt);
}

TEST_F(DataPathTest, AmbiguousNamesResolveDeterministically) {
    DataPath data(root.Str());
    EXPECT_EQ(data.Lookup("pair/a.png"), root / "pair/a.png");  // exact wins
    EXPECT_EQ(data.Lookup("pair/A.png"), root / "pair/A.png");
    // Neither name matches exactly and both match without case. 'A' (0x41) sorts before 'a'
    // (0x61), so A.png wins in whatever order the folder is listed.
    EXPECT_EQ(data.Lookup("pair/a.PNG"), root / "pair/A.png");  // then byte order
    // A middle part must be a folder, the last part may be either.
    EXPECT_EQ(data.Lookup("Mixed\\FONTS\\Main.TXT"), root / "mixed/fonts/main.txt");
    // As the last part, FONTS may be the file: "Fonts" sorts before "fonts" and wins, though the
    // lookup above had to take the folder.
    EXPECT_EQ(data.Lookup("Mixed\\FONTS"), root / "mixed/Fonts");
}

TEST_F(DataPathTest, RefusesEverythingOutsideTheRoot) {
    DataPath data(root.Str());
    for (const char* bad : {"..\\x", "Graphics\\..\\..\\x", "/etc/passwd", "\\etc\\passwd", "C:\\x",
                            "escape\\secret.txt", "ESCAPE/Secret.txt", ""})
        EXPECT_EQ(data.Lookup(bad), std::nullopt) << bad;
    // The length of 6 keeps the zero byte inside the view. Without it the view would end at
    // "Data", a folder that exists.
    EXPECT_EQ(data.Lookup(std::string_view("Data\0x", 6)), std::nullopt);
}

TEST_F(DataPathTest, ListingsAreKeptUntilCleared) {
    DataPath data(root.Str());
    // This miss comes before the file is made, so the listing of Data it leaves behind lacks
    // New.cfg.
    EXPECT_EQ(data.Lookup("data/NEW.cfg"), std::nullopt);
    WriteText(root / "Data/New.cfg", "x");
    EXPECT_EQ(data.Lookup("data/New.cfg"), root / "Data/New.cfg");  // exact names are always fresh
    EXPECT_EQ(data.Lookup("data/NEW.cfg"), std::nullopt);
    data.ClearCache();
    EXPECT_EQ(data.Lookup("data/NEW.cfg"), root / "Data/New.cfg");
}

TEST_F(DataPathTest, DataFilesAreRegularFilesThatAreNoLinks) {
    fs::create_symlink(root / "Data/LevelOrder.CFG", root / "Data/Alias.CFG");
    DataPath data(root.Str());
    EXPECT_EQ(data.FindFile("DATA\\levelorder.cfg"), root / "Data/LevelOrder.CFG");
    EXPECT_EQ(data.Lookup("Data\\Alias.CFG"), root / "Data/Alias.CFG");  // a path inside the root
    for (const char* notAFile : {"Data\\Alias.CFG", "Graphics\\TempleScreen", "escape\\secret.txt", "Data\\None"})
        EXPECT_FALSE(data.HasFile(notAFile)) << notAFile;
}

TEST_F(DataPathTest, ReadsWholeFilesUpToALimitAndPrefixes) {
    DataPath data(root.Str());
    std::vector<uint8_t> out;
    ASSERT_TRUE(data.Read("data\\LEVELORDER.cfg", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "cfg");
    EXPECT_TRUE(data.Read("Data\\LevelOrder.CFG", out, 3));
    EXPECT_FALSE(data.Read("Data\\LevelOrder.CFG", out, 2));
    // The reads before filled out with "cfg", so finding it empty shows that a refused read clears
    // the buffer and leaves no cut-off contents.
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(data.ReadPrefix("Data\\LevelOrder.CFG", out, 2));
    EXPECT_EQ(std::string(out.begin(), out.end()), "cf");
    EXPECT_FALSE(data.Read("escape\\secret.txt", out));
    EXPECT_FALSE(data.ReadPrefix("Graphics", out, 10));
}

TEST_F(DataPathTest, MovingTheRootForgetsListingsAndAnEmptyRootIsTheWorkingFolder) {
    TempFolder other;
    WriteText(other / "Data/LevelOrder.cfg", "other");
    DataPath data(root.Str());
    // Fills the listings of the first root. The two roots spell the extension differently, so an
    // answer from a kept listing would show after SetRoot.
    EXPECT_EQ(data.Lookup("data/levelorder.cfg"), root / "Data/LevelOrder.CFG");
    data.SetRoot(other.Str());
    EXPECT_EQ(data.Root(), other.Str());
    EXPECT_EQ(data.Lookup("data/levelorder.CFG"), other / "Data/LevelOrder.cfg");
    data.SetRoot("");
    EXPECT_EQ(data.Root(), ".");
}
