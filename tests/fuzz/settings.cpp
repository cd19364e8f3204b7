// Fuzz target: the settings store (config.cfg) and the hardware results
// store (Hardware.registry) are the same key=value reader; every getter the
// game uses on either is run on what was read, and the store is written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Registry.h"
#include "graphics/HWTester.h"
#include "platform/FakeFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakeFileSystem files;
    ScopedFileSystem use(files);
    files.PutFile("/u/config.cfg", std::string(reinterpret_cast<const char*>(data), size));
    Registry store;
    store.Load(String("/u\\config.cfg"));
    for (const char* key : {"DX::ScreenWidth", "DX::ScreenHeight", "DX::ColorDepth", "HWTEST::HWTesterVersion"})
        store.GetInt(key);
    for (const char* key : {"DX::Fullscreen", "DX::SafeMode", "HWTEST::SafeModeRequired"}) store.GetBool(key);
    for (const char* key : {"Audio::SoundVolume", "Audio::MusicVolume"}) store.GetFloat(key);
    uint8_t guid[16];
    store.GetBytes("HWTEST::CardGUID", guid, 16);
    const String cards = store.GetString("HWTEST::ExtraCards");
    Compatibility::HWTester::IsSupportedCard(store.GetString("HWTEST::DXVersion").c_str(), cards.c_str());
    // A changed value (the stored one may be the largest int: no "+ 1").
    store.SetInt("DX::ScreenWidth", store.GetInt("DX::ScreenWidth") ^ 1);
    store.SetString("Profiles", store.GetString("Profiles"));
    store.Close();
    // What was written reads back.
    Registry again;
    again.Load(String("/u\\config.cfg"));
    again.Close();
    return 0;
}
