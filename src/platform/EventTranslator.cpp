/*
 * Translates one SDL event at a time into zero or more window records appended to the caller's
 * vector. Translate offers the event to the pads first, then switches on its type, dropping events
 * that name another window. Mouse events pass through MapPoint with the mapping SetPointerMapping
 * stored, and key events leave their modifiers behind, by which a later text event is judged.
 * Wheel records reuse the last pointer position, so events must arrive in the order SDL queued
 * them.
 */
#include "platform/EventTranslator.h"

#include <SDL.h>

#include "platform/GamePads.h"
#include "platform/KeyMap.h"
#include "platform/WindowMessages.h"

namespace Msg = WindowMessages;

// Zero sizes, or equal view and buffer sizes, leave MapPoint with the offset alone, so records
// made before the first call carry plain window coordinates.
void EventTranslator::SetPointerMapping(int offsetX, int offsetY, int viewWidth, int viewHeight, int bufferWidth,
                                        int bufferHeight) {
    mOffsetX = offsetX;
    mOffsetY = offsetY;
    mViewWidth = viewWidth;
    mViewHeight = viewHeight;
    mBufferWidth = bufferWidth;
    mBufferHeight = bufferHeight;
}

void EventTranslator::MapPoint(int x, int y, int& bx, int& by) const {
    bx = x - mOffsetX;
    by = y - mOffsetY;
    // With offset 100, view width 1600 and buffer width 800, x 500 gives 400 * 800 / 1600 = 200.
    // The product is taken in 64 bits so it cannot overflow. Points outside the view are not
    // clamped.
    if (mViewWidth > 0 && mBufferWidth > 0 && mViewWidth != mBufferWidth)
        bx = static_cast<int>(static_cast<int64_t>(bx) * mBufferWidth / mViewWidth);
    if (mViewHeight > 0 && mBufferHeight > 0 && mViewHeight != mBufferHeight)
        by = static_cast<int>(static_cast<int64_t>(by) * mBufferHeight / mViewHeight);
}

void EventTranslator::Push(std::vector<EventRecord>& out, uint32_t message, uint32_t p1, uint32_t p2) const {
    out.push_back(EventRecord{mWindowId, message, p1, p2});
}

bool EventTranslator::CtrlHeld() const { return (mLastMod & KMOD_CTRL) != 0; }
bool EventTranslator::LeftAltHeld() const { return (mLastMod & KMOD_LALT) != 0; }

// C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9, one byte; U+20AC is decoded whole from its three
// bytes and then dropped. Null yields no bytes.
std::vector<uint8_t> EventTranslator::TextToBytes(const char* utf8) {
    std::vector<uint8_t> bytes;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (s && *s) {
        uint32_t cp = 0;
        int extra = 0;
        if (*s < 0x80) {
            cp = *s;
        } else if ((*s & 0xE0) == 0xC0) {
            cp = *s & 0x1F;
            extra = 1;
        } else if ((*s & 0xF0) == 0xE0) {
            cp = *s & 0x0F;
            extra = 2;
        } else if ((*s & 0xF8) == 0xF0) {
            cp = *s & 0x07;
            extra = 3;
        } else {
            ++s;  // a stray continuation byte
            continue;
        }
        ++s;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            // The closing zero fails this test as well, so a sequence cut short stops before
            // reading past the end of the string.
            if ((*s & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (*s & 0x3F);
            ++s;
        }
        // s still stands on the byte that broke the sequence, so it is decoded afresh: C3 41 loses
        // C3 but keeps 0x41.
        if (!ok) continue;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) bytes.push_back(static_cast<uint8_t>(cp));
    }
    return bytes;
}

int EventTranslator::Translate(const SDL_Event& e, std::vector<EventRecord>& out) {
    const size_t before = out.size();
    auto ours = [&](uint32_t windowID) { return mWindowId == 0 || windowID == mWindowId; };
    // Pads get the event before the window test. The records they add are stamped with the window
    // id here, because the call passes them none.
    if (mPads && mPads->Translate(e, out)) {
        for (size_t i = before; i < out.size(); ++i) out[i].window = mWindowId;
        return static_cast<int>(out.size() - before);
    }

    switch (e.type) {
        case SDL_QUIT:
            Push(out, Msg::Close, 0, 0);
            break;

        case SDL_WINDOWEVENT:
            if (!ours(e.window.windowID)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Push(out, Msg::Activate, 1, 0);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Push(out, Msg::Activate, 0, 0);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    Push(out, Msg::Paint, 0, 0);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Push(out, Msg::Close, 0, 0);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Push(out, Msg::Size, Msg::SizeMinimized, 0);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Push(out, Msg::Size, Msg::SizeRestored, 0);
                    break;
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Push(out, Msg::SysCommand, Msg::CommandMaximize, 0);
                    break;
                default:
                    break;
            }
            break;

        case SDL_MOUSEMOTION: {
            if (!ours(e.motion.windowID)) break;
            MapPoint(e.motion.x, e.motion.y, mLastX, mLastY);
            uint32_t held = 0;
            if (e.motion.state & SDL_BUTTON_LMASK) held |= Msg::MouseLeftHeld;
            if (e.motion.state & SDL_BUTTON_RMASK) held |= Msg::MouseRightHeld;
            if (e.motion.state & SDL_BUTTON_MMASK) held |= Msg::MouseMiddleHeld;
            Push(out, Msg::MouseMove, held, PackPosition(mLastX, mLastY));
            break;
        }

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!ours(e.button.windowID)) break;
            uint32_t base;
            if (e.button.button == SDL_BUTTON_LEFT) base = Msg::LButtonDown;
            else if (e.button.button == SDL_BUTTON_RIGHT) base = Msg::RButtonDown;
            else if (e.button.button == SDL_BUTTON_MIDDLE) base = Msg::MButtonDown;
            else break;
            MapPoint(e.button.x, e.button.y, mLastX, mLastY);
            uint32_t message;
            // This relies on each button's messages being numbered in a row: press, release,
            // double click.
            if (e.type == SDL_MOUSEBUTTONUP) message = base + 1;
            // Every second click of a series is a double click; the third is a press again.
            else message = (e.button.clicks % 2 == 0) ? base + 2 : base;
            Push(out, message, 0, PackPosition(mLastX, mLastY));
            break;
        }

        case SDL_MOUSEWHEEL: {
            if (!ours(e.wheel.windowID)) break;
            int steps = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps == 0) break;
            int units = steps * 120;
            if (units > 32767) units = 32767;
            if (units < -32768) units = -32768;
            // The signed amount goes in the high 16 bits: -1 step is -120, or 0xFF88, giving
            // 0xFF880000. The clamp above keeps a large turn from flipping sign, as 300 steps
            // would make 36000.
            uint32_t p1 = static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(units))) << 16;
            Push(out, Msg::MouseWheel, p1, PackPosition(mLastX, mLastY));
            break;
        }

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!ours(e.key.windowID)) break;
            const SDL_Keysym& k = e.key.keysym;
            // Stored before the unknown-key exit below, so a key without a virtual code still
            // updates the modifiers.
            mLastMod = k.mod;
            uint32_t vk = KeyMap::VirtualKeyFor(k.scancode, k.sym, (k.mod & KMOD_NUM) != 0);
            if (vk == 0) break;
            int code = KeyMap::StateIndexForScancode(k.scancode);
            // The low word holds a count of 1, bits 16 to 22 the low seven bits of code, and bit
            // 24 its top bit: code 0xC8 gives 0x01480001.
            uint32_t p2 = 1u | (static_cast<uint32_t>(code & 0x7F) << 16) | ((code & 0x80) ? (1u << 24) : 0u);
            const bool altKey = vk == WindowMessages::VkMenu;
            const bool leftAlt = (k.mod & KMOD_LALT) != 0;
            if (e.type == SDL_KEYDOWN) {
                if (e.key.repeat) p2 |= 1u << 30;
                // Leaving here also skips the Char record, so left Alt with Enter or a letter
                // types nothing.
                if (leftAlt || altKey) {
                    Push(out, Msg::SysKeyDown, vk, p2);
                    break;
                }
                Push(out, Msg::KeyDown, vk, p2);
                // Control characters never come as text; make the ones a typed key gives.
                uint32_t ch = 0;
                // Ctrl+C has vk 0x43 and gives 0x03; digits with Ctrl give none.
                if (vk == 0x08 || vk == 0x09 || vk == 0x0D || vk == 0x1B) ch = vk;
                else if ((k.mod & KMOD_CTRL) && vk >= 0x41 && vk <= 0x5A) ch = vk - 0x40;
                if (ch) Push(out, Msg::Char, ch, 1);
            } else {
                p2 |= (1u << 30) | (1u << 31);
                Push(out, (leftAlt || altKey) ? Msg::SysKeyUp : Msg::KeyUp, vk, p2);
            }
            break;
        }

        case SDL_TEXTINPUT: {
            if (!ours(e.text.windowID)) break;
            // Right Alt is not tested, so characters typed with it still pass.
            if (mLastMod & KMOD_LALT) break;
            for (uint8_t b : TextToBytes(e.text.text)) Push(out, Msg::Char, b, 1);
            break;
        }

        default:
            break;
    }
    return static_cast<int>(out.size() - before);
}
