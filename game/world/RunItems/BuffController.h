// Uses the run items the player holds: beans give back a heart, horse milk a timed boost, and an alarm
// clock or a banana peel is placed in the world from the items pool.
//
// Listens to OnItemUse while enabled. An item is used up only when it takes effect: beans at full
// hearts, a second milk while one runs, an item the player does not hold, and an alarm or peel that
// could not be placed leave the count as it was.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/Items.h"
#include "game/world/RunItems/TimedCount.h"

namespace Engine {
class GameObject;
}

namespace RunItems {

class BuffController : public Engine::Component, public Common::SceneSingleton<BuffController> {
public:
    static constexpr float HORSE_MILK_TIME = 5;  // seconds of scaled time

protected:
    void Awake() override { BecomeCurrent(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleItemUse(Types::Items item, Engine::GameObject* owner);
    // Each uses the item up only when it takes effect.
    void UseBeans(Core::GameState& game);
    void UseHorseMilk(Core::GameState& game);
    void Place(Core::GameState& game, Types::Items item, Engine::GameObject* owner);

    TimedCount _horseMilk{&Core::GameState::HorseMilkActive};
};

}  // namespace RunItems
