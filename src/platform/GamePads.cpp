/*
 * Keeps a list of open controllers in step with SDL's plug events and turns their input into event
 * records. Translate is the centre: device events go to Open and Close, which change mOpen, and
 * button and axis events pass only for pads in that list. The scripted controller is a virtual SDL
 * joystick whose state is set through mVirtual; its input comes back as ordinary SDL events, so it
 * takes the same path once Translate has handled its added event. Init must succeed first, and
 * Shutdown undoes it.
 */
#include "platform/GamePads.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/Diagnostics.h"
#include "platform/WindowMessages.h"

namespace Msg = WindowMessages;

namespace {
std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char above 127 may give.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

GamePads::~GamePads() { Shutdown(); }

bool GamePads::Init(const std::string& mappingFile) {
    if (mReady) return true;
    // SDL reads SDL_GAMECONTROLLERCONFIG itself while the subsystem starts.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Diagnostics::Write("No game controllers: %s", SDL_GetError());
        return false;
    }
    // Set before the mapping file is read, because pads work without it: a missing or unreadable
    // file does not make Init fail.
    mReady = true;
    if (!mappingFile.empty()) {
        if (SDL_RWops* file = SDL_RWFromFile(mappingFile.c_str(), "rb")) {
            // The 1 makes SDL close the file, so it must not be closed again here.
            const int added = SDL_GameControllerAddMappingsFromRW(file, 1);
            if (added < 0) Diagnostics::Write("Controller mappings in %s unread: %s", mappingFile.c_str(), SDL_GetError());
        }
    }
    // Pads plugged in before the start arrive as added events as well.
    return true;
}

// Handles are closed and the virtual device is detached while the subsystem still runs;
// SDL_QuitSubSystem has to come last.
void GamePads::Shutdown() {
    if (!mReady) return;
    for (Pad& pad : mOpen) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    mOpen.clear();
    RemoveVirtual();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    mReady = false;
}

void GamePads::Open(int deviceIndex, std::vector<EventRecord>& out) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Device indices shift as pads come and go, but an instance id stays with a pad while it is
    // plugged in. The list is therefore keyed by the id, and a repeated added event adds no second
    // entry.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Pad& pad : mOpen)
        if (pad.instance == id) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Diagnostics::Write("Controller %d not opened: %s", deviceIndex, SDL_GetError());
        return;
    }
    mOpen.push_back(Pad{controller, id});
    const char* name = SDL_GameControllerName(controller);
    Diagnostics::Write("Controller added: %s", name ? name : "(unnamed)");
    // The record carries the number of pads after the change: 2 when a second one is opened.
    out.push_back(EventRecord{0, Msg::PadAdded, static_cast<uint32_t>(mOpen.size()), 0});
}

void GamePads::Close(int32_t instance, std::vector<EventRecord>& out) {
    auto it = std::find_if(mOpen.begin(), mOpen.end(), [&](const Pad& p) { return p.instance == instance; });
    // A pad that was never opened leaves without a record.
    if (it == mOpen.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->controller));
    mOpen.erase(it);
    Diagnostics::Write("Controller removed");
    out.push_back(EventRecord{0, Msg::PadRemoved, static_cast<uint32_t>(mOpen.size()), 0});
}

bool GamePads::Translate(const SDL_Event& e, std::vector<EventRecord>& out) {
    if (!mReady) return false;
    auto known = [&](SDL_JoystickID id) {
        return std::any_of(mOpen.begin(), mOpen.end(), [&](const Pad& p) { return p.instance == id; });
    };
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // SDL gives a device index in an added event but an instance id in the removed one, so
            // the two values cannot be swapped.
            Open(e.cdevice.which, out);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which, out);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Input from a pad that is not open yields no record, yet the event still counts as
            // handled.
            if (known(e.cbutton.which))
                out.push_back(EventRecord{0, e.type == SDL_CONTROLLERBUTTONDOWN ? Msg::PadButtonDown : Msg::PadButtonUp,
                                          e.cbutton.button, 0});
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (known(e.caxis.which))
                out.push_back(EventRecord{0, Msg::PadAxisMotion, e.caxis.axis,
                                          static_cast<uint32_t>(static_cast<uint16_t>(e.caxis.value))});
            return true;
        default:
            return false;
    }
}

void GamePads::Rumble(uint16_t strength, uint32_t ms) {
    for (const Pad& pad : mOpen) {
        auto* controller = static_cast<SDL_GameController*>(pad.controller);
        // Both motors get the same strength, and SDL stops them after ms milliseconds.
        if (SDL_GameControllerHasRumble(controller)) SDL_GameControllerRumble(controller, strength, strength, ms);
    }
}

int GamePads::ButtonByName(const std::string& name) {
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(Lower(name).c_str());
    return b == SDL_CONTROLLER_BUTTON_INVALID ? -1 : static_cast<int>(b);
}

int GamePads::AxisByName(const std::string& name) {
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(Lower(name).c_str());
    return a == SDL_CONTROLLER_AXIS_INVALID ? -1 : static_cast<int>(a);
}

bool GamePads::AttachVirtual() {
    if (!mReady) return false;
    if (mVirtual) return true;
    SDL_VirtualJoystickDesc desc;
    // Clears the optional callbacks and fields not set below, which would otherwise hold stray
    // values.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    // Every button and axis in the controller layout's own place, so SDL maps it as one.
    desc.button_mask = (1u << desc.nbuttons) - 1;
    // One bit for each axis: 6 axes give 0x3F, just as 15 buttons give 0x7FFF above.
    desc.axis_mask = (1u << desc.naxes) - 1;
    desc.name = "Scripted controller";
    // It has a motor: a rumble asked of it is written to the log.
    desc.Rumble = [](void*, Uint16 low, Uint16 high) {
        Diagnostics::Write("Controller rumble %u %u", static_cast<unsigned>(low), static_cast<unsigned>(high));
        return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        Diagnostics::Write("Virtual controller not attached: %s", SDL_GetError());
        return false;
    }
    // SDL sets virtual state through an open joystick. This handle is separate from the one Open
    // gets when the added event arrives.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        Diagnostics::Write("Virtual controller not opened: %s", SDL_GetError());
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    mVirtual = joystick;
    return true;
}

bool GamePads::VirtualButton(const std::string& name, bool down) {
    const int button = ButtonByName(name);
    // The name is checked first, so an unknown one does not plug in a controller.
    if (button < 0 || !AttachVirtual()) return false;
    return SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(mVirtual), button, down ? 1 : 0) == 0;
}

bool GamePads::VirtualAxis(const std::string& name, float value) {
    const int axis = AxisByName(name);
    if (axis < 0 || !AttachVirtual()) return false;
    value = std::clamp(value, -1.0f, 1.0f);
    // The two halves scale differently because the range is uneven: -1 gives -32768, 1 gives 32767
    // and 0.5 gives 16383. Without the clamp the cast could overflow.
    const auto raw = static_cast<Sint16>(value < 0 ? value * 32768.0f : value * 32767.0f);
    return SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(mVirtual), axis, raw) == 0;
}

bool GamePads::RemoveVirtual() {
    if (!mVirtual) return false;
    SDL_JoystickClose(static_cast<SDL_Joystick*>(mVirtual));
    mVirtual = nullptr;
    // The device index may have moved since it was attached: look it up.
    int index = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickIsVirtual(i)) index = i;
    return index >= 0 && SDL_JoystickDetachVirtual(index) == 0;
}
