/*
 * Assembles one game object that carries the day's task: a controller, a listener, a renderer and
 * a star effect side by side. The renderer is handed its pictures as pairs of parallel lists, a
 * value in one and its picture at the same index in the other, filled from the value tables of
 * DailyTasks. The star effect is given a particle emitter that stays idle until it is triggered.
 */
#include "content/scenes/DailyTaskPart.h"

#include <string>

#include "content/scenes/SceneParts.h"
#include "content/templates/Modeling.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/progression/Daily/DailyTaskController.h"
#include "game/progression/Daily/DailyTaskListener.h"
#include "game/progression/Daily/DailyTaskRenderer.h"
#include "game/world/Props/StarEffect.h"

namespace Content {

Engine::GameObject* BuildDailyTask() {
    using Daily::DailyTasks;
    Engine::GameObject* daily = Engine::GameObject::Create("DailyTask");
    daily->AddComponent<Daily::DailyTaskController>();
    daily->AddComponent<Daily::DailyTaskListener>();
    auto* renderer = daily->AddComponent<Daily::DailyTaskRenderer>();
    // Every value a task can draw has its picture.
    for (Types::CharacterName c : DailyTasks::Characters) {
        // Name and picture are pushed together in each pass, which keeps the two lists aligned by
        // index.
        renderer->CharactersSpritesNames.push_back(c);
        renderer->CharactersSprites.push_back(
            Picture("images/daily/character-" + std::string(Engine::ToString(c)) + ".svg"));
    }
    for (Types::AlteredName a : DailyTasks::Altereds) {
        renderer->AlteredsSpritesNames.push_back(a);
        // The enumerator's name is part of the file name, so renaming one means renaming its
        // picture too.
        renderer->AlteredsSprites.push_back(
            Picture("images/daily/altered-" + std::string(Engine::ToString(a)) + ".svg"));
    }
    for (int room = 0; room < DailyTasks::ROOMS_COUNT; ++room) {
        // Rooms are keyed by number from 0 to ROOMS_COUNT - 1; room 0 takes room-0.svg.
        renderer->RoomsSpritesIndices.push_back(room);
        renderer->RoomsSprites.push_back(Picture("images/daily/room-" + std::to_string(room) + ".svg"));
    }
    // The items are drawn as the in-run display draws them.
    const char* items[] = {"images/beans.svg", "images/horsemilk.svg", "images/alarm.svg", "images/banana.svg"};
    // Pictures are matched by position: items must follow the order of DailyTasks::Items and have
    // an entry for each, as the loop runs to the size of Items.
    for (size_t i = 0; i < DailyTasks::Items.size(); ++i) {
        renderer->ItemsSpritesNames.push_back(DailyTasks::Items[i]);
        renderer->ItemsSprites.push_back(Picture(items[i]));
    }
    // The burst of gold stars a claim sets off at the player's character.
    auto* effect = daily->AddComponent<Props::StarEffect>();
    // With a rate of 0 and no play on awake, the emitter releases nothing by itself. The cap of
    // twice BURST leaves room for a second burst while stars of the first, which live 1.1 seconds,
    // are still fading.
    effect->ParticleSystem = Modeling::Emitter(*daily, "Stars", {0, 1.2f, 0},
                                               {.rate = 0,
                                                .lifetime = 1.1f,
                                                .speed = 3.2f,
                                                .startSize = 0.22f,
                                                .endSize = 0.04f,
                                                .spread = 70,
                                                .gravity = {0, -3.5f, 0},
                                                .startColor = Engine::Color(1.0f, 0.82f, 0.25f, 1),
                                                .endColor = Engine::Color(1.0f, 0.95f, 0.6f, 0),
                                                .maxParticles = 2 * Props::StarEffect::BURST,
                                                .playOnAwake = false});
    return daily;
}

}  // namespace Content
