// A breakable item box: the first use grants its content (a fixed item, a fixed debuff, or a draw
// of debuff, item or companion), restricts the box from further use, breaks it over four frames and
// asks for it to be despawned (OnDespawn).
//
// The box is used up by its first start: a later start (a second character, a start that comes
// while it breaks) answers the refusal and grants nothing.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/core/Types/Debuff.h"
#include "game/core/Types/Items.h"
#include "game/world/Interactable/IInteractable.h"

namespace Engine {
class GameObject;
class Renderer;
}  // namespace Engine

namespace Interactable {

class ItemBox : public IInteractable {
public:
    // What a draw gives.
    enum class Content { Debuff, Item, Companion };

    // Weights of the draw, in the order they are tried; the companion takes part only while the
    // companion mechanic is unlocked and some companion is still to unlock.
    static constexpr float DEBUFF_WEIGHT = 0.2f;
    static constexpr float ITEM_WEIGHT = 0.8f;
    static constexpr float COMPANION_WEIGHT = 0.05f;
    static constexpr int BREAK_FRAMES = 4;  // frames of the break effect, "_Frame" 0 to 3

    // Authored. The lists must not be empty: a draw from an empty one is logged and gives nothing.
    // HasFixedItem wins over HasFixedDebuff; neither is logged.
    std::vector<Types::Items> ItemsList;
    std::vector<Types::Debuff> DebuffList;
    bool HasFixedItem = false;
    Types::Items FixedItem = Types::Items::Beans;
    bool HasFixedDebuff = false;
    Types::Debuff FixedDebuff = Types::Debuff::Slow;
    Engine::Ref<Engine::Renderer> BoxRenderer;
    Engine::Ref<Engine::Renderer> OutlineRenderer;  // may be absent
    Engine::Ref<Engine::GameObject> Effect;         // shown when the box breaks
    // Their materials have the integer property "_Frame".
    std::vector<Engine::Ref<Engine::Renderer>> EffectRenderers;

    // The content of a draw r in [0, 1): the first entry whose running sum of weights exceeds
    // r times the sum of the weights taking part.
    static Content Draw(float r, bool withCompanion);

    InteractParams StartInteract() override;
    bool IsProcessFinished() override { return true; }

private:
    void DoPickup();
    // A uniformly chosen entry; null, with a log error, for an empty list.
    template <class T>
    const T* PickFrom(const std::vector<T>& list, std::string_view listName);
    void GiveDebuff(Types::Debuff debuff);
    void GiveItem(Types::Items item);
    Engine::Routine Break();

    Engine::Random _random;
    bool _used = false;
};

}  // namespace Interactable
