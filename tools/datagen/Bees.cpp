#include "Gen.h"
namespace gen { void genBees() {} }
