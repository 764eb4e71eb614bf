#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/internal/ComposeTable.h"
#include "engine/render/internal/DisplayLibraries.h"
#include "engine/render/internal/GLRenderDevice.h"

namespace Engine {
namespace {

KeyCode FromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        default:
            return KeyCode::None;
    }
}

void SetContextAttributes(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// Starts SDL's video system, on X11 reaching GL through EGL or through GLX, which SDL settles as
// the system starts. While it starts, the input method is given an empty compose table.
bool StartVideo(bool egl) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl ? "1" : "0");
    EmptyComposeTable compose;
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

std::string Describe(bool es) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " (" + (renderer ? renderer : "?") + "; " +
           (version ? version : "?") + ")";
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GLRenderDevice> device;
    void* glxForEpoxy = nullptr;  // see Open
    std::string description;
    int width = 0, height = 0;   // drawable pixels
    bool mouseIsFinger = false;  // SDL turns the left button's presses and drags into a finger

    void UpdateSize() {
        SDL_GL_GetDrawableSize(window, &width, &height);
        Input::SetScreenSize(width, height);
    }
    // Mouse positions come in window points; the game reads drawable pixels.
    Vector2 PointToPixels(float x, float y) const {
        int pw = 1, ph = 1;
        SDL_GetWindowSize(window, &pw, &ph);
        float sx = static_cast<float>(width) / static_cast<float>(std::max(1, pw));
        float sy = static_cast<float>(height) / static_cast<float>(std::max(1, ph));
        // SDL's y grows downward; the engine's screen origin is the bottom-left.
        return {x * sx, static_cast<float>(height) - y * sy};
    }
};

WindowSize Window::FitToDisplay(WindowSize wanted, WindowSize usable) {
    wanted.width = std::max(1, wanted.width);
    wanted.height = std::max(1, wanted.height);
    double scale = std::min(
        {1.0, MAX_DISPLAY_SHARE * usable.height / wanted.height, static_cast<double>(usable.width) / wanted.width});
    if (usable.width <= 0 || usable.height <= 0) scale = 1.0;  // nothing known of the display
    // Rounded down, so "at most" holds to the point.
    return {std::max(1, static_cast<int>(std::floor(wanted.width * scale + 1e-9))),
            std::max(1, static_cast<int>(std::floor(wanted.height * scale + 1e-9)))};
}

Result<std::unique_ptr<Window>> Window::Open(const std::string& title, WindowSize wanted) {
    using Opened = Result<std::unique_ptr<Window>>;
    for (LazyLibrary* library : {&SdlLibrary(), &EpoxyLibrary()}) {
        if (Status loaded = library->Load(); !loaded.IsOk()) return Opened::Failure(loaded.Error());
    }
#ifdef HALVANE_DEV_BUILD
    // Development builds read fingers, as on a phone: let the mouse stand in for one.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
#endif
    // OpenGL ES is asked of EGL first: on X11, SDL's way to an ES context through GLX loads the GL
    // driver for GLX and then again for EGL, or makes and drops a context of its own first, which
    // with a software driver costs a good share of the first frame. GLX is there for drivers
    // without EGL, and desktop GL for those without ES 3.0.
    bool egl = true;
    if (!StartVideo(egl)) return Opened::Failure(std::string("cannot start the video system: ") + SDL_GetError());
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        Log::Warning(std::string("window: the display's usable area is unknown (") + SDL_GetError() + ")");
        usable = {0, 0, 0, 0};
    }
    WindowSize size = FitToDisplay(wanted, {usable.w, usable.h});
    int x = usable.w > 0 ? usable.x + (usable.w - size.width) / 2 : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int y = usable.h > 0 ? usable.y + (usable.h - size.height) / 2 : static_cast<int>(SDL_WINDOWPOS_CENTERED);

    std::unique_ptr<Window> w(new Window());
    w->_impl = std::make_unique<Impl>();
    Impl& d = *w->_impl;
    struct Attempt {
        bool es;
        bool egl;
    };
    std::string esError, coreError;
    for (Attempt attempt : {Attempt{true, true}, Attempt{true, false}, Attempt{false, false}}) {
        const bool es = attempt.es;
        std::string& error = es ? esError : coreError;
        auto tried = [&error, &attempt](const std::string& what) {
            error += (error.empty() ? "" : "; ") + std::string(attempt.egl ? "EGL: " : "") + what;
        };
        if (attempt.egl != egl) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            egl = attempt.egl;
            if (!StartVideo(egl)) {
                std::string failure = std::string("cannot start the video system again: ") + SDL_GetError();
                w.reset();  // quits the video system
                return Opened::Failure(failure);
            }
        }
        SetContextAttributes(es);
        d.window = SDL_CreateWindow(title.c_str(), x, y, size.width, size.height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!d.window) {
            if (attempt.egl) {
                tried(std::string("no window (") + SDL_GetError() + ")");
                continue;
            }
            std::string failure = std::string("cannot open a window: ") + SDL_GetError();
            w.reset();  // quits the video system
            return Opened::Failure(failure);
        }
        d.context = SDL_GL_CreateContext(d.window);
        // libepoxy tells an EGL context from a GLX one by asking GLX first; with no GLX library loaded
        // it looks for one again at each GL function's first call, some hundred searches of the
        // library path in the first frame. The GLX dispatch library, small and loading no driver, lets
        // it ask once and be told no.
        if (d.context && attempt.egl && !d.glxForEpoxy) d.glxForEpoxy = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (d.context && epoxy_gl_version() >= 30) {
            d.description = Describe(es);
            // What SDL used: a player's SDL_VIDEO_X11_FORCE_EGL has the last word over the attempt's.
            const char* driver = SDL_GetCurrentVideoDriver();
            const bool x11 = driver && std::string_view(driver) == "x11";
            const std::string through = !x11                                                          ? ""
                                        : SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE) ? " through EGL"
                                                                                                      : " through GLX";
            if (es) {
                Log::Info("window: " + d.description + through);
            } else {
                Log::Warning("window: no OpenGL ES 3.0 context (" + esError + "); using " + d.description + through);
            }
            d.device = std::make_unique<GLRenderDevice>(!es, GLRenderDevice::Target::DefaultFramebuffer, d.description);
            break;
        }
        tried(d.context ? "the driver gives an older version" : SDL_GetError());
        if (d.context) SDL_GL_DeleteContext(d.context);
        d.context = nullptr;
        SDL_DestroyWindow(d.window);
        d.window = nullptr;
    }
    d.mouseIsFinger = SDL_GetHintBoolean(SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_FALSE) == SDL_TRUE;
    // Vsync where the driver has it; the game loop paces itself otherwise.
    SDL_GL_SetSwapInterval(1);
    d.UpdateSize();
    Log::Info("window: " + std::to_string(size.width) + " x " + std::to_string(size.height) + " points, " +
              std::to_string(d.width) + " x " + std::to_string(d.height) + " pixels");
    Input::SetDeviceType(DeviceType::Desktop);
    Graphics::SetDevice(d.device.get());
    return Opened::Success(std::move(w));
}

Window::~Window() {
    if (_impl) {
        if (_impl->device && &Graphics::device() == _impl->device.get()) Graphics::SetDevice(nullptr);
        _impl->device.reset();  // while its context is still current
        if (_impl->context) SDL_GL_DeleteContext(_impl->context);
        if (_impl->window) SDL_DestroyWindow(_impl->window);
        if (_impl->glxForEpoxy) dlclose(_impl->glxForEpoxy);
    }
    SDL_Quit();
}

bool Window::PumpEvents() {
    Impl& d = *_impl;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!e.key.repeat) Input::QueueKey(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            // Mouse events that SDL makes from fingers are dropped: the input layer has the fingers
            // drive the pointer itself. Where the mouse stands in for a finger, its presses and drags
            // arrive as that finger, so only its hovering comes through as the mouse.
            case SDL_MOUSEMOTION: {
                bool pressed = (e.motion.state & SDL_BUTTON_LMASK) != 0;
                if (e.motion.which != SDL_TOUCH_MOUSEID && !(d.mouseIsFinger && pressed)) {
                    Input::QueuePointer(d.PointToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                                        pressed);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !d.mouseIsFinger) {
                    Input::QueuePointer(d.PointToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                                        e.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                auto phase = e.type == SDL_FINGERDOWN ? TouchPhase::Down
                             : e.type == SDL_FINGERUP ? TouchPhase::Up
                                                      : TouchPhase::Move;
                // Finger positions come as fractions of the window.
                Vector2 p{e.tfinger.x * static_cast<float>(d.width),
                          static_cast<float>(d.height) * (1.0f - e.tfinger.y)};
                Input::QueueTouch(static_cast<int>(e.tfinger.fingerId), p, phase);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) d.UpdateSize();
                break;
            default:
                break;
        }
    }
    return open;
}

void Window::Present() { SDL_GL_SwapWindow(_impl->window); }

int Window::drawableWidth() const { return _impl->width; }
int Window::drawableHeight() const { return _impl->height; }
const std::string& Window::contextDescription() const { return _impl->description; }

}  // namespace Engine
