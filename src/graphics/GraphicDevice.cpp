/*
 * Keeps the registration with gGraphics in step with the object's lifetime.
 */
#include "graphics/GraphicDevice.h"

#include "graphics/Graphics.h"

GraphicDevice::~GraphicDevice() {
    if (mRegistered) gGraphics.Unregister(this);
}

void GraphicDevice::RecoverMe() {
    if (!mRegistered) gGraphics.Register(this);
}
