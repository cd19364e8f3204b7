#include "gadgets/GadgetHost.h"

namespace {
GadgetHost* gGadgetHost = nullptr;
}

GadgetHost::~GadgetHost() = default;

GadgetHost* CurrentGadgetHost() { return gGadgetHost; }

void SetGadgetHost(GadgetHost* host) { gGadgetHost = host; }
