// Exchanges the picture of a customisable skin with the device's photo gallery: a download saves
// the skin material's "_MainTex" as "<display name>Tex.png" into the "Halvane" album, an upload lets
// the player pick a picture and puts it on the material, so every object drawn with it shows it at
// once. Nothing is saved: the shipped picture comes back at the next start of the main scene.
//
// A picked file is outside input: one that is neither a PNG nor a JPEG, is damaged or truncated, or
// is larger than Texture::MAX_PICTURE_SIDE a side is refused with "Couldn't load texture from
// <path>: <why>" and nothing changes.
// A save that fails is told to the player on the hint overlay.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Skin.h"

namespace Engine {
class Material;
}

namespace Skins {

class TextureController : public Engine::Component {
public:
    static constexpr const char* ALBUM = "Halvane";
    static constexpr const char* SAVE_FAILED_LINE = "Couldn't save the picture to the gallery";

    // Authored, parallel: each customisable skin and the material that draws it.
    std::vector<Types::CharacterName> Characters;
    std::vector<Types::Skin> Skins;
    std::vector<std::shared_ptr<Engine::Material>> Materials;
    // The same pairs under "<character>_<skin>", filled at the first frame.
    std::map<std::string, std::shared_ptr<Engine::Material>, std::less<>> MatMap;

    static std::string Key(Types::CharacterName character, Types::Skin skin);

    void HandleTextureDownload(Types::CharacterName character, Types::Skin skin);
    void HandleTextureUpload(Types::CharacterName character, Types::Skin skin);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Engine::Material> Find(Types::CharacterName character, Types::Skin skin) const;
    void ReportSaveFailed(const std::string& reason) const;
};

}  // namespace Skins
