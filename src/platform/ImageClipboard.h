#pragma once

#include <cstdint>
#include <vector>

// Puts a picture of the screen on the desktop's clipboard. SDL only carries
// text, so on X11 the game owns the CLIPBOARD selection itself and answers
// requests for "image/png" and "image/bmp" each time events are pumped; on a
// Wayland desktop the PNG is handed to "wl-copy" (fixed arguments, no shell;
// it stays alive as the clipboard's owner and is reaped later).
class ImageClipboard {
public:
    // False when this desktop offers no way to take a picture.
    static bool SetImage(const std::vector<uint8_t>& png, const std::vector<uint8_t>& bmp);
    // Answers other programs' requests for the picture; called from the event pump.
    static void Pump();
    // Collects helpers that have finished.
    static void Reap();
    // For tests: the bytes currently offered under a type, empty when none.
    static std::vector<uint8_t> Offered(const char* mimeType);
};
