#pragma once

#include <string>

// How the sound code shows a message box ("Sound Error", "Music Interface
// Error", ...). The application may fill the hook with its own modal box
// (sounds load on the loader thread, so it must cope with that), and tests
// fill it to capture the text; without a hook the system message box is used.
class AudioMessageBox {
public:
    using Hook = void (*)(const char* title, const char* text);

    static void SetHook(Hook hook);
    static Hook GetHook();
    static void Show(const std::string& title, const std::string& text);
};
