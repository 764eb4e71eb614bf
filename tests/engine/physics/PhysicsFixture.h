// Scene builders and a contact recorder shared by the physics tests.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace Testing {

// Writes "<label> <Enter|Stay|Exit> <other object's name>" for every trigger callback.
class ContactRecorder : public Engine::Component {
public:
    ContactRecorder(Journal* journal, std::string label) : _journal(journal), _label(std::move(label)) {}
    void OnTriggerEnter(Engine::Collider& other) override { Write("Enter", other); }
    void OnTriggerStay(Engine::Collider& other) override { Write("Stay", other); }
    void OnTriggerExit(Engine::Collider& other) override { Write("Exit", other); }

private:
    void Write(const char* kind, Engine::Collider& other) {
        _journal->Add(_label + " " + kind + " " + other.gameObject().name());
    }
    Journal* _journal;
    std::string _label;
};

class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    }

    // Exactly `count` fixed steps of the default 0.02 s.
    static void FixedSteps(int count = 1) { Step(count, Engine::Time::fixedDeltaTime()); }

    static Engine::GameObject* Box(const std::string& name, Engine::Vector3 position, Engine::Vector3 size,
                                   int layer = 0, bool trigger = false) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<Engine::BoxCollider>(size);
        box->SetIsTrigger(trigger);
        return go;
    }

    // A floor whose top face is at y = 0.
    static Engine::GameObject* Floor(float halfSize = 20.0f) {
        return Box("Floor", {0.0f, -0.5f, 0.0f}, {halfSize * 2.0f, 1.0f, halfSize * 2.0f});
    }

    // A controller of the default size whose capsule bottom is at `feet`.
    static Engine::CharacterController* Walker(const std::string& name, Engine::Vector3 feet) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform().SetPosition(feet + Engine::Vector3{0.0f, 1.0f, 0.0f});
        return go->AddComponent<Engine::CharacterController>();
    }
};

}  // namespace Testing
