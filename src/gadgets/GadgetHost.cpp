/*
 * Holds the installed host as a plain pointer it never deletes, and drops a dying gadget's capture
 * and hover.
 */
#include "gadgets/GadgetHost.h"

namespace {
GadgetHost* gGadgetHost = nullptr;
}

GadgetHost::~GadgetHost() = default;

void GadgetHost::GadgetDied(Gadget* gadget) {
    if (Capture() == gadget) SetCapture(nullptr);
    ClearHover(gadget);
}

GadgetHost* CurrentGadgetHost() { return gGadgetHost; }

void SetGadgetHost(GadgetHost* host) { gGadgetHost = host; }
