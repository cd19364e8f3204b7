#pragma once

#include <string>

// How the sound code shows a message box ("Sound Error", "Music Interface
// Error", ...): through the current host, which shows boxes asked for on the
// loader thread from its main loop.
class AudioMessageBox {
public:
    static void Show(const std::string& title, const std::string& text);
};
