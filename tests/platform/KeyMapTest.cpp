// The two key numbering tables: held-key state indices and virtual-key codes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "platform/KeyMap.h"

namespace {

// The table holds exact pairs, and two scancodes may share an index: both backslash keys give
// 0x2B, and Print Screen and SysRq both give 0xB7. The mapping therefore cannot be turned round
// without choosing one of them.
TEST(KeyMap, StateIndicesFollowTheClassicKeyboardNumbering) {
    // Many paired keys differ only by 0x80: left Ctrl is 0x1D and right Ctrl 0x9D, keypad 7 is
    // 0x47 and Home 0xC7. Dropping that bit would make the arrow keys and the keypad look like the
    // same keys. The largest index here is 0xED, so each one fits in a byte.
    const std::pair<SDL_Scancode, int> rows[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_1, 0x02},
        {SDL_SCANCODE_9, 0x0A},
        {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_MINUS, 0x0C},
        {SDL_SCANCODE_EQUALS, 0x0D},
        {SDL_SCANCODE_BACKSPACE, 0x0E},
        {SDL_SCANCODE_TAB, 0x0F},
        {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_P, 0x19},
        {SDL_SCANCODE_LEFTBRACKET, 0x1A},
        {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_L, 0x26},
        {SDL_SCANCODE_SEMICOLON, 0x27},
        {SDL_SCANCODE_APOSTROPHE, 0x28},
        {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_BACKSLASH, 0x2B},
        {SDL_SCANCODE_NONUSHASH, 0x2B},
        {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_COMMA, 0x33},
        {SDL_SCANCODE_PERIOD, 0x34},
        {SDL_SCANCODE_SLASH, 0x35},
        {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37},
        {SDL_SCANCODE_LALT, 0x38},
        {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_CAPSLOCK, 0x3A},
        {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
        {SDL_SCANCODE_SCROLLLOCK, 0x46},
        {SDL_SCANCODE_KP_7, 0x47},
        {SDL_SCANCODE_KP_8, 0x48},
        {SDL_SCANCODE_KP_9, 0x49},
        {SDL_SCANCODE_KP_MINUS, 0x4A},
        {SDL_SCANCODE_KP_4, 0x4B},
        {SDL_SCANCODE_KP_5, 0x4C},
        {SDL_SCANCODE_KP_6, 0x4D},
        {SDL_SCANCODE_KP_PLUS, 0x4E},
        {SDL_SCANCODE_KP_1, 0x4F},
        {SDL_SCANCODE_KP_2, 0x50},
        {SDL_SCANCODE_KP_3, 0x51},
        {SDL_SCANCODE_KP_0, 0x52},
        {SDL_SCANCODE_KP_PERIOD, 0x53},
        {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
        {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_F13, 0x64},
        {SDL_SCANCODE_F14, 0x65},
        {SDL_SCANCODE_F15, 0x66},
        {SDL_SCANCODE_INTERNATIONAL2, 0x70},
        {SDL_SCANCODE_INTERNATIONAL1, 0x73},
        {SDL_SCANCODE_INTERNATIONAL4, 0x79},
        {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
        {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
        {SDL_SCANCODE_KP_EQUALS, 0x8D},
        {SDL_SCANCODE_AUDIOPREV, 0x90},
        {SDL_SCANCODE_AUDIONEXT, 0x99},
        {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_AUDIOMUTE, 0xA0},
        {SDL_SCANCODE_CALCULATOR, 0xA1},
        {SDL_SCANCODE_AUDIOPLAY, 0xA2},
        {SDL_SCANCODE_AUDIOSTOP, 0xA4},
        {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
        {SDL_SCANCODE_VOLUMEUP, 0xB0},
        {SDL_SCANCODE_AC_HOME, 0xB2},
        {SDL_SCANCODE_KP_COMMA, 0xB3},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_PRINTSCREEN, 0xB7},
        {SDL_SCANCODE_SYSREQ, 0xB7},
        {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_PAUSE, 0xC5},
        {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_PAGEUP, 0xC9},
        {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_END, 0xCF},
        {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_PAGEDOWN, 0xD1},
        {SDL_SCANCODE_INSERT, 0xD2},
        {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_LGUI, 0xDB},
        {SDL_SCANCODE_RGUI, 0xDC},
        {SDL_SCANCODE_APPLICATION, 0xDD},
        {SDL_SCANCODE_POWER, 0xDE},
        {SDL_SCANCODE_SLEEP, 0xDF},
        {SDL_SCANCODE_AC_SEARCH, 0xE5},
        {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
        {SDL_SCANCODE_AC_REFRESH, 0xE7},
        {SDL_SCANCODE_AC_STOP, 0xE8},
        {SDL_SCANCODE_AC_FORWARD, 0xE9},
        {SDL_SCANCODE_AC_BACK, 0xEA},
        {SDL_SCANCODE_COMPUTER, 0xEB},
        {SDL_SCANCODE_MAIL, 0xEC},
        {SDL_SCANCODE_MEDIASELECT, 0xED},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run names every wrong
    // row.
    for (auto [sc, index] : rows) EXPECT_EQ(KeyMap::StateIndexForScancode(sc), index) << SDL_GetScancodeName(sc);
    // Letter rows run in keyboard order.
    const char* top = "QWERTYUIOP";
    // SDL numbers its letter scancodes alphabetically, while the indices follow the row on the
    // keyboard. For i = 1 the letter is W, 22 places after A in SDL's order, yet its index must be
    // 0x11. P, at i = 9, gives 0x19, the same as in the table.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(KeyMap::StateIndexForScancode(SDL_SCANCODE_A + (top[i] - 'A')), 0x10 + i) << top[i];
    // 0 is the answer for "no index", and no row of the table uses it. F24 is a valid scancode
    // that simply has none.
    EXPECT_EQ(KeyMap::StateIndexForScancode(SDL_SCANCODE_F24), 0) << "keys without an index are not reported";
    // Scancodes arrive as plain ints, so values below and above SDL's range must give 0 too, not
    // index past the ends of a table.
    EXPECT_EQ(KeyMap::StateIndexForScancode(-1), 0);
    EXPECT_EQ(KeyMap::StateIndexForScancode(100000), 0);
}

// Unlike the state indices, these codes merge left and right: both Shift keys give 0x10, both Ctrl
// keys 0x11, both Alt keys 0x12, and the two Enter keys 0x0D. The two GUI keys stay apart as 0x5B
// and 0x5C.
TEST(KeyMap, VirtualKeysForNamedKeys) {
    // Function keys run without a gap from 0x70, so F24 is 0x70 + 23 = 0x87. The keypad digits and
    // the keypad period are left out because their codes depend on Num Lock; the next test covers
    // them.
    const std::pair<SDL_Scancode, uint32_t> rows[] = {
        {SDL_SCANCODE_BACKSPACE, 0x08},    {SDL_SCANCODE_TAB, 0x09},
        {SDL_SCANCODE_RETURN, 0x0D},       {SDL_SCANCODE_KP_ENTER, 0x0D},
        {SDL_SCANCODE_LSHIFT, 0x10},       {SDL_SCANCODE_RSHIFT, 0x10},
        {SDL_SCANCODE_LCTRL, 0x11},        {SDL_SCANCODE_RCTRL, 0x11},
        {SDL_SCANCODE_LALT, 0x12},         {SDL_SCANCODE_RALT, 0x12},
        {SDL_SCANCODE_PAUSE, 0x13},        {SDL_SCANCODE_CAPSLOCK, 0x14},
        {SDL_SCANCODE_ESCAPE, 0x1B},       {SDL_SCANCODE_SPACE, 0x20},
        {SDL_SCANCODE_PAGEUP, 0x21},       {SDL_SCANCODE_PAGEDOWN, 0x22},
        {SDL_SCANCODE_END, 0x23},          {SDL_SCANCODE_HOME, 0x24},
        {SDL_SCANCODE_LEFT, 0x25},         {SDL_SCANCODE_UP, 0x26},
        {SDL_SCANCODE_RIGHT, 0x27},        {SDL_SCANCODE_DOWN, 0x28},
        {SDL_SCANCODE_PRINTSCREEN, 0x2C},  {SDL_SCANCODE_INSERT, 0x2D},
        {SDL_SCANCODE_DELETE, 0x2E},       {SDL_SCANCODE_LGUI, 0x5B},
        {SDL_SCANCODE_RGUI, 0x5C},         {SDL_SCANCODE_APPLICATION, 0x5D},
        {SDL_SCANCODE_KP_MULTIPLY, 0x6A},  {SDL_SCANCODE_KP_PLUS, 0x6B},
        {SDL_SCANCODE_KP_MINUS, 0x6D},     {SDL_SCANCODE_KP_DIVIDE, 0x6F},
        {SDL_SCANCODE_F1, 0x70},           {SDL_SCANCODE_F12, 0x7B},
        {SDL_SCANCODE_F13, 0x7C},          {SDL_SCANCODE_F24, 0x87},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_SCROLLLOCK, 0x91},
        {SDL_SCANCODE_SEMICOLON, 0xBA},    {SDL_SCANCODE_EQUALS, 0xBB},
        {SDL_SCANCODE_COMMA, 0xBC},        {SDL_SCANCODE_MINUS, 0xBD},
        {SDL_SCANCODE_PERIOD, 0xBE},       {SDL_SCANCODE_SLASH, 0xBF},
        {SDL_SCANCODE_GRAVE, 0xC0},        {SDL_SCANCODE_LEFTBRACKET, 0xDB},
        {SDL_SCANCODE_BACKSLASH, 0xDC},    {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
        {SDL_SCANCODE_APOSTROPHE, 0xDE},   {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    };
    // With SDLK_UNKNOWN as the keycode, the layout offers no help and the scancode alone must give
    // the code. The last argument is the Num Lock state.
    for (auto [sc, vk] : rows) EXPECT_EQ(KeyMap::VirtualKeyFor(sc, SDLK_UNKNOWN, true), vk) << SDL_GetScancodeName(sc);
}

// VirtualKeyFor takes the position, the character the layout puts there, and Num Lock. For letters
// the character wins and is reported in upper case: 'a' (0x61) gives 0x41 although the scancode
// says Q.
TEST(KeyMap, LettersFollowTheLayoutAndKeypadFollowsNumLock) {
    // A French layout: the key in the US 'Q' place types 'a'.
    EXPECT_EQ(KeyMap::VirtualKeyFor(SDL_SCANCODE_Q, SDLK_a, false), 0x41u);
    // Here position and character agree, as on a US layout, so both ways of looking the key up
    // must lead to the same code.
    EXPECT_EQ(KeyMap::VirtualKeyFor(SDL_SCANCODE_P, SDLK_p, false), 0x50u);
    EXPECT_EQ(KeyMap::VirtualKeyFor(SDL_SCANCODE_V, SDLK_v, false), 0x56u);
    EXPECT_EQ(KeyMap::VirtualKeyFor(SDL_SCANCODE_0, SDLK_0, false), 0x30u);
    // A layout whose letters are not Latin falls back to the US position.
    EXPECT_EQ(KeyMap::VirtualKeyFor(SDL_SCANCODE_V, 0x43C, false), 0x56u);
    // On a French layout the unshifted 1 key types '&', which is 0x26. Passing that character
    // through would report the Up arrow, whose code is also 0x26, so anything but a letter or
    // digit must fall back to the position: '1', 0x31.
    EXPECT_EQ(KeyMap::VirtualKeyFor(SDL_SCANCODE_1, '&', false), 0x31u);

    // A keypad key with the code expected while Num Lock is on and while it is off.
    struct Pad {
        SDL_Scancode sc;
        // With Num Lock on, a digit d gives 0x60 + d. With it off, the key gives the code of its
        // navigation twin: keypad 7 becomes 0x24, the same as Home, and the period 0x2E, the same
        // as Delete. Keypad 5 has no twin and gets 0x0C.
        uint32_t on, off;
    } pads[] = {
        {SDL_SCANCODE_KP_0, 0x60, 0x2D}, {SDL_SCANCODE_KP_1, 0x61, 0x23},      {SDL_SCANCODE_KP_2, 0x62, 0x28},
        {SDL_SCANCODE_KP_3, 0x63, 0x22}, {SDL_SCANCODE_KP_4, 0x64, 0x25},      {SDL_SCANCODE_KP_5, 0x65, 0x0C},
        {SDL_SCANCODE_KP_6, 0x66, 0x27}, {SDL_SCANCODE_KP_7, 0x67, 0x24},      {SDL_SCANCODE_KP_8, 0x68, 0x26},
        {SDL_SCANCODE_KP_9, 0x69, 0x21}, {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E},
    };
    for (const Pad& p : pads) {
        // Both calls pass the same scancode and keycode, so only the Num Lock argument can account
        // for the different answers.
        EXPECT_EQ(KeyMap::VirtualKeyFor(p.sc, SDL_GetKeyFromScancode(p.sc), true), p.on) << SDL_GetScancodeName(p.sc);
        EXPECT_EQ(KeyMap::VirtualKeyFor(p.sc, SDL_GetKeyFromScancode(p.sc), false), p.off) << SDL_GetScancodeName(p.sc);
    }
    // A key may have a state index and still no virtual key: Play is 0xA2 in the first table but 0
    // here.
    EXPECT_EQ(KeyMap::VirtualKeyFor(SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, true), 0u);
}

// Input scripts name their keys this way, for example "key Print" and "key P", so a name that
// stops resolving breaks the tests that are driven by scripts.
TEST(KeyMap, ScriptKeyNames) {
    EXPECT_EQ(KeyMap::ScancodeForName("P"), SDL_SCANCODE_P);
    // Case does not matter, for single letters or for longer names such as "pause".
    EXPECT_EQ(KeyMap::ScancodeForName("p"), SDL_SCANCODE_P);
    EXPECT_EQ(KeyMap::ScancodeForName("pause"), SDL_SCANCODE_PAUSE);
    EXPECT_EQ(KeyMap::ScancodeForName("Return"), SDL_SCANCODE_RETURN);
    EXPECT_EQ(KeyMap::ScancodeForName("Escape"), SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(KeyMap::ScancodeForName("Space"), SDL_SCANCODE_SPACE);
    EXPECT_EQ(KeyMap::ScancodeForName("Left"), SDL_SCANCODE_LEFT);
    EXPECT_EQ(KeyMap::ScancodeForName("F1"), SDL_SCANCODE_F1);
    EXPECT_EQ(KeyMap::ScancodeForName("F13"), SDL_SCANCODE_F13);
    // SDL's own name for this key is "PrintScreen", so the short form needs handling of its own.
    EXPECT_EQ(KeyMap::ScancodeForName("Print"), SDL_SCANCODE_PRINTSCREEN);
    // A bare digit means the key in the top row, not the one on the keypad.
    EXPECT_EQ(KeyMap::ScancodeForName("7"), SDL_SCANCODE_7);
    // F0 and F25 lie just outside F1 to F24, and "F1x" has text left over after a valid number,
    // which a parser that stops at the first non-digit would take for F1. The result for an
    // unknown name is 0, SDL_SCANCODE_UNKNOWN.
    for (const char* bad : {"", "F0", "F25", "F1x", "Nope", "%s"}) EXPECT_EQ(KeyMap::ScancodeForName(bad), 0) << bad;
}

}  // namespace
