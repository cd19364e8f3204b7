// Linked into every program of a sanitized build (tests, the game, fuzz
// targets), never into a normal one.
//
// The system's GL and audio libraries load their drivers with dlopen and
// unload them with dlclose when the last context or device goes. The leak
// check runs at exit, after that: a leak inside an unloaded driver is then
// reported from "<unknown module>", which no suppression can name, and a
// driver's globals no longer count as roots. Keeping every library mapped
// until exit lets the report name the driver (tests/sanitizer/lsan.supp lists
// the system libraries by name) while leaks in the game's own code are still
// reported with their full stacks.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept { return 0; }
