/*
 * Checks the list of player profiles kept in a settings file and the folder each profile gets
 * under Profiles. A manager is built on a temporary user folder and loaded from a config file;
 * adding, selecting and deleting then change the list in memory, and saving writes it back. The
 * last tests make sure that no profile name can lead to a path outside Profiles.
 */
#include "core/ProfileManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/FileHelpers.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}
}  // namespace

class ProfileManagerTest : public ::testing::Test {
protected:
    ProfileManager Loaded(const std::string& settings) {
        WriteText(config, settings);
        ProfileManager profiles(user.Str());
        profiles.Load(config);
        return profiles;
    }
    // Must stay declared before config, whose initial value is built from it.
    TempFolder user;
    std::string config = user / "config.cfg";
};

TEST_F(ProfileManagerTest, LoadSplitsAtCommasUpToTheFirstEmptyName) {
    // The empty name between the two commas ends the list, so Cid is not loaded.
    ProfileManager p = Loaded("Profiles=Ann,Bob,,Cid\r\nCurrentProfile=\r\n");
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(p.NameAt(1).Str(), "Bob");
    EXPECT_EQ(p.NameAt(2).Str(), "");
    EXPECT_EQ(p.Current().Str(), "Ann");  // empty current: the first name
    EXPECT_EQ(p.IndexOfCurrent(), 0);
}

TEST_F(ProfileManagerTest, NamesLongerThanTheNameEntryTakesAreCut) {
    const std::string huge(200000, 'n');
    ProfileManager p = Loaded("Profiles=Ann," + huge + "\r\nCurrentProfile=" + huge + "\r\n");
    ASSERT_EQ(p.Count(), 2);
    EXPECT_EQ(p.NameAt(1).Str(), huge.substr(0, ProfileManager::kMaxNameLength));
    // Both copies of the long name are cut to the same length, otherwise the current profile would
    // match no entry.
    EXPECT_EQ(p.Current().Str(), p.NameAt(1).Str()) << "the current profile is still found";
}

TEST_F(ProfileManagerTest, NoProfilesUsesTheFolderOfNobody) {
    ProfileManager p = Loaded("Profiles=\r\nCurrentProfile=\r\n");
    EXPECT_EQ(p.Count(), 0);
    String file = p.ProfileFile("Stats.DAT");
    EXPECT_EQ(file.Str(), user.Str() + "\\Profiles\\Nobody\\Stats.DAT");
    EXPECT_TRUE(fs::is_directory(user / "Profiles/Nobody"));
    EXPECT_EQ(p.Current().Str(), "Nobody");
}

TEST_F(ProfileManagerTest, AddFindsAFreeNameIgnoringCase) {
    ProfileManager p = Loaded("");
    p.Add("Bob");
    // Differs from "Bob" only in case, so it becomes "bob2". The next "Bob" then finds both the
    // plain name and number 2 taken and becomes "Bob3". The profile added last is the current one.
    p.Add("bob");
    p.Add("Bob");
    EXPECT_EQ(p.NameAt(0).Str(), "Bob");
    EXPECT_EQ(p.NameAt(1).Str(), "bob2");
    EXPECT_EQ(p.NameAt(2).Str(), "Bob3");
    EXPECT_EQ(p.Current().Str(), "Bob3");
    EXPECT_TRUE(p.IsNew());
    EXPECT_TRUE(p.Exists("BOB2"));
    p.Select(0);
    EXPECT_FALSE(p.IsNew());
}

TEST_F(ProfileManagerTest, DeletingTheCurrentProfileMovesToTheFirst) {
    ProfileManager p = Loaded("Profiles=Ann,Bob\r\nCurrentProfile=bob\r\n");
    p.Delete(1);
    EXPECT_EQ(p.Current().Str(), "Ann");
    p.Delete(0);
    EXPECT_EQ(p.Current().Str(), "");
    EXPECT_EQ(p.IndexOfCurrent(), -1);
    p.Save();
    EXPECT_EQ(ReadAll(config), "Profiles=\r\nCurrentProfile=\r\n");
}

TEST_F(ProfileManagerTest, SaveWritesTheListBackIntoTheSettings) {
    ProfileManager p = Loaded("DX::VSync=true\r\nProfiles=Ann\r\nCurrentProfile=Ann\r\n");
    p.Add("Zed");
    // Clear saves the list before emptying it and leaves the other settings alone. The later Save
    // must do nothing, or it would replace the stored names with an empty list.
    p.Clear();
    EXPECT_EQ(ReadAll(config), "DX::VSync=true\r\nProfiles=Ann,Zed\r\nCurrentProfile=Zed\r\n");
    EXPECT_EQ(p.Count(), 0);
    p.Save();  // not loaded any more: nothing written
    EXPECT_EQ(ReadAll(config), "DX::VSync=true\r\nProfiles=Ann,Zed\r\nCurrentProfile=Zed\r\n");
}

TEST(ProfileFolderNameTest, UnsafeNamesAreEscaped) {
    struct Case {
        std::string name;
        std::string folder;
    };
    // An escaped name is a tilde followed by two hex digits for every byte, so "a\b" becomes
    // ~615c62. One unsuitable byte escapes the whole name, as does a leading dot, dash or tilde, a
    // name of blanks only, or more than 64 bytes.
    const Case cases[] = {
        {"Bob", "Bob"},
        {"Anna Maria 2", "Anna Maria 2"},
        {"J\xF6rg", "J\xF6rg"},
        {std::string(64, 'x'), std::string(64, 'x')},
        {"..", "~2e2e"},
        {".", "~2e"},
        {"a/../../x", "~612f2e2e2f2e2e2f78"},
        {"a\\b", "~615c62"},
        {".hidden", "~2e68696464656e"},
        {"-rf", "~2d7266"},
        {"~2e2e", "~7e32653265"},  // cannot collide with an escaped name
        {"   ", "~202020"},
        {"a\tb", "~610962"},
        {"del\x7f", "~64656c7f"},
        {std::string(65, 'x'), "~" + Repeat("78", 65)},  // longer than 64 bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileManager::FolderNameFor(c.name).Str(), c.folder) << c.name;
    }
    // Names too long for one folder name get a prefix and a hash.
    String huge(std::string(300, '.'));
    // Plain escaping would turn 300 dots into 601 characters. The hash must still keep 300 and 301
    // dots apart, since their prefixes look the same.
    EXPECT_LE(ProfileManager::FolderNameFor(huge).Length(), 255);
    EXPECT_NE(ProfileManager::FolderNameFor(huge).Compare(ProfileManager::FolderNameFor(std::string(301, '.'))), 0);
}

TEST_F(ProfileManagerTest, HostileNamesStayInsideProfiles) {
    // Sits directly above Profiles, where a folder named ".." would lead, so deleting that profile
    // unescaped would remove it.
    WriteText(user / "sentinel", "keep");
    WriteText(user / "outside/important/keep.txt", "keep");
    ProfileManager p = Loaded("Profiles=..,a/../../x,Bob\r\nCurrentProfile=..\r\n");
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p.ProfileFolder().Str(), user.Str() + "\\Profiles\\~2e2e");
    for (int i = 0; i < 3; ++i) {
        p.Select(i);
        WriteText(NativePath(p.ProfileFile("Journey.SAV")), "save");
    }
    // Deleting Bob must remove the link itself and not follow it into the folder it points to.
    fs::create_symlink(user / "outside/important", user / "Profiles/Bob/link");
    EXPECT_TRUE(fs::exists(user / "Profiles/~2e2e/Journey.SAV"));
    EXPECT_TRUE(fs::exists(user / "Profiles/~612f2e2e2f2e2e2f78/Journey.SAV"));

    while (p.Count() > 0) p.Delete(0);
    EXPECT_TRUE(fs::is_empty(user / "Profiles"));
    EXPECT_EQ(ReadAll(user / "sentinel"), "keep");
    EXPECT_EQ(ReadAll(user / "outside/important/keep.txt"), "keep");
    EXPECT_TRUE(fs::exists(config));
}
