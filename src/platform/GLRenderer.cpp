/*
 * Draws textured, coloured and sprite geometry through OpenGL 2.1, either straight into the back
 * buffer or into an offscreen texture that is then scaled to the window. Init needs a current
 * context and must come first; a frame then runs from BeginTarget through the state setters and
 * draw calls to ShowTarget. Many GL settings are mirrored in members so that repeated requests
 * cost no GL call, which means code that changes GL directly must also correct the mirror or call
 * ResetState. Texture deletion is queued under a lock and carried out by FlushDeletes.
 */
#include "platform/GLRenderer.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// These entry points are looked up at run time. The ones kept in members are cast back to these
// types at each call, so a signature here must match the GL function exactly, including the
// APIENTRY calling convention.
typedef void(APIENTRY* GenFramebuffersFn)(GLsizei, GLuint*);
typedef void(APIENTRY* BindFramebufferFn)(GLenum, GLuint);
typedef void(APIENTRY* FramebufferTexture2DFn)(GLenum, GLenum, GLenum, GLuint, GLint);
typedef GLenum(APIENTRY* CheckFramebufferStatusFn)(GLenum);
typedef void(APIENTRY* DeleteFramebuffersFn)(GLsizei, const GLuint*);

typedef GLuint(APIENTRY* CreateShaderFn)(GLenum);
typedef void(APIENTRY* ShaderSourceFn)(GLuint, GLsizei, const char* const*, const GLint*);
typedef void(APIENTRY* CompileShaderFn)(GLuint);
typedef void(APIENTRY* GetShaderivFn)(GLuint, GLenum, GLint*);
typedef GLuint(APIENTRY* CreateProgramFn)();
typedef void(APIENTRY* AttachShaderFn)(GLuint, GLuint);
typedef void(APIENTRY* LinkProgramFn)(GLuint);
typedef void(APIENTRY* GetProgramivFn)(GLuint, GLenum, GLint*);
typedef void(APIENTRY* DeleteShaderFn)(GLuint);
typedef void(APIENTRY* ReleaseShaderCompilerFn)();
typedef void(APIENTRY* DeleteProgramFn)(GLuint);
typedef void(APIENTRY* UseProgramFn)(GLuint);
typedef GLint(APIENTRY* GetUniformLocationFn)(GLuint, const char*);
typedef void(APIENTRY* Uniform1iFn)(GLint, GLint);

const GLenum kVertexShader = 0x8B31, kFragmentShader = 0x8B30;
const GLenum kCompileStatus = 0x8B81, kLinkStatus = 0x8B82;

// The transform is the fixed-function one (ftransform), so sprites land on
// exactly the pixels the fixed-function path gives them; colours are clamped
// as the fixed-function path clamps the current colour.
const char* kSpriteVertexShader =
    "#version 120\n"
    "varying vec4 vColor;\n"
    "varying vec3 vUv;\n"
    "void main() {\n"
    "    gl_Position = ftransform();\n"
    "    vColor = clamp(gl_Color, 0.0, 1.0);\n"
    "    vUv = gl_MultiTexCoord0.xyz;\n"
    "}\n";
// vUv.z is the solid flag, the same at every vertex of a sprite.
const char* kSpriteFragmentShader =
    "#version 120\n"
    "uniform sampler2D uTexture;\n"
    "varying vec4 vColor;\n"
    "varying vec3 vUv;\n"
    "void main() {\n"
    "    vec4 t = texture2D(uTexture, vUv.xy);\n"
    "    vec3 rgb = vUv.z > 0.5 ? vColor.rgb : t.rgb * vColor.rgb;\n"
    "    gl_FragColor = vec4(rgb, t.a * vColor.a);\n"
    "}\n";

const GLenum kFramebuffer = 0x8D40;  // GL_FRAMEBUFFER(_EXT)
const GLenum kColorAttachment0 = 0x8CE0;
const GLenum kFramebufferComplete = 0x8CD5;

// Every value other than List and Fan is drawn as a strip.
GLenum PrimitiveMode(int primitive) {
    switch (primitive) {
        case GLRenderer::List:
            return GL_TRIANGLES;
        case GLRenderer::Fan:
            return GL_TRIANGLE_FAN;
        default:
            return GL_TRIANGLE_STRIP;
    }
}

// Answers null for a code without a name here, which makes TakeError fall back to the number.
const char* GLErrorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_STACK_OVERFLOW:
            return "GL_STACK_OVERFLOW";
        case GL_STACK_UNDERFLOW:
            return "GL_STACK_UNDERFLOW";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        case 0x0506:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        default:
            return nullptr;
    }
}

}  // namespace

// Parses the leading numbers of the version string, so "4.6.0 ..." gives 4 and 6. A string with
// only a major number counts as minor 0, and one that does not start with a number, as on OpenGL
// ES, is refused.
bool GLRenderer::VersionAtLeast(int major, int minor) {
    const char* v = (const char*)glGetString(GL_VERSION);
    if (!v) return false;
    int ma = 0, mi = 0;
    if (sscanf(v, "%d.%d", &ma, &mi) < 1) return false;
    return ma > major || (ma == major && mi >= minor);
}

// Binds the renderer to the context that is current now. It returns false, leaving mReady false,
// if there is none or it is older than 2.1. Missing framebuffer functions or a failed sprite
// program do not make it fail; they only switch off the features that need them.
bool GLRenderer::Init() {
    mReady = false;
    if (!SDL_GL_GetCurrentContext() || !VersionAtLeast(2, 1)) return false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    mMaxTextureSize = maxSize > 0 ? maxSize : 256;

    const char* names[2][5] = {{"glGenFramebuffers", "glBindFramebuffer", "glFramebufferTexture2D",
                                "glCheckFramebufferStatus", "glDeleteFramebuffers"},
                               {"glGenFramebuffersEXT", "glBindFramebufferEXT", "glFramebufferTexture2DEXT",
                                "glCheckFramebufferStatusEXT", "glDeleteFramebuffersEXT"}};
    mHasFbo = false;
    // Tries the core names first and then the EXT names. All five must come from the same set,
    // since the two families are separate interfaces and should not be mixed.
    for (auto& set : names) {
        mGenFramebuffers = SDL_GL_GetProcAddress(set[0]);
        mBindFramebuffer = SDL_GL_GetProcAddress(set[1]);
        mFramebufferTexture2D = SDL_GL_GetProcAddress(set[2]);
        mCheckFramebufferStatus = SDL_GL_GetProcAddress(set[3]);
        mDeleteFramebuffers = SDL_GL_GetProcAddress(set[4]);
        if (mGenFramebuffers && mBindFramebuffer && mFramebufferTexture2D && mCheckFramebufferStatus &&
            mDeleteFramebuffers) {
            mHasFbo = true;
            break;
        }
    }
    // Zero names and sizes make BeginTarget create the framebuffer and its texture afresh in this
    // context.
    mFbo = mFboTexture = 0;
    mFboWidth = mFboHeight = 0;
    mSpriteProgram = BuildSpriteProgram();
    mAddressModes.clear();
    mNearest.clear();
    {
        std::lock_guard<std::mutex> hold(mDeleteLock);
        mDeletes.clear();  // names of an earlier context mean nothing now
    }
    ++mGeneration;
    // Has to be set before ResetState, which does nothing while the renderer is not ready.
    mReady = true;
    ResetState();
    return true;
}

int GLRenderer::VideoMemoryMB() const { return CurrentContextVideoMemoryMB(); }

// Tries the sources in turn and answers the first positive figure in MB, or 0 when none is
// available. Being independent of the renderer's members, it needs only a current context.
int GLRenderer::CurrentContextVideoMemoryMB() {
    // NVX_gpu_memory_info and ATI_meminfo answer in KiB.
    const char* ext = (const char*)glGetString(GL_EXTENSIONS);
    if (!ext) return 0;
    // The ATI_meminfo query writes four integers, so the array must hold four even though just the
    // first is used.
    GLint v[4] = {0, 0, 0, 0};
    // Drops errors left by earlier calls, so that the check after a query judges that query alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (strstr(ext, "GL_NVX_gpu_memory_info")) {
        glGetIntegerv(0x9048, v);
        // For example, 8388608 KiB becomes 8192 MB.
        if (glGetError() == GL_NO_ERROR && v[0] > 0) return v[0] / 1024;
    }
    if (strstr(ext, "GL_ATI_meminfo")) {
        glGetIntegerv(0x87FC, v);
        if (glGetError() == GL_NO_ERROR && v[0] > 0) return v[0] / 1024;
    }
    // The GLX query only means something on an X11 (GLX) context.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || strcmp(driver, "x11") != 0) return 0;
    typedef int (*QueryRendererFn)(int, unsigned*);
    auto query = (QueryRendererFn)SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA");
    unsigned mb = 0;
    // Unlike the two queries above, this answer is returned without scaling.
    if (query && query(0x8187, &mb) && mb > 0) return (int)mb;
    return 0;
}

std::string GLRenderer::RendererName() const {
    const char* r = (const char*)glGetString(GL_RENDERER);
    return r ? r : "";
}

// Uploads a new texture and leaves it bound. On failure it returns 0 with the reason in error, and
// nothing of the texture remains. A null pixels pointer is valid for GL and reserves storage with
// undefined contents.
unsigned GLRenderer::CreateTexture(int width, int height, const uint32_t* pixels, int& error) {
    error = NoError;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    mBound = name;
    // Without mipmaps the minification filter must not ask for them, or the texture draws white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Records the wrap mode just set, so a later SetAddressMode asking for Wrap can return at
    // once.
    mAddressModes[name] = TextureAddress::Wrap;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // This format and type pair reads each uint32_t as 0xAARRGGBB whatever the byte order of the
    // machine. Row length 0 above means the rows follow each other without gaps.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        error = e == GL_OUT_OF_MEMORY ? OutOfMemory : OtherError;
        glDeleteTextures(1, &name);
        mAddressModes.erase(name);
        mNearest.erase(name);
        // Deleting a bound texture resets GL's binding. The value ~0u stands for an unknown
        // binding and forces the next bind to be issued.
        mBound = ~0u;
        return 0;
    }
    // One counter serves all textures, so each upload gets a new number and a changed serial shows
    // that the content may have changed.
    mSerials[name] = ++mUploads;
    return name;
}

// Answers 0 for a name with no recorded upload, such as one already deleted.
uint64_t GLRenderer::ContentSerial(unsigned name) const {
    auto it = mSerials.find(name);
    return it == mSerials.end() ? 0 : it->second;
}

// Replaces a rectangle of an existing texture. The stride counts pixels, not bytes: to upload a 16
// pixel wide part of a 256 pixel wide image, pass 256 and point pixels at the first pixel of that
// part.
bool GLRenderer::UpdateTexture(unsigned name, int x, int y, int width, int height, const uint32_t* pixels, int stride) {
    if (!name || width <= 0 || height <= 0) return false;
    // The listener runs before the texels change, so it can still act on the old content. It also
    // runs before the binding is checked, so a bind it makes through this class is taken into
    // account.
    if (mUploadListener) mUploadListener(name);
    mSerials[name] = ++mUploads;
    if (mBound != name) {
        glBindTexture(GL_TEXTURE_2D, name);
        mBound = name;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    // Row length is global GL state; restoring 0 keeps this stride from affecting unrelated
    // uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return true;
}

// Makes no GL call and touches only the locked list, so a thread without the GL context may call
// it. The texture lives on until FlushDeletes runs.
void GLRenderer::QueueDelete(unsigned name) {
    if (!name) return;
    std::lock_guard<std::mutex> hold(mDeleteLock);
    mDeletes.push_back(name);
}

// Must run on the thread that holds the context. BeginTarget calls it at the start of each frame
// and Shutdown calls it once more.
void GLRenderer::FlushDeletes() {
    std::vector<unsigned> names;
    {
        std::lock_guard<std::mutex> hold(mDeleteLock);
        // Takes the whole list in one step, so the lock is not held during the GL calls and other
        // threads can go on queueing.
        names.swap(mDeletes);
    }
    for (unsigned n : names) {
        GLuint g = n;
        glDeleteTextures(1, &g);
        mAddressModes.erase(n);
        mNearest.erase(n);
        mSerials.erase(n);
        // GL may hand the same number out again for a new texture. With a stale mBound, the bind
        // of that new texture would be skipped.
        if (mBound == n) mBound = ~0u;
    }
}

// Name 0 switches texturing off but leaves the GL binding as it is. Binding 5, then 0, then 5
// again therefore issues at most one glBindTexture, and mSwitches counts only real changes.
void GLRenderer::BindTexture(unsigned name) {
    int texturing = name ? 1 : 0;
    if (texturing != mTexturing) {
        if (texturing) glEnable(GL_TEXTURE_2D);
        else glDisable(GL_TEXTURE_2D);
        mTexturing = texturing;
    }
    if (name && name != mBound) {
        glBindTexture(GL_TEXTURE_2D, name);
        mBound = name;
        ++mSwitches;
    }
}

// The wrap mode belongs to the texture object, not to the context, so it is remembered per name
// and the texture must be bound to change it. When a change is needed, the named texture stays
// bound afterwards.
void GLRenderer::SetAddressMode(unsigned name, TextureAddress mode) {
    if (!name) return;
    auto it = mAddressModes.find(name);
    if (it != mAddressModes.end() && it->second == mode) return;
    if (mBound != name) {
        glBindTexture(GL_TEXTURE_2D, name);
        mBound = name;
    }
    // Clamp means clamp to the edge texel; plain GL_CLAMP would blend in the border colour.
    GLint wrap = mode == TextureAddress::Clamp    ? GL_CLAMP_TO_EDGE
                 : mode == TextureAddress::Mirror ? GL_MIRRORED_REPEAT
                                                  : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    mAddressModes[name] = mode;
}

// Acts on whichever texture is bound and does not record the choice; SetTextureNearest binds the
// right one first and keeps the record.
void GLRenderer::SetNearestFilter(bool nearest) {
    GLint f = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

void GLRenderer::SetTextureNearest(unsigned name, bool nearest) {
    if (!name) return;
    auto it = mNearest.find(name);
    // A name without an entry counts as linear, which is the filter CreateTexture sets.
    const bool current = it != mNearest.end() && it->second;
    if (current == nearest) return;
    if (mBound != name) {
        glBindTexture(GL_TEXTURE_2D, name);
        mBound = name;
    }
    SetNearestFilter(nearest);
    mNearest[name] = nearest;
}

void GLRenderer::SetBlend(bool on) {
    if ((int)on == mBlend) return;
    if (on) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    mBlend = on;
}

// Selects the blend factors only; SetBlend decides whether they apply. With source 100 at alpha
// 0.5 over 60, normal blending gives 50 + 30 = 80 and additive gives 50 + 60 = 110.
void GLRenderer::SetAdditive(bool on) {
    if ((int)on == mAdditive) return;
    glBlendFunc(GL_SRC_ALPHA, on ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    mAdditive = on;
}

// Works through the fixed-function texture environment, which the sprite program bypasses; sprites
// carry their own solid flag in each vertex instead.
void GLRenderer::SetSolidColor(bool on) {
    if ((int)on == mSolid) return;
    if (on) {
        // RGB from the vertex colour alone, alpha = texture alpha x vertex alpha.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    } else {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    mSolid = on;
}

void GLRenderer::SetColor(float r, float g, float b, float a) { glColor4f(r, g, b, a); }

// Each vertex is five floats, x, y, z, u, v, hence the 20 byte stride. The colour comes from
// SetColor. GL reads the caller's array during glDrawArrays, so it need not outlive this call.
void GLRenderer::DrawTextured(const float* vertices, int count, int primitive) {
    if (count < 3) return;
    UseSpriteProgram(false);
    SetArrays(false, true);
    glVertexPointer(3, GL_FLOAT, 20, vertices);
    glTexCoordPointer(2, GL_FLOAT, 20, vertices + 3);
    glDrawArrays(PrimitiveMode(primitive), 0, count);
    ++mDraws;
}

// Each vertex is 24 bytes: three position floats, then the packed colour at offset 12; the last 8
// bytes are copied but not used. The conversion happens in mScratch, so the caller's vertices stay
// unchanged.
void GLRenderer::DrawColored(const void* vertices, int count, int primitive) {
    if (count < 3) return;
    // GL 2.1 has no BGRA colour arrays, so the packed ARGB colours become R,G,B,A bytes.
    const size_t stride = 24;
    mScratch.resize((size_t)count * stride);
    memcpy(mScratch.data(), vertices, (size_t)count * stride);
    for (int i = 0; i < count; ++i) {
        uint8_t* c = mScratch.data() + (size_t)i * stride + 12;
        uint32_t argb;
        // Copies the colour out before its bytes are overwritten; memcpy also avoids reading a
        // uint32_t through a byte pointer. For example 0x80FF4020 becomes the bytes FF, 40, 20,
        // 80.
        memcpy(&argb, c, 4);
        c[0] = (uint8_t)(argb >> 16);
        c[1] = (uint8_t)(argb >> 8);
        c[2] = (uint8_t)argb;
        c[3] = (uint8_t)(argb >> 24);
    }
    const uint8_t* base = mScratch.data();
    UseSpriteProgram(false);
    SetArrays(true, false);
    glVertexPointer(3, GL_FLOAT, (GLsizei)stride, base);
    glColorPointer(4, GL_UNSIGNED_BYTE, (GLsizei)stride, base + 12);
    glDrawArrays(PrimitiveMode(primitive), 0, count);
    ++mDraws;
    // The colour array leaves the current colour undefined; the next draws set their own.
    SetArrays(false, mTexCoordArray == 1);
}

// Returns the linked program, or 0 if shaders are disabled, a function is missing, or compiling or
// linking fails. With 0, DrawSprites draws nothing and the other draw calls work as before.
unsigned GLRenderer::BuildSpriteProgram() {
    const char* fixed = getenv("GLORB_GL_FIXED_FUNCTION");
    // The variable switches shaders off when set to anything but an empty string or "0".
    if ((fixed && *fixed && strcmp(fixed, "0") != 0) || !VersionAtLeast(2, 0)) return 0;
    auto createShader = (CreateShaderFn)SDL_GL_GetProcAddress("glCreateShader");
    auto shaderSource = (ShaderSourceFn)SDL_GL_GetProcAddress("glShaderSource");
    auto compileShader = (CompileShaderFn)SDL_GL_GetProcAddress("glCompileShader");
    auto getShaderiv = (GetShaderivFn)SDL_GL_GetProcAddress("glGetShaderiv");
    auto createProgram = (CreateProgramFn)SDL_GL_GetProcAddress("glCreateProgram");
    auto attachShader = (AttachShaderFn)SDL_GL_GetProcAddress("glAttachShader");
    auto linkProgram = (LinkProgramFn)SDL_GL_GetProcAddress("glLinkProgram");
    auto getProgramiv = (GetProgramivFn)SDL_GL_GetProcAddress("glGetProgramiv");
    auto deleteShader = (DeleteShaderFn)SDL_GL_GetProcAddress("glDeleteShader");
    auto getUniformLocation = (GetUniformLocationFn)SDL_GL_GetProcAddress("glGetUniformLocation");
    auto uniform1i = (Uniform1iFn)SDL_GL_GetProcAddress("glUniform1i");
    mUseProgram = SDL_GL_GetProcAddress("glUseProgram");
    mDeleteProgram = SDL_GL_GetProcAddress("glDeleteProgram");
    if (!createShader || !shaderSource || !compileShader || !getShaderiv || !createProgram || !attachShader ||
        !linkProgram || !getProgramiv || !deleteShader || !getUniformLocation || !uniform1i || !mUseProgram ||
        !mDeleteProgram)
        return 0;
    while (glGetError() != GL_NO_ERROR) {
    }
    // Returns 0 on failure, having already deleted the shader, so the cleanup below only has to
    // handle nonzero names.
    auto compile = [&](GLenum kind, const char* text) -> GLuint {
        GLuint shader = createShader(kind);
        if (!shader) return 0;
        shaderSource(shader, 1, &text, nullptr);
        compileShader(shader);
        GLint ok = 0;
        getShaderiv(shader, kCompileStatus, &ok);
        if (!ok) {
            deleteShader(shader);
            return 0;
        }
        return shader;
    };
    const GLuint vs = compile(kVertexShader, kSpriteVertexShader);
    const GLuint fs = compile(kFragmentShader, kSpriteFragmentShader);
    GLuint program = vs && fs ? createProgram() : 0;
    if (program) {
        attachShader(program, vs);
        attachShader(program, fs);
        linkProgram(program);
        GLint ok = 0;
        getProgramiv(program, kLinkStatus, &ok);
        if (ok) {
            ((UseProgramFn)mUseProgram)(program);
            // glUniform1i acts on the program in use, so the program is made current just for this
            // call. The sampler reads texture unit 0, and the value stays with the program.
            uniform1i(getUniformLocation(program, "uTexture"), 0);
            ((UseProgramFn)mUseProgram)(0);
        } else {
            ((DeleteProgramFn)mDeleteProgram)(program);
            program = 0;
        }
    }
    // The program keeps what it needs; the shaders go with it.
    if (vs) deleteShader(vs);
    if (fs) deleteShader(fs);
    // The only program is built: the compiler's own tables (its library of
    // built-in functions, several MB) are not needed again. Drivers without
    // the call, or that ignore it, keep them.
    if (auto release = (ReleaseShaderCompilerFn)SDL_GL_GetProcAddress("glReleaseShaderCompiler")) release();
    // Clears errors raised while building, so that they are not reported later by TakeError.
    while (glGetError() != GL_NO_ERROR) {
    }
    return program;
}

// Without a sprite program this does nothing, so the fixed-function draws can switch it off
// unconditionally.
void GLRenderer::UseSpriteProgram(bool on) {
    if (!mSpriteProgram || (int)on == mProgramOn) return;
    ((UseProgramFn)mUseProgram)(on ? mSpriteProgram : 0);
    mProgramOn = on;
}

// Draws a list of separate triangles, so a rectangle takes six vertices. Each vertex is ten
// floats, 40 bytes: position at float 0, u, v and the solid flag at 3, and r, g, b, a at 6. As in
// DrawColored, the colour array leaves the current colour undefined, so set it before a
// DrawTextured call.
void GLRenderer::DrawSprites(const float* vertices, int count) {
    if (count < 3 || !mSpriteProgram) return;
    UseSpriteProgram(true);
    SetArrays(true, true);
    const GLsizei stride = 40;
    glVertexPointer(3, GL_FLOAT, stride, vertices);
    glTexCoordPointer(3, GL_FLOAT, stride, vertices + 3);
    glColorPointer(4, GL_FLOAT, stride, vertices + 6);
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++mDraws;
}

// Switches only the arrays whose state differs from the mirror. A mirror of -1 matches neither 0
// nor 1, so the first call after ResetState sets all three explicitly.
void GLRenderer::SetArrays(bool colors, bool texCoords) {
    if (mVertexArray != 1) {
        glEnableClientState(GL_VERTEX_ARRAY);
        mVertexArray = 1;
    }
    if (mColorArray != (int)colors) {
        if (colors) glEnableClientState(GL_COLOR_ARRAY);
        else glDisableClientState(GL_COLOR_ARRAY);
        mColorArray = colors;
    }
    if (mTexCoordArray != (int)texCoords) {
        if (texCoords) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        else glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        mTexCoordArray = texCoords;
    }
}

// Brings GL and the mirrored members to the same known state; a default changed in one half must
// be changed in the other. The scissor is reapplied from its members rather than dropped.
void GLRenderer::ResetState() {
    if (!mReady) return;
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    ApplyScissor();
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    if (mSpriteProgram) ((UseProgramFn)mUseProgram)(0);
    mProgramOn = 0;
    // The texture binding is not touched here, so it is marked unknown rather than given a value.
    mBound = ~0u;
    mBlend = 0;
    mAdditive = 0;
    mSolid = 0;
    mTexturing = 0;
    mVertexArray = mColorArray = mTexCoordArray = -1;
}

// Starts a frame and maps logical coordinates, with y down, onto the target. If an offscreen
// target is asked for but cannot be had, drawing goes to the back buffer and the result is still
// true; only a renderer that is not ready gives false.
bool GLRenderer::BeginTarget(int width, int height, int logicalWidth, int logicalHeight, bool offscreen) {
    if (!mReady) return false;
    FlushDeletes();
    mOffscreen = false;
    if (offscreen && mHasFbo) {
        auto gen = (GenFramebuffersFn)mGenFramebuffers;
        auto bind = (BindFramebufferFn)mBindFramebuffer;
        auto attach = (FramebufferTexture2DFn)mFramebufferTexture2D;
        auto check = (CheckFramebufferStatusFn)mCheckFramebufferStatus;
        // The framebuffer is kept from frame to frame; a new size reallocates the storage of the
        // same texture.
        if (!mFbo || mFboWidth != width || mFboHeight != height) {
            if (!mFbo) gen(1, &mFbo);
            if (!mFboTexture) glGenTextures(1, &mFboTexture);
            glBindTexture(GL_TEXTURE_2D, mFboTexture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            // The target texture was bound without going through the mirror, so the mirror no
            // longer holds.
            mBound = ~0u;
            bind(kFramebuffer, mFbo);
            attach(kFramebuffer, kColorAttachment0, GL_TEXTURE_2D, mFboTexture, 0);
            mFboWidth = width;
            mFboHeight = height;
        }
        bind(kFramebuffer, mFbo);
        // When the driver rejects the framebuffer, mOffscreen stays false, and ShowTarget then has
        // nothing to copy.
        mOffscreen = check(kFramebuffer) == kFramebufferComplete;
        if (!mOffscreen) bind(kFramebuffer, 0);
    } else if (mHasFbo) {
        ((BindFramebufferFn)mBindFramebuffer)(kFramebuffer, 0);
    }
    mTargetWidth = width;
    // ApplyScissor uses this height to turn rows upside down, so a scissor should be set after
    // BeginTarget.
    mTargetHeight = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Filled shapes carry z = 1, so the depth range is symmetric around 0.
    glOrtho(0, logicalWidth, logicalHeight, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return true;
}

// Ends the frame by drawing the offscreen texture into the window; it does not swap. If the frame
// was drawn directly to the back buffer, only the scissor is cleared.
void GLRenderer::ShowTarget(int drawableWidth, int drawableHeight) {
    ClearScissor();
    if (!mOffscreen || !mHasFbo) return;
    ((BindFramebufferFn)mBindFramebuffer)(kFramebuffer, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Fit the target into the drawable keeping its aspect; the rest stays black.
    float sx = (float)drawableWidth / mTargetWidth, sy = (float)drawableHeight / mTargetHeight;
    // The smaller scale wins, so the whole image fits. A 640 x 480 target in a 1920 x 1080
    // drawable has scales 3 and 2.25, giving 1440 x 1080 with 240 black pixels on either side.
    float s = sx < sy ? sx : sy;
    float w = mTargetWidth * s, h = mTargetHeight * s;
    float x0 = (drawableWidth - w) / 2, y0 = (drawableHeight - h) / 2;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Here y grows upwards, unlike in BeginTarget. The first texture row is the bottom row of the
    // target, so the image comes out upright without flipping the texture coordinates.
    glOrtho(0, drawableWidth, 0, drawableHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    UseSpriteProgram(false);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mFboTexture);
    // Replace mode takes the texture's colour alone, so the current colour cannot tint the
    // picture.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const float quad[4][5] = {
        {x0, y0, 0, 0, 0}, {x0 + w, y0, 0, 1, 0}, {x0, y0 + h, 0, 0, 1}, {x0 + w, y0 + h, 0, 1, 1}};
    SetArrays(false, true);
    glVertexPointer(3, GL_FLOAT, 20, &quad[0][0]);
    glTexCoordPointer(2, GL_FLOAT, 20, &quad[0][3]);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    mOffscreen = false;
    // The calls above changed blending, texturing and the binding behind the mirror; this makes
    // both agree again.
    ResetState();
}

// Takes target pixels counted from the top left. The rectangle is stored so that it can be applied
// again after other code has changed the GL scissor.
void GLRenderer::SetScissor(int x, int y, int width, int height) {
    mScissor = true;
    mScissorRect[0] = x;
    mScissorRect[1] = y;
    mScissorRect[2] = width;
    mScissorRect[3] = height;
    ApplyScissor();
}

void GLRenderer::ClearScissor() {
    mScissor = false;
    ApplyScissor();
}

// Converts the top edge to GL's bottom edge: with a target 480 high, y = 100 and height = 50 give
// 480 - 100 - 50 = 330.
void GLRenderer::ApplyScissor() {
    if (!mScissor) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // GL counts rows from the bottom.
    glScissor(mScissorRect[0], mTargetHeight - mScissorRect[1] - mScissorRect[3], mScissorRect[2], mScissorRect[3]);
    glEnable(GL_SCISSOR_TEST);
}

// Tells whether the back buffer still holds the frame after a swap. It calls swap up to three
// times and overwrites the bottom left pixel, and it reads the window's own buffer, so any
// framebuffer object is unbound first.
bool GLRenderer::ProbeKeptBackBuffer(const std::function<void()>& swap) {
    if (!mReady) return false;
    if (mHasFbo) ((BindFramebufferFn)mBindFramebuffer)(kFramebuffer, 0);
    bool kept = true;
    // Three frames, each leaving a different value in one corner pixel: a
    // driver that flips between buffers shows an older frame's value (or
    // nothing) after the swap.
    for (int k = 1; k <= 3 && kept; ++k) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        glClearColor(k / 255.0f, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        swap();
        uint8_t pixel[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // The exact comparison needs 8 bits of red: k / 255 reads back as k there, while a 5 bit
        // channel would round 1 / 255 to 0 and answer false.
        kept = glGetError() == GL_NO_ERROR && pixel[0] == k && pixel[1] == 0 && pixel[2] == 0;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    return kept;
}

// glClear obeys the scissor test, so with a scissor set only that rectangle is cleared.
void GLRenderer::Clear(uint32_t argb) {
    ApplyScissor();
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 ((argb >> 24) & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Fills bgra with four bytes per pixel, bottom row first. Old errors are dropped beforehand, so
// the result speaks for this read only.
bool GLRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& bgra) {
    if (width <= 0 || height <= 0) return false;
    bgra.assign((size_t)width * height * 4, 0);
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL_BACK names a buffer of the window and is an error for a framebuffer object, which reads
    // from its colour attachment by default.
    if (!mOffscreen) glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
    return glGetError() == GL_NO_ERROR;
}

// Blocks until GL has completed all earlier commands.
void GLRenderer::Finish() { glFinish(); }

// Takes one pending error and clears it, returning an empty string when there is none. Several may
// be pending, so call it repeatedly to collect them.
std::string GLRenderer::TakeError() {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) return {};
    const char* n = GLErrorName(e);
    if (n) return n;
    char buf[16];
    snprintf(buf, sizeof buf, "0x%.8x", (unsigned)e);
    return buf;
}

// Call this while the context is still current. Without one, the GL objects cannot be deleted and
// their names are merely forgotten. Afterwards BeginTarget refuses to start until Init succeeds
// again.
void GLRenderer::Shutdown() {
    if (mReady && SDL_GL_GetCurrentContext()) {
        FlushDeletes();
        if (mFbo) ((DeleteFramebuffersFn)mDeleteFramebuffers)(1, &mFbo);
        if (mFboTexture) glDeleteTextures(1, &mFboTexture);
        if (mSpriteProgram) ((DeleteProgramFn)mDeleteProgram)(mSpriteProgram);
    }
    mSpriteProgram = 0;
    mProgramOn = -1;
    mFbo = mFboTexture = 0;
    mFboWidth = mFboHeight = 0;
    mAddressModes.clear();
    mNearest.clear();
    mSerials.clear();
    mScissor = false;
    mReady = false;
}
