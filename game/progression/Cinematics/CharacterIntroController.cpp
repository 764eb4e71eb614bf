/*
 * Pairs characters with model templates, then at each enabling runs one coroutine that spawns the
 * current character's model, moves a camera and a sphere between authored poses and opens a
 * screen. Awake has to build the map before DoIntro looks the character up in it. Place is the one
 * step of the move: the timer calls it with its progress, and the coroutine calls it once more at
 * the end.
 */
#include "game/progression/Cinematics/CharacterIntroController.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIController.h"

namespace Cinematics {

void CharacterIntroController::Awake() {
    const size_t count = std::min(Characters.size(), Templates.size());
    if (count != Characters.size()) {
        Engine::Log::Error("CharacterIntroController: " + std::to_string(Characters.size()) + " characters but " +
                           std::to_string(Templates.size()) + " templates; the characters without one show no model");
    }
    // Assigning by key means a character listed twice would keep the template given last.
    for (size_t i = 0; i < count; ++i) _characterMap[Characters[i]] = Templates[i];
}

void CharacterIntroController::OnEnable() { StartRoutine(DoIntro()); }

void CharacterIntroController::Place(float progress) {
    // Keeps a progress outside 0 to 1 from reaching the interpolation: 1.03 becomes 1.
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const auto move = [p](const Engine::Ref<Engine::GameObject>& object, const Engine::Ref<Engine::Transform>& from,
                          const Engine::Ref<Engine::Transform>& to) {
        // A missing object or pose skips this one move; the other move, the sound and the screen
        // still go on.
        if (!object || !from || !to) return;
        object->transform().SetPositionAndRotation(Engine::Vector3::Lerp(from->position(), to->position(), p),
                                                   Engine::Quaternion::Slerp(from->rotation(), to->rotation(), p));
    };
    move(Camera, CameraFrom, CameraTo);
    move(Sphere, SphereFrom, SphereTo);
}

Engine::Routine CharacterIntroController::DoIntro() {
    const Core::GameState* game = Core::GameState::Current();
    // Without a game state there is no character to look up, yet the move and the screen still
    // follow.
    if (game) {
        const auto found = _characterMap.find(game->Character);
        if (found == _characterMap.end()) {
            // A character added to the roster before its model was authored is still introduced, by
            // name, with the camera move and the screen.
            Engine::Log::Warning("CharacterIntroController: no model for " +
                                 std::string(Engine::ToString(game->Character)) + "; introduced without it");
        } else if (SpawnPoint) {
            _figure = Engine::Templates::Instantiate(found->second, &SpawnPoint->transform());
        }
    }
    co_await Engine::EndOfFrame{};
    Core::EventEmitter::EmitSound(Types::SClip::Flute);
    std::function<void(float)> step = [this](float p) { Place(p); };
    Engine::Routine move = Common::Coroutines::TimerAction(std::move(step), MOVE_SECONDS, 0, nullptr);
    co_await move;
    // Puts both objects exactly on their end poses, whatever progress the timer reported last.
    Place(1);
    if (UI::UIController* screens = UI::UIController::Current()) screens->Render(Types::UIName::CharacterIntro);
}

}  // namespace Cinematics
