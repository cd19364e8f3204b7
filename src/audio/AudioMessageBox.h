#pragma once

#include <string>

// How the sound code shows a message box ("Sound Error", "Music Interface
// Error", ...). Without a hook the box goes through the current application
// (which shows boxes asked for on the loader thread from its main loop), or
// straight to the system box when there is none. Tests fill the hook to
// capture the text.
class AudioMessageBox {
public:
    using Hook = void (*)(const char* title, const char* text);

    static void SetHook(Hook hook);
    static Hook GetHook();
    static void Show(const std::string& title, const std::string& text);
};
