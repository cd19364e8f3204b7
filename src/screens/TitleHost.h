#pragma once

#include "screens/ScreenHost.h"

class SpriteStrip;
class TitleScreen;

// What the title screen needs from the application while the loader runs:
// how far loading has come, and the ball strips it has finished so far.
class TitleHost : public virtual ScreenHost {
public:
    // The title screen that is shown (set by its constructor) and gone (its
    // destructor); the application hands it the end of loading.
    virtual void TitleShown(TitleScreen* screen) = 0;
    virtual void TitleClosed(TitleScreen* screen) = 0;
    // How full the loading bar is, 0 to 1.
    virtual float LoadBarFraction() const = 0;
    // Ball strips the loader has finished, 0 to 8: the first entries of the
    // colour shuffle. Only those may roll.
    virtual int LoadedBallStrips() const = 0;
    // The ball strip at place `index` (0 to 7) of the colour shuffle.
    virtual int ShuffledBallStrip(int index) const = 0;
    // Ball strip k (0 to 7), "graphics\balls\<k+1>".
    virtual SpriteStrip& BallStrip(int k) = 0;
};
