#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/Registry.h"

class GLTestDevice;

namespace Compatibility {

// Decides whether the OpenGL device can be trusted: draws a few patterns into a
// hidden target, reads them back, and records in the results store whether safe
// mode is required (a test failed) or recommended (a warning).
class HWTester {
public:
    struct TestException : std::exception {
        explicit TestException(std::string text) : mText(std::move(text)) {}
        const char* what() const noexcept override { return mText.c_str(); }
        std::string mText;
    };

    HWTester() = default;
    virtual ~HWTester();

    // storePath: the results store ("...\HardwareTestResults\Hardware.registry").
    void Run(const std::string& storePath, int failMB, int warnMB);

    bool mRequired = false;
    bool mRecommended = false;
    bool mForced = false;  // "-hwtest": test even when nothing changed, beep, write pictures

    // Card names that pass the card check (upper case, as the store's extra list).
    static bool IsSupportedCard(const std::string& description, const std::string& extraCards);
    // 16 bytes identifying the adapter.
    static void CardGUID(const std::string& vendor, const std::string& renderer, uint8_t out[16]);

private:
    void RunTests(GLTestDevice& device);
    void Warn(const std::string& text);
    void Fail(const std::string& text) { throw TestException(text); }
    void FillTexture(GLTestDevice& device, uint32_t argb);
    void SavePicture(const std::vector<uint32_t>& argb, int width, int height, const char* name);
    void SaveTarget(GLTestDevice& device, const char* name);
    void SaveTexture(const char* name);

    Registry mStore;
    std::string mFolder;
    std::string mWarnings;
    std::vector<uint32_t> mTexture;  // the 64 x 64 test texture, 0xAARRGGBB
    int mFailMB = 6, mWarnMB = 14;
};

}  // namespace Compatibility
