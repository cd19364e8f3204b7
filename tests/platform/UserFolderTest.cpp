#include "platform/UserFolder.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

TEST(UserFolderTest, DocumentsDefaultsToHomeDocuments) {
    TempFolder home;
    UserFolder::Sources s;
    s.home = home.Str();
    EXPECT_EQ(UserFolder::Locate(s, "Glorb Bursters"), home.Str() + "/Documents\\my games\\Glorb Bursters");
}

TEST(UserFolderTest, XdgDocumentsDirIsHonoured) {
    struct Case {
        const char* line;
        std::string expected;  // relative to home, or absolute when starting with '/'
    };
    const Case cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", "/Docs"},
        {"# comment\nXDG_DOCUMENTS_DIR=\"/srv/papers/\"", "/srv/papers"},
        {"XDG_DOCUMENTS_DIR=\"relative/x\"", "/Documents"},  // neither $HOME nor absolute
        {"XDG_DOCUMENTS_DIR=$HOME/unquoted", "/Documents"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"", "/Documents"},
    };
    for (const Case& c : cases) {
        TempFolder home;
        WriteText(home / ".config/user-dirs.dirs", std::string(c.line) + "\n");
        UserFolder::Sources s;
        s.home = home.Str();
        std::string expected = c.expected.rfind("/srv", 0) == 0 ? c.expected : home.Str() + c.expected;
        EXPECT_EQ(UserFolder::DocumentsFolder(s), expected) << c.line;
    }
}

TEST(UserFolderTest, XdgConfigHomeAndPasswdFallbacks) {
    TempFolder home, config;
    WriteText(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    UserFolder::Sources s;
    s.home = home.Str();
    s.xdgConfigHome = config.Str();
    EXPECT_EQ(UserFolder::DocumentsFolder(s), home.Str() + "/Papers");

    UserFolder::Sources noHome;
    noHome.passwdHome = std::string("/home/player");
    EXPECT_EQ(UserFolder::DocumentsFolder(noHome), "/home/player/Documents");

    UserFolder::Sources nothing;
    EXPECT_EQ(UserFolder::Locate(nothing, "Glorb Bursters"), "My Game Information");
}
