// Skins: the toggler shows the chosen skin of the run's character, and the texture controller
// exchanges a custom skin's picture with the gallery, refusing pictures it cannot take safely.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Gallery.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/characters/Skins/SkinToggler.h"
#include "game/characters/Skins/TextureController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PictureFiles.h"

using Core::EventEmitter;
using Engine::GameObject;
using Types::CharacterName;
using Types::Skin;

namespace {

class SkinTogglerTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game = GameObject::Create("GameState")->AddComponent<Core::GameState>();
        game->Character = CharacterName::Rollie;
        // Inactive until a test wakes it, so the toggler has its character and skins before it is
        // first enabled.
        root = GameObject::Create("CharacterRollie", nullptr, false);
        toggler = root->AddComponent<Skins::SkinToggler>();
        toggler->Character = CharacterName::Rollie;
        for (int i = 0; i < 3; ++i) {
            // Just the first skin starts active, so a test that expects another one also proves
            // that the first was switched off.
            skins.push_back(GameObject::Create("Skin" + std::to_string(i), &root->transform(), i == 0));
            toggler->Skins.push_back(skins.back());
        }
    }

    // One flag per skin in index order, so a comparison catches both a missing skin and a second
    // one left on.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (GameObject* skin : skins) shown.push_back(skin->activeSelf());
        return shown;
    }

    Core::GameState* game = nullptr;
    GameObject* root = nullptr;
    Skins::SkinToggler* toggler = nullptr;
    std::vector<GameObject*> skins;
};

TEST_F(SkinTogglerTest, ShowsTheChosenSkinWhenEnabledAndOnEverySkinChange) {
    // Chosen before the root wakes and without an event, so the toggler has to read the choice
    // when it is enabled.
    game->CurrentSkin = 2;
    root->SetActive(true);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    game->CurrentSkin = 1;
    EventEmitter::EmitSkinSet();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));

    // Another character chosen: this template is not the one the change is about.
    game->Character = CharacterName::Suk;
    // Index 0 is valid for this toggler too, so it would switch to skin 0 if it did not compare
    // the character first.
    game->CurrentSkin = 0;
    EventEmitter::EmitSkinSet();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
}

TEST_F(SkinTogglerTest, ASkinIndexOutOfRangeIsLoggedAndShowsThePlainLook) {
    root->SetActive(true);
    // With three skins the valid indices are 0 to 2, so these are the nearest wrong ones on either
    // side.
    for (int index : {3, -1}) {
        SCOPED_TRACE(index);
        // Moves away from the plain look first, so that seeing skin 0 at the end proves that the
        // bad index brought it back.
        game->CurrentSkin = 2;
        EventEmitter::EmitSkinSet();
        game->CurrentSkin = index;
        // Has to be announced before the event, since the error is logged while the event is being
        // handled.
        ExpectLogError("Rollie has no skin " + std::to_string(index));
        EventEmitter::EmitSkinSet();
        EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    }
}

class TextureControllerTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("halvane-skins-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Sends saved pictures into the test's own folder instead of the player's real one. The
        // folder is not created here, so a save has to make it along with the album.
        Engine::Gallery::SetPicturesFolder(dir / "Pictures");
        // Four bytes for each of 2 x 2 pixels make the 16 values.
        shipped = Engine::Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 200));
        material = Engine::Material::Create("Lit");
        material->SetMainTexture(shipped);
        GameObject* go = GameObject::Create("TextureController");
        controller = go->AddComponent<Skins::TextureController>();
        // The three lists are read side by side: entry 0 of each together says that Rollie's
        // TonyCat skin is drawn with this material. They have to stay equally long and in the same
        // order.
        controller->Characters = {CharacterName::Rollie};
        controller->Skins = {Skin::TonyCat};
        controller->Materials = {material};
        Step();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dir);
    }

    // The next pick answers `path` (nothing: cancelled).
    void PickAnswers(std::optional<std::string> path) {
        // Answers at once, inside the call, so an upload is finished when its event returns and
        // the tests can check the material without stepping a frame. The path is captured by value
        // because the picker outlives this function, and it stays in place until the next
        // PickAnswers.
        Engine::Gallery::SetPicker(
            [path](const std::filesystem::path&, Engine::Gallery::PickCallback done) { done(path); });
    }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is handed out. Binary mode keeps image bytes from
        // being altered as line endings.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path dir;
    std::shared_ptr<Engine::Texture> shipped;
    std::shared_ptr<Engine::Material> material;
    Skins::TextureController* controller = nullptr;
};

TEST_F(TextureControllerTest, SavingWritesTheSkinPictureIntoTheAlbumUnderTheDisplayName) {
    Testing::BusRecorder bus(EventEmitter::OnTextureSaved);
    EventEmitter::EmitTextureDownload(CharacterName::Rollie, Skin::TonyCat);
    // The file is named TonyTex, not TonyCat after the enum value: the name in the album is a
    // separate one.
    const std::filesystem::path saved = dir / "Pictures" / "Halvane" / "TonyTex.png";
    ASSERT_TRUE(std::filesystem::exists(saved));
    auto back = Engine::Texture::FromPngFile(saved.string());
    ASSERT_TRUE(back);
    // PNG loses nothing, so the pixels read back can be compared exactly.
    EXPECT_EQ(back->pixels(), shipped->pixels());
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnTextureSaved(" + saved.string() + ")"}));
}

TEST_F(TextureControllerTest, AFailedSaveIsToldToThePlayer) {
    // The album's place is taken by a file, so the album cannot be made.
    std::filesystem::create_directories(dir / "Pictures");
    std::ofstream(dir / "Pictures" / "Halvane") << "not a folder";
    GameObject* screens = GameObject::Create("Screens");
    // The hint is in place under the screens and has its name before the controller is added to
    // them.
    auto* hint = GameObject::Create("Hint", &screens->transform())->AddComponent<UI::UIComponent>();
    hint->UIName = Types::UIName::Hint;
    screens->AddComponent<UI::UIController>();
    Testing::BusRecorder bus(EventEmitter::OnTextureSaved);

    EventEmitter::EmitTextureDownload(CharacterName::Rollie, Skin::TonyCat);
    // A failed save must not also be reported as saved; the hint is the only answer the player
    // gets.
    EXPECT_TRUE(bus.Texts().empty());
    EXPECT_TRUE(hint->gameObject().activeSelf());
    EXPECT_EQ(hint->Context.String("HintLine"), Skins::TextureController::SAVE_FAILED_LINE);
}

TEST_F(TextureControllerTest, APickedPictureReplacesTheSkinsPictureAndCancellingChangesNothing) {
    PickAnswers(std::nullopt);
    EventEmitter::EmitTextureUpload(CharacterName::Rollie, Skin::TonyCat);
    // Compares the texture object itself, so even an identical copy put in its place would fail.
    EXPECT_EQ(material->mainTexture(), shipped);

    // One red, one green and one blue pixel, all opaque, so swapped channels or a reversed row
    // would show up in the comparison.
    auto picture = Engine::Texture::FromPixels(3, 1, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255});
    const std::string path = WriteFile("picked.png", picture->EncodePng());
    PickAnswers(path);
    EventEmitter::EmitTextureUpload(CharacterName::Rollie, Skin::TonyCat);
    ASSERT_NE(material->mainTexture(), shipped);
    EXPECT_EQ(material->mainTexture()->pixels(), picture->pixels());
    EXPECT_TRUE(material->mainTexture()->mipmaps);

    // A photo is as often a JPEG.
    PickAnswers(WriteFile("photo.jpg", Testing::Jpeg(24, 16, 30, 200, 90)));
    EventEmitter::EmitTextureUpload(CharacterName::Rollie, Skin::TonyCat);
    ASSERT_EQ(material->mainTexture()->width(), 24);
    // The shift picks out the green channel, which was written as 200. JPEG is lossy, so a
    // difference of up to 4 is allowed, and the pixel is taken from the middle of the 24 x 16
    // picture.
    EXPECT_NEAR(static_cast<int>((material->mainTexture()->GetPixel(12, 8) >> 16) & 0xff), 200, 4);
}

TEST_F(TextureControllerTest, PicturesThatCannotBeTakenSafelyAreRefusedAndChangeNothing) {
    // A valid picture of 8 x 8 pixels at four bytes each, 256 in all; half of its file serves
    // below as the truncated one.
    const std::vector<uint8_t> png = Engine::Texture::FromPixels(8, 8, std::vector<uint8_t>(256, 90))->EncodePng();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The first three cannot be decoded: text under a picture's name, no bytes at all, and a file
    // cut in half. The others are well formed but too large in one direction. They are only a few
    // pixels across the other way, so it is the side length that gets them refused and not the
    // amount of data: the widest PNG holds just 4097 * 4 = 16388 bytes.
    const std::vector<Case> cases = {
        {"notes.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"empty.png", {}},
        {"truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"wide.png", Engine::Texture::FromPixels(4097, 1, std::vector<uint8_t>(4097 * 4, 7))->EncodePng()},
        {"tall.png", Engine::Texture::FromPixels(1, 5000, std::vector<uint8_t>(5000 * 4, 7))->EncodePng()},
        {"wide.jpg", Testing::Jpeg(2100, 4, 1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(c.name, c.bytes);
        PickAnswers(path);
        ExpectLogError("Couldn't load texture from " + path);
        EventEmitter::EmitTextureUpload(CharacterName::Rollie, Skin::TonyCat);
        // The shipped picture is never replaced, so the cases need no reset between them and a
        // wrongly accepted picture would also fail the rows after it.
        EXPECT_EQ(material->mainTexture(), shipped);
    }
    // This file is never written: a picture that vanished after it was picked is refused with the
    // same message as one that cannot be read.
    const std::string missing = (dir / "gone.png").string();
    PickAnswers(missing);
    ExpectLogError("Couldn't load texture from " + missing);
    EventEmitter::EmitTextureUpload(CharacterName::Rollie, Skin::TonyCat);
    EXPECT_EQ(material->mainTexture(), shipped);
}

}  // namespace
