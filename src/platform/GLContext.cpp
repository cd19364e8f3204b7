/*
 * Owns one SDL OpenGL context bound to a window it only borrows, and wraps the basic view, clear,
 * swap and read-back calls. Create must succeed first: until then, and after Destroy, the methods
 * return early on the null mContext. The raw GL calls act on whichever context is current in the
 * calling thread, which is why Create ends in MakeCurrent.
 */
#include "platform/GLContext.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "platform/Diagnostics.h"
#include "platform/Window.h"

GLContext::~GLContext() { Destroy(); }

bool GLContext::Create(Window& window, int colorDepth) {
    // Releases any earlier context, so calling Create again does not leak it.
    Destroy();
    if (!window.IsOpen()) return false;
    // SDL reads the requested version and profile inside SDL_GL_CreateContext, so they have to be
    // set before it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Best effort: drivers usually hand out 8 bits per channel anyway.
    const int bits = colorDepth == 16 ? 5 : 8;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, colorDepth == 16 ? 6 : 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits);
    auto* sdlWindow = static_cast<SDL_Window*>(window.Native());
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        Diagnostics::Write("Error[SDL_GL_CreateContext]: %s", SDL_GetError());
        return false;
    }
    mContext = context;
    mWindow = sdlWindow;
    return MakeCurrent();
}

void GLContext::Destroy() {
    if (!mContext) return;
    // Unbinds before deleting, so that no deleted context stays current. The window itself is left
    // alone.
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(mWindow), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    mContext = nullptr;
    mWindow = nullptr;
}

bool GLContext::MakeCurrent() {
    if (!mContext) return false;
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(mWindow), static_cast<SDL_GLContext>(mContext)) != 0) {
        Diagnostics::Write("Error[SDL_GL_MakeCurrent]: %s", SDL_GetError());
        return false;
    }
    return true;
}

void GLContext::SetVSync(bool on) {
    if (mContext) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

std::string GLContext::Renderer() const {
    if (!mContext) return {};
    const GLubyte* text = glGetString(GL_RENDERER);
    // glGetString can return null, which must not reach the std::string constructor.
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string GLContext::Version() const {
    if (!mContext) return {};
    const GLubyte* text = glGetString(GL_VERSION);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void GLContext::SetupView(int drawableWidth, int drawableHeight, int logicalWidth, int logicalHeight) {
    if (!mContext) return;
    glViewport(0, 0, drawableWidth, drawableHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped to make y grow downwards: for 640 x 480, (0, 0) is the top left
    // corner and (640, 480) the bottom right.
    glOrtho(0.0, logicalWidth, logicalHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void GLContext::Clear(uint32_t argb) {
    if (!mContext) return;
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 ((argb >> 24) & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLContext::Swap() {
    if (mContext) SDL_GL_SwapWindow(static_cast<SDL_Window*>(mWindow));
}

bool GLContext::ReadBackBufferBGR(int width, int height, std::vector<uint8_t>& out) {
    if (!mContext || width <= 0 || height <= 0) return false;
    // Rounds the row up to a multiple of 4: a width of 5 gives 15 bytes, and (15 + 3) & ~3 is 16.
    // This has to agree with the pack alignment set below.
    const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    out.assign(row * height, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL rows start at the bottom, which is the order a BMP stores them in.
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, out.data());
    return glGetError() == GL_NO_ERROR;
}
