/*
 * Gives genTemple an empty body, so calling it writes no files.
 */
#include "Gen.h"
namespace gen {
void genTemple() {}
}
