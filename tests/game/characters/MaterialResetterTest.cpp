// The skin material reset: shipped pictures back on their materials, the one resetter kept across
// scene loads, and the main scene's start-up undoing the gallery's replacements.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/characters/Skins/CoreServices.h"
#include "game/characters/Skins/MaterialResetter.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/GameState.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/LogRecorder.h"

using Engine::GameObject;
using Engine::Material;
using Engine::Texture;
using Skins::MaterialResetter;

namespace {

// Checks that a resetter puts shipped textures back on materials, and when that happens. Each test
// makes materials that begin on a shipped texture, swaps some for gallery ones, and reads back by
// texture identity which of the two every material shows. The first tests call Init directly; the
// later ones go through registered scenes, whose builders make a new resetter on every load around
// the same shared materials. The materials belong to the test and outlive the scenes, so a
// replacement lasts until something resets it. Scene loads and destruction take effect at the end
// of a frame, which is why steps come before the checks.
std::shared_ptr<Texture> Pixel(uint8_t shade) { return Texture::FromPixels(1, 1, {shade, shade, shade, 255}); }

// Materials that start on their shipped picture, and a gallery picture of each.
struct SkinMaterials {
    // The three lists run in parallel: index i is one material with its own shipped and gallery
    // texture.
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> shipped;
    std::vector<std::shared_ptr<Texture>> gallery;

    explicit SkinMaterials(int count) {
        for (int i = 0; i < count; ++i) {
            materials.push_back(Material::Create("Lit"));
            // Shipped shades count up from 200 and gallery shades from 10, but the checks compare
            // pointers, so the shades only make the pictures differ.
            shipped.push_back(Pixel(static_cast<uint8_t>(200 + i)));
            gallery.push_back(Pixel(static_cast<uint8_t>(10 + i)));
            materials.back()->SetMainTexture(shipped.back());
        }
    }
    void ReplaceFromGallery(size_t i) { materials[i]->SetMainTexture(gallery[i]); }
    // What each material shows: "shipped", "gallery" or "other"; "missing" for a null entry.
    std::vector<std::string> Shown(const std::vector<std::shared_ptr<Material>>& list) const {
        // Entry i of the list is compared with textures i of this object, so the list may be
        // shorter than the skins but not longer, and must keep their order.
        std::vector<std::string> names;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) {
                names.push_back("missing");
                continue;
            }
            const auto texture = list[i]->mainTexture();
            names.push_back(texture == shipped[i] ? "shipped" : texture == gallery[i] ? "gallery" : "other");
        }
        return names;
    }
};

class MaterialResetterTest : public Testing::ProfileFixture {
protected:
    static MaterialResetter* MakeResetter(const SkinMaterials& skins) {
        auto* resetter = GameObject::Create("MaterialResetter")->AddComponent<MaterialResetter>();
        // The resetter gets its own lists of the same shared materials. A test can shorten a list
        // or null an entry there without changing the skins, while a texture set through either
        // list shows in both.
        resetter->Materials = skins.materials;
        resetter->Textures = skins.shipped;
        return resetter;
    }
};

}  // namespace

TEST_F(MaterialResetterTest, InitPutsEachShippedPictureBackOnlyWhenTheListsPair) {
    struct Case {
        const char* name;
        int materials;
        int textures;
        int missingMaterial;  // index authored as null, -1 for none
        std::vector<std::string> expected;
    };
    // Lists of unequal length reset nothing at all, not even the pairs they do have: with three
    // materials and two textures all three stay on the gallery. A null material stops the pass
    // where it stands, so with index 1 missing, 0 is put back and 2 is not.
    const Case cases[] = {
        {"two pairs", 2, 2, -1, {"shipped", "shipped"}},
        {"four pairs", 4, 4, -1, {"shipped", "shipped", "shipped", "shipped"}},
        {"three materials, two textures", 3, 2, -1, {"gallery", "gallery", "gallery"}},
        {"two materials, three textures", 2, 3, -1, {"gallery", "gallery"}},
        {"a missing material ends the pass", 3, 3, 1, {"shipped", "missing", "gallery"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a fresh engine, because a resetter kept from the case before would make
        // this one the later copy, which destroys itself.
        ResetEngine();
        // Built to the longer of the two counts so that each list can then be cut down to its own:
        // 3 and 2 give three skins and a texture list cut to two.
        SkinMaterials skins(std::max(c.materials, c.textures));
        for (size_t i = 0; i < skins.materials.size(); ++i) skins.ReplaceFromGallery(i);
        auto* resetter = MakeResetter(skins);
        resetter->Materials.resize(c.materials);
        resetter->Textures.resize(c.textures);
        if (c.missingMaterial >= 0) resetter->Materials[c.missingMaterial] = nullptr;

        Testing::LogRecorder log;
        resetter->Init();

        EXPECT_EQ(skins.Shown(resetter->Materials), c.expected);
        EXPECT_EQ(log.Lines(Engine::LogLevel::Info), std::vector<std::string>{}) << "nothing reported";
    }
}

TEST_F(MaterialResetterTest, InitPutsBackOnlyTheReplacedPictureAndLeavesTheOthers) {
    SkinMaterials skins(3);
    auto* resetter = MakeResetter(skins);
    // Replaced after the resetter was made, so Init has to work from the textures it was given and
    // not from what the materials show.
    skins.ReplaceFromGallery(1);
    resetter->Init();
    EXPECT_EQ(skins.Shown(skins.materials), (std::vector<std::string>{"shipped", "shipped", "shipped"}));
    // A second replacement after the reset lasts until the next Init.
    skins.ReplaceFromGallery(0);
    EXPECT_EQ(skins.Shown(skins.materials), (std::vector<std::string>{"gallery", "shipped", "shipped"}));
    resetter->Init();
    EXPECT_EQ(skins.Shown(skins.materials), (std::vector<std::string>{"shipped", "shipped", "shipped"}));
}

TEST_F(MaterialResetterTest, FirstResetterIsKeptAcrossSceneLoadsAndALaterCopyDestroysItself) {
    SkinMaterials skins(2);
    // Runs on every load of the scene, so loading it again makes a second resetter while the first
    // is still there.
    Engine::SceneManager::Register("Main", [&] { MakeResetter(skins); });
    Engine::SceneManager::Register("Other", [] { GameObject::Create("Floor"); });
    ASSERT_TRUE(Engine::SceneManager::LoadSceneImmediate("Main"));
    Step();
    // The reference turns false once its object is destroyed, so it can be tested safely after
    // each load, where a plain pointer would dangle.
    Engine::Ref<MaterialResetter> first(MaterialResetter::Current());
    ASSERT_TRUE(first);

    // The scene without a resetter shows that the first one survives a load; going back to the
    // first scene builds a copy, which must give way to it.
    for (const char* scene : {"Other", "Main"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(Engine::SceneManager::LoadScene(scene));
        Step();  // replaced at the end of this frame
        Step();  // a copy's own destruction waits for the end of a frame too
        ASSERT_EQ(Engine::SceneManager::ActiveSceneName(), scene);
        ASSERT_TRUE(first) << "kept across the load";
        EXPECT_EQ(MaterialResetter::Current(), first.Get());
        EXPECT_EQ(Engine::World::Current().FindObjectsOfType<MaterialResetter>(true).size(), 1u)
            << "the copy in the loaded scene is gone";
    }

    // Once the first is gone the next one made takes its place.
    Engine::Destroy(&first->gameObject());
    // Destruction waits for the end of the frame, so the reference and Current are only checked
    // after this step.
    Step();
    ASSERT_FALSE(first);
    EXPECT_EQ(MaterialResetter::Current(), nullptr);
    auto* next = MakeResetter(skins);
    EXPECT_EQ(MaterialResetter::Current(), next);
    // Leaves a frame for the new resetter to disappear if it took itself for a copy.
    Step();
    EXPECT_EQ(MaterialResetter::Current(), next) << "and it stays";
}

TEST_F(MaterialResetterTest, StartingTheMainSceneAgainUndoesEveryReplacement) {
    Skins::CoreServices::Register();
    SkinMaterials skins(2);
    Engine::SceneManager::Register("Main", [&] {
        GameObject::Create("GameState")->AddComponent<Core::GameState>();
        GameObject::Create("Jobs")->AddComponent<Common::Jobs>();
        GameObject::Create("CoreReducer")->AddComponent<Core::CoreReducer>();
        MakeResetter(skins);
    });
    Engine::SceneManager::Register("Online", [] { GameObject::Create("Arena"); });
    // Only the start-up's last job resets, so each start is given all its frames.
    constexpr int START_UP_FRAMES = 6;

    // A main scene without screens: the state machine says it has nothing to show them on.
    ExpectLogError("CoreReducer: no screen manager to render Loading");
    ASSERT_TRUE(Engine::SceneManager::LoadSceneImmediate("Main"));
    // Replaced between the load and the first frame, so the start-up jobs are what must put it
    // back.
    skins.ReplaceFromGallery(0);
    Step(START_UP_FRAMES);
    EXPECT_EQ(skins.Shown(skins.materials), (std::vector<std::string>{"shipped", "shipped"}));

    skins.ReplaceFromGallery(0);
    skins.ReplaceFromGallery(1);
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Online"));
    // The same number of frames as a main scene start, so the gallery textures are not still there
    // merely for want of time.
    Step(START_UP_FRAMES);
    EXPECT_EQ(skins.Shown(skins.materials), (std::vector<std::string>{"gallery", "gallery"}))
        << "another scene leaves the replacements";

    ASSERT_TRUE(Engine::SceneManager::LoadScene("Main"));
    // This frame only brings the scene in. The textures are still the gallery's, which shows that
    // loading alone resets nothing and the start-up frames below do.
    Step();
    EXPECT_EQ(skins.Shown(skins.materials), (std::vector<std::string>{"gallery", "gallery"}));
    Step(START_UP_FRAMES);
    EXPECT_EQ(skins.Shown(skins.materials), (std::vector<std::string>{"shipped", "shipped"}));
}
