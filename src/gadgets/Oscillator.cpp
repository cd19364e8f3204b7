/*
 * Flips mOn whenever mCounter reaches mPeriod, and stays registered with the current host, if
 * there is one, from construction to destruction.
 */
#include "gadgets/Oscillator.h"

#include "gadgets/GadgetHost.h"

Oscillator::Oscillator() {
    mName = "oscillator";
    if (GadgetHost* host = CurrentGadgetHost()) host->AddObject(this);
}

Oscillator::~Oscillator() {
    if (GadgetHost* host = CurrentGadgetHost()) host->RemoveObject(this);
}

void Oscillator::Update() {
    if (++mCounter >= mPeriod) {
        mCounter -= mPeriod;
        mOn = !mOn;
    }
}
