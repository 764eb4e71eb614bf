#include "content/scenes/DailyTaskPart.h"

#include <string>

#include "content/scenes/SceneParts.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "game/progression/Daily/DailyTaskController.h"
#include "game/progression/Daily/DailyTaskListener.h"
#include "game/progression/Daily/DailyTaskRenderer.h"

namespace Content {

Engine::GameObject* BuildDailyTask() {
    using Daily::DailyTasks;
    Engine::GameObject* daily = Engine::GameObject::Create("DailyTask");
    daily->AddComponent<Daily::DailyTaskController>();
    daily->AddComponent<Daily::DailyTaskListener>();
    auto* renderer = daily->AddComponent<Daily::DailyTaskRenderer>();
    // Every value a task can draw has its picture.
    for (Types::CharacterName c : DailyTasks::Characters) {
        renderer->CharactersSpritesNames.push_back(c);
        renderer->CharactersSprites.push_back(
            Picture("images/daily/character-" + std::string(Engine::ToString(c)) + ".svg"));
    }
    for (Types::AlteredName a : DailyTasks::Altereds) {
        renderer->AlteredsSpritesNames.push_back(a);
        renderer->AlteredsSprites.push_back(
            Picture("images/daily/altered-" + std::string(Engine::ToString(a)) + ".svg"));
    }
    for (int room = 0; room < DailyTasks::ROOMS_COUNT; ++room) {
        renderer->RoomsSpritesIndices.push_back(room);
        renderer->RoomsSprites.push_back(Picture("images/daily/room-" + std::to_string(room) + ".svg"));
    }
    // The items are drawn as the in-run display draws them.
    const char* items[] = {"images/beans.svg", "images/horsemilk.svg", "images/alarm.svg", "images/banana.svg"};
    for (size_t i = 0; i < DailyTasks::Items.size(); ++i) {
        renderer->ItemsSpritesNames.push_back(DailyTasks::Items[i]);
        renderer->ItemsSprites.push_back(Picture(items[i]));
    }
    return daily;
}

}  // namespace Content
