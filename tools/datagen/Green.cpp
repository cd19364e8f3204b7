#include "Gen.h"
namespace gen { void genGreen() {} }
