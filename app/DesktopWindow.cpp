/*
 * Opens an SDL window, turns its pending events into engine input and presents a plain cleared
 * frame. Open starts SDL, creates the window and a renderer where it can, and tells the engine's
 * input the screen size. PumpEvents then drains SDL's queue, translating keys, left-button mouse
 * and touches, and follows size changes. The width and height kept in Impl are shared by both:
 * they set the engine's screen size and turn SDL's top-down y into the engine's bottom-up one.
 */
#include "app/DesktopWindow.h"

#include <SDL2/SDL.h>

#include "engine/input/Input.h"

namespace App {
namespace {

// Letters and digits map by offset, which needs A to Z and Alpha0 to Alpha9 to stay consecutive in
// KeyCode: SDLK_c is 2 past SDLK_a, so it gives A + 2. A key not listed gives None, which
// PumpEvents still queues.
Engine::KeyCode FromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::Alpha0) + (key - SDLK_0));
    }
    switch (key) {
        case SDLK_SPACE: return Engine::KeyCode::Space;
        case SDLK_RETURN: return Engine::KeyCode::Return;
        case SDLK_ESCAPE: return Engine::KeyCode::Escape;
        case SDLK_BACKSPACE: return Engine::KeyCode::Backspace;
        case SDLK_TAB: return Engine::KeyCode::Tab;
        case SDLK_MINUS: return Engine::KeyCode::Minus;
        case SDLK_EQUALS: return Engine::KeyCode::Equals;
        case SDLK_LEFT: return Engine::KeyCode::LeftArrow;
        case SDLK_RIGHT: return Engine::KeyCode::RightArrow;
        case SDLK_UP: return Engine::KeyCode::UpArrow;
        case SDLK_DOWN: return Engine::KeyCode::DownArrow;
        case SDLK_LSHIFT: return Engine::KeyCode::LeftShift;
        case SDLK_RSHIFT: return Engine::KeyCode::RightShift;
        default: return Engine::KeyCode::None;
    }
}

}  // namespace

struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Renderer output size, or the window's size when there is no renderer. With high DPI the
    // output can be larger than the size Open asked for.
    int width = 0, height = 0;
};

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const std::string& title, int width, int height, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->_impl = std::make_unique<Impl>();
    w->_impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->_impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    w->_impl->renderer = SDL_CreateRenderer(w->_impl->window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Without a vsync renderer, software drawing is tried. If that fails too, the window is still
    // returned, and the code below and Present handle the null renderer.
    if (!w->_impl->renderer) w->_impl->renderer = SDL_CreateRenderer(w->_impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (w->_impl->renderer) {
        SDL_GetRendererOutputSize(w->_impl->renderer, &w->_impl->width, &w->_impl->height);
    } else {
        SDL_GetWindowSize(w->_impl->window, &w->_impl->width, &w->_impl->height);
    }
    Engine::Input::SetScreenSize(w->_impl->width, w->_impl->height);
    Engine::Input::SetDeviceType(Engine::DeviceType::Desktop);
    return w;
}

DesktopWindow::~DesktopWindow() {
    if (_impl) {
        // The renderer belongs to the window, so it goes first, and both go before SDL shuts down.
        if (_impl->renderer) SDL_DestroyRenderer(_impl->renderer);
        if (_impl->window) SDL_DestroyWindow(_impl->window);
    }
    SDL_Quit();
}

// A close request doesn't cut the loop short: the events queued behind it are still delivered
// before false is returned. The flip reads the height at each call, so events after a resize in
// the same batch use the new one. At height 720, y 100 becomes 620.
bool DesktopWindow::PumpEvents() {
    SDL_Event e;
    bool open = true;
    // SDL's y grows downward; the engine's screen origin is the bottom-left.
    auto flip = [this](float x, float y) { return Engine::Vector2{x, static_cast<float>(_impl->height) - y}; };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key counts as one press until its release.
                if (!e.key.repeat) Engine::Input::QueueKey(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                // SDL also reports touches as mouse events. These are skipped here and for
                // buttons, or one finger would arrive as both pointer and touch.
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    Engine::Input::QueuePointer(flip(e.motion.x, e.motion.y), (e.motion.state & SDL_BUTTON_LMASK) != 0);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    Engine::Input::QueuePointer(flip(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                auto phase = e.type == SDL_FINGERDOWN   ? Engine::TouchPhase::Down
                             : e.type == SDL_FINGERUP ? Engine::TouchPhase::Up
                                                      : Engine::TouchPhase::Move;
                // Finger positions run from 0 to 1 across the window, so they are scaled first: y
                // 0.25 at height 720 is 180, flipped to 540.
                Engine::Input::QueueTouch(static_cast<int>(e.tfinger.fingerId),
                                          flip(e.tfinger.x * _impl->width, e.tfinger.y * _impl->height), phase);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    if (_impl->renderer) {
                        SDL_GetRendererOutputSize(_impl->renderer, &_impl->width, &_impl->height);
                    } else {
                        SDL_GetWindowSize(_impl->window, &_impl->width, &_impl->height);
                    }
                    Engine::Input::SetScreenSize(_impl->width, _impl->height);
                }
                break;
            default: break;
        }
    }
    return open;
}

void DesktopWindow::Present() {
    // With no renderer there is nothing to draw on, and the frame is skipped.
    if (!_impl->renderer) return;
    SDL_SetRenderDrawColor(_impl->renderer, 24, 26, 34, 255);
    SDL_RenderClear(_impl->renderer);
    SDL_RenderPresent(_impl->renderer);
}

}  // namespace App
