/*
 * Grants the content of a box on its first use and then plays its breaking. StartInteract sets
 * _used, lets DoPickup settle and hand out the content, closes the box to further use and starts
 * the Break routine, which ends with the despawn request. Fixed content bypasses the weighted
 * draw. Items go into the current GameState, debuffs go out as an event for the controlled
 * character, and companions are unlocked through RabubaController.
 */
#include "game/world/Interactable/ItemBox.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Rabuba/RabubaController.h"
#include "game/world/Interactable/UsedUp.h"
#include "game/world/Interactable/WorldTrace.h"

namespace Interactable {

namespace {

void LogPicked(std::string_view picked) { Core::IAnalytics::Current().LogStringEvent("item_box", "picked", picked); }

}  // namespace

ItemBox::Content ItemBox::Draw(float r, bool withCompanion) {
    const float total = DEBUFF_WEIGHT + ITEM_WEIGHT + (withCompanion ? COMPANION_WEIGHT : 0.0f);
    // Scaling by the total lets the weights sum to something other than 1. With a companion the
    // total is 1.05, so r = 0.1 gives 0.105, a debuff; r = 0.5 gives 0.525, an item; and r = 0.97
    // gives about 1.02, a companion.
    const float pick = r * total;
    if (pick < DEBUFF_WEIGHT) return Content::Debuff;
    // Without a companion, whatever is not a debuff is an item, so rounding at the top of the
    // range cannot yield a companion when there is none to unlock.
    if (pick < DEBUFF_WEIGHT + ITEM_WEIGHT || !withCompanion) return Content::Item;
    return Content::Companion;
}

InteractParams ItemBox::StartInteract() {
    if (_used) return {};
    // Set before anything is granted, so a start raised by a handler of the events below is
    // refused as well.
    _used = true;
    DoPickup();
    Core::EventEmitter::EmitRestricInteract(&gameObject());
    SwitchTriggersOff(gameObject());
    StartRoutine(Break());
    return {};
}

void ItemBox::DoPickup() {
    // Fixed content returns before the draw, so it reaches neither the collected-item counter nor
    // the analytics.
    if (HasFixedItem) {
        GiveItem(FixedItem);
        return;
    }
    if (HasFixedDebuff) {
        GiveDebuff(FixedDebuff);
        return;
    }
    // The list stays empty both when the mechanic is locked and when no companion is left, and
    // either way the draw leaves companions out.
    std::vector<Types::Rabuba> toUnlock;
    if (Battlepass::BattlepassController::IsMechanicUnlocked(Types::BpMechanic::Rabubas)) {
        toUnlock = Rabuba::RabubaController::GetToUnlockList();
    }
    switch (Draw(static_cast<float>(_random.NextDouble()), !toUnlock.empty())) {
        case Content::Debuff:
            if (const Types::Debuff* debuff = PickFrom(DebuffList, "DebuffList")) {
                GiveDebuff(*debuff);
                LogPicked("debuff");
            }
            break;
        case Content::Item:
            if (const Types::Items* item = PickFrom(ItemsList, "ItemsList")) {
                Core::EventEmitter::EmitTryIncItemCollectedCounter(*item);
                GiveItem(*item);
                LogPicked("item");
            }
            break;
        case Content::Companion:
            Trace("pickup", {Engine::Field("kind", "Companion"), Engine::Field("object", name())});
            // The dereference relies on Draw answering Companion only when toUnlock has entries.
            Rabuba::RabubaController::SetRabubaUnlocked(*_random.Choose(toUnlock));
            Core::EventEmitter::EmitRabubaUnlocked();
            LogPicked("rabuba");
            break;
    }
}

template <class T>
const T* ItemBox::PickFrom(const std::vector<T>& list, std::string_view listName) {
    const T* picked = _random.Choose(list);
    if (!picked) {
        Engine::Log::Error("ItemBox on '" + name() + "': " + std::string(listName) +
                           " is empty, so the box gave nothing; give it at least one entry");
    }
    return picked;
}

void ItemBox::GiveDebuff(Types::Debuff debuff) {
    // The debuff event names its target by object id, so a controlled character must exist.
    Engine::GameObject* controlled = Registries::ControlledCharacterRegistry::First();
    if (!controlled) {
        Engine::Log::Error("ItemBox on '" + name() + "': no controlled character to give the debuff to");
        return;
    }
    if (Tracing()) {
        Trace("pickup", {Engine::Field("kind", "Debuff"), Engine::Field("debuff", Engine::ToString(debuff)),
                         Engine::Field("object", name())});
    }
    Core::EventEmitter::EmitDebuff(debuff, controlled->GetInstanceID());
}

void ItemBox::GiveItem(Types::Items item) {
    if (Tracing()) {
        Trace("pickup", {Engine::Field("kind", "Item"), Engine::Field("item", Engine::ToString(item)),
                         Engine::Field("object", name())});
    }
    // Without a current game nothing is counted, but the update event still goes out.
    if (Core::GameState* game = Core::GameState::Current()) game->ItemsCount[item] += 1;
    Core::EventEmitter::EmitItemsUpdate();
}

Engine::Routine ItemBox::Break() {
    if (BoxRenderer) BoxRenderer->SetEnabled(false);
    if (OutlineRenderer) OutlineRenderer->SetEnabled(false);
    if (Effect) Effect->SetActive(true);
    Core::EventEmitter::EmitSound(Types::SClip::Crack);
    for (int frame = 0; frame < BREAK_FRAMES; ++frame) {
        for (const auto& renderer : EffectRenderers) {
            if (!renderer) continue;
            if (auto material = renderer->material()) material->SetInt("_Frame", frame);
        }
        // Waiting after the frame is set keeps each of the values 0 to 3 up for one frame, and the
        // despawn request follows the fourth wait.
        co_await Engine::NextFrame{};
    }
    Core::EventEmitter::EmitDespawn(&gameObject());
}

}  // namespace Interactable
