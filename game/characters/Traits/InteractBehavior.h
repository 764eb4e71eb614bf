// The character's side of an interaction: holds the interactable whose volume it touches, starts it
// when the interact button is pressed for this character, ticks its process, and ends it when the
// process finishes, when the player cancels or leaves, or at once when an altered character sees
// the player (then the interactable is not told, so a machine resumes from its step).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Types/State.h"
#include "game/world/Interactable/IInteractable.h"

namespace Traits {

class InteractBehavior : public Common::IRunnerBehavior {
public:
    Engine::Ref<IStateBehavior> StateBehavior;

    void RunnerUpdate(float deltaTime) override;

    bool HasInteractable() const { return _hasInteractable; }
    bool HasProcess() const { return _hasProcess; }
    Interactable::IInteractable* Held() const { return _hasInteractable ? _interactable.Get() : nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void HandleInteract(int id);
    void HandleCancel(int id);
    void HandleRestrict(Engine::GameObject* object);
    void Drop();
    // Tells the interactable the work stopped, then ends on the character's side.
    void CancelWork(const char* why);
    void EndInteraction(const char* why);
    bool IsRestricted(int id) const;

    int _interactableId = 0;
    Engine::Ref<Interactable::IInteractable> _interactable;
    bool _hasInteractable = false;
    bool _hasProcess = false;
    Types::State _prevState = Types::State::None;
    std::vector<int> _restrictedIds;
};

}  // namespace Traits
