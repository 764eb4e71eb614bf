// A prop TV flicking through its pictures, one every half second: the renderer's second
// material steps through MaterialList, starting with entry 1.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Engine {
class Material;
class Renderer;
}  // namespace Engine

namespace Props {

class TV : public Common::TimerBehaviour {
public:
    static constexpr const char* TIMER = "TV";
    static constexpr float STEP = 0.5f;  // seconds a picture

    // Authored. The screen is the renderer's material slot 1.
    Engine::Ref<Engine::Renderer> Renderer;
    std::vector<std::shared_ptr<Engine::Material>> MaterialList;

protected:
    void Awake() override;

private:
    void ShowNext();

    int _counter = 0;
};

}  // namespace Props
