#pragma once

#include <functional>
#include <string>

// The display choices kept in the settings file ("DX::..."), the defaults the
// card table gives this adapter, and the choice between OpenGL and safe mode
// (the command line, the hardware test and the player's own choice).
class DisplaySettings {
public:
    // The mode the game runs in, as read or as it is when saved.
    struct Mode {
        int width = 800;
        int height = 600;
        int colorDepth = 16;
        bool fullscreen = false;
        bool safeMode = false;
        bool vsync = false;
    };

    // The smallest size Read lets through (safe mode's whole picture); a
    // smaller stored size reads as the default size.
    static constexpr int kMinWidth = 640;
    static constexpr int kMinHeight = 480;

    DisplaySettings() = default;

    // Defaults of a first start (the settings path and the mode test stay).
    void SetDefaults();
    // Decides the renderer (running the hardware test unless "-hardware" or
    // "-software" decides it) and reads the stored mode, adding what is missing.
    Mode Read();
    // Writes the mode (or the one asked for the next start); may ask once
    // whether to keep hardware drawing that was only recommended against.
    void Save(Mode mode);
    // Reads the card table's entries for the adapter named description.
    void ApplyCardTable(const std::string& description);
    // After a crash: when hardware drawing was only recommended against, start in safe mode next time.
    void RecordCrashSafeMode(bool safeModeNow);

    void RequestModeOnRestart(bool safeMode, int width, int height);
    // The mode recorded for the next start, if any.
    bool PendingMode(bool& safeMode, int& width, int& height) const {
        safeMode = mPendingSafe;
        width = mPendingWidth;
        height = mPendingHeight;
        return mPendingMode;
    }

    // The settings file; the application's when empty.
    std::string mSettingsPath;
    // Whether a width x height mode can be shown (the card table's default size must be one).
    std::function<bool(int, int)> mModeSupported;

    bool mUseCustomCursors = false;
    bool mConfirmHardware = false;
    bool mSafeModeRecommended = true;
    bool mSafeModeRequired = true;
    int mDefaultWidth = 800;
    int mDefaultHeight = 600;
    int mDefaultColorDepth = 16;
    bool mDefaultFullscreen = false;
    // 16-bit safe mode draws in 5-5-5 instead of 5-6-5 ("DX::SafeModeFormat=555", a test switch).
    bool mWant555 = false;
    // Video memory below these (MB) fails or warns in the hardware test.
    int mHardwareTestFailMB = 6;
    int mHardwareTestWarnMB = 14;

private:
    std::string SettingsPath() const;

    bool mPendingMode = false, mPendingSafe = false;
    int mPendingWidth = 0, mPendingHeight = 0;
    bool mSafeModeSetting = false;  // "DX::SafeMode" as stored
};
