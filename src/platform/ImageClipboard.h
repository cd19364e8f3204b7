#pragma once

#include <cstdint>
#include <vector>

// Puts a picture on the desktop's clipboard. SDL only carries text, so on a
// Wayland desktop the PNG is handed to "wl-copy" (fixed arguments, no shell;
// it stays alive as the clipboard's owner and is reaped later).
class ImageClipboard {
public:
    // False when this desktop offers no way to take a picture.
    static bool SetPng(const std::vector<uint8_t>& png);
    // Collects helpers that have finished.
    static void Reap();
};
