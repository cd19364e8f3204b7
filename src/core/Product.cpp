/*
 * Returns the fixed product name and the build's GLORB_VERSION text.
 */
#include "core/Product.h"

namespace Product {
const char* Name() { return "Glorb Bursters"; }
const char* Version() { return GLORB_VERSION; }
}  // namespace Product
