#pragma once

#include <functional>
#include <string>

// What the card table says about one adapter: the display it starts with and
// whether it must draw in safe mode.
struct CardDefaults {
    int width = 800;
    int height = 600;
    int colorDepth = 16;
    bool fullscreen = false;
    bool forceSafeMode = false;
};

// The card table "data\devices.xml": per-adapter defaults and forced safe mode.
class CardTable {
public:
    // Updates defaults with the entries of the adapter named description (trailing
    // spaces and control characters ignored). A default size is taken only when
    // modeSupported accepts it; a forced safe mode may name the driver version it
    // applies to (version, "version | renderer" as the hardware test saw it).
    static void Apply(const std::string& description, const std::string& version,
                      const std::function<bool(int, int)>& modeSupported, CardDefaults& defaults);
};
