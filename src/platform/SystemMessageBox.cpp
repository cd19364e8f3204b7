/*
 * Shows a modal SDL message box, or answers at once when a box must not or cannot be shown. Show
 * counts and logs each request first, so a run without boxes still leaves a trace in Count and the
 * diagnostics. The switch and the counter are atomic and may be used from several threads.
 */
#include "platform/SystemMessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

#include "platform/Diagnostics.h"
#include "platform/Window.h"

namespace SystemMessageBox {
namespace {
std::atomic<bool> gNonBlocking{false};
std::atomic<int> gCount{0};

// A box would block forever (or fail) without a real display behind SDL.
bool DisplayAvailable() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}
}  // namespace

void SetNonBlocking(bool on) { gNonBlocking = on; }
bool IsNonBlocking() { return gNonBlocking; }
int Count() { return gCount; }

Result Show(Window* parent, const std::string& title, const std::string& text, bool yesNo) {
    ++gCount;
    Diagnostics::Write("MessageBox: %s: %s", title.c_str(), text.c_str());
    // The answer when nobody can choose: No for a question, Ok for a plain message.
    const Result negative = yesNo ? No : Ok;
    if (gNonBlocking || !DisplayAvailable()) return negative;

    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    if (yesNo) {
        // The button IDs are Result values, so the answer can be cast back. Escape picks No and
        // Return picks Yes.
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, No, "No"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, Yes, "Yes"};
        count = 2;
    } else {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, Ok, "OK"};
        count = 1;
    }
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = parent ? static_cast<SDL_Window*>(parent->Native()) : nullptr;
    data.title = title.c_str();
    data.message = text.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int answer = -1;
    // SDL reports -1 when the box is closed without a button; that counts as the negative answer.
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer < 0) return negative;
    return static_cast<Result>(answer);
}
}  // namespace SystemMessageBox
