/*
 * Checks a store of key=value settings by writing a file, loading it, and comparing both the
 * values read and the bytes written back. A change stays in memory until Save, Close or the
 * destructor puts it on disk, so a test closes the object or lets it go out of scope before it
 * reads the result. The cases about a write budget and about counted writes install a fake file
 * system before the Registry is made.
 */
#include "core/Registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/FakeFileSystem.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

class RegistryTest : public ::testing::Test {
protected:
    std::string Settings(const std::string& text) {
        WriteText(path, text);
        return path;
    }
    TempFolder dir;
    // Must stay below dir: members are initialised in the order they are declared, and this one is
    // built from dir.
    std::string path = dir / "config.cfg";
};

TEST_F(RegistryTest, ValuesKeepEqualsSignsAndRoundTripUnchanged) {
    const std::string text = "DX::Fullscreen=true\r\nURL=http://x/?a=b=c\r\nEmpty=\r\n";
    {
        Registry r;
        r.Load(Settings(text));
        EXPECT_EQ(r.GetString("url").Str(), "http://x/?a=b=c");
        EXPECT_TRUE(r.Exists("EMPTY"));
        EXPECT_EQ(r.GetString("Empty").Str(), "");
    }  // closing writes the file back
    EXPECT_EQ(ReadAll(path), text);
}

TEST_F(RegistryTest, LineRules) {
    Registry r;
    // LF alone ends a line as CR LF does; a line without "=" is skipped; the
    // first of two keys differing in case wins; an empty line ends the file.
    r.Load(Settings("A=1\nB=2\r\nnoequals\r\nkey=first\r\nKEY=second\r\n\r\nHidden=1\r\n"));
    EXPECT_EQ(r.GetString("A").Str(), "1");
    EXPECT_EQ(r.GetString("B").Str(), "2");
    EXPECT_FALSE(r.Exists("noequals"));
    EXPECT_EQ(r.GetString("Key").Str(), "first");
    EXPECT_FALSE(r.Exists("Hidden"));
    // No setter has run, yet Close rewrites the file, because the loaded text was not in the form
    // in which entries are written.
    r.Close();
    // Written back with CR LF; the hidden entry is gone.
    EXPECT_EQ(ReadAll(path), "A=1\r\nB=2\r\nkey=first\r\nKEY=second\r\n");
}

TEST_F(RegistryTest, EditorWrittenFilesWithLineFeedsOnly) {
    struct Case {
        const char* text;
        std::vector<const char*> present, absent;
    };
    const Case cases[] = {
        {"DX::Fullscreen=true\nAudio::SoundVolume=40\n", {"DX::Fullscreen", "Audio::SoundVolume"}, {}},
        // An empty line still ends the settings, whichever line end it has.
        {"A=1\n\nB=2\n", {"A"}, {"B"}},
        {"A=1\r\n\nB=2\n", {"A"}, {"B"}},
        {"A=1\n\r\nB=2\n", {"A"}, {"B"}},
        // No line end after the last line.
        {"A=1\nB=2", {"A", "B"}, {}},
    };
    for (const Case& c : cases) {
        Registry r;
        r.Load(Settings(c.text));
        for (const char* key : c.present) EXPECT_TRUE(r.Exists(key)) << c.text << " " << key;
        for (const char* key : c.absent) EXPECT_FALSE(r.Exists(key)) << c.text << " " << key;
        r.Close();
    }
    // A stored value with a line break cannot start a line of its own.
    {
        Registry r;
        r.Load(path);
        r.SetString("Profiles", String("Ann\nDX::SafeMode=true"));
        r.Close();
    }
    Registry back;
    back.Load(path);
    EXPECT_FALSE(back.Exists("DX::SafeMode"));
    EXPECT_EQ(back.GetString("Profiles").Str(), "Ann DX::SafeMode=true");
}

TEST_F(RegistryTest, TypedValues) {
    Registry r;
    r.Load(path);  // no file yet: no entries
    EXPECT_EQ(r.Count(), 0);
    r.SetInt("Audio::SoundVolume", -75);
    r.SetFloat("F", 0.5f);
    r.SetBool("DX::VSync", true);
    r.SetBool("DX::SafeMode", false);
    const uint8_t bytes[] = {1, 200, 0, 127};
    // Bytes are stored as signed numbers, so 200 becomes 200 - 256 = -56 in the file and must come
    // back as 200.
    r.SetBytes("Bytes", bytes, 4);
    r.SetInt("audio::soundvolume", 80);  // replaces the first entry with that key
    r.Close();
    EXPECT_EQ(ReadAll(path),
              "Audio::SoundVolume=80\r\nF=0.500000\r\nDX::VSync=true\r\nDX::SafeMode=false\r\n"
              "Bytes=1,-56,0,127\r\n");

    r.Load(path);
    EXPECT_EQ(r.GetInt("Audio::SoundVolume"), 80);
    EXPECT_FLOAT_EQ(r.GetFloat("F"), 0.5f);
    EXPECT_TRUE(r.GetBool("DX::VSync"));
    EXPECT_FALSE(r.GetBool("DX::SafeMode"));
    EXPECT_FALSE(r.GetBool("Missing"));
    EXPECT_EQ(r.GetInt("Missing"), 0);
    // The nines are filler. Four bytes are stored, so out[4] still being 9 shows that GetBytes
    // leaves the rest of a larger buffer alone.
    uint8_t out[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(r.GetBytes("Bytes", out, 6), 4);
    EXPECT_EQ(out[1], 200);
    EXPECT_EQ(out[4], 9);
    EXPECT_EQ(r.GetBytes("Bytes", out, 2), 2);
}

TEST_F(RegistryTest, BooleanWords) {
    Registry r;
    r.Load(Settings("a=Yes\r\nb=ON\r\nc=1\r\nd=no\r\ne=0\r\nf=2\r\n"));
    for (const char* yes : {"a", "b", "c"}) EXPECT_TRUE(r.GetBool(yes)) << yes;
    for (const char* no : {"d", "e", "f"}) EXPECT_FALSE(r.GetBool(no)) << no;
    r.Close();
}

TEST_F(RegistryTest, ACarriageReturnInAValueCannotAddAKey) {
    Registry r;
    r.Load(Settings("SCORE0=100\r\n"));
    r.SetString("NAME0", String("a\rSCORE0=999999999"));
    // The length is passed because the literal holds a zero byte, at which a plain C string would
    // end.
    r.SetString("NUL", String("x\0y", 3));
    r.Close();
    r.Load(path);
    EXPECT_EQ(r.GetInt("SCORE0"), 100);
    EXPECT_EQ(r.GetString("NAME0").Str(), "a SCORE0=999999999");
    EXPECT_EQ(r.GetString("NUL").Str(), "x y");
    // A second SCORE0 line could go unnoticed above, since the first entry with a key wins. The
    // count settles it: SCORE0, NAME0 and NUL make 3.
    EXPECT_EQ(r.Count(), 3);
}

TEST_F(RegistryTest, AFailedSaveKeepsTheOldFile) {
    FakeFileSystem fake;
    ScopedFileSystem use(fake);
    fake.PutFile("/u/config.cfg", "Profiles=Bob\r\n");
    Registry r;
    r.Load("/u\\config.cfg");
    r.SetString("CurrentProfile", "Bob");
    // The new text takes 34 characters, 14 for the old line and 20 for the added one, so a budget
    // of 10 stops the save partway.
    fake.writeBudget = 10;
    EXPECT_FALSE(r.Save());
    EXPECT_EQ(fake.FileText("/u/config.cfg"), "Profiles=Bob\r\n");
    // The failed save must leave the change pending, or this Close would have nothing to write.
    fake.writeBudget = SIZE_MAX;
    r.Close();
    EXPECT_EQ(fake.FileText("/u/config.cfg"), "Profiles=Bob\r\nCurrentProfile=Bob\r\n");
}

TEST_F(RegistryTest, LoadModifySaveOnOnePathDoesNotInterleaveAcrossThreads) {
    Settings("Count=0\r\n");
    // Each round's Registry is destroyed at the end of the loop body, which saves it. The span
    // from Load to destruction has to exclude the other thread: if both read 7, both would write 8
    // and one step would be lost, leaving less than 2 x 50 = 100.
    auto bump = [this] {
        for (int i = 0; i < 50; ++i) {
            Registry r;
            r.Load(path);
            r.SetInt("Count", r.GetInt("Count") + 1);
        }
    };
    std::thread a(bump), b(bump);
    a.join();
    b.join();
    Registry r;
    r.Load(path);
    EXPECT_EQ(r.GetInt("Count"), 100);
}

TEST_F(RegistryTest, TheFileIsWrittenOnlyWhenAValueChangedAndOncePerChange) {
    FakeFileSystem fake;
    ScopedFileSystem use(fake);
    fake.PutFile("/u/config.cfg", "A=1\r\nB=x\r\n");
    auto writes = [&fake] {
        int n = 0;
        // A completed save shows up as one call that starts with "rename "; rfind with position 0
        // tests just the start, and the bool adds 0 or 1.
        for (const std::string& call : fake.calls) n += call.rfind("rename ", 0) == 0;
        return n;
    };
    const struct {
        const char* name;
        void (*change)(Registry&);
        int writes;
    } cases[] = {
        {"read only", [](Registry& r) { r.GetInt("A"); }, 0},
        {"the same values again",
         [](Registry& r) {
             r.SetInt("a", 1);
             r.SetString("B", "x");
         },
         0},
        {"a changed value", [](Registry& r) { r.SetInt("A", 2); }, 1},
        {"a new key", [](Registry& r) { r.SetBool("C", true); }, 1},
        {"saved, then closed",
         [](Registry& r) {
             r.SetInt("A", 3);
             r.Save();
             r.Save();
         },
         1},
        {"changed after a save",
         [](Registry& r) {
             r.SetInt("A", 4);
             r.Save();
             r.SetInt("A", 5);
         },
         2},
    };
    // The cases share one file and run in order, each starting from what the last one left.
    // Setting A to 1 counts as no change only because no earlier case has altered it.
    for (const auto& c : cases) {
        const int before = writes();
        Registry r;
        r.Load("/u\\config.cfg");
        c.change(r);
        r.Close();
        EXPECT_EQ(writes() - before, c.writes) << c.name;
    }
    EXPECT_EQ(fake.FileText("/u/config.cfg"), "A=5\r\nB=x\r\nC=true\r\n");
}

TEST_F(RegistryTest, AFailedSaveIsLoggedWithANativePathAndTheReason) {
    LogCapture log;
    // A plain file stands where the path needs a folder, so the save fails with the system's "Not
    // a directory".
    WriteText(dir / "file", "not a folder");
    Registry r;
    r.Load(String(dir.Str() + "\\file\\config.cfg"));
    r.SetInt("A", 1);
    EXPECT_FALSE(r.Save());
    const std::string added = log.Take();
    EXPECT_NE(added.find("Registry: could not save " + dir.Str() + "/file/config.cfg: Not a directory"),
              std::string::npos)
        << added;
}
