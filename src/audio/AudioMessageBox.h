#pragma once

#include <string>

// How the sound code shows a message box ("Sound Error", "Music Interface
// Error", ...). The application fills the hook with its own modal box; until
// then, and in tests that capture the text, the message goes to the hook or
// to the debug log.
class AudioMessageBox {
public:
    using Hook = void (*)(const char* title, const char* text);

    static void SetHook(Hook hook);
    static Hook GetHook();
    static void Show(const std::string& title, const std::string& text);
};
