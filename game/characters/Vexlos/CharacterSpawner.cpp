/*
 * Keeps one lobby character and swaps it on request. Waking registers the spawner as the current
 * one, and while enabled it answers the respawn event, which leads through Respawn to Spawn.
 * Respawn takes its pose and parent from the character that the last Spawn remembered, so a Spawn
 * has to come first.
 */
#include "game/characters/Vexlos/CharacterSpawner.h"

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"
#include "game/world/Level/Paired.h"

namespace Vexlos {
namespace {

// A local static is built on the first call, so it is ready however early Awake or Current runs.
Engine::Ref<CharacterSpawner>& Held() {
    static Engine::Ref<CharacterSpawner> held;
    return held;
}

}  // namespace

CharacterSpawner* CharacterSpawner::Current() {
    const Engine::Ref<CharacterSpawner>& held = Held();
    // The reference outlives the spawner it names, so a destroyed one is answered with null.
    return held.IsAlive() ? held.Get() : nullptr;
}

// Without a duplicate check: a later spawner simply takes over.
void CharacterSpawner::Awake() { Held() = this; }

void CharacterSpawner::OnEnable() { Core::EventEmitter::OnRespawn.Add(this, &CharacterSpawner::HandleRespawn); }

void CharacterSpawner::OnDisable() { Core::EventEmitter::OnRespawn.Remove(this, &CharacterSpawner::HandleRespawn); }

Engine::GameObject* CharacterSpawner::Spawn(Types::CharacterName character, Engine::Vector3 position,
                                            Engine::Quaternion rotation, Engine::Transform* parent) {
    const std::string* characterTemplate = Level::FindPaired(CharacterNames, CharacterTemplates, character);
    // Both checks come before the old character is destroyed, and the null check must precede the
    // dereference.
    if (!characterTemplate || !Engine::Templates::Exists(*characterTemplate)) {
        // The one standing there stays: a lobby without its character would be worse.
        Engine::Log::Error("CharacterSpawner on '" + name() + "': no template for the character " +
                           std::string(Engine::ToString(character)) +
                           "; add it to CharacterNames and CharacterTemplates");
        return nullptr;
    }
    if (Engine::GameObject* old = _instance.Get()) Engine::Destroy(old);
    Engine::GameObject* made = Engine::Templates::Instantiate(*characterTemplate, parent);
    if (!made) return nullptr;
    // Placed while asleep, so that its components wake already at the pose.
    made->SetActive(false);
    made->transform().SetPositionAndRotation(position, rotation);
    made->SetActive(true);
    _instance = made;
    return made;
}

Engine::GameObject* CharacterSpawner::Respawn(Types::CharacterName character) {
    Engine::GameObject* current = _instance.Get();
    // A character already being destroyed counts as none, so its pose is not reused.
    if (!current || current->IsBeingDestroyed()) {
        Engine::Log::Error("CharacterSpawner on '" + name() + "': Respawn of " +
                           std::string(Engine::ToString(character)) +
                           " before any character was spawned; call Spawn first");
        return nullptr;
    }
    Engine::Transform& pose = current->transform();
    // Position and rotation are passed by value, so they are copied before Spawn destroys the
    // object that `pose` refers to.
    return Spawn(character, pose.position(), pose.rotation(), pose.parent());
}

}  // namespace Vexlos
