#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/EventRecord.h"

union SDL_Event;

// The game controllers: opens every pad the platform's mapping database
// knows (its built-in list, SDL_GAMECONTROLLERCONFIG, and a mapping file the
// player may keep) as it is plugged in, closes it when it goes, and turns
// its events into window event records (PadButtonDown/Up, PadAxisMotion,
// PadAdded, PadRemoved).
//
// It also drives one virtual controller for test scripts: the first scripted
// button or axis plugs it in, and it then behaves exactly as a real pad does
// (its events come back through the event queue and Translate).
//
// Main thread only (the one that pumps events). Init may fail (no
// controller subsystem): every other call then does nothing and answers
// false or 0. The object outlives the pads it opened; Shutdown closes them.
class GamePads {
public:
    GamePads() = default;
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // mappingFile: extra mappings in the database's text format; a missing
    // file is no error.
    bool Init(const std::string& mappingFile);
    void Shutdown();
    bool Ready() const { return mReady; }

    // Controller events become records (true); anything else is left alone (false).
    bool Translate(const SDL_Event& event, std::vector<EventRecord>& out);
    int Count() const { return static_cast<int>(mOpen.size()); }
    // A short rumble on every open pad that has a motor.
    void Rumble(uint16_t strength, uint32_t ms);

    // The virtual controller. Buttons and axes by the layout's names
    // ("a", "start", "dpleft", "leftx", "righttrigger"), case-insensitive;
    // false for an unknown name or when it cannot be plugged in. Axis
    // values run from -1 to 1.
    bool VirtualButton(const std::string& name, bool down);
    bool VirtualAxis(const std::string& name, float value);
    // Plugs it in now (its buttons and axes at rest), so a script's first
    // press finds it open; true when it is in.
    bool AttachVirtual();
    // Unplugs it (a pad pulled out during play); false when none was plugged.
    bool RemoveVirtual();
    // Button and axis numbers of a name; -1 when unknown.
    static int ButtonByName(const std::string& name);
    static int AxisByName(const std::string& name);

private:
    void Open(int deviceIndex, std::vector<EventRecord>& out);
    void Close(int32_t instance, std::vector<EventRecord>& out);

    struct Pad {
        void* controller = nullptr;  // SDL_GameController
        int32_t instance = -1;
    };
    bool mReady = false;
    std::vector<Pad> mOpen;
    void* mVirtual = nullptr;  // SDL_Joystick of the virtual pad, opened to set its state
};
