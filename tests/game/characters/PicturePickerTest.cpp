// The in-game list of pictures: which pictures it offers, and that a choice or a cancel is answered
// once the list is gone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Diagnostics.h"
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/UIDocument.h"
#include "game/characters/Skins/PicturePicker.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using Skins::PicturePicker;

namespace {

class PicturePickerTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id keeps test programs running side by side out of each other's folder;
        // clearing it first removes what an aborted run with the same id may have left.
        dir = std::filesystem::temp_directory_path() / ("halvane-pictures-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Halvane");
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dir);
    }

    // A file `age` seconds old.
    void Write(const std::filesystem::path& path, int age) {
        std::ofstream(path) << "x";
        // The age is set by hand because files written in quick succession could share a time,
        // which would leave the newest-first order to chance.
        std::filesystem::last_write_time(path,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age));
    }

    PicturePicker* MakePicker() {
        GameObject* go = GameObject::Create("PicturePicker");
        // Created inactive, so the list stays hidden until the picker shows it.
        GameObject* list = GameObject::Create("List", &go->transform(), false);
        auto* document = list->AddComponent<Engine::UI::UIDocument>();
        Engine::UI::Diagnostics diagnostics;
        document->SetAsset(Engine::UI::DocumentAsset::Parse(
            R"(<Document><VisualElement name="Pictures"/><Button name="Cancel" text="Cancel"/></Document>)", "test", "",
            diagnostics));
        auto* picker = go->AddComponent<PicturePicker>();
        picker->Document = document;
        return picker;
    }

    std::vector<Engine::UI::Button*> Buttons(PicturePicker& picker) {
        // Selects by class, which leaves out Cancel: the document gives it no class, and the
        // picture buttons are added by Show.
        return picker.Document->rootVisualElement()->Query<Engine::UI::Button>("", "picture");
    }

    std::filesystem::path dir;
};

TEST_F(PicturePickerTest, OffersTheNewestPngPicturesOfTheAlbumAndThePicturesFolder) {
    Write(dir / "Halvane" / "TonyTex.png", 30);
    Write(dir / "holiday.PNG", 10);
    // This file and the folder below are newer than the pictures, so either would come first if
    // the ending or the kind of entry were not checked. The capitals in holiday.PNG check that the
    // ending's case does not matter.
    Write(dir / "notes.txt", 0);
    std::filesystem::create_directories(dir / "folder.png");
    // Ages run from 1000 to 1009 s, which makes old0 the newest of these and third overall. With
    // the two above there are twelve pictures, enough to fill the list to MAX_PICTURES.
    for (int i = 0; i < 10; ++i) Write(dir / ("old" + std::to_string(i) + ".png"), 1000 + i);
    const std::vector<std::filesystem::path> offered = PicturePicker::Pictures(dir);
    ASSERT_EQ(offered.size(), static_cast<size_t>(PicturePicker::MAX_PICTURES));
    EXPECT_EQ(offered[0], dir / "holiday.PNG");
    EXPECT_EQ(offered[1], dir / "Halvane" / "TonyTex.png");
    EXPECT_EQ(offered[2], dir / "old0.png");
    // A folder that does not exist gives an empty list and no exception.
    EXPECT_TRUE(PicturePicker::Pictures(dir / "missing").empty());
}

TEST_F(PicturePickerTest, AChoiceOrACancelIsAnsweredAtTheNextFrameWithTheListGone) {
    Write(dir / "cat.png", 5);
    PicturePicker* picker = MakePicker();
    std::vector<std::optional<std::string>> answers;
    auto record = [&answers](const std::optional<std::string>& path) { answers.push_back(path); };

    picker->Show(dir, record);
    ASSERT_TRUE(picker->shown());
    const std::vector<Engine::UI::Button*> buttons = Buttons(*picker);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->text(), "cat.png");
    buttons[0]->clicked.Invoke();
    // The click only notes the choice; the answer comes with the next frame, when the list is
    // already hidden.
    EXPECT_TRUE(answers.empty());
    Step();
    EXPECT_FALSE(picker->shown());
    // The answer is the full path, although the button shows just the file name.
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{(dir / "cat.png").string()}));

    picker->Show(dir, record);
    picker->Document->rootVisualElement()->Q<Engine::UI::Button>("Cancel")->clicked.Invoke();
    Step();
    EXPECT_FALSE(picker->shown());
    // Two answers for two showings: the earlier choice is not given again when the list is
    // reopened and cancelled.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], std::nullopt);
}

}  // namespace
