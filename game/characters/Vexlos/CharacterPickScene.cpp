/*
 * Pages through the list of characters and keeps the camera in front of the chosen one. The choice
 * itself lives in the game state; its place in the list is looked up anew each time, so there is
 * no second copy to keep in step.
 */
#include "game/characters/Vexlos/CharacterPickScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Common/MyMath.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Vexlos {

void CharacterPickScene::OnEnable() {
    Core::EventEmitter::OnPrevCharacter.Add(this, &CharacterPickScene::HandlePrevCharacter);
    Core::EventEmitter::OnNextCharacter.Add(this, &CharacterPickScene::HandleNextCharacter);
    PlaceCamera();
}

void CharacterPickScene::OnDisable() {
    Core::EventEmitter::OnPrevCharacter.Remove(this, &CharacterPickScene::HandlePrevCharacter);
    Core::EventEmitter::OnNextCharacter.Remove(this, &CharacterPickScene::HandleNextCharacter);
}

int CharacterPickScene::Index() const {
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return -1;
    const auto found = std::find(CharacterList.begin(), CharacterList.end(), game->Character);
    return found == CharacterList.end() ? -1 : static_cast<int>(found - CharacterList.begin());
}

void CharacterPickScene::PlaceCamera() {
    if (Engine::GameObject* camera = Camera.Get()) {
        // One CameraD per place: index 2 stands at CameraStart plus twice CameraD.
        camera->transform().SetLocalPosition(CameraStart + CameraD * static_cast<float>(Index()));
    }
}

void CharacterPickScene::Page(int step) {
    Core::GameState* game = Core::GameState::Current();
    // The empty check also keeps Mod from getting a count of zero.
    if (!game || CharacterList.empty()) return;
    const int count = static_cast<int>(CharacterList.size());
    // Wraps at both ends: with four characters, a step of -1 from index 0 leads to index 3.
    game->Character = CharacterList[static_cast<size_t>(Common::MyMath::Mod(Index() + step, count))];
    PlaceCamera();
    // Sent last, so listeners find the new character and the moved camera.
    Core::EventEmitter::EmitCharacterSet();
}

}  // namespace Vexlos
