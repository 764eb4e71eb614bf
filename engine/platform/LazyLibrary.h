// Back-end libraries loaded when first used instead of when the process starts.
//
// The window's library, the GL loader and the sound library each pull in dozens more (X11,
// Wayland, the sound servers, D-Bus...), and the dynamic loader binds every one of them before
// the game's first line, though a headless run never calls any. Such a library is not linked:
// the functions the engine calls are defined under their own names by HALVANE_LAZY_FUNCTION, and
// the GL loader's function pointers by HALVANE_LAZY_POINTER, so the code that calls them reads as
// it would with the library linked; the first call loads the library and binds the name.
//
// Code that can fail cleanly (opening a window, a sound device) calls Load first and reports its
// failure; a call that finds the library or the name missing after all stops the process with a
// message naming both, as a linked library missing at start-up would have.
//
// The names used from each library are listed once, beside the library; one left out fails the
// link, as the library is no longer there to give it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <type_traits>

#include "engine/core/Result.h"

namespace Engine {

class LazyLibrary {
public:
    // `soname`: what the dynamic loader is asked for ("libSDL2-2.0.so.0"); kept, not copied.
    explicit LazyLibrary(const char* soname) : _soname(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Loads the library unless it is loaded; a failure is kept and given again by later calls.
    // Safe from any thread.
    Status Load();
    // Whether the library has been loaded (a question that loads nothing).
    bool loaded() const { return _handle.load(std::memory_order_acquire) != nullptr; }
    // The address of `symbol` in the library, loading it first; stops the process when the library
    // cannot be loaded or has no such symbol.
    void* Symbol(const char* symbol);

    const char* soname() const { return _soname; }

private:
    const char* _soname;
    std::once_flag _once;
    std::atomic<void*> _handle{nullptr};
    std::string _error;
};

namespace LazyDetail {

template <typename Function>
struct Entry;

template <typename R, typename... Args>
struct Entry<R (*)(Args...)> {
    // A function of the library: bound at its first call, then called through the bound address.
    template <typename Name>
    static R Call(Args... args) {
        static std::atomic<R (*)(Args...)> bound{nullptr};
        R (*function)(Args...) = bound.load(std::memory_order_acquire);
        if (!function) {
            function = reinterpret_cast<R (*)(Args...)>(Name::library().Symbol(Name::symbol));
            bound.store(function, std::memory_order_release);
        }
        return function(args...);
    }

    // A function pointer that the library exports and fills itself on its first call (the GL
    // loader resolves each GL function for the context in use). Ours starts here; the first call
    // goes through the library's pointer, and ours then takes what the library settled on.
    template <typename Name, R (**Ours)(Args...)>
    static R First(Args... args) {
        auto theirs = static_cast<R (**)(Args...)>(Name::library().Symbol(Name::symbol));
        if constexpr (std::is_void_v<R>) {
            (*theirs)(args...);
            *Ours = *theirs;
        } else {
            R result = (*theirs)(args...);
            *Ours = *theirs;
            return result;
        }
    }
};

}  // namespace LazyDetail
}  // namespace Engine

// The name `name` of `lib` (an expression giving its LazyLibrary), as the entries above are told it.
#define HALVANE_LAZY_NAME(lib, name)                              \
    namespace {                                                   \
    struct HalvaneLazy_##name {                                   \
        static constexpr const char* symbol = #name;              \
        static ::Engine::LazyLibrary& library() { return (lib); } \
    };                                                            \
    }

// Defines the function `name` of `lib` with the type of the library's own declaration, which must
// be in sight. The GNU indirect function gives the name the typed entry's address while the
// executable is loaded, without loading the library.
#define HALVANE_LAZY_FUNCTION(lib, name)                                                  \
    HALVANE_LAZY_NAME(lib, name)                                                          \
    extern "C" {                                                                          \
    static decltype(&::name) halvane_lazy_resolve_##name() {                              \
        return &::Engine::LazyDetail::Entry<decltype(&::name)>::Call<HalvaneLazy_##name>; \
    }                                                                                     \
    }                                                                                     \
    extern "C" decltype(::name) name __attribute__((ifunc("halvane_lazy_resolve_" #name)));

// Defines the exported function pointer `name` of `lib`, declared by the library's header.
#define HALVANE_LAZY_POINTER(lib, name) \
    HALVANE_LAZY_NAME(lib, name)        \
    decltype(::name) name = &::Engine::LazyDetail::Entry<decltype(::name)>::First<HalvaneLazy_##name, &::name>;
