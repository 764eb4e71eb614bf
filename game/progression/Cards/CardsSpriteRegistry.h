// The picture of each run-modifier card, for the screens that show cards.
//
// Authored as two lists of equal length paired by index (Cards[i] is drawn with Sprites[i]);
// Registry is filled from them once, when the scene starts. A pair without a picture, a card given
// twice or lists of different lengths are authoring faults: each is logged and the rest still
// fills in (the first picture given for a card wins). The scene's one instance is Current.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/StyleProperties.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/Cards.h"

namespace Cards {

class CardsSpriteRegistry : public Engine::Component, public Common::SceneSingleton<CardsSpriteRegistry> {
public:
    // Authored.
    std::vector<Types::Cards> Cards;
    std::vector<Engine::UI::PictureRef> Sprites;

    std::map<Types::Cards, Engine::UI::PictureRef> Registry;

    // The card's picture; null, logged, for a card the authored lists do not give one.
    Engine::UI::PictureRef Get(Types::Cards card) const;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Cards
