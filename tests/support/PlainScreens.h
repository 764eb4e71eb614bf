// One screen per UIName over a one-label document, under a screen manager: enough to see which
// screen a state or a script shows, without the game's documents.
#pragma once

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Types/UIName.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"

namespace Testing {

// The "Screens" object, inactive, with its manager; the caller switches it on.
inline UI::UIController* BuildPlainScreens() {
    Engine::UI::Diagnostics diagnostics;
    auto asset = Engine::UI::DocumentAsset::Parse("<Document><Label name=\"Title\"/></Document>", "screen.xml", ".",
                                                  diagnostics);
    Engine::GameObject* screens = Engine::GameObject::Create("Screens", nullptr, false);
    for (Types::UIName ui : Engine::EnumNames<Types::UIName>::Values()) {
        Engine::GameObject* go = Engine::GameObject::Create(std::string(Engine::ToString(ui)), &screens->transform());
        go->AddComponent<UI::UIComponent>()->UIName = ui;
        go->AddComponent<Engine::UI::UIDocument>()->SetAsset(asset);
    }
    return screens->AddComponent<UI::UIController>();
}

}  // namespace Testing
