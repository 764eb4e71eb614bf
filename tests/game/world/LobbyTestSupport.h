// For the lobby and encounter tests: a screen manager over bare screens of the given names, enough to
// follow pushes and pops without the screens' documents.
#pragma once

#include <initializer_list>

#include "engine/core/GameObject.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"

namespace Testing {

inline UI::UIController* BareScreens(std::initializer_list<Types::UIName> names) {
    Engine::GameObject* root = Engine::GameObject::Create("Screens", nullptr, false);
    for (Types::UIName name : names) {
        auto* screen = Engine::GameObject::Create("Screen", &root->transform())->AddComponent<UI::UIComponent>();
        screen->UIName = name;
    }
    auto* controller = root->AddComponent<UI::UIController>();
    root->SetActive(true);
    return controller;
}

}  // namespace Testing
