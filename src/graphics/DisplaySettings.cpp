/*
 * Decides how the program draws, in hardware or safe mode, and at which size and depth, then keeps
 * that decision in the settings file. Read settles the renderer first, then lets the card table
 * adjust the defaults, fills in missing settings from them and finally checks the values it reads
 * back. Save writes the result, replaced in part by a mode requested for the next start. The
 * required and recommended flags set during Read also steer the later question in Save and the
 * crash handling.
 */
#include "graphics/DisplaySettings.h"

#include <algorithm>
#include <cctype>

#include "core/Registry.h"
#include "core/String.h"
#include "graphics/CardTable.h"
#include "graphics/HWTester.h"
#include "graphics/HardwareStore.h"
#include "platform/Host.h"
#include "platform/SystemMessageBox.h"

void DisplaySettings::SetDefaults() {
    mDefaultWidth = 800;
    mDefaultHeight = 600;
    mDefaultColorDepth = 16;
    mDefaultFullscreen = false;
    mUseCustomCursors = false;
    mConfirmHardware = false;
    // Until Read has decided otherwise, safe mode counts as required.
    mSafeModeRecommended = true;
    mSafeModeRequired = true;
    mPendingMode = mPendingSafe = false;
    mSafeModeSetting = false;
}

std::string DisplaySettings::SettingsPath() const {
    if (!mSettingsPath.empty()) return mSettingsPath;
    return CurrentHost().SettingsPath();
}

DisplaySettings::Mode DisplaySettings::Read() {
    std::string command = CurrentHost().CommandLine();
    // The switches are searched for in lower case, so "-Software" works as well.
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return (char)std::tolower(c); });
    const bool hardware = command.find("-hardware") != std::string::npos;
    const bool software = command.find("-software") != std::string::npos;
    if (hardware || software) {
        // With both switches given, software wins: both flags take its value. With "-hardware"
        // alone both become false.
        mSafeModeRecommended = mSafeModeRequired = software;
    } else {
        Compatibility::HWTester tester;
        tester.mForced = command.find("-hwtest") != std::string::npos;
        tester.Run(HardwareStore::Path(), mHardwareTestFailMB, mHardwareTestWarnMB);
        mSafeModeRequired = tester.mRequired;
        mSafeModeRecommended = tester.mRecommended;
    }

    Registry settings;
    const std::string path = SettingsPath();
    if (!path.empty()) settings.Load(String(path));
    // Read after the test above has had its chance to run, so that the adapter description and the
    // changed flag belong to this start.
    const HardwareStore::Results tested = HardwareStore::Read();
    // This must come before the missing settings are filled in, because it changes the defaults
    // they are filled from. It runs when no colour depth is stored yet or when the hardware has
    // changed.
    if (!settings.Exists("DX::ColorDepth") || tested.changed) ApplyCardTable(tested.description);
    if (!settings.Exists("DX::ScreenWidth")) settings.SetInt("DX::ScreenWidth", mDefaultWidth);
    if (!settings.Exists("DX::ScreenHeight")) settings.SetInt("DX::ScreenHeight", mDefaultHeight);
    if (!settings.Exists("DX::ColorDepth")) settings.SetInt("DX::ColorDepth", mDefaultColorDepth);
    if (!settings.Exists("DX::Fullscreen")) settings.SetBool("DX::Fullscreen", mDefaultFullscreen);
    if (!settings.Exists("DX::UseCustomCursors")) settings.SetBool("DX::UseCustomCursors", false);
    if (!settings.Exists("DX::VSync")) settings.SetBool("DX::VSync", false);
    mConfirmHardware = settings.GetBool("DX::ConfirmHardware");
    // A recommendation only chooses the first stored value; once the setting exists, the player's
    // choice stands. A command line switch does not fill it in here.
    if (!hardware && !software && !settings.Exists("DX::SafeMode"))
        settings.SetBool("DX::SafeMode", mSafeModeRequired || mSafeModeRecommended);

    Mode mode;
    mode.width = settings.GetInt("DX::ScreenWidth");
    mode.height = settings.GetInt("DX::ScreenHeight");
    mode.colorDepth = settings.GetInt("DX::ColorDepth");
    mode.fullscreen = settings.GetBool("DX::Fullscreen");
    mode.safeMode = settings.GetBool("DX::SafeMode");
    mode.vsync = settings.GetBool("DX::VSync");
    mUseCustomCursors = settings.GetBool("DX::UseCustomCursors");
    // Sizes no renderer can make read as unset; only 16 and 32 bits exist.
    if (mode.width <= 0 || mode.height <= 0 || mode.width > 16384 || mode.height > 16384 || mode.colorDepth == 0) {
        // One impossible value discards the whole mode. A stored width of 20000 gives 800 x 600 in
        // 16 bits, full screen, even if the stored height was good.
        mode.width = 800;
        mode.height = 600;
        mode.colorDepth = 16;
        mode.fullscreen = true;
        mode.safeMode = false;
    }
    if (mode.colorDepth != 16 && mode.colorDepth != 32) mode.colorDepth = 16;
    // A stored window too small for the menus leaves the player nothing to
    // click: it reads as the default size. The program's own default is
    // trusted as it is (drawing tests open small targets on purpose).
    const bool isDefault = mode.width == mDefaultWidth && mode.height == mDefaultHeight;
    // Either side being too small is enough: a stored 1024 x 400 is replaced as a whole by the
    // default size.
    if (!isDefault && (mode.width < kMinWidth || mode.height < kMinHeight)) {
        mode.width = mDefaultWidth;
        mode.height = mDefaultHeight;
    }
    // A switch picks window or full screen; the choice is saved like one made in the options.
    if (command.find("-windowed") != std::string::npos) mode.fullscreen = false;
    else if (command.find("-fullscreen") != std::string::npos) mode.fullscreen = true;
    // This comes after the values are read, so a required safe mode overrides what is stored.
    if (mSafeModeRequired) mode.safeMode = true;
    // Save writes this member as "DX::SafeMode", not the safeMode of the mode it is given.
    mSafeModeSetting = mode.safeMode;
    mWant555 = settings.Exists("DX::SafeModeFormat") && settings.GetString("DX::SafeModeFormat") == String("555");
    if (!path.empty()) settings.Close();
    return mode;
}

void DisplaySettings::Save(Mode mode) {
    // The request replaces only size and safe mode; depth, full screen and vsync still come from
    // the caller. It is used once, and this has to precede the question below, which looks at the
    // safe mode setting.
    if (mPendingMode) {
        mSafeModeSetting = mPendingSafe;
        mode.width = mPendingWidth;
        mode.height = mPendingHeight;
        mPendingMode = false;
    }
    const std::string path = SettingsPath();
    if (path.empty()) return;
    Registry settings;
    settings.Load(String(path));
    settings.SetInt("DX::ScreenWidth", mode.width);
    settings.SetInt("DX::ScreenHeight", mode.height);
    settings.SetInt("DX::ColorDepth", mode.colorDepth);
    settings.SetBool("DX::Fullscreen", mode.fullscreen);
    settings.SetBool("DX::VSync", mode.vsync);
    settings.SetBool("DX::UseCustomCursors", mUseCustomCursors);
    // The question makes sense only when hardware drawing is about to be kept although the test
    // advised against it.
    if (mConfirmHardware && !mSafeModeSetting && mSafeModeRecommended) {
        int answer = CurrentHost().MessageBox(
            "Hardware Acceleration Confirmation",
            "Hardware Acceleration was switched on during your last session.\r\nIf this resulted in slower "
            "performance, or graphical errors, it should be switched off.\r\nWould you like to keep Hardware "
            "Acceleration switched on?",
            true);
        // Any answer but Yes switches to safe mode. The stored flag is then cleared so that the
        // next start does not ask again.
        if (answer != SystemMessageBox::Yes) mSafeModeSetting = true;
        settings.SetBool("DX::ConfirmHardware", false);
    }
    settings.SetBool("DX::SafeMode", mSafeModeSetting);
    settings.Close();
}

void DisplaySettings::ApplyCardTable(const std::string& description) {
    // Starting from the present defaults means an entry the card table lacks changes nothing.
    CardDefaults defaults{mDefaultWidth, mDefaultHeight, mDefaultColorDepth, mDefaultFullscreen, false};
    CardTable::Apply(description, HardwareStore::Read().version, mModeSupported, defaults);
    mDefaultWidth = defaults.width;
    mDefaultHeight = defaults.height;
    mDefaultColorDepth = defaults.colorDepth;
    mDefaultFullscreen = defaults.fullscreen;
    // The table can force safe mode on but cannot lift it when the test required it.
    if (defaults.forceSafeMode) mSafeModeRequired = mSafeModeRecommended = true;
}

void DisplaySettings::RecordCrashSafeMode(bool safeModeNow) {
    // Nothing is written when the session already ran in safe mode, when safe mode was not
    // recommended, or when no confirmation was outstanding.
    if (!mConfirmHardware || safeModeNow || !mSafeModeRecommended) return;
    const std::string path = SettingsPath();
    if (path.empty()) return;
    Registry settings;
    settings.Load(String(path));
    settings.SetBool("DX::SafeMode", true);
    settings.Close();
}

void DisplaySettings::RequestModeOnRestart(bool safeMode, int width, int height) {
    // Only remembered here; the running mode is untouched and the file is written by the next
    // Save.
    mPendingMode = true;
    mPendingSafe = safeMode;
    mPendingWidth = width;
    mPendingHeight = height;
}
