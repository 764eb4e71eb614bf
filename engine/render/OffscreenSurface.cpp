/*
 * Opens an EGL display, makes a context current on it with no surface, and registers a
 * GLRenderDevice with Graphics. Create() tries OpenGL ES 3.0 first and desktop OpenGL 3.3 core
 * second. What it acquires is stored in Impl at once, so a failure on the way returns through
 * Impl's destructor, which undoes just what was reached.
 */
#include "engine/render/OffscreenSurface.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/internal/DisplayLibraries.h"
#include "engine/render/internal/GLRenderDevice.h"

namespace Engine {

struct OffscreenSurface::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    std::unique_ptr<GLRenderDevice> device;
    std::string description;

    ~Impl() {
        // Unregistered before it is destroyed, as Graphics was given a bare pointer; a different
        // device set since then stays in place.
        if (device && &Graphics::device() == device.get()) Graphics::SetDevice(nullptr);
        device.reset();  // while its context is still current
        if (display != EGL_NO_DISPLAY) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
            eglTerminate(display);
            // Frees this thread's EGL state, which would otherwise live until the process ends.
            eglReleaseThread();
        }
    }
};

namespace {

EGLDisplay OpenDisplay() {
    // The surfaceless platform needs no display server at all; the default display is the
    // fallback for drivers without it.
    if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless") &&
        epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")) {
        EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // A display that is found but will not initialize also falls through to the default one.
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

EGLContext MakeContext(EGLDisplay display, bool es) {
    // eglCreateContext makes a context for whichever API is bound on this thread, so the bind
    // comes first.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) return EGL_NO_CONTEXT;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match is not an error to EGL: the call succeeds with a count of 0. Either way the
    // context is then requested without a config.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) config = EGL_NO_CONFIG_KHR;
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    const EGLint glAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esAttributes : glAttributes);
}

}  // namespace

Result<std::unique_ptr<OffscreenSurface>> OffscreenSurface::Create() {
    using Created = Result<std::unique_ptr<OffscreenSurface>>;
    if (Status loaded = EpoxyLibrary().Load(); !loaded.IsOk()) return Created::Failure(loaded.Error());
    std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
    s->_impl = std::make_unique<Impl>();
    Impl& d = *s->_impl;
    d.display = OpenDisplay();
    if (d.display == EGL_NO_DISPLAY) return Created::Failure("no EGL display for an offscreen GL context");
    if (!epoxy_has_egl_extension(d.display, "EGL_KHR_surfaceless_context")) {
        return Created::Failure("the EGL driver cannot make a context current without a surface");
    }
    for (bool es : {true, false}) {
        d.context = MakeContext(d.display, es);
        if (d.context == EGL_NO_CONTEXT) continue;
        // epoxy_gl_version() reads the current context, so it is asked after eglMakeCurrent; it
        // gives major * 10 + minor, 30 for 3.0 and 33 for 3.3.
        if (eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, d.context) && epoxy_gl_version() >= 30) {
            const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            d.description = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " offscreen (" +
                            (renderer ? renderer : "?") + ")";
            if (es) {
                Log::Info("renderer: " + d.description);
            } else {
                Log::Warning("renderer: no OpenGL ES 3.0 context offscreen; using " + d.description);
            }
            d.device = std::make_unique<GLRenderDevice>(!es, GLRenderDevice::Target::Offscreen, d.description);
            // Impl keeps ownership of the device; moving `s` out leaves Impl where it is, so this
            // pointer stays valid.
            Graphics::SetDevice(d.device.get());
            return Created::Success(std::move(s));
        }
        // Released first, since EGL keeps a destroyed context alive while it is current. The
        // handle is then reset so that ~Impl does not destroy it a second time.
        eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(d.display, d.context);
        d.context = EGL_NO_CONTEXT;
    }
    return Created::Failure("no OpenGL ES 3.0 or OpenGL 3.3 context can be made offscreen");
}

OffscreenSurface::~OffscreenSurface() = default;

const std::string& OffscreenSurface::contextDescription() const { return _impl->description; }

}  // namespace Engine
