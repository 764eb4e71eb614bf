// Puts the shipped pictures back on the skin materials whose picture the gallery can replace, once
// per start of the main scene.
//
// A replacement from the gallery is made on the shared material and never saved, so it lasts only
// until the next Init. Materials and Textures are parallel authored lists: Textures[i] is the
// shipped "_MainTex" of Materials[i]. The first resetter becomes Current and is kept across scene
// loads; a copy in a later scene destroys its own object. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Common/Singleton.h"

namespace Engine {
class Material;
class Texture;
}  // namespace Engine

namespace Skins {

class MaterialResetter : public Engine::Component, public Common::KeptSingleton<MaterialResetter> {
public:
    // Authored, never changed at run time.
    std::vector<std::shared_ptr<Engine::Material>> Materials;
    std::vector<std::shared_ptr<Engine::Texture>> Textures;

    // Sets each material's "_MainTex" to its shipped texture, in list order. Lists of different
    // lengths change nothing and report nothing; a missing material ends the pass silently, leaving
    // the ones before it reset.
    void Init();

protected:
    void Awake() override;
};

}  // namespace Skins
