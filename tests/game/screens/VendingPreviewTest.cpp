// The vending scene part's preview: it waits inactive for the vending state, its camera draws over
// the main one and holds one item in view, follows the browsing, and comes back on the item the
// state opens on however the last visit ended.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/VendingPreview.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "tests/support/EngineFixture.h"

using Types::Items;

namespace {

class VendingPreviewTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game = Engine::GameObject::Create("GameState")->AddComponent<Core::GameState>();
        preview = Content::BuildVendingPreview();
        camera = preview->GetComponentInChildren<Engine::Camera>(true);
        ASSERT_NE(camera, nullptr);
    }
    // Where on the preview camera's view the middle of the item's model sits (x, y 0..1 across).
    Engine::Vector3 OnView(Items item) const {
        Engine::Transform* holder = preview->transform().Find(Engine::ToString(item));
        EXPECT_NE(holder, nullptr) << Engine::ToString(item);
        return holder ? camera->WorldToViewportPoint(holder->position() + Engine::Vector3{0, 0.4f, 0})
                      : Engine::Vector3{};
    }
    // As entering Vending does: the item it opens on, then the part.
    void Open() {
        game->PreviewItem = Items::Beans;
        preview->SetActive(true);
    }
    void Browse(Items item) {
        game->PreviewItem = item;
        Core::EventEmitter::EmitPreviewItemSet();
    }

    Core::GameState* game = nullptr;
    Engine::GameObject* preview = nullptr;
    Engine::Camera* camera = nullptr;
};

bool InMiddle(Engine::Vector3 p) { return p.z > 0 && p.x > 0.35f && p.x < 0.65f && p.y > 0.3f && p.y < 0.7f; }
bool OutOfView(Engine::Vector3 p) { return p.x < 0 || p.x > 1; }

}  // namespace

TEST_F(VendingPreviewTest, WaitsInactiveAndDrawsOverTheMainCamera) {
    EXPECT_EQ(preview->name(), "VendingScene");
    EXPECT_FALSE(preview->activeSelf());
    EXPECT_GT(camera->depth, 0) << "drawn after the main camera";
    EXPECT_EQ(camera->clearFlags, Engine::CameraClearFlags::SolidColor) << "no floor shows through";
}

TEST_F(VendingPreviewTest, TheCameraHoldsTheBrowsedItemAloneInTheMiddle) {
    Open();
    for (Items item : {Items::Beans, Items::HorseMilk, Items::Alarm, Items::Banana, Items::Beans}) {
        SCOPED_TRACE(Engine::ToString(item));
        Browse(item);
        for (Items other : Engine::EnumNames<Items>::Values()) {
            if (other == item) {
                EXPECT_TRUE(InMiddle(OnView(other)));
            } else {
                EXPECT_TRUE(OutOfView(OnView(other))) << Engine::ToString(other) << " shows too";
            }
        }
    }
}

TEST_F(VendingPreviewTest, EveryVisitStartsOnTheItemTheStateOpensOn) {
    Open();
    Browse(Items::Banana);
    preview->SetActive(false);
    Open();
    EXPECT_TRUE(InMiddle(OnView(Items::Beans))) << "not where the last visit left it";
    EXPECT_TRUE(OutOfView(OnView(Items::Banana)));
}
