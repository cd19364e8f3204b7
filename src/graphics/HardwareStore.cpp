/*
 * Reads the hardware test's recorded results for the current user and sets the safe mode flags in
 * that same store. Both operations get the file's place from Path and leave the store alone when
 * the host names no user folder.
 */
#include "graphics/HardwareStore.h"

#include "core/FileHelpers.h"
#include "core/Registry.h"
#include "core/String.h"
#include "platform/Host.h"

std::string HardwareStore::Path() {
    const std::string userFolder = CurrentHost().UserFolder();
    if (userFolder.empty()) return std::string();
    return userFolder + "\\HardwareTestResults\\Hardware.registry";
}

HardwareStore::Results HardwareStore::Read() {
    Results results;
    const std::string path = Path();
    // Without a file the caller gets default Results: changed is false and both strings are empty.
    if (path.empty() || !FileExists(String(path))) return results;
    Registry store;
    store.Load(String(path));
    results.changed = store.GetBool("HWTEST::DXVersionChanged") || store.GetBool("HWTEST::CardChanged");
    results.description = store.GetString("HWTEST::DeviceDescription").c_str();
    results.version = store.GetString("HWTEST::DXVersion").c_str();
    store.Close();
    return results;
}

void HardwareStore::RecordSafeModeRequired() {
    const std::string path = Path();
    if (path.empty()) return;
    Registry store;
    store.Load(String(path));
    store.SetBool("HWTEST::SafeModeRequired", true);
    store.SetBool("HWTEST::SafeModeRecommended", true);
    store.Close();
}
