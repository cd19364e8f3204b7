/*
 * Checks the path and file helpers at three levels: plain string results, a FakeFileSystem put in
 * place by ScopedFileSystem, and real temporary folders where links, letter case or the
 * environment matter. Paths may mix backslashes and slashes throughout. Absolute paths are matched
 * exactly, while relative ones are looked up under the working folder in any letter case. The last
 * two tests change the working folder or environment variables of the whole process and put them
 * back at the end.
 */
#include "core/FileHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DataPath.h"
#include "platform/FakeFileSystem.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

TEST(FileHelpersTest, CombinePathFollowsRelativeParts) {
    struct Case {
        const char* folder;
        const char* relative;
        const char* expected;
    };
    // Each ".." removes the last folder: from "top" the first one leaves nothing, the second has
    // no effect, and x is added. The bytes 0x01 and 0x80 are dropped from a name. That literal is
    // split because c is a hex digit and would otherwise join the escape before it. A result that
    // is not empty ends in a backslash.
    const Case cases[] = {
        {"graphics\\balls", "..\\common", "graphics\\common\\"},
        {"graphics\\balls\\", "..\\common\\x", "graphics\\common\\x\\"},
        {"graphics\\", "a/b", "graphics\\a\\b\\"},
        {"top", "..\\..\\x", "x\\"},
        {"a\\",
         "b\x01\x80"
         "c",
         "a\\bc\\"},
        {"a\\", "\\b", "a\\\\b\\"},  // a leading separator starts the next part
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombinePath(c.folder, c.relative).Str(), c.expected) << c.folder << " + " << c.relative;
}

TEST(FileHelpersTest, CreateFolderPathMakesEveryPrefix) {
    FakeFileSystem fake;
    ScopedFileSystem use(fake);
    // The closing backslash makes the last part a folder too.
    CreateFolderPath("/u\\my games\\Glorb Bursters\\");
    EXPECT_EQ(fake.folders, (std::set<std::string>{"/u", "/u/my games", "/u/my games/Glorb Bursters"}));
    fake.folders.clear();
    CreateFolderPath("/u/Profiles/Bob/Stats.DAT");  // a file name at the end makes only folders
    EXPECT_EQ(fake.folders, (std::set<std::string>{"/u", "/u/Profiles", "/u/Profiles/Bob"}));
    fake.folders.clear();
    // A lone name is made as a folder, although Stats.DAT at the end of the path above was left
    // out.
    CreateFolderPath("Screenshots");
    EXPECT_EQ(fake.folders, (std::set<std::string>{"Screenshots"}));
}

TEST(FileHelpersTest, DeleteFolderTreeRefusesRootsAndParents) {
    FakeFileSystem fake;
    ScopedFileSystem use(fake);
    // None of these names a folder below another one: they are empty, a single character, a root,
    // a drive, or end in "." or "..".
    for (const char* bad : {"", "x", "\\", "/", "..", "C:", "c:\\", "a\\..", "a/.", "//"})
        EXPECT_FALSE(DeleteFolderTree(bad)) << bad;
    // Ann is the neighbour that must survive when Bob is deleted.
    fake.folders = {"/u/Profiles/Bob", "/u/Profiles/Ann"};
    fake.PutFile("/u/Profiles/Bob/Stats.DAT", "s");
    EXPECT_TRUE(DeleteFolderTree("/u\\Profiles\\Bob\\"));
    EXPECT_EQ(fake.folders, (std::set<std::string>{"/u/Profiles/Ann"}));
    EXPECT_TRUE(fake.files.empty());
}

TEST(FileHelpersTest, DeleteFolderTreeRemovesOnlyTheLinkToAnOutsideFolder) {
    TempFolder dir;
    WriteText(dir / "outside/keep.txt", "keep");
    WriteText(dir / "cached/a/b.txt", "x");
    // The link lies inside the tree, so a delete that followed it would take keep.txt along.
    fs::create_symlink(dir / "outside", dir / "cached/a/link");
    EXPECT_TRUE(DeleteFolderTree(String(dir.Str()) + "\\cached"));
    EXPECT_FALSE(fs::exists(dir / "cached"));
    EXPECT_EQ(ReadAll(dir / "outside/keep.txt"), "keep");

    fs::create_symlink(dir / "outside", dir / "cached");  // the tree itself is a link
    EXPECT_TRUE(DeleteFolderTree(String(dir.Str()) + "/cached"));
    // is_symlink looks at the link itself, not at the folder it points to.
    EXPECT_FALSE(fs::is_symlink(dir / "cached"));
    EXPECT_EQ(ReadAll(dir / "outside/keep.txt"), "keep");
}

TEST(FileHelpersTest, FileExistsUsesExactUserPathsAndFoldedDataPaths) {
    TempFolder dir;
    WriteText(dir / "User/config.cfg", "x");
    EXPECT_TRUE(FileExists(String(dir.Str()) + "\\User\\config.cfg"));
    EXPECT_FALSE(FileExists(String(dir.Str()) + "\\user\\CONFIG.cfg"));  // user files: exact
    EXPECT_FALSE(FileExists(""));
}

TEST(FileHelpersTest, RelativePathsAreDataPathsOfTheWorkingFolder) {
    TempFolder dir;
    WriteText(dir / "Sounds/Explode.ogg", "ogg");
    // Relative names depend on the working folder, which the whole process shares, so the old one
    // is kept to go back to.
    fs::path previous = fs::current_path();
    fs::current_path(dir.Path());
    // DataPath is shared as well, and what it remembers from one working folder does not hold in
    // another. It is cleared here and again after the return.
    DataPath::Shared().ClearCache();
    EXPECT_TRUE(FileExists("sounds\\explode.OGG"));
    // Folders count as existing too, in any letter case.
    EXPECT_TRUE(FileExists("SOUNDS"));
    // A relative name that climbs out of the working folder is not found.
    EXPECT_FALSE(FileExists("..\\Sounds\\Explode.ogg"));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile("Sounds/EXPLODE.ogg", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ogg");
    fs::current_path(previous);
    DataPath::Shared().ClearCache();
}

TEST(FileHelpersTest, UserDataFolderIsMadeInTheXdgDataFolder) {
    TempFolder home;
    // Copied into strings, because the pointer from getenv may not stay valid once setenv has run.
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    std::string oldData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("HOME", home.Str().c_str(), 1);
    // With this variable unset the folder is built from HOME, as .local/share below it.
    unsetenv("XDG_DATA_HOME");
    String folder = UserDataFolder();
    EXPECT_EQ(folder.Str(), home.Str() + "/.local/share/glorb-bursters");
    // Asking for the folder also creates it, with its parents, since the temporary home starts
    // without them.
    EXPECT_TRUE(fs::is_directory(home / ".local/share/glorb-bursters"));
    setenv("HOME", oldHome.c_str(), 1);
    if (!oldData.empty()) setenv("XDG_DATA_HOME", oldData.c_str(), 1);
}
