#include "graphics/GLBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Console.h"
#include "graphics/Texture.h"
#include "graphics/TextureSurface.h"
#include "platform/Window.h"

GLBackend::~GLBackend() { Close(); }

bool GLBackend::Open(Window& window, const BackendMode& mode) {
    // Some drivers (offscreen) keep the OpenGL surface at the window's first
    // size, so the window is made again at the display size first; a window
    // without an OpenGL visual is made again too.
    int w = 0, h = 0;
    window.GetSize(w, h);
    if ((w != mode.width || h != mode.height || !window.IsOpenGL()) && !window.Recreate(mode.width, mode.height, true))
        return false;
    if (!mGL.Create(window, mode.colorDepth)) return false;
    mGL.SetVSync(mode.vsync);
    if (!mRenderer.Init()) {
        Log("Error[OpenGL 2.1]: no hardware 3D device (%s)", mGL.Renderer().c_str());
        mGL.Destroy();
        return false;
    }
    TextureSurface::SetRenderer(&mRenderer);
    Log("OpenGL renderer: %s", mGL.Renderer().c_str());
    mDescription = mGL.Version() + " | " + mGL.Renderer();
    int maxSize = mRenderer.MaxTextureSize();
    mLimits.minWidth = mLimits.minHeight = 1;
    if (maxSize <= 0) {
        mLimits.minWidth = mLimits.minHeight = 2;
        maxSize = 256;
    }
    if (maxSize < 256) maxSize = 256;
    mLimits.maxWidth = mLimits.maxHeight = maxSize;
    // GL has no aspect limit of its own, and since 2.0 any texture size.
    mLimits.maxAspect = maxSize;
    mLimits.anySize = true;
    const std::string name = mGL.Renderer();
    mSoftware = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                name.find("swrast") != std::string::npos;
    const char* full = getenv("GLORB_GL_FULL_FRAMES");
    mKeepFrames = mSoftware && !(full && *full && *full != '0');
    mWindowKeepsFrame = mKeepFrames && mRenderer.ProbeKeptBackBuffer([this] { mGL.Swap(); });
    mFrame.Forget();
    if (mKeepFrames)
        Log("OpenGL: frames are drawn again only where they change (%s)",
            mWindowKeepsFrame ? "the window keeps its pixels" : "offscreen targets only");
    mVideoMemoryMB = mRenderer.VideoMemoryMB();
    if (mVideoMemoryMB <= 0) {
        mVideoMemoryMB = 256;
        Log("Video memory unknown; assuming %d MB", mVideoMemoryMB);
    }
    return true;
}

void GLBackend::Close() {
    mBatch.clear();
    mPieceEnds.clear();
    mFrame.Forget();
    mMaterialValid = false;
    if (!mGL.IsValid()) return;
    if (mGL.MakeCurrent()) mRenderer.Shutdown();
    TextureSurface::SetRenderer(nullptr);
    mGL.Destroy();
    mDescription.clear();
}

bool GLBackend::Reacquire() {
    mFrame.Forget();
    return mGL.MakeCurrent();
}

bool GLBackend::BeginFrame(const FrameTarget& target) {
    mBatch.clear();
    mPieceEnds.clear();
    mClearPending = false;
    mMaterialValid = false;
    if (!mGL.MakeCurrent()) return false;
    if (!mRenderer.BeginTarget(target.width, target.height, target.logicalWidth, target.logicalHeight,
                               target.offscreen))
        return false;
    mRenderer.ResetState();
    // The window and the offscreen target hold different pictures.
    if (target.offscreen != mLastOffscreen) mFrame.Forget();
    mLastOffscreen = target.offscreen;
    mFrame.BeginFrame(target.width, target.height, target.logicalWidth, target.logicalHeight,
                      KeepsFrames(target.offscreen));
    mUnitScale = target.width == target.logicalWidth && target.height == target.logicalHeight;
    mLogicalWidth = (float)target.logicalWidth;
    mLogicalHeight = (float)target.logicalHeight;
    return true;
}

void GLBackend::Present(Window* window, bool fullscreen, int drawableWidth, int drawableHeight) {
    (void)window;
    (void)fullscreen;
    Flush();
    ResolveClear();
    mFrame.EndFrame();
    mMaterialValid = false;
    mRenderer.ShowTarget(drawableWidth, drawableHeight);
    mGL.Swap();
    // Keep the device from running frames ahead of the program.
    mRenderer.Finish();
    // Pictures no frame has drawn for a few seconds of animation (the screens
    // the player has left) leave the device for their packed copies. A screen
    // that stands still draws no frames, so it never loses its own pictures.
    TextureSurface::CountFrame();
    if (++mPresented % kIdleCheckFrames == 0) {
        if (const size_t texels = TextureSurface::DropIdle(mRenderer, kIdleFrames))
            Log("Textures not drawn for %d frames left the device (%.1f MB), kept packed", (int)kIdleFrames,
                (double)texels * 4 / (1024 * 1024));
    }
}

void GLBackend::Clear(uint32_t argb) {
    Flush();
    mClearPending = true;
    mClearColor = argb;
}

void GLBackend::ResolveClear(const PolygonClipper::Vertex* v, int count, int primitive) {
    if (!mClearPending) return;
    mClearPending = false;
    if (!v || !CoversTarget(v, count, primitive)) mFrame.Clear(mClearColor);
}

bool GLBackend::CoversTarget(const PolygonClipper::Vertex* v, int count, int primitive) const {
    // An axis-aligned rectangle drawn without blending, over the whole logical
    // space: four corners, two of each x and y, opposite corners where the
    // primitive expects them.
    if (mFrame.BlendOn() || count != 4 || primitive == List) return false;
    const int opposite = primitive == Fan ? 2 : 3;
    const float x0 = std::min(v[0].x, v[opposite].x), x1 = std::max(v[0].x, v[opposite].x);
    const float y0 = std::min(v[0].y, v[opposite].y), y1 = std::max(v[0].y, v[opposite].y);
    if (x0 == x1 || y0 == y1) return false;
    for (int i = 0; i < 4; ++i)
        if ((v[i].x != x0 && v[i].x != x1) || (v[i].y != y0 && v[i].y != y1)) return false;
    // The other two corners are the remaining ones of the rectangle.
    const int a = 1, b = primitive == Fan ? 3 : 2;
    if (v[a].x == v[b].x || v[a].y == v[b].y) return false;
    if ((v[a].x == v[0].x && v[a].y == v[0].y) || (v[a].x == v[opposite].x && v[a].y == v[opposite].y)) return false;
    return x0 <= 0 && y0 <= 0 && x1 >= mLogicalWidth && y1 >= mLogicalHeight;
}

bool GLBackend::ReadFrame(int width, int height, std::vector<uint8_t>& bgra) {
    Flush();
    ResolveClear();
    mFrame.Commit();
    return mRenderer.ReadPixels(width, height, bgra);
}

void GLBackend::EndFrame() {
    Flush();
    ResolveClear();
    mFrame.Commit();
}

void GLBackend::ResetState() {
    Flush();
    mMaterialValid = false;
    mFrame.ResetState();
}

void GLBackend::Flush() {
    if (mBatch.empty()) return;
    if (mBatchSprites) mFrame.DrawSprites(mBatch.data(), (int)(mBatch.size() / 10), &mPieceEnds);
    else mFrame.DrawTextured(mBatch.data(), (int)(mBatch.size() / 5), RenderBackend::List, &mPieceEnds);
    mBatch.clear();
    mPieceEnds.clear();
}

bool GLBackend::SameMaterial(const Shader& shader, const Color& current, bool solid) const {
    if (!mMaterialValid || !shader.texture || mLastBind != Bound) return false;
    const TextureSurface* surface = shader.texture->Surface().get();
    const Material& m = mMaterial;
    return surface == m.surface && surface && !surface->NeedsUpload(mRenderer.Generation()) &&
           shader.texture->mAddressMode == m.address && shader.texture->mHasAlpha == m.hasAlpha &&
           shader.needsBlending == m.needsBlending && solid == m.solid && shader.color == m.color &&
           shader.secondColor == m.secondColor && current == m.current;
}

RenderBackend::BindResult GLBackend::Bind(Texture* texture) {
    const std::shared_ptr<TextureSurface>& surface = texture ? texture->Surface() : nullptr;
    if (!surface) {
        mFrame.BindTexture(0);
        return NoPixels;
    }
    int error = 0;
    const unsigned name = surface->Bind(mRenderer, error);
    mBoundName = name;
    if (!name) {
        mFrame.BindTexture(0);
        if (error < 0) return GivenUp;
        return error == GLRenderer::OutOfMemory ? OutOfMemory : Refused;
    }
    mFrame.BindTexture(name);
    mFrame.SetAddressMode(name, (int)texture->mAddressMode);
    return Bound;
}

RenderBackend::BindResult GLBackend::ApplySpriteShader(const Shader& shader, const Color& c, bool solid) {
    const TextureSurface* surface = shader.texture->Surface().get();
    // The same texture, already on the device, goes on gathering; a texture
    // with pixels still to upload sends the gathered triangles first, so they
    // draw with the pixels they were given.
    const bool sameTexture = mMaterialValid && mBatchSprites && surface && surface == mMaterial.surface &&
                             mLastBind == Bound && !surface->NeedsUpload(mRenderer.Generation()) &&
                             shader.texture->mAddressMode == mMaterial.address;
    BindResult result = mLastBind;
    if (!sameTexture) {
        Flush();
        result = Bind(shader.texture);
    }
    const bool bound = result == Bound;
    float alpha = shader.color.a * c.a;
    bool blend = shader.texture->mHasAlpha || shader.needsBlending || c.a != 1.0f;
    if (!bound) {
        // No pixels to draw with: draw nothing rather than a white box.
        alpha = 0;
        blend = true;
    }
    if (blend != mFrame.BlendOn()) {
        Flush();
        mFrame.SetBlend(blend);
    }
    mBatchSprites = true;
    mSpriteAttributes[0] = bound && solid ? 1.0f : 0.0f;
    mSpriteAttributes[1] = shader.secondColor.r * c.r;
    mSpriteAttributes[2] = shader.secondColor.g * c.g;
    mSpriteAttributes[3] = shader.secondColor.b * c.b;
    mSpriteAttributes[4] = alpha;
    mMaterialValid = true;
    mMaterial.surface = surface;
    mMaterial.address = shader.texture->mAddressMode;
    mLastBind = result;
    return result;
}

RenderBackend::BindResult GLBackend::ApplyShader(const Shader& shader, const Color& c, bool solid) {
    if (shader.texture && mRenderer.HasSpriteProgram()) return ApplySpriteShader(shader, c, solid);
    // The same material again: the gathered triangles go on.
    if (!mBatchSprites && SameMaterial(shader, c, solid)) return Bound;
    Flush();
    mBatchSprites = false;
    float alpha = shader.color.a * c.a;
    float r = shader.secondColor.r * c.r, g = shader.secondColor.g * c.g, b = shader.secondColor.b * c.b;
    BindResult result = NoPixels;
    if (shader.texture) {
        result = Bind(shader.texture);
        const bool bound = result == Bound;
        mFrame.SetBlend(shader.texture->mHasAlpha || shader.needsBlending || c.a != 1.0f);
        mFrame.SetSolidColor(bound && solid);
        if (!bound) {
            // No pixels to draw with: draw nothing rather than a white box.
            alpha = 0;
            mFrame.SetBlend(true);
        }
    } else {
        mFrame.BindTexture(0);
        mFrame.SetBlend(shader.needsBlending || c.a != 1.0f);
        r = shader.color.r * c.r;
        g = shader.color.g * c.g;
        b = shader.color.b * c.b;
    }
    mFrame.SetColor(r, g, b, alpha);
    mMaterialValid = shader.texture != nullptr;
    if (mMaterialValid) {
        mMaterial.surface = shader.texture->Surface().get();
        mMaterial.address = shader.texture->mAddressMode;
        mMaterial.hasAlpha = shader.texture->mHasAlpha;
        mMaterial.needsBlending = shader.needsBlending;
        mMaterial.solid = solid;
        mMaterial.color = shader.color;
        mMaterial.secondColor = shader.secondColor;
        mMaterial.current = c;
    }
    mLastBind = result;
    return result;
}

void GLBackend::BeginFill(float alpha) {
    Flush();
    mMaterialValid = false;
    mFrame.BindTexture(0);
    mFrame.SetBlend(alpha != 1.0f);
}

void GLBackend::DrawTextured(const PolygonClipper::Vertex* v, int count, int primitive) {
    if (count < 3) return;
    if (!mMaterialValid) {
        // No texture bound (a fill through textured vertices): drawn at once, as before.
        Flush();
        ResolveClear();
        mTexturedOut.resize((size_t)count * 5);
        for (int i = 0; i < count; ++i) {
            float* o = &mTexturedOut[(size_t)i * 5];
            o[0] = v[i].x;
            o[1] = v[i].y;
            o[2] = v[i].z;
            o[3] = v[i].u;
            o[4] = v[i].v;
        }
        mFrame.DrawTextured(mTexturedOut.data(), count, primitive);
        return;
    }
    ResolveClear(v, count, primitive);
    // Exact one-to-one copies sample the nearest texel; the gathered triangles
    // share one filter, so a change of filter sends them first.
    const bool nearest = TexelExact(v, count, primitive);
    if (nearest != mBatchNearest || mBatch.empty()) {
        Flush();
        mBatchNearest = nearest;
        mFrame.SetTextureNearest(mBoundName, nearest);
    }
    // Strips and fans become separate triangles, so draws with one material join.
    const float* a = mSpriteAttributes;
    auto put = [this, a](const PolygonClipper::Vertex& p) {
        if (mBatchSprites) mBatch.insert(mBatch.end(), {p.x, p.y, p.z, p.u, p.v, a[0], a[1], a[2], a[3], a[4]});
        else mBatch.insert(mBatch.end(), {p.x, p.y, p.z, p.u, p.v});
    };
    for (int i = 0; i + 2 < count; primitive == List ? i += 3 : ++i) {
        if (primitive == List) {
            put(v[i]);
            put(v[i + 1]);
            put(v[i + 2]);
        } else if (primitive == Fan) {
            put(v[0]);
            put(v[i + 1]);
            put(v[i + 2]);
        } else if (i % 2 == 0) {
            put(v[i]);
            put(v[i + 1]);
            put(v[i + 2]);
        } else {
            // Odd strip triangles keep the strip's winding.
            put(v[i + 1]);
            put(v[i]);
            put(v[i + 2]);
        }
    }
    mPieceEnds.push_back((int)(mBatch.size() / (mBatchSprites ? 10 : 5)));
}

bool GLBackend::TexelExact(const PolygonClipper::Vertex* v, int count, int primitive) const {
    (void)primitive;
    if (!mUnitScale || !mMaterial.surface) return false;
    const float w = (float)mMaterial.surface->Width(), h = (float)mMaterial.surface->Height();
    // Each corner on a whole pixel and a whole texel, all with the same offset
    // between the two: no rotation, no scaling, no half-texel shift.
    constexpr float kSlack = 1.0f / 4096;
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < kSlack; };
    const float dx = v[0].x - v[0].u * w, dy = v[0].y - v[0].v * h;
    if (!whole(dx) || !whole(dy)) return false;
    for (int i = 0; i < count; ++i) {
        const float tx = v[i].u * w, ty = v[i].v * h;
        if (!whole(v[i].x) || !whole(v[i].y) || !whole(tx) || !whole(ty)) return false;
        if (std::fabs(v[i].x - tx - dx) >= kSlack || std::fabs(v[i].y - ty - dy) >= kSlack) return false;
    }
    return true;
}

void GLBackend::DrawColored(const PolygonClipper::Vertex* v, int count, int primitive) {
    Flush();
    ResolveClear();
    mMaterialValid = false;
    mColoredOut.resize((size_t)count);
    for (int i = 0; i < count; ++i)
        mColoredOut[(size_t)i] = ColoredVertex{v[i].x, v[i].y, v[i].z, v[i].color, v[i].u, v[i].v};
    mFrame.DrawColored(mColoredOut.data(), count, primitive);
}
