#pragma once

#include <cstdint>
#include <string>

#include "audio/MusicPiece.h"

class ResourceCatalog;

// What every screen asks of the application that shows it: the switches
// between screens under the ball transition, the update count that paces
// its animations, the "Screen: <name>" log line and the resources the
// loader has loaded. The screens never reach the application itself; each
// family of screens has a narrow host of its own on top of this one
// (JourneyHost, MenuHost, GameHost, TitleHost, TransitionHost), all
// implemented by the application, which hands itself to the screens it makes.
class ScreenHost {
public:
    // What a transition switches to once the screen is covered.
    enum SwitchCode {
        kSwitchToGame = 0,
        kSwitchToMainMenu = 1,
        kSwitchToHighScores = 2,
        kSwitchNone = 3,
        kSwitchNoneToo = 4,
        kSwitchToNextLevel = 5,
        kSwitchToTemple = 6,
    };

    virtual ~ScreenHost() = default;

    // A ball transition is running: screens refuse clicks that would start
    // another.
    virtual bool TransitionRunning() const = 0;
    // Starts the ball transition with a switch code; nothing while one runs.
    virtual void StartTransition(int code) = 0;
    // Updates run so far (drives bobbing and rocking pictures).
    virtual uint32_t UpdateCount() const = 0;
    // One "Screen: <name>" line in the debug log.
    virtual void ScreenOpened(const std::string& name) = 0;
    // The resources of the load table: a miss until the loader has loaded
    // them (unlike the shared catalogue, nothing is loaded on first use).
    virtual ResourceCatalog& LoadedResources() = 0;
    // The screen's piece of music: asking for the piece already playing
    // changes nothing, another one crossfades. Nothing by default.
    virtual void PlayMusic(MusicPiece /*piece*/) {}
    // Lowers the music while play is paused or its menu is open.
    virtual void DuckMusic(bool /*ducked*/) {}
};
