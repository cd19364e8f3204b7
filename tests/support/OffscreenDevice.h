#pragma once
// The drawing device on a real OpenGL context of the offscreen video driver,
// drawing into an offscreen target (so frames read back reliably) of
// width x height logical = physical pixels.

#include <stdlib.h>

#include "graphics/Graphics.h"
#include "platform/Platform.h"
#include "platform/Window.h"

// Opens the device on a new window; false when this machine has no context.
inline bool OpenOffscreenDevice(Window& window, int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!Platform::Startup("glorbtest") || !window.Create("glorbtest", false)) return false;
    gGraphics.SetDefaults();
    gGraphics.Settings().mDefaultWidth = width;
    gGraphics.Settings().mDefaultHeight = height;
    gGraphics.Settings().mDefaultColorDepth = 32;
    gGraphics.SetLogicalSize(width, height);
    gGraphics.mForceOffscreen = true;
    return gGraphics.Initialize(&window);
}

// Closes a device opened above and restores the default drawing state.
inline void CloseOffscreenDevice() {
    gGraphics.Shutdown();
    gGraphics.SetDefaults();
}
