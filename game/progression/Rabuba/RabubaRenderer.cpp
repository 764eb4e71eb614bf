/*
 * Shows the picked companion once two things have happened in either order: an anchor has placed
 * the marker, and the recorded state has become Play. HandleSpawnPoint does the placing and draws
 * at once; Toggle, run on state changes and again from LateUpdate, draws when needed and switches
 * the camera. Both go through RenderRabuba, which does nothing until the marker is placed.
 * FixedUpdate then turns changes of the movement input into pushes on the figure's body.
 */
#include "game/progression/Rabuba/RabubaRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Rabuba/Rabuba.h"
#include "game/progression/Rabuba/RabubaController.h"

namespace Rabuba {

void RabubaRenderer::OnEnable() {
    Core::EventEmitter::OnRabubuSpawnPoint.Add(this, &RabubaRenderer::HandleSpawnPoint);
    Core::EventEmitter::OnMovement.Add(this, &RabubaRenderer::HandleMovement);
    Core::EventEmitter::OnStateChange.Add(this, &RabubaRenderer::HandleStateChange);
    // The first look waits for the frame's end (LateUpdate): the job queue's frames belong to the
    // start-up, whose timing the states count on.
    _toggledFor = Types::State::None;
}

void RabubaRenderer::OnDisable() {
    // Only the listeners go: the marker, the figure and _placed stay, so after a later enable new
    // anchors are still ignored.
    Core::EventEmitter::OnRabubuSpawnPoint.Remove(this, &RabubaRenderer::HandleSpawnPoint);
    Core::EventEmitter::OnMovement.Remove(this, &RabubaRenderer::HandleMovement);
    Core::EventEmitter::OnStateChange.Remove(this, &RabubaRenderer::HandleStateChange);
}

void RabubaRenderer::HandleSpawnPoint(Engine::Vector2 value) {
    // _placed is set only once a marker exists, so a raise that failed for want of a Canvas or a
    // marker leaves the next one free to try.
    if (_placed) return;
    if (!Canvas) {
        Engine::Log::Error("RabubaRenderer: no Canvas to place the companion's marker under");
        return;
    }
    // The scale has to be set before RenderRabuba reads the marker's world position, which depends
    // on it.
    FitCanvas();
    _marker = MarkerTemplate.empty() ? Engine::GameObject::Create("RabubaMarker", &Canvas->transform())
                                     : Engine::Templates::Instantiate(MarkerTemplate, &Canvas->transform());
    if (!_marker) return;
    // The screen's y runs down and the canvas's runs up, with its origin at the centre: an anchor
    // at (0.25, 0.1) lands at (-0.25, 0.4), left of centre and near the top.
    _marker->transform().SetLocalPosition({value.x - 0.5f, 0.5f - value.y, 0});
    _placed = true;
    // A toggle that came before the anchor drew nothing, so the companion is drawn here.
    RenderRabuba();
}

void RabubaRenderer::FitCanvas() {
    Engine::Camera* view = Camera ? Camera->GetComponent<Engine::Camera>() : nullptr;
    if (!view) return;
    const Engine::Transform& eye = Camera->transform();
    // Depth along the view direction, not the straight distance, because the size of the view
    // depends on depth alone.
    const float distance = Engine::Vector3::Dot(Canvas->transform().position() - eye.position(), eye.forward());
    if (distance <= 0) {
        Engine::Log::Error("RabubaRenderer: the Canvas is not in front of the Camera; left as authored");
        return;
    }
    // The field of view is the full vertical angle in degrees: at distance 5 and 60 degrees the
    // height is 2 * 5 * tan(30°), about 5.77, and at an aspect of 16:9 the width is about 10.26.
    const float height = 2 * distance * std::tan(view->fieldOfView * 0.5f * Engine::Mathf::DEG2RAD);
    Canvas->transform().SetLocalScale({height * view->aspect(), height, 1});
}

void RabubaRenderer::RenderRabuba() {
    if (!_placed) return;
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    const Types::Rabuba picked = RabubaController::GetRabuba(game->PickedRabuba());
    // A repeated pick costs nothing while its figure stands; if there is no figure, the call goes
    // on and tries again.
    if (picked == _shownRabuba && (picked == Types::Rabuba::None || _shown)) return;
    if (_shown) Engine::Destroy(_shown.Get());
    _shown = nullptr;
    _body = nullptr;
    // Recorded before the lookup, so ShownRabuba() names the pick even when no template is found
    // and Shown() is null.
    _shownRabuba = picked;
    if (picked == Types::Rabuba::None) return;
    // Filled at the first companion shown: the lists are authored after the component is added.
    if (_templates.empty()) {
        if (Rabubas.size() != Templates.size()) {
            Engine::Log::Error("RabubaRenderer: Rabubas and Templates differ in length");
        }
        for (size_t i = 0; i < std::min(Rabubas.size(), Templates.size()); ++i) {
            _templates.emplace(Rabubas[i], Templates[i]);
        }
    }
    const auto found = _templates.find(picked);
    if (found == _templates.end()) {
        Engine::Log::Error("RabubaRenderer: no template for the companion " + std::string(Engine::ToString(picked)));
        return;
    }
    const Engine::Vector3 at = _marker ? _marker->transform().position() : transform().position();
    Engine::Quaternion turn = Engine::Quaternion::Identity();
    if (Camera) {
        // Facing the camera about the vertical only, so the figure stands upright whatever the
        // camera's pitch; the figures are modelled facing -z.
        const Engine::Vector3 toCamera = Camera->transform().position() - at;
        // This yaw would point +z at the camera, and the 180 added below points -z there instead.
        // With the camera offset by (3, y, 3) the yaw is 45 and the figure is turned to 225.
        const float yaw = std::atan2(toCamera.x, toCamera.z) * Engine::Mathf::RAD2DEG;
        turn = Engine::Quaternion::Euler(0, yaw + 180, 0);
    }
    _shown = Engine::Templates::Instantiate(found->second, at, turn, &transform());
    if (!_shown) return;
    if (auto* figure = _shown->GetComponent<Rabuba>()) {
        _body = figure->MainRigidbody;
        if (figure->BottomPoint) {
            _bottomPoint = _shown->transform().InverseTransformPoint(figure->BottomPoint->transform().position());
        }
    } else {
        Engine::Log::Error("RabubaRenderer: the companion " + std::string(Engine::ToString(picked)) +
                           " has no Rabuba component; it stands still");
    }
}

void RabubaRenderer::Toggle() {
    const Core::GameState* game = Core::GameState::Current();
    // Remembering the state makes LateUpdate toggle once per recorded change rather than every
    // frame.
    if (game) _toggledFor = game->state;
    const bool shown =
        game && game->state == Types::State::Play && game->PickedRabuba() != static_cast<int>(Types::Rabuba::None);
    if (shown) RenderRabuba();
    // Leaving Play only switches the camera off; the figure stays alive and is reused if the same
    // companion is still picked.
    if (Camera) Camera->SetActive(shown);
}

void RabubaRenderer::HandleMovement(Engine::Vector3 value) { _movement = value.x; }

// The raised value is ignored, because Toggle goes by the state recorded in GameState.
void RabubaRenderer::HandleStateChange(Types::State) { Toggle(); }

// The state machine records the state as it handles the same raise, and this listener may hear it
// first: the frame's end looks again at the state recorded by then.
void RabubaRenderer::LateUpdate() {
    const Core::GameState* game = Core::GameState::Current();
    if (game && game->state != _toggledFor) Toggle();
}

void RabubaRenderer::FixedUpdate() {
    if (!_placed) return;
    // Only changes push: going from 0 to 1 gives a force of -0.1 along x, against the steering,
    // and holding 1 gives none.
    const float change = _movement - _previousMovement;
    if (_shown && _body && std::fabs(change) > SWAY_THRESHOLD) {
        const Engine::Vector3 foot = _shown->transform().TransformPoint(_bottomPoint);
        _body->AddForceAtPosition({-SWAY_FORCE * change, 0, 0}, foot);
    }
    // Updated on steps without a push too, so an input creeping by 0.04 a step never adds up to
    // one.
    _previousMovement = _movement;
}

}  // namespace Rabuba
