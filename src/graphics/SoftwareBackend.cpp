/*
 * Renders frames in main memory and hands the finished pixels to a presenter. Open sizes the
 * window, makes the surface and then gives the presenter the address of its pixels, in that order.
 * Within a frame, BeginFrame sets the logical-to-surface scale, ApplyShader stores the texture and
 * drawing colour, and the draw calls that follow read that stored state, so a shader has to be
 * applied before the vertices it colours. Sprites that are moved but neither turned nor scaled can
 * skip the triangles through BlitRuns, which answers false when the caller must draw them as
 * polygons.
 */
#include "graphics/SoftwareBackend.h"

#include <atomic>
#include <cmath>

#include "core/Console.h"
#include "graphics/Texture.h"
#include "graphics/TextureSurface.h"
#include "platform/Window.h"

using Compatibility::SWHelper;

SoftwareBackend::~SoftwareBackend() { Close(); }

void SoftwareBackend::FixSize(int& width, int& height) const {
    // The software renderer always draws 640 x 480; the logical space is scaled to it.
    width = SWHelper::kWidth;
    height = SWHelper::kHeight;
}

bool SoftwareBackend::Open(Window& window, const BackendMode& mode) {
    // The window surface cannot be used on an OpenGL window.
    int w = 0, h = 0;
    window.GetSize(w, h);
    if ((window.IsOpenGL() || w != mode.width || h != mode.height) && !window.Recreate(mode.width, mode.height, false))
        return false;
    const auto format = SWHelper::FormatFor(mode.colorDepth, mode.want555);
    mSoftware.Init(format);
    const auto presentFormat = format == SWHelper::RGB565   ? SoftwarePresenter::RGB565
                               : format == SWHelper::RGB555 ? SoftwarePresenter::RGB555
                                                            : SoftwarePresenter::ARGB8888;
    // The presenter works on the surface's own memory, not on a copy, so mSoftware.Init has to
    // come first and the pixel store must stay where it is while the presenter is in use.
    if (!mPresenter.Init(mSoftware.Pixels(), mSoftware.kWidth, mSoftware.kHeight, mSoftware.Pitch(), presentFormat)) {
        Log("Error[SDL_CreateRGBSurfaceWithFormatFrom]: the software surface could not be made");
        return false;
    }
    Log("Safe mode: software renderer, %d-bit", mode.colorDepth);
    return true;
}

void SoftwareBackend::Close() { mPresenter.Release(); }

TextureLimits SoftwareBackend::Limits() const {
    TextureLimits l;
    l.minWidth = l.minHeight = 1;
    l.maxWidth = l.maxHeight = 32767;
    l.maxAspect = 2048;
    return l;
}

bool SoftwareBackend::BeginFrame(const FrameTarget& target) {
    // A logical space of 800 x 600 gives 640 / 800 = 480 / 600 = 0.8 both ways. Neither logical
    // size may be zero.
    mSoftware.SetTransform((float)SWHelper::kWidth / target.logicalWidth,
                           (float)SWHelper::kHeight / target.logicalHeight);
    mSoftware.BeginFrame();
    return true;
}

void SoftwareBackend::Present(Window* window, bool fullscreen, int drawableWidth, int drawableHeight) {
    (void)drawableWidth;
    (void)drawableHeight;
    if (window && !mPresenter.Present(*window, fullscreen)) {
        static std::atomic<bool> told{false};
        // exchange returns the earlier value, so the first failure is logged and later ones do not
        // add a line per frame.
        if (!told.exchange(true)) Log("Error[SDL_UpdateWindowSurface]: the frame could not be shown");
    }
}

void SoftwareBackend::Clear(uint32_t argb) {
    mSoftware.Clear((uint8_t)(argb >> 16), (uint8_t)(argb >> 8), (uint8_t)argb);
}

bool SoftwareBackend::ReadFrame(int width, int height, std::vector<uint8_t>& bgra) {
    (void)width;
    (void)height;
    mSoftware.ReadBottomUp(bgra);
    return true;
}

void SoftwareBackend::ResetState() {
    mSoftware.SetColor(0xFFFFFFFFu);
    mSoftware.SetTexture(nullptr, 0, 0, false);
}

RenderBackend::BindResult SoftwareBackend::ApplyShader(const Shader& shader, const Color& c, bool solid) {
    // The software renderer has no solid-colour mode.
    (void)solid;
    float alpha = shader.color.a * c.a;
    float r = shader.secondColor.r * c.r, g = shader.secondColor.g * c.g, b = shader.secondColor.b * c.b;
    const std::shared_ptr<TextureSurface> surface = shader.texture ? shader.texture->Surface() : nullptr;
    // Set even when the texture has no pixels, so Draw can tell a shader without a texture, which
    // fills with the drawing colour, from a texture with nothing to sample.
    mTextured = shader.texture != nullptr;
    if (surface) {
        // SetTexture keeps a raw pointer and the local shared_ptr ends with this call, so the
        // texture must hold on to its surface until the drawing is done.
        mSoftware.SetTexture(surface->Data(), surface->Width(), surface->Height(), shader.texture->mHasAlpha);
    } else {
        mSoftware.SetTexture(nullptr, 0, 0, false);
        if (shader.texture) alpha = 0;  // no pixels to draw with
        r = shader.color.r * c.r;
        g = shader.color.g * c.g;
        b = shader.color.b * c.b;
    }
    mSoftware.SetColor(Color(r, g, b, alpha).Packed());
    return surface ? Bound : NoPixels;
}

void SoftwareBackend::Draw(const PolygonClipper::Vertex* v, int count, int primitive, bool textured) {
    // Textured vertices without a texture fill with the drawing colour, as on the hardware path.
    const bool untexturedQuad = textured && !mTextured;
    if (untexturedQuad) textured = false;
    else if (textured && (mSoftware.ModeFor(true, false) & SWHelper::Textured) == 0) return;
    mOut.resize((size_t)count);
    const uint32_t fill = mSoftware.GetColor();
    for (int i = 0; i < count; ++i)
        mOut[(size_t)i] = {v[i].x, v[i].y, untexturedQuad ? fill : v[i].color, v[i].u, v[i].v};
    // Filled shapes carry the drawing colour in their vertices already.
    mSoftware.Draw(mOut.data(), count, primitive, mSoftware.ModeFor(textured, !textured));
    ++mDraws;
}

void SoftwareBackend::DrawTextured(const PolygonClipper::Vertex* v, int count, int primitive) {
    Draw(v, count, primitive, true);
}

void SoftwareBackend::DrawColored(const PolygonClipper::Vertex* v, int count, int primitive) {
    Draw(v, count, primitive, false);
}

bool SoftwareBackend::BlitRuns(const Matrix& world, const Rect& clip, int width, int height,
                               const std::vector<Compatibility::SpriteRun>& runs, bool blend, uint32_t color) {
    // Only plain translations keep the sprite's pixels one to one.
    if (world.m[0][0] != 1.0f || world.m[1][1] != 1.0f || world.m[0][1] != 0.0f || world.m[1][0] != 0.0f) return false;
    const float sx = mSoftware.ScaleX(), sy = mSoftware.ScaleY();
    // width / 2 is a whole-number division to match Sprite::DrawAt: a 5-pixel sprite at x = 11
    // arrives with translation 13, 13 - 2 = 11, and at scale 0.8 floor(8.8 + 0.5) gives 9. floor
    // also rounds negative positions evenly, where a cast would pull them towards zero.
    const int x = (int)std::floor((world.m[3][0] - (float)(width / 2)) * sx + 0.5f);
    const int y = (int)std::floor((world.m[3][1] - (float)(height / 2)) * sy + 0.5f);
    // The clip rectangle in surface pixels, with the same whole-number edges as polygon clipping.
    const float left = std::trunc(clip.x), top = std::trunc(clip.y);
    const float cx0 = std::max(-1.0f, left * sx), cy0 = std::max(-1.0f, top * sy);
    const float cx1 = std::min(10000.0f, (left + clip.width) * sx);
    const float cy1 = std::min(10000.0f, (top + clip.height) * sy);
    // A pixel belongs to the clip when its centre does: an edge at 8.5 starts at pixel 8, one at
    // 8.6 at pixel 9. The exclusive ends use the same formula, so neighbouring clips neither
    // overlap nor leave a gap.
    mSoftware.SetClip((int)std::ceil(cx0 - 0.5f), (int)std::ceil(cy0 - 0.5f), (int)std::ceil(cx1 - 0.5f),
                      (int)std::ceil(cy1 - 0.5f));
    mSoftware.BlitRuns(x, y, runs, blend, color);
    // The clip is for this blit alone; left in place it would also cut later draws.
    mSoftware.ResetClip();
    ++mDraws;
    return true;
}
