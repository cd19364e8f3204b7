#include "gadgets/Oscillator.h"

#include "app/App.h"

Oscillator::Oscillator() {
  mName = "oscillator";
  if (gApp) gApp->mObjects.Add(this);
}

Oscillator::~Oscillator() {
  if (gApp) gApp->mObjects.Remove(this);
}

void Oscillator::Update() {
  if (++mCounter >= mPeriod) {
    mCounter -= mPeriod;
    mOn = !mOn;
  }
}
