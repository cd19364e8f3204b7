#include "Gen.h"
namespace gen {
void genTemple() {}
void genTitle() {}
void genAqua() {}
void genFonts() {}
void genSounds() {}
void genLevels() {}
}
