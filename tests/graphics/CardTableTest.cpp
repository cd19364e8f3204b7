// The card table "data\devices.xml": per-adapter defaults and forced safe mode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "graphics/Graphics.h"
#include "graphics/HWTester.h"
#include "platform/DataPath.h"
#include "support/TempFolder.h"

namespace {

// Checks how card table entries change the graphics settings and which card names pass the
// hardware check. The fixture makes a temporary folder the current directory, writes a small table
// there and resets the global gGraphics, so its tests start from known values. They call
// ApplyCardTable with a card name and read the settings back. CardCheck uses no table and passes
// names straight to HWTester.
class CardTable : public ::testing::Test {
protected:
    void SetUp() override {
        mOld = std::filesystem::current_path();
        std::filesystem::current_path(mData.Path());
        WriteText(mData / "Data/Devices.XML",
                  "<CARD name=\"ACME 3D\"><DEFAULTCOLORDEPTH>24</DEFAULTCOLORDEPTH>"
                  "<DEFAULTRESOLUTION>1280x1024</DEFAULTRESOLUTION><DEFAULTFULLSCREEN>true</DEFAULTFULLSCREEN></CARD>\n"
                  "<CARD name=\"llvmpipe (LLVM 15.0.6, 256 bits)\"><FORCESAFEMODE>true</FORCESAFEMODE></CARD>\n"
                  "<CARD name=\"Old Card\"><FORCESAFEMODE dxversion=\"1.0 | Old Card\">true</FORCESAFEMODE>"
                  "<DEFAULTCOLORDEPTH>32</DEFAULTCOLORDEPTH></CARD>\n");
        // The table has just appeared under a new current directory, so lookups remembered from
        // earlier tests must go.
        DataPath::Shared().ClearCache();
        gGraphics.SetDefaults();
        gGraphics.Settings().mSafeModeRequired = gGraphics.Settings().mSafeModeRecommended = false;
        gGraphics.mDesktopWidth = gGraphics.mDesktopHeight = 0;
    }
    void TearDown() override {
        // Members are destroyed after TearDown, so the process has left the folder before mData
        // goes away.
        std::filesystem::current_path(mOld);
        DataPath::Shared().ClearCache();
        gGraphics.SetDefaults();
    }
    TempFolder mData;
    std::filesystem::path mOld;
};

}  // namespace

TEST_F(CardTable, DefaultsApplyAndUnsupportedValuesAreRefused) {
    // The trailing blanks and line end must not prevent the match. Values are judged one by one:
    // depth 24 is refused, yet fullscreen from the same entry applies.
    gGraphics.Settings().ApplyCardTable("ACME 3D  \r\n");
    EXPECT_EQ(gGraphics.Settings().mDefaultColorDepth, 16) << "only 16 or 32";
    EXPECT_TRUE(gGraphics.Settings().mDefaultFullscreen);
    EXPECT_EQ(gGraphics.Settings().mDefaultWidth, 800) << "1280x1024 is no mode of this display";
    EXPECT_EQ(gGraphics.Settings().mDefaultHeight, 600);
    EXPECT_FALSE(gGraphics.Settings().mSafeModeRequired);
}

TEST_F(CardTable, ForcedSafeModeAndItsVersionCondition) {
    gGraphics.Settings().ApplyCardTable("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_TRUE(gGraphics.Settings().mSafeModeRequired);
    EXPECT_TRUE(gGraphics.Settings().mSafeModeRecommended);

    // Clears what the llvmpipe entry set, so the false below can only come from the failed
    // condition.
    gGraphics.Settings().mSafeModeRequired = gGraphics.Settings().mSafeModeRecommended = false;
    gGraphics.Settings().ApplyCardTable("Old Card");  // no stored version: the condition does not hold
    EXPECT_FALSE(gGraphics.Settings().mSafeModeRequired);
    // The condition guards its own element only; the entry's colour depth still applies.
    EXPECT_EQ(gGraphics.Settings().mDefaultColorDepth, 32);

    gGraphics.Settings().ApplyCardTable("Unlisted Card");
    EXPECT_FALSE(gGraphics.Settings().mSafeModeRequired);
}

TEST(CardCheck, KnownNamesPassAndOthersWarn) {
    using Compatibility::HWTester;
    EXPECT_TRUE(HWTester::IsSupportedCard("Mobility RADEON 9000", ""));
    EXPECT_TRUE(HWTester::IsSupportedCard("NVIDIA GeForce GTX 1060/PCIe/SSE2", ""));
    EXPECT_TRUE(HWTester::IsSupportedCard("Mesa Intel(R) UHD Graphics 620", ""));
    EXPECT_FALSE(HWTester::IsSupportedCard("ACME 3D", ""));
    EXPECT_FALSE(HWTester::IsSupportedCard("llvmpipe (LLVM 15.0.6, 256 bits)", ""));
    // The same card fails above with an empty second argument; here a listed name matches part of
    // it, ignoring case.
    EXPECT_TRUE(HWTester::IsSupportedCard("llvmpipe (LLVM 15.0.6, 256 bits)", "ACME, LLVMPIPE"));
    uint8_t a[16], b[16];
    HWTester::CardGUID("Mesa", "llvmpipe", a);
    HWTester::CardGUID("Mesa", "softpipe", b);
    EXPECT_NE(std::string(a, a + 16), std::string(b, b + 16));
}
