/*
 * Puts a caller-owned frame onto a window through SDL surfaces. Init wraps the pixels without
 * copying them, and each Present reads whatever they hold at that moment. A frame of the window's
 * own size is blitted directly; otherwise it passes through a staging surface and is scaled with
 * its proportions kept. Release frees both surfaces, and Present returns false until Init has
 * succeeded again.
 */
#include "platform/SoftwarePresenter.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Diagnostics.h"
#include "platform/Window.h"

namespace {
SDL_Surface* S(void* p) { return static_cast<SDL_Surface*>(p); }
}  // namespace

SoftwarePresenter::~SoftwarePresenter() { Release(); }

bool SoftwarePresenter::Init(uint8_t* pixels, int width, int height, int pitch, Format format) {
    Release();
    Uint32 sdlFormat = format == RGB565   ? SDL_PIXELFORMAT_RGB565
                       : format == RGB555 ? SDL_PIXELFORMAT_RGB555
                                          : SDL_PIXELFORMAT_ARGB8888;
    int bpp = format == ARGB8888 ? 32 : 16;
    // The surface points into the caller's buffer, which must outlive it; freeing the surface
    // leaves the pixels alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, bpp, pitch, sdlFormat);
    if (!s) {
        Diagnostics::Write("SDL_CreateRGBSurfaceWithFormatFrom failed: %s", SDL_GetError());
        return false;
    }
    // The software frame is opaque: copy, never blend, onto the window.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    mSource = s;
    mWidth = width;
    mHeight = height;
    return true;
}

void SoftwarePresenter::Release() {
    if (mStaging) SDL_FreeSurface(S(mStaging));
    if (mSource) SDL_FreeSurface(S(mSource));
    mStaging = mSource = nullptr;
}

bool SoftwarePresenter::Present(Window& window, bool fullscreen) {
    if (!mSource || !window.IsOpen()) return false;
    // Fetched every time: a resize or a full-screen switch invalidates the old one.
    SDL_Surface* target = SDL_GetWindowSurface(static_cast<SDL_Window*>(window.Native()));
    if (!target) return false;
    SDL_Surface* src = S(mSource);
    // A window whose surface differs in size from the frame takes the scaled path below, even
    // outside full screen.
    if (!fullscreen && target->w == mWidth && target->h == mHeight) {
        if (SDL_BlitSurface(src, nullptr, target, nullptr) != 0) return false;
        return SDL_UpdateWindowSurface(static_cast<SDL_Window*>(window.Native())) == 0;
    }
    // Convert at 1:1 first so the scaled blit is between surfaces of one format.
    SDL_Surface* staging = S(mStaging);
    // Staging is kept between frames and remade when the window surface changes its pixel format.
    if (!staging || staging->format->format != target->format->format) {
        if (staging) SDL_FreeSurface(staging);
        staging =
            SDL_CreateRGBSurfaceWithFormat(0, mWidth, mHeight, target->format->BitsPerPixel, target->format->format);
        // Stored before the check, so a failed creation leaves null here and not a pointer to the
        // freed surface.
        mStaging = staging;
        if (!staging) return false;
        SDL_SetSurfaceBlendMode(staging, SDL_BLENDMODE_NONE);
    }
    if (SDL_ConvertPixels(mWidth, mHeight, src->format->format, src->pixels, src->pitch, staging->format->format,
                          staging->pixels, staging->pitch) != 0)
        return false;
    // Clears the whole target, which leaves black bars wherever the frame does not reach.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    // The smaller ratio makes the whole frame fit. For 640x480 on 1920x1080 the ratios are 3 and
    // 2.25, so the box is 1440x1080 at x 240, y 0.
    float s = std::min((float)target->w / mWidth, (float)target->h / mHeight);
    SDL_Rect box;
    // At least 1, because rounding down could give an empty box in a very small window.
    box.w = std::max(1, (int)(mWidth * s));
    box.h = std::max(1, (int)(mHeight * s));
    box.x = (target->w - box.w) / 2;
    box.y = (target->h - box.h) / 2;
    if (SDL_BlitScaled(staging, nullptr, target, &box) != 0) return false;
    return SDL_UpdateWindowSurface(static_cast<SDL_Window*>(window.Native())) == 0;
}
