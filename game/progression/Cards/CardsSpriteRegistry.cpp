/*
 * Builds a card-to-picture map from two index-paired lists when the scene starts, then answers
 * lookups from it. Awake makes this the current instance, Start fills the map and Get only reads
 * it, so a lookup made before Start has run logs an error and returns null.
 */
#include "game/progression/Cards/CardsSpriteRegistry.h"

#include <algorithm>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"

namespace Cards {

namespace {

std::string Name(Types::Cards card) { return std::string(Engine::ToString(card)); }

}  // namespace

void CardsSpriteRegistry::Awake() { BecomeCurrent(); }

void CardsSpriteRegistry::Start() {
    if (Cards.size() != Sprites.size()) {
        Engine::Log::Error("CardsSpriteRegistry: " + std::to_string(Cards.size()) + " cards but " +
                           std::to_string(Sprites.size()) + " pictures; only the first " +
                           std::to_string(std::min(Cards.size(), Sprites.size())) + " pairs are used");
    }
    // Stopping at the shorter list keeps both indexes in range: 5 cards with 3 pictures give at
    // most 3 entries.
    const size_t pairs = std::min(Cards.size(), Sprites.size());
    for (size_t i = 0; i < pairs; ++i) {
        if (!Sprites[i]) {
            Engine::Log::Error("CardsSpriteRegistry: no picture for " + Name(Cards[i]));
            continue;
        }
        // emplace leaves an existing key untouched and returns false in second, which is how a
        // repeated card shows up.
        if (!Registry.emplace(Cards[i], Sprites[i]).second) {
            Engine::Log::Error("CardsSpriteRegistry: " + Name(Cards[i]) + " is given twice; the first picture is kept");
        }
    }
}

Engine::UI::PictureRef CardsSpriteRegistry::Get(Types::Cards card) const {
    auto it = Registry.find(card);
    if (it != Registry.end()) return it->second;
    Engine::Log::Error("CardsSpriteRegistry: no picture for " + Name(card) + "; the card is shown blank");
    return nullptr;
}

}  // namespace Cards
