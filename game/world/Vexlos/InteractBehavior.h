// Base of the objects the player uses by standing in their volume and pressing Interact: it tracks
// whether the player is in reach, shows and hides the Interact button (OnReach) and runs the
// derived object's action when the button is pressed (the bus event OnInteract, which carries no
// character, so every such object with the player in reach answers).
//
// An object that goes away (disabled or destroyed) while the player is in reach raises
// OnReach(false) as it goes, so the button never stays for something no longer there.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Collider;
class GameObject;
}  // namespace Engine

namespace Vexlos {

class InteractBehavior : public Engine::Component {
public:
    // What Interact does here; set by the derived component.
    std::function<void()> OnInteract;
    // The player's object while in reach.
    Engine::Ref<Engine::GameObject> PlayerObject;

    bool IsPlayerInReach() const { return _playerInReach; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    // Derived components that override these call them.
    void OnEnable() override;
    void OnDisable() override;

    // Leaves reach (OnReach(false)) if the player was in it.
    void LeaveReach();

private:
    void HandleInteract();

    bool _playerInReach = false;
};

}  // namespace Vexlos
