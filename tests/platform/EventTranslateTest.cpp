// SDL events become the window event records the window procedure handles.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/EventTranslator.h"
#include "platform/WindowMessages.h"

namespace Msg = WindowMessages;

namespace {

// The builders stamp window 7, the number SetUp gives the translator; an event of another window
// would yield no records. The clicks value is SDL's running count within a series, from which
// single and double clicks are told apart.
SDL_Event Button(bool down, uint8_t button, uint8_t clicks, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = 7;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Key(bool down, SDL_Scancode sc, SDL_Keycode sym, uint16_t mod, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = 7;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// SDL_strlcpy cuts the text to the event's fixed buffer and ends it with a zero, so keep test
// strings short.
SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = 7;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

std::vector<uint32_t> Messages(const std::vector<EventRecord>& records) {
    std::vector<uint32_t> out;
    for (const EventRecord& r : records) out.push_back(r.message);
    return out;
}

// One translator lives through a whole test, so what it remembers, such as a held Alt key, carries
// from one Run to the next. Run collects into a fresh vector, so a test can count the records of a
// single event.
class Translate : public ::testing::Test {
protected:
    void SetUp() override { t.SetWindowId(7); }
    std::vector<EventRecord> Run(const SDL_Event& e) {
        std::vector<EventRecord> out;
        t.Translate(e, out);
        return out;
    }
    EventTranslator t;
};

TEST_F(Translate, EverySecondClickOfASeriesIsADoubleClick) {
    std::vector<EventRecord> out;
    t.Translate(Button(true, SDL_BUTTON_LEFT, 1, 5, 6), out);
    t.Translate(Button(false, SDL_BUTTON_LEFT, 1, 5, 6), out);
    t.Translate(Button(true, SDL_BUTTON_LEFT, 2, 5, 6), out);
    t.Translate(Button(false, SDL_BUTTON_LEFT, 2, 5, 6), out);
    t.Translate(Button(true, SDL_BUTTON_LEFT, 3, 5, 6), out);
    // Click counts 1, 2 and 3 give down, double click, down. Odd counts are plain presses and even
    // ones doubles, so a third quick click does not count as another double click.
    EXPECT_EQ(Messages(out), (std::vector<uint32_t>{0x0201, 0x0202, 0x0203, 0x0202, 0x0201}));
    for (const EventRecord& r : out) {
        EXPECT_EQ(r.window, 7u);
        // y sits in the high word and x in the low one: (6 << 16) | 5 is 0x00060005.
        EXPECT_EQ(r.p2, (6u << 16) | 5u);
    }
    // Right and middle buttons use their own numbers; extra buttons are dropped.
    EXPECT_EQ(Messages(Run(Button(true, SDL_BUTTON_RIGHT, 2, 0, 0))), std::vector<uint32_t>{0x0206});
    EXPECT_EQ(Messages(Run(Button(false, SDL_BUTTON_MIDDLE, 1, 0, 0))), std::vector<uint32_t>{0x0208});
    EXPECT_TRUE(Run(Button(true, SDL_BUTTON_X1, 1, 0, 0)).empty());
}

TEST_F(Translate, PositionsArePackedAsSignedSixteenBitWords) {
    // -9999 as a signed 16-bit word is 65536 - 9999 = 55537, or 0xD8F1, here in both halves.
    // Unpacking must extend the sign, or it would give back 55537.
    EXPECT_EQ(PackPosition(-9999, -9999), 0xD8F1D8F1u);
    EXPECT_EQ(UnpackX(PackPosition(-9999, -9999)), -9999);
    EXPECT_EQ(UnpackY(PackPosition(-9999, 30000)), 30000);
    // Wrapping would turn 70000 into 70000 - 65536 = 4464, a believable position in the wrong
    // place.
    EXPECT_EQ(UnpackX(PackPosition(70000, 0)), 32767) << "clamped, not wrapped";

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = 7;
    move.motion.x = -20;  // outside the window during a capture
    move.motion.y = 650;
    move.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK;
    // No pointer mapping is set in this test, so the coordinates come through unscaled, including
    // the negative one.
    auto out = Run(move);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, Msg::MouseMove);
    EXPECT_EQ(out[0].p1, Msg::MouseLeftHeld | Msg::MouseMiddleHeld);
    EXPECT_EQ(UnpackX(out[0].p2), -20);
    EXPECT_EQ(UnpackY(out[0].p2), 650);
}

TEST_F(Translate, LetterboxedFullScreenMapsToBackBufferPixels) {
    // A 1440 x 900 screen shows the 800 x 600 buffer as 1200 x 900 at x = 120.
    t.SetPointerMapping(120, 0, 1200, 900, 800, 600);
    // The bar's offset comes off before scaling: (720 - 120) * 800 / 1200 = 400 across and 450 *
    // 600 / 900 = 300 down.
    auto out = Run(Button(true, SDL_BUTTON_LEFT, 1, 120 + 600, 450));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(UnpackX(out[0].p2), 400);
    EXPECT_EQ(UnpackY(out[0].p2), 300);
}

TEST_F(Translate, WheelStepsBecomeSignedUnitsOf120InTheHighWord) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = 7;
    wheel.wheel.y = -1;
    auto out = Run(wheel);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, Msg::MouseWheel);
    // The cast to a signed type comes before the shift so that the sign survives. -120 is stored
    // as 0xFF88 in the high word, and an unsigned shift would read it as 65416.
    EXPECT_EQ(static_cast<int32_t>(out[0].p1) >> 16, -120);

    wheel.wheel.y = 2;
    // A flipped wheel reports its steps with the opposite sign, so 2 steps become -2 * 120 = -240.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    out = Run(wheel);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(out[0].p1) >> 16, -240);

    wheel.wheel.y = 0;  // sideways only
    EXPECT_TRUE(Run(wheel).empty());
}

TEST_F(Translate, KeysGiveVirtualKeyCodesAndTheControlCharactersTextNeverCarries) {
    // Each row gives a key press and the records it must produce: vk is expected in the first, ch
    // in the second. Ctrl with a letter gives the letter's low five bits, so V (0x56) gives 22 and
    // A (0x41) gives 1. A plain letter such as P expects no character here, because SDL delivers
    // it as a text event and it would otherwise be typed twice.
    struct Case {
        SDL_Scancode sc;
        SDL_Keycode sym;
        uint16_t mod;
        std::vector<uint32_t> messages;
        uint32_t vk;
        uint32_t ch;  // 0: no character record
    } cases[] = {
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, {Msg::KeyDown, Msg::Char}, 0x0D, 13},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, {Msg::KeyDown, Msg::Char}, 0x0D, 13},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, {Msg::KeyDown, Msg::Char}, 0x08, 8},
        {SDL_SCANCODE_TAB, SDLK_TAB, 0, {Msg::KeyDown, Msg::Char}, 0x09, 9},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, {Msg::KeyDown, Msg::Char}, 0x1B, 27},
        {SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL, {Msg::KeyDown, Msg::Char}, 0x56, 22},
        {SDL_SCANCODE_A, SDLK_a, KMOD_RCTRL, {Msg::KeyDown, Msg::Char}, 0x41, 1},
        {SDL_SCANCODE_P, SDLK_p, 0, {Msg::KeyDown}, 0x50, 0},
        {SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, {Msg::KeyDown}, 0x13, 0},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, {Msg::KeyDown}, 0x25, 0},
        // Left Alt makes system keys, which never carry characters.
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, {Msg::SysKeyDown}, 0x0D, 0},
        {SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, {Msg::SysKeyDown}, 0x12, 0},
        {SDL_SCANCODE_RALT, SDLK_RALT, 0, {Msg::SysKeyDown}, 0x12, 0},
        // AltGr (right Alt) typing is ordinary typing.
        {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, {Msg::KeyDown}, 0x51, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.sc));
        auto out = Run(Key(true, c.sc, c.sym, c.mod));
        EXPECT_EQ(Messages(out), c.messages);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out[0].p1, c.vk);
        // The low word is the repeat count, 1 for a single press.
        EXPECT_EQ(out[0].p2 & 0xFFFF, 1u);
        // Rows with ch 0 expect a single record, so there is no second one to look at.
        if (c.ch) {
            EXPECT_EQ(out[1].p1, c.ch);
        }
    }
}

TEST_F(Translate, KeyWordsCarryScanCodeRepeatAndReleaseBits) {
    auto down = Run(Key(true, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, true));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].p1, 0x11u);
    // The parts are repeat count 1, scan code 0x1D from bit 16, the extended-key bit 24 and the
    // was-already-down bit 30, together 0x411D0001. Bit 24 tells right Ctrl from left Ctrl, which
    // has the same scan code; bit 30 is set because the event is a repeat.
    EXPECT_EQ(down[0].p2, 1u | (0x1Du << 16) | (1u << 24) | (1u << 30));
    auto up = Run(Key(false, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_LCTRL));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].message, Msg::KeyUp);
    EXPECT_EQ(up[0].p1, 0x2Cu);
    // Right Ctrl went down above and was not released, and this event carries left Ctrl as a
    // modifier, so Ctrl must still count as held after the other key is let go.
    EXPECT_TRUE(t.CtrlHeld()) << "the window procedure reads Ctrl for Ctrl+PrintScreen";
    // Bit 30 says the key was down before and bit 31 that it is being released. A release has both
    // set, so the top two bits read 3.
    EXPECT_EQ(up[0].p2 >> 30, 3u);
    auto sysUp = Run(Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
    EXPECT_EQ(Messages(sysUp), std::vector<uint32_t>{Msg::SysKeyUp});
}

TEST_F(Translate, TextBecomesLatinOneBytesAndSkipsTheRest) {
    // A single text event may give several records, one for each character that fits a byte.
    // U+00E9 and U+00A0 become 0xE9 and 0xA0; the euro sign, U+20AC, lies above 0xFF and is left
    // out with no substitute.
    auto out = Run(Text("a\xC3\xA9\xE2\x82\xAC\xC2\xA0Z"));  // a, e-acute, euro sign, nbsp, Z
    std::vector<uint32_t> bytes;
    for (const EventRecord& r : out) {
        EXPECT_EQ(r.message, Msg::Char);
        bytes.push_back(r.p1);
    }
    EXPECT_EQ(bytes, (std::vector<uint32_t>{'a', 0xE9, 0xA0, 'Z'}));
    // 0xFF cannot occur in UTF-8, 0x80 continues a character that was not begun, and 0xC3 begins
    // one that is cut off.
    EXPECT_TRUE(EventTranslator::TextToBytes("\xFF\x80\xC3").empty()) << "broken UTF-8 is dropped";
    // Text typed while Left Alt is held is not typing.
    Run(Key(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT));
    // SDL's text event has no modifier field, so the translator has to remember Left Alt from the
    // key press just before. This works only because both calls use the same translator.
    EXPECT_TRUE(Run(Text("x")).empty());
}

TEST_F(Translate, WindowEventsAndOtherWindows) {
    auto window = [](uint8_t event, uint32_t id = 7) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = event;
        return e;
    };
    // p1 tells apart events that share a message: Activate carries 1 for focus gained and 0 for
    // lost, Size carries 1 for minimized and 0 for restored. Maximizing arrives as a SysCommand
    // instead of a Size.
    struct Case {
        uint8_t event;
        uint32_t message, p1;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, Msg::Activate, 1},
        {SDL_WINDOWEVENT_FOCUS_LOST, Msg::Activate, 0},
        {SDL_WINDOWEVENT_EXPOSED, Msg::Paint, 0},
        {SDL_WINDOWEVENT_CLOSE, Msg::Close, 0},
        {SDL_WINDOWEVENT_MINIMIZED, Msg::Size, 1},
        {SDL_WINDOWEVENT_RESTORED, Msg::Size, 0},
        {SDL_WINDOWEVENT_MAXIMIZED, Msg::SysCommand, 0xF030},
    };
    for (const Case& c : cases) {
        auto out = Run(window(c.event));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, c.message);
        EXPECT_EQ(out[0].p1, c.p1);
    }
    // The same close event with window number 99 is not ours and must give nothing.
    EXPECT_TRUE(Run(window(SDL_WINDOWEVENT_CLOSE, 99)).empty());
    // A quit event names no window, so it must not be held to the window number. It ends in the
    // same Close record as closing the window.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Messages(Run(quit)), std::vector<uint32_t>{Msg::Close});
}

}  // namespace
