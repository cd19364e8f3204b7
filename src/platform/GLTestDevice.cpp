/*
 * Draws textured quads into a private framebuffer texture and reads the pixels back, so the caller
 * can see what the driver really drew. Create remembers the caller's window and context and leaves
 * its own context current; Destroy brings the caller's back. Between the two, the usual path is
 * SetTexture, Clear, DrawQuad and ReadTarget, each of which does no GL work while mContext is
 * null. None of them makes the context current, so no other context may be made current on this
 * thread in the meantime.
 */
#include "platform/GLTestDevice.h"

#include "platform/GLRenderer.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstring>

namespace {

// The entry points are looked up at run time and kept as void pointers, so these types must match
// the GL signatures. APIENTRY sets the calling convention, which matters on 32-bit Windows.
typedef void(APIENTRY* GenFramebuffersFn)(GLsizei, GLuint*);
typedef void(APIENTRY* BindFramebufferFn)(GLenum, GLuint);
typedef void(APIENTRY* FramebufferTexture2DFn)(GLenum, GLenum, GLenum, GLuint, GLint);
typedef GLenum(APIENTRY* CheckFramebufferStatusFn)(GLenum);
typedef void(APIENTRY* DeleteFramebuffersFn)(GLsizei, const GLuint*);

// The core and EXT framebuffer functions share these values, so one set of constants serves both.
const GLenum kFramebuffer = 0x8D40;
const GLenum kColorAttachment0 = 0x8CE0;
const GLenum kFramebufferComplete = 0x8CD5;

const char* StatusName(GLenum status) {
    switch (status) {
        case 0x8CD6:
            return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
        case 0x8CD7:
            return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
        case 0x8CDB:
            return "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER";
        case 0x8CDC:
            return "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER";
        case 0x8CDD:
            return "GL_FRAMEBUFFER_UNSUPPORTED";
        default:
            return "GL_FRAMEBUFFER_INCOMPLETE";
    }
}

// glGetString returns null on an error, and a std::string must not be built from null.
std::string GLString(GLenum name) {
    const char* s = (const char*)glGetString(name);
    return s ? s : "";
}

}  // namespace

GLTestDevice::~GLTestDevice() { Destroy(); }

// Each handle goes into its member as soon as it exists. When a later step fails, the early return
// leaves the earlier ones there for Destroy to free.
std::string GLTestDevice::Create() {
    // This comes before the current context is saved. A second Create would otherwise remember the
    // device's own old context as the caller's.
    Destroy();
    mPrevWindow = SDL_GL_GetCurrentWindow();
    mPrevContext = SDL_GL_GetCurrentContext();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_Window* window =
        SDL_CreateWindow("hwtest", 0, 0, kTargetSize, kTargetSize, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window) return std::string("SDL_CreateWindow: ") + SDL_GetError();
    mWindow = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return std::string("SDL_GL_CreateContext: ") + SDL_GetError();
    mContext = context;
    if (SDL_GL_MakeCurrent(window, context) != 0) return std::string("SDL_GL_MakeCurrent: ") + SDL_GetError();

    // A set counts only when all five functions are found, so core and EXT functions are never
    // mixed. The core names are tried first.
    const char* names[2][5] = {{"glGenFramebuffers", "glBindFramebuffer", "glFramebufferTexture2D",
                                "glCheckFramebufferStatus", "glDeleteFramebuffers"},
                               {"glGenFramebuffersEXT", "glBindFramebufferEXT", "glFramebufferTexture2DEXT",
                                "glCheckFramebufferStatusEXT", "glDeleteFramebuffersEXT"}};
    void* fn[5] = {};
    bool found = false;
    for (auto& set : names) {
        for (int i = 0; i < 5; ++i) fn[i] = SDL_GL_GetProcAddress(set[i]);
        if (fn[0] && fn[1] && fn[2] && fn[3] && fn[4]) {
            found = true;
            break;
        }
    }
    if (!found) return "glGenFramebuffers: not supported";
    mBindFramebuffer = fn[1];
    mDeleteFramebuffers = fn[4];
    GLuint fbo = 0, target = 0;
    ((GenFramebuffersFn)fn[0])(1, &fbo);
    mFbo = fbo;
    glGenTextures(1, &target);
    mTarget = target;
    glBindTexture(GL_TEXTURE_2D, target);
    // The default minifying filter needs mipmaps, which this texture does not have; without this
    // it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The null pointer only reserves storage; the contents stay undefined until Clear or a draw
    // fills them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTargetSize, kTargetSize, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    ((BindFramebufferFn)fn[1])(kFramebuffer, fbo);
    ((FramebufferTexture2DFn)fn[2])(kFramebuffer, kColorAttachment0, GL_TEXTURE_2D, target, 0);
    GLenum status = ((CheckFramebufferStatusFn)fn[3])(kFramebuffer);
    if (status != kFramebufferComplete) return std::string("glCheckFramebufferStatus: ") + StatusName(status);

    glViewport(0, 0, kTargetSize, kTargetSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped so that y grows downwards. For example, y = 64 lands 192 pixels
    // above the bottom edge of the target, which is 64 below its top.
    glOrtho(0, kTargetSize, kTargetSize, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    // Modulating by opaque white leaves texels as they are: 200 times 1.0 stays 200.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    // TakeError empties the whole error queue, so an error from any GL call above is reported
    // here, not just one from the attachment.
    return TakeError().empty() ? std::string() : std::string("glFramebufferTexture2D: ") + "GL error";
}

// May be called repeatedly or after a Create that stopped halfway, because each handle is tested
// before use and cleared afterwards.
void GLTestDevice::Destroy() {
    // The names belong to this context, so they may be deleted only while it is current. If it
    // cannot be made current, they are left to go with the context.
    if (mContext && mWindow && SDL_GL_MakeCurrent((SDL_Window*)mWindow, (SDL_GLContext)mContext) == 0) {
        if (mTexture) glDeleteTextures(1, &mTexture);
        if (mTarget) glDeleteTextures(1, &mTarget);
        if (mFbo && mDeleteFramebuffers) {
            GLuint f = mFbo;
            ((BindFramebufferFn)mBindFramebuffer)(kFramebuffer, 0);
            ((DeleteFramebuffersFn)mDeleteFramebuffers)(1, &f);
        }
    }
    mTexture = mTarget = mFbo = 0;
    mTexWidth = mTexHeight = 0;
    if (mContext) SDL_GL_DeleteContext((SDL_GLContext)mContext);
    if (mWindow) SDL_DestroyWindow((SDL_Window*)mWindow);
    // Restored last, since deleting the device's context leaves the thread without a current one.
    if (mContext && mPrevContext && mPrevWindow)
        SDL_GL_MakeCurrent((SDL_Window*)mPrevWindow, (SDL_GLContext)mPrevContext);
    mContext = mWindow = nullptr;
    mPrevContext = mPrevWindow = nullptr;
}

std::string GLTestDevice::Renderer() const { return mContext ? GLString(GL_RENDERER) : std::string(); }
std::string GLTestDevice::Vendor() const { return mContext ? GLString(GL_VENDOR) : std::string(); }
std::string GLTestDevice::Version() const { return mContext ? GLString(GL_VERSION) : std::string(); }

int GLTestDevice::MaxTextureSize() const {
    if (!mContext) return 0;
    GLint v = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
    return v;
}

int GLTestDevice::VideoMemoryMB() const {
    if (!mContext) return 0;
    return GLRenderer::CurrentContextVideoMemoryMB();
}

bool GLTestDevice::SetTexture(int width, int height, const uint32_t* pixels) {
    if (!mContext || width <= 0 || height <= 0) return false;
    // Drops errors left by earlier calls, so the result below speaks for this upload alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (mTexture && width == mTexWidth && height == mTexHeight) {
        // Refilled in place, so a draw queued before still has to see the old pixels.
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    } else {
        // A new size needs new storage, so the old texture is deleted before its name is
        // overwritten and lost.
        ReleaseTexture();
        GLuint name = 0;
        glGenTextures(1, &name);
        mTexture = name;
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        mTexWidth = width;
        mTexHeight = height;
    }
    return glGetError() == GL_NO_ERROR;
}

void GLTestDevice::ReleaseTexture() {
    if (mContext && mTexture) glDeleteTextures(1, &mTexture);
    mTexture = 0;
    mTexWidth = mTexHeight = 0;
}

void GLTestDevice::Clear() {
    if (!mContext) return;
    // Opaque black: an untouched pixel reads back as 0xFF000000, and additive draws start from
    // zero.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLTestDevice::DrawQuad(float x, float y, float w, float h, BlendMode blend) {
    if (!mContext) return;
    if (blend == Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // With source 200 at alpha 0.5 over 100, alpha blending gives 100 + 50 = 150, while
        // additive gives 100 + 100 = 200.
        glBlendFunc(GL_SRC_ALPHA, blend == Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // The corners run top left, top right, bottom left, bottom right, the order in which a strip's
    // two triangles fill the rectangle.
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0);
    glVertex2f(x, y);
    glTexCoord2f(1, 0);
    glVertex2f(x + w, y);
    glTexCoord2f(0, 1);
    glVertex2f(x, y + h);
    glTexCoord2f(1, 1);
    glVertex2f(x + w, y + h);
    glEnd();
}

void GLTestDevice::ReadTarget(std::vector<uint32_t>& argb) {
    // The caller gets a full-size buffer in any case, all zeros when there is no context.
    argb.assign((size_t)kTargetSize * kTargetSize, 0);
    if (!mContext) return;
    // Rows are copied in reverse: output row 0 comes from row 255 read, and output row 255 from
    // row 0.
    std::vector<uint32_t> rows((size_t)kTargetSize * kTargetSize, 0);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kTargetSize, kTargetSize, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    // GL rows run bottom-up; the projection put y = 0 at the top, i.e. the last row read.
    for (int y = 0; y < kTargetSize; ++y)
        memcpy(&argb[(size_t)y * kTargetSize], &rows[(size_t)(kTargetSize - 1 - y) * kTargetSize], kTargetSize * 4);
}

std::string GLTestDevice::TakeError() {
    if (!mContext) return {};
    GLenum e = glGetError();
    std::string first;
    // GL may hold several errors at once. Reading them all keeps old ones from being blamed on a
    // later call, but only the first is returned.
    while (e != GL_NO_ERROR) {
        if (first.empty()) {
            char buf[16];
            // A code without a name below is returned as hex, for instance 0x0503.
            snprintf(buf, sizeof buf, "0x%.4x", (unsigned)e);
            first = e == GL_OUT_OF_MEMORY       ? "GL_OUT_OF_MEMORY"
                    : e == GL_INVALID_VALUE     ? "GL_INVALID_VALUE"
                    : e == GL_INVALID_OPERATION ? "GL_INVALID_OPERATION"
                    : e == GL_INVALID_ENUM      ? "GL_INVALID_ENUM"
                                                : buf;
        }
        e = glGetError();
    }
    return first;
}
