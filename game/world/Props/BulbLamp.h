// A lamp whose bulb lights up with the floor's lights: its renderer's first material follows
// GameState::IsLightOn on every OnLightToggle while the lamp is enabled.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Material;
class Renderer;
}  // namespace Engine

namespace Props {

class BulbLamp : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::Renderer> Renderer;
    std::shared_ptr<Engine::Material> LightOnMaterial;
    std::shared_ptr<Engine::Material> LightOffMaterial;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleLightToggle();
};

}  // namespace Props
