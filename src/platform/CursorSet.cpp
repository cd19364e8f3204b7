/*
 * Keeps a plain cursor and, if given, a coloured one for each kind, and makes the wanted one
 * current. Create needs SDL video running and builds the plain set; SetCustom has to come after
 * it, because Create begins by freeing both sets. Show picks between the sets and falls back to an
 * arrow when a kind has no cursor. mShown remembers the cursor last set, so it is cleared whenever
 * cursors are freed.
 */
#include "platform/CursorSet.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Diagnostics.h"

namespace {
// Builds a 32 x 32 one-bit cursor from a picture: 'X' black, '.' white, ' ' clear.
SDL_Cursor* MakeCursor(const char* const* rows, int hotX, int hotY) {
    // SDL reads these bit by bit, the leftmost pixel in the highest bit: data and mask both set is
    // black, mask alone white, neither clear. Rows that are short or absent stay clear.
    uint8_t data[32 * 4] = {};
    uint8_t mask[32 * 4] = {};
    for (int y = 0; y < 32 && rows && rows[y]; ++y) {
        for (int x = 0; x < 32 && rows[y][x]; ++x) {
            // Pixel x 10 of row 1 lands in byte 1 * 4 + 1 = 5 as bit 0x80 >> 2 = 0x20.
            const int at = y * 4 + x / 8;
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            if (rows[y][x] == 'X') {
                data[at] |= bit;
                mask[at] |= bit;
            } else if (rows[y][x] == '.') {
                mask[at] |= bit;
            }
        }
    }
    return SDL_CreateCursor(data, mask, 32, 32, hotX, hotY);
}

// A pointing finger, hot spot at its tip.
const char* const kPointer[] = {"",
                                "",
                                "",
                                "",
                                "",
                                "",
                                "",
                                "",
                                "",
                                "              XX",
                                "             X..X",
                                "             X..X",
                                "             X..X",
                                "             X..XXX",
                                "             X..X..XX",
                                "          XX X..X..X.XX",
                                "         X..XX..X..X.X.X",
                                "         X...X........XX",
                                "          X...........X",
                                "           X..........X",
                                "           X.........X",
                                "            X........X",
                                "            X.......X",
                                "             XXXXXXXX",
                                nullptr};

const char* const kHand[] = {"",
                             "",
                             "",
                             "",
                             "           XX",
                             "          X..X",
                             "          X..X",
                             "          X..X",
                             "          X..XXX",
                             "          X..X..XXX",
                             "          X..X..X..XX",
                             "       XX X..X..X..X.X",
                             "      X..XX........X.X",
                             "      X...X..........X",
                             "       X.............X",
                             "        X............X",
                             "        X...........X",
                             "         X..........X",
                             "          X........X",
                             "          XXXXXXXXXX",
                             nullptr};

// No rows at all, so MakeCursor sets no bit and the cursor is invisible.
const char* const kBlank[] = {nullptr};
}  // namespace

CursorSet::~CursorSet() { Destroy(); }

// Cursors that cannot be made stay null and Show copes with them. The replacement for a missing
// system hand is built anew instead of sharing the spare one, since Destroy frees each slot and
// would free a shared cursor twice.
void CursorSet::Create() {
    Destroy();
    mCursors[Arrow] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    mCursors[Wait] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    mCursors[Hand] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    mCursors[TextBeam] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
    mCursors[Pointer] = MakeCursor(kPointer, 15, 10);
    mCursors[SpareHand] = MakeCursor(kHand, 11, 4);
    mCursors[Blank] = MakeCursor(kBlank, 16, 16);
    // Without a system hand the spare one takes its place.
    if (!mCursors[Hand]) mCursors[Hand] = MakeCursor(kHand, 11, 4);
    bool any = false;
    for (void* c : mCursors) any = any || c;
    if (!any) NoteMissing();
}

void CursorSet::NoteMissing() {
    if (mMissingLogged) return;
    mMissingLogged = true;
    Diagnostics::Write("Cursors: the video driver makes no cursors (%s); the current one stays",
                       SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
}

// The old set goes first even when the arguments are then refused, so a null picture simply
// removes the custom cursors.
bool CursorSet::SetCustom(const uint32_t* argb, int width, int height, int frames, int drop) {
    for (void*& c : mCustom) {
        if (c) SDL_FreeCursor(static_cast<SDL_Cursor*>(c));
        c = nullptr;
    }
    // A new cursor may get a freed one's address; a stale mShown would then make Show skip it.
    mShown = nullptr;
    if (!argb || frames < 1 || width < frames || height < 1) return false;
    // Columns left over by the division are ignored: 100 wide with 3 frames gives 33 each and
    // leaves the last column unused.
    const int frameWidth = width / frames;
    std::vector<uint32_t> pixels(static_cast<size_t>(frameWidth) * static_cast<size_t>(height));
    bool made = false;
    // The frame index is the Kind it serves, so frames past Count are ignored. Row y of frame f
    // starts at y * width + f * frameWidth: with two 32-wide frames, row 3 of frame 1 starts at 3
    // * 64 + 32 = 224.
    for (int f = 0; f < frames && f < Count; ++f) {
        for (int y = 0; y < height; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * frameWidth],
                        argb + static_cast<size_t>(y) * width + f * frameWidth,
                        static_cast<size_t>(frameWidth) * sizeof(uint32_t));
        // The surface only borrows the buffer, so it is freed before the next frame overwrites the
        // pixels.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), frameWidth, height, 32, frameWidth * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888);
        if (!surface) continue;
        int hotY = height / 2 - drop;
        if (hotY < 0) hotY = 0;
        // SDL copies the pixels, so one buffer serves every frame.
        mCustom[f] = SDL_CreateColorCursor(surface, frameWidth / 2, hotY);
        SDL_FreeSurface(surface);
        made = made || mCustom[f];
    }
    if (!made) NoteMissing();
    return made;
}

void CursorSet::Destroy() {
    for (void** set : {mCursors, mCustom}) {
        for (int i = 0; i < Count; ++i) {
            if (set[i]) SDL_FreeCursor(static_cast<SDL_Cursor*>(set[i]));
            set[i] = nullptr;
        }
    }
    mShown = nullptr;
}

void CursorSet::Show(int kind) {
    if (kind < 0 || kind >= Count) kind = Arrow;
    void* cursor = nullptr;
    if (mUseCustom) {
        // The spare hand is a hand; kinds without a frame use the arrow's.
        const int frame = kind == SpareHand ? Hand : kind;
        // With four frames loaded, Pointer shows the custom arrow, while Blank falls through to
        // the plain clear cursor.
        if (frame < Count && mCustom[frame]) cursor = mCustom[frame];
        else if (kind != Blank) cursor = mCustom[Arrow];
    }
    if (!cursor) cursor = mCursors[kind] ? mCursors[kind] : mCursors[Arrow];
    if (!cursor || cursor == mShown) return;
    mShown = cursor;
    SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
}
