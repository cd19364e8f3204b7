/*
 * Checks how UserFolder turns a set of environment values into the game's folder paths. Each test
 * fills a Sources by hand, leaving out what should count as unset, and compares the returned
 * strings, so no environment variable has to be changed. Files matter only for the documents
 * folder, whose tests write a user-dirs.dirs into a temporary folder first.
 */
#include "platform/UserFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/TempFolder.h"

TEST(UserFolderTest, DocumentsDefaultsToHomeDocuments) {
    TempFolder home;
    UserFolder::Sources s;
    s.home = home.Str();
    EXPECT_EQ(UserFolder::OldLocation(s, "Glorb Bursters"), home.Str() + "/Documents/my games/Glorb Bursters");
}

// Each XDG folder: the variable when it is absolute, else its default under
// the home folder; an empty or relative variable counts as unset.
TEST(UserFolderTest, XdgFoldersAndTheirDefaults) {
    using Getter = std::string (*)(const UserFolder::Sources&, const std::string&);
    struct Kind {
        const char* what;
        // A pointer to member lets one loop set a different variable for each row; the getters
        // must share one signature to fit the table.
        std::optional<std::string> UserFolder::Sources::*variable;
        Getter get;
        const char* fallback;
    };
    const Kind kinds[] = {
        {"data", &UserFolder::Sources::xdgDataHome, &UserFolder::Locate, "/.local/share"},
        {"cache", &UserFolder::Sources::xdgCacheHome, &UserFolder::CacheFolder, "/.cache"},
        {"state", &UserFolder::Sources::xdgStateHome, &UserFolder::StateFolder, "/.local/state"},
    };
    for (const Kind& k : kinds) {
        UserFolder::Sources s;
        // The trailing slash must not be doubled: the cache row expects
        // /home/player/.cache/glorb-bursters.
        s.home = std::string("/home/player/");
        EXPECT_EQ(k.get(s, "Glorb Bursters"), std::string("/home/player") + k.fallback + "/glorb-bursters") << k.what;
        for (const char* ignored : {"", "relative/place", "./x"}) {
            // The home folder stays set, so an ignored value has a default to fall back to.
            s.*k.variable = std::string(ignored);
            EXPECT_EQ(k.get(s, "Glorb Bursters"), std::string("/home/player") + k.fallback + "/glorb-bursters")
                << k.what << " with \"" << ignored << "\"";
        }
        s.*k.variable = std::string("/srv/xdg/");
        EXPECT_EQ(k.get(s, "Glorb Bursters"), "/srv/xdg/glorb-bursters") << k.what;
        // Without any home folder an absolute variable still answers.
        UserFolder::Sources homeless;
        homeless.*k.variable = std::string("/srv/xdg");
        EXPECT_EQ(k.get(homeless, "Glorb Bursters"), "/srv/xdg/glorb-bursters") << k.what;
    }
    // With neither a variable nor a home, cache and state give an empty string, while Locate still
    // gives a name, as the last test shows.
    UserFolder::Sources nothing;
    EXPECT_EQ(UserFolder::CacheFolder(nothing, "Glorb Bursters"), "");
    EXPECT_EQ(UserFolder::StateFolder(nothing, "Glorb Bursters"), "");
    UserFolder::Sources fromPasswd;
    fromPasswd.passwdHome = std::string("/home/p");
    EXPECT_EQ(UserFolder::Locate(fromPasswd, "Glorb Bursters"), "/home/p/.local/share/glorb-bursters");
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
        // Only the prefix /srv marks an expected path as absolute here. "/Docs" also begins with a
        // slash but gets the home folder put in front, so a new absolute case has to start with
        // /srv.
        std::string expected = c.expected.rfind("/srv", 0) == 0 ? c.expected : home.Str() + c.expected;
        EXPECT_EQ(UserFolder::DocumentsFolder(s), expected) << c.line;
    }
}

TEST(UserFolderTest, XdgConfigHomeAndPasswdFallbacks) {
    TempFolder home, config;
    // The file sits directly in the config folder, with no .config level, and $HOME in it still
    // means the home folder.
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
    EXPECT_EQ(UserFolder::OldLocation(nothing, "Glorb Bursters"), "");
}
