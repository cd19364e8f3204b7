#pragma once

#include "screens/ScreenHost.h"

class Sprite;
class Transition;

// What the ball transition needs from the application: to be the one
// transition on top of the screens while it runs, and the switch of screens
// behind it once it covers them.
class TransitionHost : public virtual ScreenHost {
public:
    // The transition is shown on top of the screens; no other starts while
    // it is the current one.
    virtual void TransitionStarted(Transition& transition) = 0;
    // The transition is over (or destroyed): no longer the current one.
    virtual void TransitionEnded(Transition& transition) = 0;
    // The screen is covered: the switch of that code runs (without counting
    // as a running transition), the transition goes back on top of whatever
    // the switch put up and the update clock restarts. True when a frame
    // drawn now would reach the screen.
    virtual bool SwitchCovered(Transition& transition, int code) = 0;
    // This transition shows the skull ball (the journey ended); asking
    // clears it.
    virtual bool TakeSkullTransition() = 0;
    // The still picture of ball k (0 to 7, 7 the skull) the loader keeps; an
    // empty picture before it has loaded.
    virtual Sprite& BallPicture(int k) = 0;
};
