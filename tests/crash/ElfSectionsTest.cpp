/*
 * Checks ElfSections::Resolve against the running test program itself, then expects the same
 * section index in a finished crash report. The expected values come from sources outside Resolve:
 * the section table read by ReadSectionTable and the load base given by dladdr. ProcessMaps turns
 * the live address of MarkerFunction into a path and a file offset, the form that Resolve takes.
 * The report test sends the same address through RawCrash and CrashCatcher::BuildReport.
 */
#include "platform/ElfSections.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "crash/CrashCatcher.h"
#include "crash/ElfTestSupport.h"
#include "crash/ProcessMaps.h"
#include "crash/RawCrash.h"
#include "support/TempFolder.h"

namespace {
// noinline keeps a separate body for the function, away from any caller.
__attribute__((noinline)) int MarkerFunction(int x) { return x * 3 + 1; }

// Resolves the link, so the result can be compared with the canonical path of a mapping.
std::string SelfPath() { return std::filesystem::canonical("/proc/self/exe").string(); }

uintptr_t MarkerAddress() {
    // Some way into the function, as a return address would be.
    return reinterpret_cast<uintptr_t>(&MarkerFunction) + 4;
}
}  // namespace

TEST(ElfSectionsTest, FindsTheSectionAndOffsetTheLoaderAgreesOn) {
    const uintptr_t address = MarkerAddress();
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(address), &info), 0);
    const std::vector<SectionEntry> sections = ReadSectionTable(SelfPath());
    const size_t text = SectionIndex(SelfPath(), ".text");
    // SectionIndex returns 0 for a missing name, so 0 must be ruled out before it is used as an
    // index.
    ASSERT_GT(text, 0u);
    // Section addresses are link-time addresses. In a position independent program the load base
    // has to come off first: loaded at 0x555500000000, address 0x555500001234 becomes 0x1234.
    const uint64_t linkAddress =
        IsFixedAddress(SelfPath()) ? address : address - reinterpret_cast<uintptr_t>(info.dli_fbase);

    ProcessMaps maps;
    maps.Parse(ReadAll("/proc/self/maps"));
    const ProcessMaps::Mapping* mapping = maps.Find(address);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(std::filesystem::canonical(mapping->path).string(), SelfPath());

    // Distance into the mapping plus the mapping's own file offset gives the file offset: 0x234
    // bytes into a mapping with offset 0x2000 is 0x2234.
    const ElfSections::Location where = ElfSections::Resolve(mapping->path, address - mapping->start + mapping->offset);
    ASSERT_TRUE(where.found);
    EXPECT_EQ(where.section, text);
    EXPECT_EQ(where.offset, linkAddress - sections[text].address);
}

TEST(ElfSectionsTest, AnythingButAnElfFileFindsNothing) {
    TempFolder folder;
    WriteText(folder / "plain.txt", std::string(4096, 'x'));
    EXPECT_FALSE(ElfSections::Resolve(folder / "plain.txt", 100).found);
    EXPECT_FALSE(ElfSections::Resolve(folder / "missing", 100).found);
    // The literal is split because E is a hex digit and would otherwise become part of the \x7f
    // escape. The file has the ELF magic but ends before a full header.
    WriteText(folder / "short",
              "\x7f"
              "ELF");
    EXPECT_FALSE(ElfSections::Resolve(folder / "short", 0).found);
    // Far beyond the file: no loadable segment holds it.
    EXPECT_FALSE(ElfSections::Resolve(SelfPath(), 1ull << 40).found);
}

TEST(CrashReportTest, TheReportNamesTheModuleAndEachFrameThenTheSystem) {
    const uintptr_t address = MarkerAddress();
    const std::string self = SelfPath();
    // Two folders above the program serves as the home folder, so the module path is sure to begin
    // with it and must be shown with a tilde.
    const std::string home = std::filesystem::path(self).parent_path().parent_path().string();
    // The first PC lies in a real mapping. The second, hexadecimal 10, lies in none and must still
    // give a frame, written as 0000:00000000.
    const std::string raw =
        "SIGNAL 11\nFAULTADDR 0\nPC " +
        [&] {
            char hex[32];
            std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(address));
            return std::string(hex);
        }() +
        "\nPC 10\nFLAGS 0 0 0\nRUNTIME 00:00:04\n" +
        RawCrash::ContextLine("SYSHEAD", "<PRODUCT>Glorb Bursters</PRODUCT><VERSION>1.00</VERSION>") +
        RawCrash::ContextLine("SYSTAIL", "<FULLSCREEN>false</FULLSCREEN>") + "MAPS\n" + ReadAll("/proc/self/maps");
    RawCrash crash;
    ASSERT_TRUE(crash.Parse(raw));
    const std::string report = CrashCatcher::BuildReport(crash, home);

    char text[16];
    std::snprintf(text, sizeof text, "%.04X", static_cast<unsigned>(SectionIndex(self, ".text")));
    const std::string module = "~" + self.substr(home.size());
    // Dots and plus signs in the path are escaped to match literally. The offset is checked only
    // for its form, eight hex digits.
    EXPECT_TRUE(std::regex_match(
        report,
        std::regex("<MODULE>" + std::regex_replace(module, std::regex("[.+]"), "\\$&") + "</MODULE><STACKWALK>" + text +
                   ":[0-9A-F]{8}</STACKWALK><STACKWALK>0000:00000000</STACKWALK>"
                   "<PRODUCT>Glorb Bursters</PRODUCT><VERSION>1.00</VERSION>"
                   "<RUNTIME>00:00:04</RUNTIME><FULLSCREEN>false</FULLSCREEN>")))
        << report;
}
