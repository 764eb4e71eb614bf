// What a screen is given when it is shown: lines, pictures and callbacks, each map optional.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Texture;
}

namespace UI {

struct UIContext {
    // Keys are UIContextStrings names ("DialogLine", "HintLine").
    std::optional<std::map<std::string, std::string>> Strings;
    std::optional<std::map<std::string, std::shared_ptr<Engine::Texture>>> Sprites;
    std::optional<std::map<std::string, std::function<void()>>> Actions;

    // The line under `key`, or empty text when there is none.
    std::string String(const std::string& key) const {
        if (!Strings) return {};
        auto it = Strings->find(key);
        return it == Strings->end() ? std::string() : it->second;
    }
};

}  // namespace UI
