// A stand on a hub floor that shows one battle-pass reward: standing at it shows the reward on the
// lobby screen, and unlocking that reward there plays the stand's unlock sequence.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Types/BpItem.h"

namespace Engine {
class GameObject;
class Renderer;
}  // namespace Engine

namespace Lobby {

class BpStand : public Engine::Component {
public:
    // Authored.
    int BpItemIndex = 0;  // row of the battle-pass reward table
    Engine::Ref<Engine::GameObject> LockEffect;
    Engine::Ref<Engine::GameObject> UnlockEffect;
    Engine::Ref<Engine::Renderer> UnlockEffectRenderer;
    Engine::Ref<Engine::GameObject> Camera;

    // Whether the player owns `item`: the character for a character reward, else the reward's skin.
    static bool IsOwned(const Types::BpItem& item);

    // The reward shown; none for an index outside the table.
    const std::optional<Types::BpItem>& Item() const { return _item; }
    bool IsUnlocking() const { return static_cast<bool>(_sequence); }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleItemUnlock(Types::BpItem item);
    Engine::Routine Unlock();

    std::optional<Types::BpItem> _item;
    Engine::RoutineHandle _sequence;
};

}  // namespace Lobby
