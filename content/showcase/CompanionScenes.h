// The companions' and the graphics setting's scenes, for screenshots and for looking at them by
// eye: "CompanionPicker", the picker entered through the state machine on a profile at level 5
// owning Blue and Pink, with oil, mind and coins banked; "GraphicsPretty" and "GraphicsFast", the
// graphics setting's screen over its preview under either choice; and "FloorWithCompanion", a
// ride started straight away with Orange owned and picked.
#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// Registers the picker's and the settings' scenes with the scene manager (safe to call more than once).
void RegisterCompanionScenes();
// Gives the profile of `scene`'s run Orange, owned and picked, before the profile is loaded.
void AddPickedCompanion(Engine::GameObject& scene);

}  // namespace Content
