/*
 * Pins down the texts that make up a crash report, and the parsers that read the raw crash facts
 * back. SystemInfo and OSFunctions supply the descriptive items, and ErrorReport wraps a report
 * into a query and then into a URL. RawCrash and ProcessMaps go the other way, from text to
 * values. Nearly all inputs are fixed strings; only the description of the operating system is
 * read from the running machine.
 */
#include <gtest/gtest.h>

#include <regex>

#include "crash/ErrorReport.h"
#include "crash/ProcessMaps.h"
#include "crash/RawCrash.h"
#include "crash/SystemInfo.h"
#include "platform/OSFunctions.h"

TEST(SystemInfoTest, ItemsComeInTheirFixedOrderAndForms) {
    SystemInfo info;
    info.product = "Glorb Bursters";
    info.version = "1.00";
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds; the extra 999 ms must be dropped, not
    // rounded up.
    info.runTimeMs = 3723000 + 999;
    info.fullscreen = false;
    info.safeMode = true;
    info.width = 640;
    info.height = 480;
    info.depth = 16;
    info.os = "Linux 6.1.0 - Build #1 SMP";
    EXPECT_EQ(info.Text(),
              "<PRODUCT>Glorb Bursters</PRODUCT><VERSION>1.00</VERSION><RUNTIME>01:02:03</RUNTIME>"
              "<FULLSCREEN>false</FULLSCREEN><SAFEMODE>true</SAFEMODE><RESOLUTION>640 x 480 : 16</RESOLUTION>"
              "<OS>Linux 6.1.0 - Build #1 SMP</OS><DDRAW>(not found)</DDRAW>");
    // Head and Tail are the parts on either side of the run time, so a run time from elsewhere can
    // be put between them.
    EXPECT_EQ(info.Text(), info.Head() + "<RUNTIME>01:02:03</RUNTIME>" + info.Tail());

    info.displayLibrary = "2.1 Mesa 22.3.6 | llvmpipe";
    info.extendedInfo = "more";
    // The closing $ makes sure that the extended info, left out while empty, comes last.
    EXPECT_TRUE(std::regex_search(info.Tail(), std::regex("<DDRAW>2\\.1 Mesa 22\\.3\\.6 \\| llvmpipe</DDRAW>"
                                                          "<EXTENDED_INFO>more</EXTENDED_INFO>$")));
}

TEST(SystemInfoTest, RunTimeIsHoursMinutesSeconds) {
    // Hours are padded to two digits but neither cut nor turned into days: 360000000 ms gives
    // 100:00:00.
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "00:00:00"},       {999, "00:00:00"},     {59999, "00:00:59"},      {60000, "00:01:00"},
        {3599000, "00:59:59"}, {3600000, "01:00:00"}, {360000000, "100:00:00"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(SystemInfo::FormatRunTime(ms), text) << ms;
}

TEST(SystemInfoTest, OperatingSystemIsNamedFromTheKernelAndTheDistribution) {
    EXPECT_EQ(
        OSFunctions::FormatDescription("Linux", "6.1.0-18-amd64", "#1 SMP Debian 6.1.76-1", "Debian GNU/Linux 12"),
        "Linux 6.1.0-18-amd64 - Build #1 SMP Debian 6.1.76-1 (Debian GNU/Linux 12)");
    // With no distribution name the brackets go too.
    EXPECT_EQ(OSFunctions::FormatDescription("Linux", "6.1", "#1", ""), "Linux 6.1 - Build #1");
    // The real description differs between machines, so only its shape is checked.
    EXPECT_TRUE(std::regex_match(OSFunctions::Description(), std::regex("\\S+ \\S+ - Build .+")));
}

TEST(ErrorReportTest, TheQueryNamesTheProductAndWrapsTheReport) {
    // An empty description adds no USER element at all.
    EXPECT_EQ(ErrorReport::Query("Glorb Bursters", "<MODULE>m</MODULE>", ""),
              "glorb_bursters <ERRORREPORT><MODULE>m</MODULE></ERRORREPORT>");
    // Each control character becomes one space, so the \r\n pair leaves two spaces and the tab
    // one.
    EXPECT_EQ(ErrorReport::Query("Glorb Bursters", "r", "line one\r\nline\ttwo"),
              "glorb_bursters <ERRORREPORT>r<USER>line one  line two</USER></ERRORREPORT>");
    EXPECT_EQ(ErrorReport::CleanDescription(std::string(300, 'a')).size(), ErrorReport::kMaxDescription);
}

TEST(ErrorReportTest, NothingInAModulePathCanChangeTheRequestLine) {
    // Holds line breaks, blanks and characters with a meaning of their own in a URL. Left as they
    // are, they could end the request line early or split the query.
    const std::string report = "<MODULE>/home/u/x\r\nHost: evil\r\n/glorb #1 100% <b></MODULE>";
    const std::string query = ErrorReport::Query("Glorb Bursters", report, "a \"quote\" & more");
    const std::string url = ErrorReport::Url("http://127.0.0.1/cgi-bin/errorreport.cgi", query);
    // Takes what follows the first question mark, the part built from the query.
    const std::string sent = url.substr(url.find('?') + 1);
    for (char bad : std::string("\r\n #<>\"&+")) EXPECT_EQ(sent.find(bad), std::string::npos) << static_cast<int>(bad);
    // Only letters, digits, four marks and upper-case percent codes may remain, which also covers
    // characters the loop above does not list.
    EXPECT_TRUE(std::regex_match(sent, std::regex("([A-Za-z0-9._~-]|%[0-9A-F]{2})*")));
    // Encoding must lose nothing: decoding gives back the query as it was.
    EXPECT_EQ(ErrorReport::PercentDecode(sent), query);
}

TEST(ErrorReportTest, TheHomeFolderIsHiddenOnlyAsAWholeLeadingFolder) {
    // The match has to end at a folder boundary, so /home/alice does not shorten /home/alicex. A
    // home of "/" or an empty one hides nothing, though every absolute path begins with it.
    const struct {
        const char* path;
        const char* home;
        const char* shown;
    } cases[] = {
        {"/home/alice/games/glorb", "/home/alice", "~/games/glorb"},
        {"/home/alice/games/glorb", "/home/alice/", "~/games/glorb"},
        {"/home/alicex/glorb", "/home/alice", "/home/alicex/glorb"},
        {"/usr/lib/libc.so.6", "/home/alice", "/usr/lib/libc.so.6"},
        {"/usr/lib/libc.so.6", "/", "/usr/lib/libc.so.6"},
        {"/usr/lib/libc.so.6", "", "/usr/lib/libc.so.6"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorReport::HideHome(c.path, c.home), c.shown) << c.path << " " << c.home;
}

TEST(RawCrashTest, ReadsTheFactsTheHandlerWrites) {
    const std::string text =
        "SIGNAL 11\nFAULTADDR 0000000000000000\nPC 00005555deadbeef\nPC 00005555feedf00d\nFLAGS 1 0 1\n"
        "RUNTIME 00:00:07\n" +
        RawCrash::ContextLine("USERFOLDER", "/home/u/odd\nname 100%") + RawCrash::ContextLine("PRODUCT", "Glorb") +
        "MAPS\n5555-6666 r-xp 00000000 08:01 42 /game\n";
    RawCrash raw;
    ASSERT_TRUE(raw.Parse(text));
    EXPECT_EQ(raw.mSignal, 11);
    // PC lines are hexadecimal and keep their order, since that order is the order of the frames.
    EXPECT_EQ(raw.mPCs, (std::vector<uint64_t>{0x5555deadbeefull, 0x5555feedf00dull}));
    // The three digits after FLAGS fill these fields in turn: 1 0 1 gives true, false, true.
    EXPECT_TRUE(raw.mConfirmHardware);
    EXPECT_FALSE(raw.mHardwareInUse);
    EXPECT_TRUE(raw.mSafeModeRecommended);
    EXPECT_EQ(raw.mRunTime, "00:00:07");
    // ContextLine has to encode the line break, or the value would spill into a line of its own;
    // Context undoes that.
    EXPECT_EQ(raw.Context("USERFOLDER"), "/home/u/odd\nname 100%");
    EXPECT_EQ(raw.Context("PRODUCT"), "Glorb");
    // A missing key and an empty value look the same to the caller.
    EXPECT_EQ(raw.Context("MISSING"), "");
    // Everything after the MAPS line is kept unparsed, line ends included, ready for ProcessMaps.
    EXPECT_EQ(raw.mMaps, "5555-6666 r-xp 00000000 08:01 42 /game\n");

    EXPECT_FALSE(RawCrash().Parse("garbage\n"));
}

TEST(ProcessMapsTest, ReadsMappingsWithAndWithoutPaths) {
    ProcessMaps maps;
    maps.Parse(
        "55d0a0000000-55d0a0010000 r-xp 00002000 08:01 1234      /opt/glorb bursters/glorb-bursters\n"
        "7f0000000000-7f0000001000 rw-p 00000000 00:00 0 \n"
        "7f0000001000-7f0000002000 r-xp 00001000 08:01 99 /tmp/odd\\012name (deleted)\n"
        "not a mapping line\n"
        "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]");
    // Five lines go in and four mappings come out: the malformed line is skipped without ending
    // the parse, and the last line counts although no line break follows it.
    ASSERT_EQ(maps.Mappings().size(), 4u);
    const ProcessMaps::Mapping* game = maps.Find(0x55d0a0000123);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->path, "/opt/glorb bursters/glorb-bursters");
    EXPECT_EQ(game->offset, 0x2000u);
    EXPECT_EQ(maps.Find(0x7f0000000010)->path, "");
    // The octal escape \012 is turned back into a line break, while the deleted mark stays part of
    // the path.
    EXPECT_EQ(maps.Find(0x7f0000001010)->path, "/tmp/odd\nname (deleted)");
    EXPECT_EQ(maps.Find(0x7ffd00000000)->path, "[stack]");
    // The end of a range is exclusive: 0x55d0a0010000 is the first address past the game's
    // mapping.
    EXPECT_EQ(maps.Find(0x55d0a0010000), nullptr);
    EXPECT_EQ(maps.Find(0x10), nullptr);
}
