// The menu's character carousel: the characters stand in a row and the camera moves along it to the
// one chosen; the menu's arrows page through them, wrapping round at both ends.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Types/CharacterName.h"

namespace Engine {
class GameObject;
}

namespace Vexlos {

class CharacterPickScene : public Engine::Component {
public:
    // Authored: the characters in display order, the camera, its local position at the first
    // character and its local offset from one character to the next.
    std::vector<Types::CharacterName> CharacterList;
    Engine::Ref<Engine::GameObject> Camera;
    Engine::Vector3 CameraStart;
    Engine::Vector3 CameraD{-2, 0, 0};

    // The chosen character's place in CharacterList, -1 when it is not in it.
    int Index() const;
    void PlaceCamera();
    void HandlePrevCharacter() { Page(-1); }
    void HandleNextCharacter() { Page(1); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Page(int step);
};

}  // namespace Vexlos
