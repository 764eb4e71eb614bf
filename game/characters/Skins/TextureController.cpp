/*
 * Moves pictures between skin materials and the gallery in answer to two events. Start builds
 * MatMap from the authored lists, and both handlers reach their material through Find, so a
 * request before Start finds nothing. The gallery answers through callbacks that may outlive this
 * component, so each holds a Ref and checks it before use. A failed save goes through
 * ReportSaveFailed to the log and the player, while a failed upload is only logged.
 */
#include "game/characters/Skins/TextureController.h"

#include <optional>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Gallery.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Types/UIContextStrings.h"
#include "game/core/UI/UIController.h"

namespace Skins {

using Types::CharacterName;
using Types::Skin;

// Start and Find both build their keys here, so what is stored and what is looked up cannot drift
// apart.
std::string TextureController::Key(CharacterName character, Skin skin) {
    return std::string(Engine::ToString(character)) + "_" + std::string(Engine::ToString(skin));
}

void TextureController::Start() {
    // Stops at the shortest of the three lists, so an entry without its partners is left out. When
    // a pair appears twice, emplace keeps the first material.
    for (size_t i = 0; i < Characters.size() && i < Skins.size() && i < Materials.size(); ++i) {
        MatMap.emplace(Key(Characters[i], Skins[i]), Materials[i]);
    }
}

void TextureController::OnEnable() {
    Core::EventEmitter::OnTextureDownload.Add(this, &TextureController::HandleTextureDownload);
    Core::EventEmitter::OnTextureUpload.Add(this, &TextureController::HandleTextureUpload);
}

void TextureController::OnDisable() {
    Core::EventEmitter::OnTextureDownload.Remove(this, &TextureController::HandleTextureDownload);
    Core::EventEmitter::OnTextureUpload.Remove(this, &TextureController::HandleTextureUpload);
}

std::shared_ptr<Engine::Material> TextureController::Find(CharacterName character, Skin skin) const {
    const auto found = MatMap.find(Key(character, skin));
    // An entry whose material is null counts as missing, so callers have a single null to check.
    if (found == MatMap.end() || !found->second) {
        Engine::Log::Error("TextureController on '" + name() + "': no material for the skin " + Key(character, skin) +
                           "; add it to Characters, Skins and Materials");
        return nullptr;
    }
    return found->second;
}

// The reason goes to the log alone; the player sees the fixed SAVE_FAILED_LINE. With no current
// UIController the log line is all there is.
void TextureController::ReportSaveFailed(const std::string& reason) const {
    Engine::Log::Warning("TextureController: the skin picture was not saved: " + reason);
    if (UI::UIController* screens = UI::UIController::Current()) {
        UI::UIContext context;
        context.Strings = std::map<std::string, std::string>{
            {std::string(Engine::ToString(Types::UIContextStrings::HintLine)), SAVE_FAILED_LINE}};
        screens->Push(Types::UIName::Hint, context);
    }
}

void TextureController::HandleTextureDownload(CharacterName character, Skin skin) {
    const std::shared_ptr<Engine::Material> material = Find(character, skin);
    // A missing material and a material without a picture both end as a failed save, so the player
    // hears of either.
    const std::shared_ptr<Engine::Texture> texture = material ? material->mainTexture() : nullptr;
    if (!texture) {
        ReportSaveFailed("the skin " + Key(character, skin) + " has no picture");
        return;
    }
    const std::string fileName = std::string(Attributes::CharactersAttributes::NAMES_MAP[character]) + "Tex.png";
    Engine::Ref<TextureController> self = this;
    Engine::Gallery::SaveImage(texture->EncodePng(), ALBUM, fileName, [self](const Engine::Result<std::string>& saved) {
        if (!self.IsAlive()) return;
        if (saved.IsOk()) {
            Core::EventEmitter::EmitTextureSaved(saved.Value());
        } else {
            self->ReportSaveFailed(saved.Error());
        }
    });
}

void TextureController::HandleTextureUpload(CharacterName character, Skin skin) {
    Engine::Ref<TextureController> self = this;
    Engine::Gallery::PickImage("image/*", [self, character, skin](const std::optional<std::string>& path) {
        // No path means the player cancelled, which is not an error and changes nothing.
        if (!path || !self.IsAlive()) return;
        // Looked up when the answer arrives, not when the picker opens, so no material is held
        // while the player chooses.
        const std::shared_ptr<Engine::Material> material = self->Find(character, skin);
        if (!material) return;
        Engine::Result<std::vector<uint8_t>> bytes = Engine::Gallery::ReadPicture(*path);
        // A read error is carried over into the decode result, so one check below reports both
        // kinds of failure, and the old picture stays on the material.
        Engine::Result<std::shared_ptr<Engine::Texture>> decoded =
            bytes.IsOk() ? Engine::Texture::FromPictureBytes(bytes.Value())
                         : Engine::Result<std::shared_ptr<Engine::Texture>>::Failure(bytes.Error());
        if (!decoded.IsOk()) {
            Engine::Log::Error("Couldn't load texture from " + *path + ": " + decoded.Error());
            return;
        }
        std::shared_ptr<Engine::Texture> texture = std::move(decoded).Value();
        texture->mipmaps = true;
        texture->SetName(*path);
        // Done last, once decoding has succeeded and the texture is set up, so the material never
        // shows a half-prepared picture.
        material->SetMainTexture(std::move(texture));
    });
}

}  // namespace Skins
