/*
 * Moves text to and from the system clipboard through SDL, once Available finds the library loaded
 * and its video subsystem running. SetText checks the text before it looks for a window, so an
 * unfit text is refused in headless runs too.
 */
#include "engine/render/Clipboard.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/render/internal/DisplayLibraries.h"

namespace Engine {

// Asked headless too: without a window the library was never loaded, and asking it would load it.
bool Clipboard::Available() { return SdlLibrary().loaded() && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

Status Clipboard::SetText(std::string_view text) {
    if (text.size() > MAX_TEXT) {
        return Status::Failure("clipboard: " + std::to_string(text.size()) + " bytes; at most " +
                               std::to_string(MAX_TEXT) + " are copied");
    }
    if (text.find('\0') != std::string_view::npos) return Status::Failure("clipboard: the text holds a NUL byte");
    if (!Available()) {
        Log::Info("clipboard: no window, " + std::to_string(text.size()) + " bytes not copied");
        return Status::Success();
    }
    // SDL reads up to a terminating NUL, which a string_view need not have.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        return Status::Failure(std::string("clipboard: not copied: ") + SDL_GetError());
    }
    Log::Info("clipboard: " + std::to_string(text.size()) + " bytes copied");
    return Status::Success();
}

std::string Clipboard::GetText() {
    if (!Available() || !SDL_HasClipboardText()) return {};
    char* held = SDL_GetClipboardText();
    if (!held) return {};
    std::string text(held);
    // SDL allocated this buffer, so SDL_free must release it, after the text is copied out.
    SDL_free(held);
    return text;
}

}  // namespace Engine
