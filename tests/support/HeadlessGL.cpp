/*
 * Creates one desktop GL context through EGL on first demand and keeps it, with an optional OpenGL
 * ES 2 sibling, in the file-wide `headless` record. Creation is a chain of steps that each answer
 * a failure text, and an empty text means success. A creation failure is stored and repeated to
 * later callers, so the steps run at most once. The ES 2 path goes through the desktop path first,
 * because it reuses that display and config. `headless.current` notes which context was bound last
 * and decides whether a switch is needed.
 */
#include "support/HeadlessGL.h"

#include <cstdio>

#include <epoxy/egl.h>

#include <cstdlib>
#include <dlfcn.h>
#include <cstring>

namespace {

struct HeadlessContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = EGL_NO_CONFIG_KHR;
    EGLContext context = EGL_NO_CONTEXT;
    EGLContext es2Context = EGL_NO_CONTEXT;
    std::string renderer;
    std::string failure;  // set once creation has failed; never retried
    std::string es2Failure;
    EGLContext current = EGL_NO_CONTEXT;  // the one this module made current last
};

HeadlessContext headless;

// Matches whole names in a space-separated list. A plain substring search would find
// EGL_KHR_create_context inside EGL_KHR_create_context_no_error; here the character after the
// match is '_', so the search moves on past it. A null list, which EGL answers when the query
// fails, counts as having no extensions.
bool HasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        // The test for the list's start comes first, so p[-1] never reads before the string.
        bool starts = p == list || p[-1] == ' ';
        bool ends = p[length] == ' ' || p[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

// eglGetError reports on the latest EGL call and resets the error, so call this straight after the
// failing step, before another EGL call.
std::string EGLFailure(const char* step)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%x)", step, eglGetError());
    return text;
}

// Answers an empty string on success, else the reason. A late failure can leave `headless.context`
// set and current; GLTestContext_MakeCurrent then takes it down. The environment is set before the
// first EGL call because Mesa reads these variables while it loads and starts its driver.
std::string CreateHeadlessContext()
{
    // llvmpipe whatever GPU the machine has, so that pixels are the same on
    // every developer's machine and in CI.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // The last argument 0 keeps a value the environment already has, whereas LIBGL_ALWAYS_SOFTWARE
    // above is overwritten.
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    // No shader disk cache: a test must not depend on what earlier runs left
    // in the user's cache, and the cache's writer thread, still busy when a
    // short GL test exits, makes LeakSanitizer's thread tracer crash.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // llvmpipe rasterises on the calling thread: test pictures are small,
    // and worker threads still starting or stopping when a short test exits
    // make LeakSanitizer's thread tracer crash now and then.
    setenv("LP_NUM_THREADS", "0", 0);

    // Asked without a display: these extensions decide how a display can be obtained at all.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_EXT_platform_base") ||
        !HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return "EGL lacks EGL_EXT_platform_base or EGL_MESA_platform_surfaceless (is Mesa's libEGL installed?)";

    headless.display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (headless.display == EGL_NO_DISPLAY)
        return EGLFailure("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(headless.display, &major, &minor))
        return EGLFailure("eglInitialize");
    const char* extensions = eglQueryString(headless.display, EGL_EXTENSIONS);
    // Needed because each eglMakeCurrent in this module passes EGL_NO_SURFACE for both drawing and
    // reading.
    if (!HasExtension(extensions, "EGL_KHR_surfaceless_context"))
        return "EGL display lacks EGL_KHR_surfaceless_context";
    if (!HasExtension(extensions, "EGL_KHR_create_context"))
        return "EGL display lacks EGL_KHR_create_context (needed to ask for the compatibility profile)";
    if (!eglBindAPI(EGL_OPENGL_API))
        return EGLFailure("eglBindAPI(EGL_OPENGL_API)");

    // A reference, so that a config chosen here is also there when the ES 2 context is made. With
    // EGL_KHR_no_config_context it stays EGL_NO_CONFIG_KHR and both contexts are made without one;
    // otherwise a single config must support both APIs, hence the two renderable bits.
    EGLConfig& config = headless.config;
    if (!HasExtension(extensions, "EGL_KHR_no_config_context")) {
        const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT | EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_NONE};
        EGLint count = 0;
        // eglChooseConfig can succeed with no match, so the count is checked as well.
        if (!eglChooseConfig(headless.display, wanted, &config, 1, &count) || count < 1)
            return EGLFailure("eglChooseConfig");
    }
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK_KHR,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT_KHR, EGL_NONE};
    headless.context = eglCreateContext(headless.display, config, EGL_NO_CONTEXT, attributes);
    if (headless.context == EGL_NO_CONTEXT)
        return EGLFailure("eglCreateContext(desktop GL, compatibility profile)");
    if (!eglMakeCurrent(headless.display, EGL_NO_SURFACE, EGL_NO_SURFACE, headless.context))
        return EGLFailure("eglMakeCurrent");
    headless.current = headless.context;

    // These queries need a current context, so they follow eglMakeCurrent. Epoxy gives the version
    // as major times 10 plus minor: 2.0 is 20 and 3.2 is 32.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 20)
        return "the context is not desktop OpenGL 2.0 or later";
    // GL_CONTEXT_PROFILE_MASK exists from OpenGL 3.2 on; asking an older context would raise a GL
    // error.
    if (epoxy_gl_version() >= 32) {
        GLint profile = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        if (!(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT))
            return "the context is not a compatibility profile";
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may answer null, which std::string cannot be built from.
    headless.renderer = renderer ? renderer : "";
    if (headless.renderer.find("llvmpipe") == std::string::npos)
        return "the renderer is \"" + headless.renderer + "\", not llvmpipe";
    return "";
}

}  // namespace

bool GLTestContext_MakeCurrent(std::string* error)
{
    // Runs once: afterwards either `failure` or `context` is set.
    if (headless.failure.empty() && headless.context == EGL_NO_CONTEXT) {
        headless.failure = CreateHeadlessContext();
        // A context that was made but then rejected, for example for its renderer, is unbound
        // before it is destroyed, since EGL defers destroying a context that is still current.
        if (!headless.failure.empty() && headless.context != EGL_NO_CONTEXT) {
            eglMakeCurrent(headless.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(headless.display, headless.context);
            headless.context = EGL_NO_CONTEXT;
            headless.current = EGL_NO_CONTEXT;
        }
    }
    if (!headless.failure.empty()) {
        if (error)
            *error = headless.failure;
        return false;
    }
    // EGL is asked too, since other code in the program may have bound its own context since the
    // last call. When both agree the switch is skipped.
    if (headless.current != headless.context || eglGetCurrentContext() != headless.context) {
        if (!eglMakeCurrent(headless.display, EGL_NO_SURFACE, EGL_NO_SURFACE, headless.context)) {
            if (error)
                *error = EGLFailure("eglMakeCurrent");
            return false;
        }
        headless.current = headless.context;
    }
    return true;
}

void GLTestContext_Release()
{
    // Does nothing when this module has bound nothing. The contexts themselves are kept, so the
    // next call binds them again without creating anything.
    if (headless.display == EGL_NO_DISPLAY || headless.current == EGL_NO_CONTEXT)
        return;
    eglMakeCurrent(headless.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    headless.current = EGL_NO_CONTEXT;
}

bool GLTestContext_MakeES2Current(std::string* error)
{
    if (!GLTestContext_MakeCurrent(error))
        return false;
    if (headless.es2Failure.empty() && headless.es2Context == EGL_NO_CONTEXT) {
        // libepoxy takes GLES entry points from this library and aborts
        // the program when it is missing; say so instead.
        if (void* gles = dlopen("libGLESv2.so.2", RTLD_LAZY | RTLD_LOCAL)) {
            // The library is opened just to see that it can be loaded; the handle is not needed.
            dlclose(gles);
        } else {
            headless.es2Failure = "libGLESv2.so.2 is missing (Debian package libgles2)";
            if (error)
                *error = headless.es2Failure;
            return false;
        }
        const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        // eglCreateContext makes a context for whichever API is bound, so ES is bound around the
        // creation and desktop GL is bound again below, whether or not it worked. No share context
        // is given, so textures and programs made in one context do not exist in the other.
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            headless.es2Failure = EGLFailure("eglBindAPI(EGL_OPENGL_ES_API)");
        } else {
            headless.es2Context = eglCreateContext(headless.display, headless.config, EGL_NO_CONTEXT, attributes);
            if (headless.es2Context == EGL_NO_CONTEXT)
                headless.es2Failure = EGLFailure("eglCreateContext(OpenGL ES 2)");
        }
        eglBindAPI(EGL_OPENGL_API);
    }
    if (!headless.es2Failure.empty()) {
        if (error)
            *error = headless.es2Failure;
        return false;
    }
    // A failed switch is reported but not stored, unlike a failed creation, so a later call tries
    // it again.
    if (!eglMakeCurrent(headless.display, EGL_NO_SURFACE, EGL_NO_SURFACE, headless.es2Context)) {
        if (error)
            *error = EGLFailure("eglMakeCurrent(OpenGL ES 2)");
        return false;
    }
    // With this noted, the next GLTestContext_MakeCurrent sees a mismatch and switches back to the
    // desktop context.
    headless.current = headless.es2Context;
    return true;
}

std::string GLTestContext_Renderer()
{
    return headless.renderer;
}

// One glGetError call clears one flag, and several can be pending, so it is called until
// GL_NO_ERROR or 64 times. Needs a current context.
GLenum GLTestContext_DrainErrors()
{
    GLenum first = GL_NO_ERROR;
    // Bounded: a lost context may answer errors forever.
    for (int i = 0; i < 64; i++) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        if (first == GL_NO_ERROR)
            first = error;
    }
    return first;
}

// Answers false again after GLTestContext_Release, until a context is next made current.
bool GLTestContext_HasMadeCurrent()
{
    return headless.current != EGL_NO_CONTEXT;
}
