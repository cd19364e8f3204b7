#pragma once

// Turns held slide keys and an analogue stick into the launcher's aim x, one
// update (10 ms) at a time. A tap moves the aim a few pixels; a held key
// speeds up over the first 0.4 s to a pace that crosses the playfield in
// about 1.2 s. The stick slides at a pace proportional to how far it leans
// past its dead zone. The aim never leaves the limits it is given.
//
// Plain value type; the board owns one and runs it from its update, so it
// stands still while play does. Main thread only.
class LauncherDrive {
public:
    static constexpr float kTapStep = 6.0f;     // pixels a press moves at once
    static constexpr float kTopSpeed = 6.5f;    // pixels per update once accelerated
    static constexpr int kRampTicks = 40;       // updates from a press to the top speed
    static constexpr float kDeadZone = 0.25f;   // stick lean ignored around the centre

    // dir: -1 left, +1 right. A second press of a held direction is a key
    // repeat and changes nothing.
    void Press(int dir);
    void Release(int dir);
    // The stick's lean, -1 to 1; inside the dead zone it is no lean at all.
    void SetStick(float lean);
    // Lets go of everything (the pad went away, play paused).
    void ReleaseAll();
    // True while something wants the aim moved.
    bool Active() const;
    // One update: the new aim from the old one, kept within [low, high].
    float Step(float aim, float low, float high);

private:
    int Direction() const;

    bool mLeft = false, mRight = false;
    int mLastPressed = 0;  // the later of two held keys wins
    int mHeldTicks = 0;
    float mPending = 0.0f;  // taps not yet applied
    float mStick = 0.0f;
};
