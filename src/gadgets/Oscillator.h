#pragma once

#include "core/Object.h"

// A counter that flips an on/off state every period updates. It registers
// itself with the application's object manager, which updates it, and takes
// itself out again when destroyed; its owner deletes it.
class Oscillator : public Object {
public:
    Oscillator();
    ~Oscillator() override;

    void Update() override;
    // Visible again from now on: on, counter 0.
    void Restart() {
        mOn = true;
        mCounter = 0;
    }

    int mCounter = 0;
    int mPeriod = 100;
    bool mOn = false;
};
