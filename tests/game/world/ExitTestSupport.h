// The floor's exits under test: an exit volume at the origin, its displays and labels its children by
// name, and the controlled character (the test gives it its body) walking in and out again.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextLabel.h"
#include "game/world/Level/ExitTrigger.h"
#include "tests/game/world/InteractTestSupport.h"

namespace Testing {

class ExitFixture : public InteractFixture {
protected:
    static constexpr Engine::Vector3 AWAY{10, 0, 0};

    // The exit's volume, inactive until the test has added the exit and set its displays.
    static Engine::GameObject* ExitVolume() {
        Engine::GameObject* go = Engine::GameObject::Create("Exit", nullptr, false);
        go->AddComponent<Engine::BoxCollider>(Engine::Vector3{2, 2, 2})->SetIsTrigger(true);
        return go;
    }
    static Engine::GameObject* Display(Engine::GameObject& exit, const char* name) {
        return Engine::GameObject::Create(name, &exit.transform());
    }
    static Engine::TextLabel* Label(Engine::GameObject& exit, const char* name) {
        return Engine::GameObject::Create(name, &exit.transform())->AddComponent<Engine::TextLabel>();
    }

    // The displays shown ("Display", ...) and the labels' texts ("Text=Go to floor 4"), by name.
    static std::vector<std::string> Shows(Level::ExitTrigger& exit) {
        std::vector<std::string> shown;
        for (Engine::Transform* child : exit.transform().children()) {
            Engine::GameObject& object = child->gameObject();
            if (auto* label = object.GetComponent<Engine::TextLabel>()) {
                if (!label->text().empty()) shown.push_back(object.name() + "=" + label->text());
            } else if (object.activeSelf()) {
                shown.push_back(object.name());
            }
        }
        return shown;
    }

    // The controlled character walks into the volume at the origin, and out again.
    void WalkIn() {
        player->transform().SetPosition({0, 0, 0});
        Frames(1);
    }
    void WalkOut() {
        player->transform().SetPosition(AWAY);
        Frames(1);
    }
};

}  // namespace Testing
