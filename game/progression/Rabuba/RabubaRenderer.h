// The picked companion during a run, beside the in-run display. The display raises where its
// companion anchor stands (OnRabubuSpawnPoint, the anchor's left and top edges as fractions of the
// screen, y from the top); the first raise places a marker under Canvas at the matching point
// (local (x - 0.5, 0.5 - y, 0): Canvas spans Camera's view) and later ones are ignored. While the
// recorded state is Play and a companion is picked, that companion stands at the marker turned to
// Camera and Camera draws it over the run; otherwise Camera is off. A change of the sideways
// movement input by more than SWAY_THRESHOLD between two fixed steps pushes the companion's body
// sideways at its foot, so that it sways as the player steers.
//
// Every companion other than None needs a template in the authored lists; one missing shows
// nothing and is logged. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Types/Rabuba.h"
#include "game/core/Types/State.h"

namespace Engine {
class GameObject;
class Rigidbody;
}  // namespace Engine

namespace Rabuba {

class RabubaRenderer : public Engine::Component {
public:
    static constexpr float SWAY_THRESHOLD = 0.05f;
    static constexpr float SWAY_FORCE = 0.1f;

    // Authored: the marker's template, the companions' templates paired by index, the object the
    // marker goes under and the object of the camera that draws the companion.
    std::string MarkerTemplate;
    std::vector<Types::Rabuba> Rabubas;
    std::vector<std::string> Templates;
    Engine::Ref<Engine::GameObject> Canvas;
    Engine::Ref<Engine::GameObject> Camera;

    void HandleSpawnPoint(Engine::Vector2 value);
    void RenderRabuba();
    void Toggle();

    bool IsPlaced() const { return _placed; }
    Engine::GameObject* Marker() const { return _marker.Get(); }
    // The companion standing now, or null.
    Engine::GameObject* Shown() const { return _shown.Get(); }
    Types::Rabuba ShownRabuba() const { return _shownRabuba; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    // Scales Canvas to span Camera's view at its distance, so that its local unit square is the screen.
    void FitCanvas();
    void HandleMovement(Engine::Vector3 value);
    void HandleStateChange(Types::State state);

    std::map<Types::Rabuba, std::string> _templates;
    bool _placed = false;
    Engine::Ref<Engine::GameObject> _marker;
    Engine::Ref<Engine::GameObject> _shown;
    Types::Rabuba _shownRabuba = Types::Rabuba::None;
    Engine::Ref<Engine::Rigidbody> _body;
    // The foot, relative to the companion's root: turned into a world point at each push, as the
    // companion stands wherever the marker put it.
    Engine::Vector3 _bottomPoint;
    Types::State _toggledFor = Types::State::None;
    float _movement = 0;
    float _previousMovement = 0;
};

}  // namespace Rabuba
