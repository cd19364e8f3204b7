#include "Gen.h"
namespace gen { void genBeach() {} }
