/*
 * Turns an item-use event into an effect: the handler checks that the item is held, logs the use
 * and passes it to the method for that item. Beans and milk change the run's GameState directly,
 * while alarms and peels become pooled objects at the owner's position. Each of these methods
 * lowers the item's count itself, after the points where it can still give up, so an early return
 * costs the player nothing.
 */
#include "game/world/RunItems/BuffController.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Sound/SoundController.h"
#include "game/progression/Cards/CardsModifiers.h"
#include "game/world/Pools/ItemsPool.h"
#include "game/world/RunItems/BananaPeel.h"

namespace RunItems {

void BuffController::OnEnable() { Core::EventEmitter::OnItemUse.Add(this, &BuffController::HandleItemUse); }

void BuffController::OnDisable() { Core::EventEmitter::OnItemUse.Remove(this, &BuffController::HandleItemUse); }

void BuffController::HandleItemUse(Types::Items item, Engine::GameObject* owner) {
    Core::GameState* game = Core::GameState::Current();
    // Without a running game there are no counts to check or lower.
    if (!game) return;
    const std::string itemName(Engine::ToString(item));
    // The display offers only items the player holds; anything else asking must not drive the count
    // below 0.
    if (game->ItemsCount[item] <= 0) {
        Engine::Log::Warning("BuffController: no " + itemName + " left to use; the use is ignored");
        return;
    }
    // Logged before the item acts, so a use that then changes nothing, such as beans at full
    // hearts, is logged too.
    Core::IAnalytics::Current().LogStringEvent("item_used", "item", itemName);
    switch (item) {
        case Types::Items::Beans:
            UseBeans(*game);
            break;
        case Types::Items::HorseMilk:
            UseHorseMilk(*game);
            break;
        case Types::Items::Alarm:
        case Types::Items::Banana:
            Place(*game, item, owner);
            break;
    }
}

// The counts are looked up anew each time: a listener of an event raised here may replace the map.

void BuffController::UseBeans(Core::GameState& game) {
    // The limit is the character's own hearts plus the modifier from the stacked cards; 3 hearts
    // and a modifier of 1 let beans heal up to 4.
    const int most =
        Common::Helper::GET_HEARTS()[game.Character] + Cards::CardsModifiers::GetHeartsModifier(game.StackCards);
    if (!game.RestoreHearts(1, most)) return;
    Core::EventEmitter::EmitItemEffect(Types::Items::Beans);
    game.ItemsCount[Types::Items::Beans] -= 1;
}

void BuffController::UseHorseMilk(Core::GameState& game) {
    // Has to come before Raise, which makes this same count positive. After HORSE_MILK_TIME the
    // count is lowered again and another milk can be drunk.
    if (game.HorseMilkActive > 0) return;
    _horseMilk.Raise(*this, HORSE_MILK_TIME);
    if (auto* sound = Sound::SoundController::Current()) sound->PlayFizz();
    game.ItemsCount[Types::Items::HorseMilk] -= 1;
    Core::EventEmitter::EmitItemEffect(Types::Items::HorseMilk);
    Core::CountersController::Inc(Types::Counter::HorseMilkDrunk);
}

void BuffController::Place(Core::GameState& game, Types::Items item, Engine::GameObject* owner) {
    Pools::ItemsPool* pool = Pools::ItemsPool::Current();
    if (!owner || !pool) {
        Engine::Log::Error("BuffController: cannot place " + std::string(Engine::ToString(item)) +
                           (owner ? ": there is no ItemsPool" : ": no owner to place it at"));
        return;
    }
    Engine::GameObject* placed = pool->Get(item, owner->transform().position());
    if (!placed) return;
    if (item == Types::Items::Banana) {
        // GetInstanceID of the placer goes on the peel here, since the pool is given only the item
        // and the position.
        if (auto* peel = placed->GetComponent<BananaPeel>()) peel->OwnerId = owner->GetInstanceID();
    }
    game.ItemsCount[item] -= 1;
}

}  // namespace RunItems
