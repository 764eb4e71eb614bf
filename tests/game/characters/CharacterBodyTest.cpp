// The characters' real templates standing on a floor: their looks and the forms their abilities take
// stand on it, the player's camera never looks out from inside the character's own body, Razzy's berry
// keeps her body out of sight whatever the camera does, Celestia's lens sits on her chest and her
// return gives back her heading, and Roro melts whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/templates/characters/Characters.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/characters/Traits/CameraTargetBehavior.h"
#include "game/characters/Traits/CelestiaSpecialBehavior.h"
#include "game/characters/Traits/MoveBehavior.h"
#include "game/characters/Traits/RoroTimeBehavior.h"
#include "game/characters/Traits/SsanikMoveBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "tests/game/characters/CharacterFixture.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Types::CharacterName;

namespace {

// Taken from the trait itself, so that the walls built here stay on the layer its occlusion check
// looks at.
constexpr int CAMERA_LAYER = Traits::CameraTargetBehavior::CAMERA_BLOCK_LAYER;

// Works on the registered templates instead of the hand-built character of the base. Stand sets
// the inherited `character`, and Rig and WallBehind read it, so Stand has to come first in each
// test.
class CharacterBodyTest : public Testing::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        Content::RegisterCharacterTemplates();
        GameObject* registries = GameObject::Create("MoreRegistries");
        registries->AddComponent<Registries::CharactersRegistry>();
        registries->AddComponent<Registries::LiveCharactersRegistry>();
    }

    // The character's template dropped onto the floor and settled there.
    GameObject* Stand(CharacterName name, float yaw = 0) {
        // Starts above the floor and falls for 40 fixed steps, so the height measured afterwards
        // is where physics left it and not where it was placed.
        character = Engine::Templates::Instantiate(Content::CharacterTemplateName(name), {0, 1.2f, 0},
                                                   Engine::Quaternion::Euler(0, yaw, 0));
        FixedSteps(40);
        return character;
    }
    // Both checks are needed: a renderer can be switched off while its object stays active, and an
    // enabled one can sit in a form whose object is inactive.
    static std::vector<Engine::Renderer*> Drawn(GameObject& root) {
        std::vector<Engine::Renderer*> drawn;
        for (Engine::Renderer* renderer : root.GetComponentsInChildren<Engine::Renderer>()) {
            if (renderer->enabled() && renderer->gameObject().activeInHierarchy()) drawn.push_back(renderer);
        }
        return drawn;
    }
    // Grows from the first renderer's box, because starting from an empty box would pull the
    // origin in. An empty list makes at(0) throw, so a missing look fails the test instead of
    // giving a made-up size.
    static Engine::Bounds Around(const std::vector<Engine::Renderer*>& renderers) {
        Engine::Bounds box = renderers.at(0)->bounds();
        for (Engine::Renderer* renderer : renderers) box.Encapsulate(renderer->bounds());
        return box;
    }
    // Takes inactive renderers too, so it also measures parts that are not shown at the moment.
    static Engine::Bounds Around(GameObject& part) {
        return Around(part.GetComponentsInChildren<Engine::Renderer>(true));
    }
    // The rig leaves the character at its first frame; the walking traits keep it.
    Traits::CameraBehavior* Rig() const {
        // A character must carry one of the two walking traits: without the first, the second is
        // used unchecked.
        if (auto* move = character->GetComponent<Traits::MoveBehavior>()) return move->CameraBehavior.Get();
        return character->GetComponent<Traits::SsanikMoveBehavior>()->CameraBehavior.Get();
    }
    // A wall on the camera's layer across the rig's view, `distance` from the pivot along its ray.
    GameObject* WallBehind(float distance) const {
        Traits::CameraBehavior* rig = Rig();
        const auto* occlusion = rig->GetComponent<Traits::CameraTargetBehavior>();
        const Vector3 pivot = rig->transform().position();
        const Vector3 along = (occlusion->From->transform().position() - pivot).Normalized();
        GameObject* wall = Box("Wall", pivot + along * distance, {4, 4, 0.1f}, CAMERA_LAYER);
        wall->transform().SetRotation(rig->transform().rotation());
        return wall;
    }
};

TEST_F(CharacterBodyTest, EveryLookStandsOnTheFloor) {
    for (CharacterName name : Content::PLAYABLE_CHARACTERS) {
        SCOPED_TRACE(std::string(Engine::ToString(name)));
        GameObject* made = Stand(name);
        // The floor's top is at y = 0, so the lowest point of the drawn boxes is itself the gap,
        // or the depth sunk in.
        const float feet = Around(Drawn(made->transform().Find("Skin0")->gameObject())).min().y;
        EXPECT_NEAR(feet, 0.0f, 0.025f) << "the lowest part of the look against the floor's top";
        // Removed before the next one is dropped at the same spot, or the two would collide.
        Engine::Destroy(made);
        Step(1, 0);
    }
}

TEST_F(CharacterBodyTest, RazzysBerryStandsOnTheFloorAndHidesHerBodyWhateverTheCameraDoes) {
    GameObject* razzy = Stand(CharacterName::Razzy);
    GameObject& skin = razzy->transform().Find("Skin0")->gameObject();
    GameObject& berry = razzy->transform().Find("BerryForm")->gameObject();
    auto bodyShown = [&] {
        const auto drawn = Drawn(skin);
        return !drawn.empty();
    };
    // Makes sure the body is drawn to begin with; otherwise the checks that it is hidden would
    // prove nothing.
    ASSERT_TRUE(bodyShown());
    EventEmitter::EmitSpecial();
    ASSERT_TRUE(berry.activeInHierarchy());
    EXPECT_NEAR(Around(berry).min().y, 0.0f, 0.025f) << "the berry sits on the floor";
    struct Moment {
        const char* what;
        float wall;  // metres from the pivot; 0 for none
        int steps;
    };
    // Two things switch the same renderers: the berry and the occlusion check. The risky moment is
    // the last, when the camera is clear again and the occlusion check would turn the body back on
    // in the middle of the berry.
    for (const Moment m : {Moment{"after a fixed step", 0, 1}, Moment{"a second later", 0, 50},
                           Moment{"with the camera pushed close", 0.3f, 5}, Moment{"once it is clear again", 0, 5}}) {
        GameObject* wall = m.wall > 0 ? WallBehind(m.wall) : nullptr;
        FixedSteps(m.steps);
        // A frame follows the fixed steps, so that whatever either kind of update does to the
        // renderers has happened before the look is checked.
        Step(1, 0);
        EXPECT_FALSE(bodyShown()) << m.what;
        if (wall) {
            Engine::Destroy(wall);
            Step(1, 0);
        }
    }
    // The moments above used 1 + 50 + 5 + 5 = 61 fixed steps; 200 more outlast the berry.
    FixedSteps(200);
    EXPECT_FALSE(berry.activeInHierarchy());
    EXPECT_TRUE(bodyShown()) << "back after the berry";
}

TEST_F(CharacterBodyTest, TheCameraNeverLooksOutFromInsideTheCharactersBody) {
    for (CharacterName name : Content::PLAYABLE_CHARACTERS) {
        SCOPED_TRACE(std::string(Engine::ToString(name)));
        GameObject* made = Stand(name);
        const auto& list = Rig()->GetComponent<Traits::CameraTargetBehavior>()->RendererList;
        // Inactive renderers are included, so forms that an ability shows later must be in the
        // rig's list as well.
        for (Engine::Renderer* part : made->GetComponentsInChildren<Engine::Renderer>(true)) {
            EXPECT_TRUE(std::any_of(list.begin(), list.end(), [part](const auto& ref) { return ref.Get() == part; }))
                << part->gameObject().name() << " is not hidden with the rest of the body";
        }
        Engine::Camera* camera = Rig()->Camera.Get();
        // Walks the wall in from 2.5 m to about 0.05 m. The limit is 0.04 so that rounding in the
        // repeated subtraction cannot drop the last distance.
        for (float distance = 2.5f; distance > 0.04f; distance -= 0.05f) {
            GameObject* wall = WallBehind(distance);
            FixedSteps(1);
            Step(1, 0);
            const Vector3 eye = camera->transform().position();
            for (Engine::Renderer* renderer : Drawn(*made)) {
                Engine::Bounds box = renderer->bounds();
                // Extents are half sizes, so this widens the box by the near plane's distance on
                // every side: an eye just outside a mesh would still cut into it.
                box.extents = box.extents + Vector3::One() * camera->nearClipPlane;
                EXPECT_FALSE(box.Contains(eye)) << renderer->gameObject().name() << " is drawn around the camera "
                                                << "with a wall " << distance << " m behind";
            }
            Engine::Destroy(wall);
            Step(1, 0);
        }
        FixedSteps(1);
        // Hiding the body for good would pass every check in the loop above; this one rules that
        // out.
        EXPECT_FALSE(Drawn(made->transform().Find("Skin0")->gameObject()).empty()) << "shown again with the view clear";
        Engine::Destroy(made);
        Step(1, 0);
    }
}

TEST_F(CharacterBodyTest, CelestiasLensIsOnHerChestAndHerReturnGivesBackHerHeading) {
    GameObject* celestia = Stand(CharacterName::Celestia);
    const Engine::Bounds look = Around(celestia->transform().Find("Skin0")->gameObject());
    for (const char* part : {"Lens", "Shutter"}) {
        // Measured as a share of her height: for a look 1 m tall on the floor, the centre must lie
        // between 0.45 and 0.75 m.
        const float y = Around(celestia->transform().Find(part)->gameObject()).center.y;
        EXPECT_GT(y, look.min().y + 0.45f * look.size().y) << part;
        EXPECT_LT(y, look.min().y + 0.75f * look.size().y) << part << ": below her head";
    }

    // The save and load events carry this id to say which character they are for.
    const int id = celestia->GetInstanceID();
    const Vector3 saved = celestia->transform().position();
    const float heading = celestia->transform().eulerAngles().y;
    EventEmitter::EmitCelestiaSave(id);
    // Walks off sideways, which turns her.
    EventEmitter::EmitMovement({1, 0, 0});
    FixedSteps(60);
    // Stops her before the load, so that no walking input turns her again once she is back.
    EventEmitter::EmitMovement(Vector3::Zero());
    FixedSteps(5);
    // She must have turned clearly away first, or the heading check at the end would pass with
    // nothing restored. DeltaAngle takes the short way round, so 350 and 10 are 20 apart.
    ASSERT_GT(std::fabs(Engine::Mathf::DeltaAngle(celestia->transform().eulerAngles().y, heading)), 45.0f);
    EventEmitter::EmitCelestiaLoad(id);
    FixedSteps(80);
    EXPECT_LT((celestia->transform().position() - saved).Magnitude(), 0.1f);
    EXPECT_LT(std::fabs(Engine::Mathf::DeltaAngle(celestia->transform().eulerAngles().y, heading)), 1.0f)
        << "standing still after the return she faces as she did at the save";
}

TEST_F(CharacterBodyTest, AsRoroMeltsHerFaceAndArmsGoDownWithHerBody) {
    GameObject* roro = Stand(CharacterName::Roro);
    GameObject& body = roro->transform().Find("Skin0")->gameObject().transform().Find("Body")->gameObject();
    // Several renderers can share a name, as both arms do, so the highest top is taken. A name
    // that matches nothing gives -100 before and after, which then fails the comparison instead of
    // passing unnoticed.
    auto top = [&](const char* part) {
        float highest = -100;
        for (Engine::Renderer* renderer : body.GetComponentsInChildren<Engine::Renderer>()) {
            if (renderer->gameObject().name() == part) highest = std::max(highest, renderer->bounds().max().y);
        }
        return highest;
    };
    const std::vector<const char*> parts = {"Scoop", "Arm", "Hand", "Smile"};
    std::vector<float> full;
    // Measured before the melting starts and kept in the order of `parts`, so that the same index
    // compares a part with itself.
    for (const char* part : parts) full.push_back(top(part));
    // The melt is set straight to 1 in the game state rather than played through; a few fixed
    // steps let the body follow.
    game->RoroTime = 1;
    FixedSteps(3);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_LT(top(parts[i]), full[i] - 0.1f) << parts[i] << " stayed up as she melted";
    }
}

}  // namespace
