// The skins menu on the scene's own copy: stepping through the slots round both ends, what each
// slot shows (number, credit, challenge, lock, gallery buttons), the purchase with stars with too
// few, an open challenge and enough, paid once whatever is pressed again, Go that wears only an
// owned slot, the gallery buttons that act only on an owned customisable slot, and a picture
// from the gallery that the bounded reader refuses, touching nothing saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Gallery.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "game/characters/Skins/TextureController.h"
#include "game/core/Core/CountersController.h"
#include "game/screens/UIComponents/SkinsMenuComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

using Core::EventEmitter;
using Types::CharacterName;
using Types::Counter;

namespace {

class SkinsMenuTest : public Testing::RunScreenFixture<UIComponents::SkinsMenuComponent> {
protected:
    // Rollie is absent from the unlocked characters and yet wearable in the tests below, while Eg,
    // also absent, is refused. The counter is set to 0 so that Ballie's challenge starts open
    // whatever ran before.
    void SetUp() override {
        RunScreenFixture::SetUp();
        Game().SetCharactersUnlocked({{"Suk", true}, {"Ballie", true}});
        Core::CountersController::Set(Counter::BallLevelComplete, 0);
    }
    // Character, slot and stars are set before Show, because the screen fills itself from them as
    // it is shown.
    void At(CharacterName c, int slot, int stars) {
        Game().Character = c;
        Game().CurrentSkin = slot;
        Game().SetStars(stars);
        Show();
    }
    // Presses a button the document may hide, as a stale tree or a second tap would.
    void PressAnyway(const char* name) {
        // Invoking the click directly skips the question whether the button is displayed or
        // covered, so the handler's own checks are what gets tested. A failed ASSERT here leaves
        // only this helper; the test goes on.
        auto* button = dynamic_cast<Engine::UI::Button*>(E(name));
        ASSERT_NE(button, nullptr) << name;
        button->clicked.Invoke();
    }
    // Looks only for the key; the value stored with it is not read.
    bool Owns(const char* skin) const { return Game().SkinsUnlocked.count(skin) > 0; }
};

}  // namespace

TEST_F(SkinsMenuTest, TheArrowsStepThroughTheSlotsRoundBothEndsAndEachSlotShowsWhatItIs) {
    Testing::BusRecorder skinSets(EventEmitter::OnSkinSet);
    At(CharacterName::Rollie, 0, 0);
    EXPECT_EQ(Text("DescriptionLabel"), "Skin 1");
    // Slots run from 0 to 3 and the label shows one more, so Prev from slot 0 lands on 3, labelled
    // "Skin 4", and Next from there returns to 0.
    Tap("Prev");
    EXPECT_EQ(Game().CurrentSkin, 3);
    EXPECT_EQ(Text("DescriptionLabel"), "Skin 4");
    Tap("Next");
    EXPECT_EQ(Game().CurrentSkin, 0);
    EXPECT_EQ(skinSets.Entries().size(), 2u) << "the carousel's model follows each step";

    struct Case {
        CharacterName character;
        int slot;
        bool locked, gallery, credit, challenge;
        const char* price;
    };
    // Slots 0 and 1 cost nothing, and slot 1 offers the gallery at once. Slots 2 and 3 share one
    // purchase, so both show the same price of 7. Ballie has to stay last, because the challenge
    // label is read after the loop from the slot still on display.
    const Case cases[] = {
        {CharacterName::Rollie, 0, false, false, false, false, "0"},
        {CharacterName::Rollie, 1, false, true, false, false, "0"},  // the plain look's own picture
        {CharacterName::Rollie, 2, true, false, false, false, "7"},
        {CharacterName::Rollie, 3, true, false, false, false, "7"},  // a bought skin's picture: once owned
        {CharacterName::Suk, 2, true, false, true, false, "7"},
        {CharacterName::Ballie, 2, true, false, false, true, "14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::ToString(c.character)) + " slot " + std::to_string(c.slot));
        At(c.character, c.slot, 0);
        EXPECT_EQ(Text("DescriptionLabel"), "Skin " + std::to_string(c.slot + 1));
        EXPECT_EQ(Displayed("Unlock"), c.locked);
        EXPECT_EQ(HasClass("Go", "locked"), c.locked);
        EXPECT_EQ(Displayed("Download"), c.gallery);
        EXPECT_EQ(Displayed("Upload"), c.gallery);
        EXPECT_EQ(Displayed("CreditsLabel"), c.credit);
        EXPECT_EQ(Displayed("CounterCondition"), c.challenge);
        EXPECT_EQ(Text("StarPrice"), c.price);
    }
    EXPECT_EQ(Text("CounterConditionLabel"), Core::CountersController::GetString(Counter::BallLevelComplete, true, 1));
    // Slot 3 was locked and without gallery buttons in the table above; owning the skin is the
    // only thing changed here.
    Game().SetSkinsUnlocked({{"TonyCat", true}});
    At(CharacterName::Rollie, 3, 0);
    EXPECT_FALSE(Displayed("Unlock"));
    EXPECT_TRUE(Displayed("Upload"));
}

TEST_F(SkinsMenuTest, StarsBuyASkinOnlyWhenEnoughAndItsChallengeMetAndShakeWhatIsMissing) {
    struct Case {
        const char* what;
        CharacterName character;
        int stars, ballLevels;
        std::set<std::string> shaken;  // empty: bought
        const char* skin;
    };
    // The star counts sit on the edges of the prices. For 7, 6 stars fail and 7 succeed, leaving
    // 0; for Ballie's 14, 13 fail, and 30 with the challenge met leave 16. When both conditions
    // fail, both must shake, so the check may not stop at the first one missing.
    const Case cases[] = {
        {"one star short", CharacterName::Rollie, 6, 0, {"Stars", "StarsCondition"}, "TonyCat"},
        {"exactly the price", CharacterName::Rollie, 7, 0, {}, "TonyCat"},
        {"enough, the challenge open", CharacterName::Ballie, 30, 0, {"CounterCondition"}, "GlitterBallie"},
        {"short and the challenge open",
         CharacterName::Ballie,
         13,
         0,
         {"Stars", "StarsCondition", "CounterCondition"},
         "GlitterBallie"},
        {"enough, the challenge met", CharacterName::Ballie, 30, 1, {}, "GlitterBallie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A bought case would leave its skin owned for the next one, so ownership and the counter
        // are set again each time.
        Game().SetSkinsUnlocked({});
        Core::CountersController::Set(Counter::BallLevelComplete, c.ballLevels);
        At(c.character, 2, c.stars);
        // The analytics list grows over all the cases, so each one compares against its length
        // just before the tap.
        const size_t logged = Analytics().size();
        Tap("UnlockButton");
        // Taken from the attribute table, so the expected balance follows a change of price. The
        // name in the case has to be one that Parse knows, since the result is dereferenced
        // unchecked.
        const int price = Attributes::CharactersAttributes::SKINS_PRICE[*Engine::Parse<Types::Skin>(c.skin)];
        if (c.shaken.empty()) {
            EXPECT_TRUE(Owns(c.skin));
            EXPECT_EQ(Game().Stars(), c.stars - price);
            EXPECT_EQ(Text("StarsCount"), std::to_string(c.stars - price));
            EXPECT_FALSE(Displayed("Unlock"));
            EXPECT_EQ(Analytics().back(), std::string("skin_unlock(name=") + c.skin + ")");
            EXPECT_EQ(Analytics().size(), logged + 1) << "a purchase is no pick";
        } else {
            // The whole set is compared, so an element that shakes without cause fails the case as
            // well as one that stays still.
            EXPECT_EQ(Shaking(), c.shaken);
            EXPECT_FALSE(Owns(c.skin));
            EXPECT_EQ(Game().Stars(), c.stars) << "nothing paid";
            EXPECT_TRUE(Displayed("Unlock"));
            EXPECT_EQ(Analytics().size(), logged);
        }
        // The character, the slot and the way on are left alone.
        EXPECT_EQ(Game().Character, c.character);
        EXPECT_EQ(Game().CurrentSkin, 2);
        EXPECT_TRUE(Requests().empty());
        // Gives the shaking time to end, or the next case would find this one's elements still in
        // the set.
        Step(40);
    }
}

TEST_F(SkinsMenuTest, ASkinIsPaidForOnceWhateverIsPressedAgain) {
    At(CharacterName::Rollie, 2, 20);
    Tap("UnlockButton");
    // The first press takes 7 of the 20 stars; a second charge would leave 6 instead of 13.
    PressAnyway("UnlockButton");
    EXPECT_EQ(Game().Stars(), 13);
    // The skin's other slot is owned with it.
    Tap("Next");
    // Next moves from slot 2 to slot 3, which is the same skin's own picture, so it has no lock
    // and a press costs nothing.
    EXPECT_FALSE(Displayed("Unlock"));
    PressAnyway("UnlockButton");
    EXPECT_EQ(Game().Stars(), 13);
    // And a fresh showing, as after a restart, still knows it.
    ShowOther();
    // The balance is put back to 20, so an unchanged 20 after the press shows that ownership, not
    // a lack of stars, stops the purchase.
    At(CharacterName::Rollie, 2, 20);
    PressAnyway("UnlockButton");
    EXPECT_EQ(Game().Stars(), 20);
    const std::vector<std::string> logged = Analytics();
    // Counts over the whole test: four presses, one purchase logged.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "skin_unlock(name=TonyCat)"), 1);
}

TEST_F(SkinsMenuTest, GoWearsOnlyAnOwnedSlotIntoTheLobby) {
    struct Case {
        CharacterName character;
        int slot;
        bool goes;
    };
    const Case cases[] = {
        {CharacterName::Rollie, 1, true},
        {CharacterName::Rollie, 2, false},
        {CharacterName::Suk, 2, false},
        {CharacterName::Suk, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::ToString(c.character)) + " slot " + std::to_string(c.slot));
        // Fifty stars would pay for the locked Rollie and Suk slots, so a refusal here comes from
        // ownership alone, and the unchanged balance shows that Go does not buy the skin on the
        // way.
        At(c.character, c.slot, 50);
        const size_t requests = Requests().size();
        Tap("Go");
        EXPECT_EQ(Game().CurrentSkin, c.slot);
        if (c.goes) {
            EXPECT_EQ(Requests().back(), "LobbyInit");
            EXPECT_EQ(Analytics().back(), "character_pick(name=" + std::string(Engine::ToString(c.character)) + ")");
        } else {
            EXPECT_EQ(Requests().size(), requests);
            EXPECT_EQ(Shaking(), std::set<std::string>{"Unlock"});
            EXPECT_EQ(Game().Stars(), 50);
        }
        Step(40);
    }
    // A character the player does not own is never sent into the lobby, whatever slot is shown.
    At(CharacterName::Eg, 0, 50);
    // Slot 0 carries no lock of its own, so what stops Go here is the character not being owned.
    const size_t requests = Requests().size();
    Tap("Go");
    EXPECT_EQ(Requests().size(), requests);

    At(CharacterName::Rollie, 0, 0);
    Tap("Back");
    Tap("PlusButton");
    const std::vector<std::string> requested = Requests();
    // Requests from the loop above are still in the list, so only the last two are compared. The
    // two cases that go have each added one, so stepping back two from the end stays inside the
    // vector.
    EXPECT_EQ(std::vector<std::string>(requested.end() - 2, requested.end()),
              (std::vector<std::string>{"Menu", "Store"}));
}

TEST_F(SkinsMenuTest, TheGalleryButtonsActOnlyOnAnOwnedCustomisableSlotAndTheSavedPathIsShown) {
    // Both recorders run through all three slots. One entry each at the end means that the owned
    // slot acted once and the forced presses on the other two sent nothing.
    Testing::BusRecorder uploads(EventEmitter::OnTextureUpload);
    Testing::BusRecorder downloads(EventEmitter::OnTextureDownload);
    At(CharacterName::Rollie, 1, 0);
    Tap("Upload");
    Tap("Download");
    At(CharacterName::Rollie, 3, 0);  // Tony Cat's own picture, not owned yet
    PressAnyway("Upload");
    PressAnyway("Download");
    At(CharacterName::Rollie, 0, 0);  // no picture of its own
    PressAnyway("Upload");
    EXPECT_EQ(uploads.Texts(), std::vector<std::string>{"OnTextureUpload(Rollie, None)"});
    EXPECT_EQ(downloads.Texts(), std::vector<std::string>{"OnTextureDownload(Rollie, None)"});

    EXPECT_FALSE(Displayed("Modal"));
    EventEmitter::EmitTextureSaved("/home/player/Pictures/Halvane/RollieTex.png");
    EXPECT_TRUE(Displayed("Modal"));
    // The text is broken after the last slash, so the folder and the file name stand on separate
    // lines.
    EXPECT_EQ(Text("Path"), "/home/player/Pictures/Halvane/\nRollieTex.png");
    Tap("Ok");
    EXPECT_FALSE(Displayed("Modal"));
    // Hidden, the screen no longer listens.
    ShowOther();
    // Sent while the screen is hidden. The modal has to stay away after the next Show too, so the
    // message may be neither heard late nor kept for later.
    EventEmitter::EmitTextureSaved("/elsewhere.png");
    Show();
    EXPECT_FALSE(Displayed("Modal"));
}

TEST_F(SkinsMenuTest, AGalleryPictureTheReaderRefusesChangesNeitherThePictureNorTheProfile) {
    // The process id in the folder name keeps test processes that run side by side out of each
    // other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("halvane-skins-menu-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string picked = (dir / "huge.png").string();
    {
        // One row of 4097 pixels at 4 bytes each, 16388 bytes in all. The picture comes from the
        // engine's own encoder, so it is its size and not damaged data that the reader is meant to
        // refuse.
        const auto huge = Engine::Texture::FromPixels(4097, 1, std::vector<uint8_t>(4097 * 4, 9))->EncodePng();
        // The stream is a temporary, closed at the end of the statement, so the whole file is on
        // disk before the picker offers it.
        std::ofstream(picked, std::ios::binary)
            .write(reinterpret_cast<const char*>(huge.data()), static_cast<std::streamsize>(huge.size()));
    }
    // Answers at once with the prepared file, so the upload has run its course by the time Tap
    // returns. The path is captured by value because the gallery holds on to the picker until it
    // is reset.
    Engine::Gallery::SetPicker(
        [picked](const std::filesystem::path&, Engine::Gallery::PickCallback done) { done(picked); });
    const auto shipped = Engine::Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 200));
    const auto material = Engine::Material::Create("Lit");
    material->SetMainTexture(shipped);
    auto* textures = Engine::GameObject::Create("TextureController")->AddComponent<Skins::TextureController>();
    // One entry in each list ties Rollie in TonyCat to this material. They are filled before the
    // first Step, so the controller has them when its frames begin.
    textures->Characters = {CharacterName::Rollie};
    textures->Skins = {Types::Skin::TonyCat};
    textures->Materials = {material};
    Step();

    Game().SetSkinsUnlocked({{"TonyCat", true}});
    At(CharacterName::Rollie, 3, 12);
    // Announced ahead of the tap, since the error is logged during it.
    ExpectLogError("Couldn't load texture from " + picked);
    Tap("Upload");
    // Compares the texture object itself, so even a new texture with equal pixels would fail.
    EXPECT_EQ(material->mainTexture(), shipped);
    EXPECT_EQ(Game().Stars(), 12);
    EXPECT_TRUE(Owns("TonyCat"));
    EXPECT_EQ(Game().CurrentSkin, 3);
    // The picker is static and would offer later tests a file that the next line deletes.
    Engine::Gallery::ResetForTests();
    std::filesystem::remove_all(dir);
}
