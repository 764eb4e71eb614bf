// A room TV: the first use plays its programme (TVAttributes::ENABLE_TIME seconds of the Play
// state) once in its life. While it plays, its screens change picture every SCREEN_TIME seconds
// and it raises a warning at its place every WARNING_DELAY seconds, both also outside Play; the
// mind emitter and the sound are shown while it plays, and the broken picture comes after.
//
// The programme and the warnings run on the simulation tick; the look follows the shared state on
// every fixed step, so every peer shows a TV that any player switched on.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/world/Interactable/IInteractable.h"

namespace Engine {
class GameObject;
class Material;
class Renderer;
}  // namespace Engine

namespace Interactable {

class ITVState;

class TV : public IInteractable {
public:
    static constexpr float SCREEN_TIME = 1;       // seconds a picture
    static constexpr float WARNING_DELAY = 2.5f;  // seconds between warnings

    // Authored. The screen is each renderer's material slot 1.
    Engine::Ref<ITVState> State;
    std::vector<Engine::Ref<Engine::Renderer>> RendererList;
    std::vector<std::shared_ptr<Engine::Material>> MaterialList;  // pictures while it plays
    std::shared_ptr<Engine::Material> BrokenMaterial;             // the picture once it has played
    Engine::Ref<Engine::GameObject> MindEmitterObj;
    Engine::Ref<Engine::GameObject> Sound;

    void RunnerUpdate(float deltaTime) override;
    InteractParams StartInteract() override;
    bool IsProcessFinished() override { return true; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void ShowRandomPictures();

    Engine::Random _random;
    float _screenTime = SCREEN_TIME;
    float _warningDelay = 0;
    bool _prevIsEnabled = false;
};

}  // namespace Interactable
