#pragma once

// What the journey tells the program around it. Every default does nothing,
// so a journey runs alone (tests, a level played from the command line).
// Called on the main thread from inside the journey's commands.
class JourneyEvents {
public:
    virtual ~JourneyEvents() = default;
    // The last life went: the journey cannot be resumed any more.
    virtual void JourneyOver() {}
    // The door of world 5 was finished: the winning sequence begins.
    virtual void WinBegan() {}
};
