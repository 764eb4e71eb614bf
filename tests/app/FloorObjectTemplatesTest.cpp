// The floor objects' templates as their behaviours and the floor rely on them: each builds without an
// error, can be reached from its front, shows and hides whole where its behaviour hides one renderer,
// holds its moving parts the way they are turned, and the elevator closes, blocks and keeps the exits
// clear of where the player starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/templates/FloorObjects.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "game/core/Core/EventEmitter.h"
#include "game/world/Interactable/ItemBox.h"
#include "game/world/Machines/Machine.h"
#include "tests/support/EngineFixture.h"

using Engine::Collider;
using Engine::GameObject;
using Engine::Physics;
using Engine::Renderer;
using Engine::Vector3;

namespace {

// Tests get their objects in two ways. Instantiating a template by name gives the object as the
// floor uses it, behaviours included; calling a Build function on an empty object returns a struct
// of its parts, so that single parts can be checked. The helpers then ask what a player would
// meet: which colliders are at a point, what is drawn, and which way a part is turned.
class FloorObjectTemplatesTest : public Testing::EngineFixture {
protected:
    // Runs before each test. The base fixture is set up first, and the templates are registered
    // before a test instantiates one by name. Audio goes headless before anything with an
    // AudioSource is built.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Audio::SetHeadless(true);
        Content::RegisterFloorObjectTemplates();
    }

    // The colliders overlapping a ball of `radius` at `at`, triggers included.
    static std::vector<Collider*> Touching(Vector3 at, float radius = 0.3f) {
        // The query must see objects where they are now. Tests call this straight after building
        // or moving something, without a step in between, so the transforms are synced first.
        Physics::SyncTransforms();
        return Physics::OverlapSphere(at, radius, Physics::ALL_LAYERS, true);
    }
    static bool Touches(Vector3 at, const GameObject* object) {
        std::vector<Collider*> all = Touching(at);
        // Only a collider on the object itself counts, not one on its children. That is how a test
        // tells the reach volume on a root from the solid parts below it.
        return std::any_of(all.begin(), all.end(), [&](Collider* c) { return &c->gameObject() == object; });
    }
    // Every renderer drawn now under `root`.
    static std::vector<Renderer*> Drawn(const GameObject& root) {
        std::vector<Renderer*> drawn;
        // Parts under an inactive object, such as a box's waiting effect, are left out here; the
        // enabled check then drops renderers that are switched off one by one.
        for (Renderer* r : root.GetComponentsInChildren<Renderer>()) {
            if (r->enabled()) drawn.push_back(r);
        }
        return drawn;
    }
    // Where a part's local up points in the world: the way a lever or a needle points.
    static Vector3 Up(const GameObject* part) { return part->transform().up(); }
};

}  // namespace

TEST_F(FloorObjectTemplatesTest, EveryTemplateBuildsWithItsSoundsAndPictures) {
    for (const char* name :
         {Content::MACHINE_TEMPLATE, Content::ITEM_BOX_TEMPLATE, Content::DISC_TEMPLATE, Content::TV_TEMPLATE,
          Content::SWITCH_TEMPLATE, Content::BARREL_TEMPLATE, Content::ELEVATOR_TEMPLATE}) {
        // Names the template in each failure message, since all of them go through the same lines.
        SCOPED_TRACE(name);
        GameObject* object = Engine::Templates::Instantiate(name);
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(Drawn(*object).empty());
        // Passing true takes in sources on inactive objects too, such as the TV's sound, which is
        // hidden until the set is switched on.
        for (auto* source : object->GetComponentsInChildren<Engine::AudioSource>(true)) {
            // A source without a clip is accepted on one object alone, picked out by its name, so
            // renaming "BarCheck" makes this check fail.
            EXPECT_TRUE(source->clip() || source->gameObject().name() == "BarCheck") << source->gameObject().name();
        }
    }
}

TEST_F(FloorObjectTemplatesTest, APlayerInFrontOfAnInteractableHasItInReachAndBumpsIntoItsBody) {
    struct Case {
        const char* name;
        Vector3 standing;  // a character's middle, in front of the object
    };
    // The points are relative to the object, which faces +z. Touches puts a ball of radius 0.3
    // there: for the machine, at z 1.1, it covers z from 0.8 to 1.4, so the reach volume has to
    // come out at least that far.
    const Case cases[] = {
        {Content::MACHINE_TEMPLATE, {0, 0.7f, 1.1f}}, {Content::ITEM_BOX_TEMPLATE, {0, 0.5f, 0.6f}},
        {Content::DISC_TEMPLATE, {0, 0.6f, 0.5f}},    {Content::TV_TEMPLATE, {0.2f, 0.7f, 0.9f}},
        {Content::SWITCH_TEMPLATE, {0, 0.8f, 0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built at x 10 and not at the origin, to show that the reach volume moves with its
        // object; the same 10 is added to the standing points below.
        GameObject* object = Engine::Templates::Instantiate(c.name, {10, 0, 0}, Engine::Quaternion::Identity());
        EXPECT_EQ(object->tag(), "Interactable");
        std::vector<Collider*> own = object->GetComponents<Collider>();
        // Asserted because own[0] is read next. A second collider on the root would also make
        // Touches ambiguous, as it could not tell body from reach.
        ASSERT_EQ(own.size(), 1u) << "the reach volume alone is on the root";
        EXPECT_TRUE(own[0]->isTrigger());
        EXPECT_TRUE(Touches(c.standing + Vector3{10, 0, 0}, object));
        EXPECT_FALSE(Touches(c.standing + Vector3{10, 0, 3}, object)) << "nor from across the room";
        Engine::Destroy(object);
        Step();
    }
    // The objects that stand on the floor stop a character walking into them.
    for (const char* name : {Content::MACHINE_TEMPLATE, Content::ITEM_BOX_TEMPLATE, Content::TV_TEMPLATE}) {
        GameObject* object = Engine::Templates::Instantiate(name);
        Physics::SyncTransforms();
        Engine::RaycastHit hit;
        // The ray starts 3 in front, 0.3 above the floor, and runs 5 toward -z, so it ends at z -2
        // and crosses the whole object at the origin. The height is low enough to meet a body that
        // stands on the floor.
        ASSERT_TRUE(Physics::Raycast({0, 0.3f, 3}, {0, 0, -1}, 5, Physics::ALL_LAYERS, hit)) << name;
        EXPECT_TRUE(hit.transform().IsChildOf(&object->transform())) << name;
        Engine::Destroy(object);
        // The step lets the removal take effect before the next object is built in the same place.
        // A body left standing there could stop the next ray and fail the IsChildOf check.
        Step();
    }
}

TEST_F(FloorObjectTemplatesTest, TheMachineStartsEmptyAndIdleWithItsMovingPartsTurnedTheirWay) {
    // The model is built on a bare object without the Machine behaviour, so the values below are
    // those the builder itself leaves behind.
    Content::MachineParts parts = Content::BuildMachineModel(*GameObject::Create("Machine"));
    ASSERT_TRUE(parts.oil && parts.source && parts.handle && parts.steam);
    const auto oil = parts.oil->sharedMaterial();
    EXPECT_EQ(oil->shader().name(), "Fill");
    EXPECT_EQ(oil->GetFloat("_Fill"), 0.0f) << "an untouched machine's tank is empty";
    EXPECT_EQ(oil->GetColor("_EmptyColor").a, 0.0f) << "nothing is drawn above the oil but the glass";
    EXPECT_FALSE(parts.steam->activeSelf());
    EXPECT_FALSE(parts.source->loop()) << "each stroke ends, so the next can take a new pitch";
    EXPECT_FALSE(parts.source->isPlaying());
    // The wheel spins in the front face: its local y, the axis it is turned about, points at the player.
    EXPECT_NEAR(Up(parts.handle).z, 1.0f, 1e-4f);

    const Content::MachineParts::Dial& dial = parts.dial;
    EXPECT_TRUE(dial.dial->activeInHierarchy()) << "what listens for the check stays awake";
    EXPECT_FALSE(dial.scene->activeSelf());
    EXPECT_TRUE(dial.pointer->transform().IsChildOf(&dial.bar->transform()) &&
                dial.hit->transform().IsChildOf(&dial.bar->transform()))
        << "the pointer and the target shake with the bar";
    // A player at +z sees +x on the left: the bar runs from the left (0) over the top to the right (1).
    auto pointsAt = [&](Vector3 euler) {
        dial.pointer->transform().SetLocalEulerAngles(euler);
        return Up(dial.pointer);
    };
    EXPECT_NEAR(pointsAt(dial.fromAngles).x, 1.0f, 1e-4f);
    // The midpoint settles which way round the pointer goes. Both ends would also fit a swing
    // through the bottom, where y would be -1 instead of 1.
    EXPECT_NEAR(pointsAt(Vector3::Lerp(dial.fromAngles, dial.toAngles, 0.5f)).y, 1.0f, 1e-4f);
    EXPECT_NEAR(pointsAt(dial.toAngles).x, -1.0f, 1e-4f);
    EXPECT_TRUE(dial.particles && dial.source && dial.successClip && dial.failClip);
    EXPECT_EQ(dial.particles->particleCount(), 0);
    // Checked again after ten steps, because a system that emits by itself would need some time to
    // show a particle.
    Step(10);
    EXPECT_EQ(dial.particles->particleCount(), 0) << "sparks fly only when emitted";
}

// Copies of a template share what they show alike (merged meshes, materials), never what one of them
// changes: a machine's fill and a box's burst frame.
TEST_F(FloorObjectTemplatesTest, TwoMachinesFillAndTwoBoxesBurstEachOnItsOwn) {
    GameObject* first = Engine::Templates::Instantiate(Content::MACHINE_TEMPLATE);
    GameObject* second = Engine::Templates::Instantiate(Content::MACHINE_TEMPLATE);
    auto* filled = first->GetComponent<Machines::Machine>();
    auto* other = second->GetComponent<Machines::Machine>();
    ASSERT_TRUE(filled && other && filled->OilRenderer && other->OilRenderer);
    // The machine writes its fill on the copy its renderer gave it when it woke.
    filled->OilRenderer->material()->SetFloat("_Fill", 0.75f);
    EXPECT_EQ(other->OilRenderer->material()->GetFloat("_Fill"), 0.0f) << "one machine's fill shows in another's tank";
    EXPECT_EQ(other->OilRenderer->sharedMaterial()->GetFloat("_Fill"), 0.0f);

    GameObject* boxes[] = {Engine::Templates::Instantiate(Content::ITEM_BOX_TEMPLATE),
                           Engine::Templates::Instantiate(Content::ITEM_BOX_TEMPLATE)};
    auto* opened = boxes[0]->GetComponent<Interactable::ItemBox>();
    auto* closed = boxes[1]->GetComponent<Interactable::ItemBox>();
    ASSERT_TRUE(opened && closed && !opened->EffectRenderers.empty());
    // Frame 3 is the last of the burst's frames 0 to 3 and differs from the 0 a fresh box shows,
    // so a shared material would be noticed.
    opened->EffectRenderers[0]->material()->SetInt("_Frame", 3);
    EXPECT_EQ(closed->EffectRenderers[0]->material()->GetInt("_Frame"), 0);
    // The two crates may share a mesh, but the enabled flag belongs to each renderer, and that
    // flag is what hides an opened box.
    opened->BoxRenderer->SetEnabled(false);
    EXPECT_TRUE(closed->BoxRenderer->enabled()) << "opening one box hides only its own crate";
}

TEST_F(FloorObjectTemplatesTest, AnUsedUpBoxOrDiscHidesWholeByItsOneRendererAndHasItsEffectReady) {
    GameObject* boxRoot = GameObject::Create("ItemBox");
    Content::ItemBoxParts box = Content::BuildItemBoxModel(*boxRoot);
    std::vector<Renderer*> drawn = Drawn(*boxRoot);
    // The lists are compared element by element, so an extra renderer fails the test, and so does
    // a change in the order in which the two are found.
    EXPECT_EQ(drawn, (std::vector<Renderer*>{box.box, box.outline}))
        << "a part drawn by any other renderer would stay in the air after the burst";
    ASSERT_FALSE(box.effect->activeSelf());
    ASSERT_FALSE(box.effectRenderers.empty());
    for (Renderer* r : box.effectRenderers) {
        // All of the burst's renderers sit below the one effect object, so activating that object
        // shows the burst whole.
        EXPECT_TRUE(r->gameObject().transform().IsChildOf(&box.effect->transform()));
        const auto sheet = r->sharedMaterial();
        EXPECT_TRUE(sheet->HasProperty("_Frame"));
        // Only the product counts: a sheet of 2 by 2 and a strip of 4 by 1 both give four frames.
        EXPECT_EQ(sheet->GetInt("_Columns") * sheet->GetInt("_Rows"), 4) << "the burst steps through frames 0 to 3";
        EXPECT_NE(sheet->mainTexture(), nullptr);
    }

    GameObject* discRoot = GameObject::Create("Disc");
    Content::DiscParts disc = Content::BuildDiscModel(*discRoot);
    // The disc is drawn by a single renderer, so switching that one off leaves nothing behind. A
    // new visible part has to be merged into it or be hidden along with it.
    EXPECT_EQ(Drawn(*discRoot), (std::vector<Renderer*>{disc.disc}));
    EXPECT_FALSE(disc.effect->activeSelf());
    // The copy is moved from its holder's origin: it must start at the disc, not on the floor.
    EXPECT_GT(disc.effect->transform().position().y, 0.5f);
    // Together with the height above, a zero local position means that the holder carries the
    // height. An offset on the effect itself would be lost as soon as its local position was set
    // from zero.
    EXPECT_EQ(disc.effect->transform().localPosition(), Vector3::Zero());
}

TEST_F(FloorObjectTemplatesTest, TheTVHasItsPicturesAndItsSoundAndMindVolumeWaitForItToBeSwitchedOn) {
    Content::TVParts tv = Content::BuildTVModel(*GameObject::Create("TV"));
    ASSERT_EQ(tv.screens.size(), 1u);
    const auto& slots = tv.screens[0]->sharedMaterials();
    // Asserted because slot 1 is read next. Code that changes the picture depends on this order of
    // the slots.
    ASSERT_EQ(slots.size(), 2u) << "the picture is the screen's second material";
    ASSERT_TRUE(slots[1] && slots[1]->mainTexture());
    ASSERT_GE(tv.pictures.size(), 2u);
    for (const auto& picture : tv.pictures) EXPECT_NE(picture->mainTexture(), nullptr);
    ASSERT_TRUE(tv.broken && tv.broken->mainTexture());
    // Compared by pixels, because two different materials could still show the same image and the
    // broken set would then look like a working one.
    EXPECT_NE(tv.broken->mainTexture()->pixels(), tv.pictures[0]->mainTexture()->pixels());

    EXPECT_FALSE(tv.mindEmitter->activeSelf());
    EXPECT_EQ(tv.mindEmitter->tag(), "Intelligence");
    // The collider can be looked up while its object is inactive, so the volume is checked without
    // switching it on.
    ASSERT_NE(tv.mindEmitter->GetComponent<Collider>(), nullptr);
    EXPECT_TRUE(tv.mindEmitter->GetComponent<Collider>()->isTrigger());
    auto* sound = tv.sound->GetComponent<Engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(tv.sound->activeSelf());
    // The test makes no call to play the source; activating its object has to be enough.
    tv.sound->SetActive(true);
    EXPECT_TRUE(sound->isPlaying()) << "showing the sound object is what starts it";
    // Without the loop the sound would end while the set was still on.
    EXPECT_TRUE(sound->loop());
}

TEST_F(FloorObjectTemplatesTest, TheSwitchLeverPointsUpWithTheLightsOnAndDownWithThemOff) {
    Content::SwitchParts parts = Content::BuildSwitchModel(*GameObject::Create("Switch"));
    // Rotations are compared by the angle between them, not by their Euler triples, since
    // different triples can describe the same rotation.
    EXPECT_LT(Engine::Quaternion::Angle(parts.handle->transform().localRotation(),
                                        Engine::Quaternion::Euler(parts.lightOnAngles)),
              0.01f)
        << "built with the lights on";
    // This sets world angles, while the check above read the local rotation. The two agree as long
    // as nothing above the handle is turned.
    parts.handle->transform().SetEulerAngles(parts.lightOnAngles);
    // The limits leave room for the exact tilt. A lever leaning 45 degrees out of the wall has y
    // and z of about 0.71 and passes both; one standing straight up has z 0 and fails the second.
    EXPECT_GT(Up(parts.handle).y, 0.5f);
    EXPECT_GT(Up(parts.handle).z, 0.3f) << "out of the wall";
    parts.handle->transform().SetEulerAngles(parts.lightOffAngles);
    EXPECT_LT(Up(parts.handle).y, -0.5f);
    EXPECT_GT(Up(parts.handle).z, 0.3f);
}

TEST_F(FloorObjectTemplatesTest, TheBarrelWarmsTheFloorRoundItAndBurnsAudibly) {
    GameObject* barrel = Engine::Templates::Instantiate(Content::BARREL_TEMPLATE);
    EXPECT_EQ(barrel->tag(), "Barrel");
    // The two checks bracket the size of the volume along x. The ball at 1.2 reaches in to 0.9 and
    // must touch it; the ball at 3 reaches in to 2.7 and must not.
    EXPECT_TRUE(Touches({1.2f, 0.6f, 0}, barrel)) << "standing beside it keeps the cold away";
    EXPECT_FALSE(Touches({3, 0.6f, 0}, barrel));
    auto* crackle = barrel->GetComponentInChildren<Engine::AudioSource>();
    ASSERT_NE(crackle, nullptr);
    // Checked with no step and no call to play, so the crackle has to start with the barrel
    // itself.
    EXPECT_TRUE(crackle->isPlaying());
}

TEST_F(FloorObjectTemplatesTest, TheElevatorFitsItsCellAndItsDoorShutsTheDoorwayOnClose) {
    GameObject* root = GameObject::Create("Elevator");
    Content::ElevatorParts car = Content::BuildElevatorModel(*root);
    // Its cell is 5 m square round the origin; the neighbours' closing walls stand at its edges.
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
        const Engine::Bounds b = r->bounds();
        // The cell's edges are at 2.5 from the origin. Keeping every part within 2.0 leaves half a
        // metre to the neighbours' walls on each side. Height is not limited here.
        EXPECT_TRUE(std::fabs(b.min().x) <= 2.0f && std::fabs(b.max().x) <= 2.0f && std::fabs(b.min().z) <= 2.0f &&
                    std::fabs(b.max().z) <= 2.0f)
            << r->gameObject().name();
    }
    // Returns the name of the first object a ray of length 4 meets, or "nothing". From the middle
    // of the car that length goes past its walls, which lie within 2, so a miss means a real
    // opening. The checks depend on the names the builder gives its parts.
    auto firstHit = [](Vector3 from, Vector3 direction) -> std::string {
        Physics::SyncTransforms();
        Engine::RaycastHit hit;
        return Physics::Raycast(from, direction, 4, Physics::ALL_LAYERS, hit) ? hit.gameObject().name() : "nothing";
    };
    // The walls hold the player in; only the door toward -z leads out.
    EXPECT_EQ(firstHit({0, 1, 0}, {0, 0, 1}), "Back");
    EXPECT_EQ(firstHit({0, 1, 0}, {1, 0, 0}), "Side");
    EXPECT_EQ(firstHit({0, 1, 0}, {-1, 0, 0}), "Side");
    EXPECT_EQ(firstHit({0, 1, 0}, {0, 1, 0}), "Ceiling");
    EXPECT_EQ(firstHit({0, 1, 0}, {0, -1, 0}), "Floor");
    for (float x : {-0.8f, 0.0f, 0.8f}) EXPECT_EQ(firstHit({x, 1, 0}, {0, 0, -1}), "nothing") << "open as built, " << x;
    EXPECT_EQ(car.left.leaf->transform().localPosition(), car.left.openPos);

    // The event is global and not addressed to this car: the leaves must be listening for it by
    // themselves once the model is built.
    Core::EventEmitter::EmitDoorClose();
    Step(70);  // more than the door's second
    EXPECT_EQ(car.left.leaf->transform().localPosition(), car.left.closePos);
    EXPECT_EQ(car.right.leaf->transform().localPosition(), car.right.closePos);
    // The doorway is probed at both outer edges and just beside the middle, at -0.01 and 0.01,
    // where a gap between the two leaves would show. Any hit will do, whichever leaf it is.
    for (float x : {-0.85f, -0.01f, 0.01f, 0.85f}) {
        EXPECT_NE(firstHit({x, 1, 0}, {0, 0, -1}), "nothing") << "shut, at " << x;
    }
    // Opening starts from the fully closed door, so this shows that closing can be undone.
    Core::EventEmitter::EmitDoorOpen();
    Step(70);
    EXPECT_EQ(firstHit({0, 1, 0}, {0, 0, -1}), "nothing");
}

TEST_F(FloorObjectTemplatesTest, ThePlayerStartsInTheCarClearOfTheExitsEachOfWhichItsPadReaches) {
    Content::ElevatorParts car = Content::BuildElevatorModel(*GameObject::Create("Elevator"));
    const GameObject* exits[] = {car.returnExit.trigger, car.nextLevel.trigger, car.doubleReturn.trigger};
    // Raised by 0.9 to about the middle of a body. With its radius of 0.3 the ball covers heights
    // from 0.6 to 1.2 above the starting point.
    const Vector3 start = Content::ELEVATOR_START + Vector3{0, 0.9f, 0};
    EXPECT_TRUE(Touches(start, car.cabin)) << "inside the car, out of the cold";
    for (const GameObject* exit : exits) {
        ASSERT_TRUE(exit->GetComponent<Collider>() && exit->GetComponent<Collider>()->isTrigger());
        // Starting inside one would take it (the return exit would at once offer its early return).
        EXPECT_FALSE(Touches(start, exit)) << exit->name();
        const Vector3 pad = exit->transform().position() + Vector3{0, 0.9f, 0};
        // Each of the three pads is tested against all three exits, nine checks in all, and only
        // an exit's own pad may touch it. Moving two triggers close together fails here, because a
        // player on one pad would set off both.
        for (const GameObject* other : exits) EXPECT_EQ(Touches(pad, other), other == exit) << exit->name();
    }
    // An unfinished first floor: no way on, the early return, the floor's number.
    struct Shown {
        // A reference into `car`, not a copy, so `car` has to outlive the table.
        const Content::ElevatorParts::Display& display;
        bool shown;
    };
    // The return exit and the double return each have two displays, and exactly one of each pair
    // is shown, so two labels are not up at the same exit together.
    const Shown displays[] = {{car.nextLevel.display, false},
                              {car.returnExit.returnDisplay, false},
                              {car.returnExit.earlyReturnDisplay, true},
                              {car.doubleReturn.returnDisplay, false},
                              {car.doubleReturn.floorDisplay, true}};
    for (const Shown& d : displays) {
        ASSERT_TRUE(d.display.display && d.display.text);
        EXPECT_EQ(d.display.display->activeSelf(), d.shown) << d.display.display->name();
        EXPECT_TRUE(d.display.text->gameObject().transform().IsChildOf(&d.display.display->transform()))
            << "the label goes and comes with its display";
        // Holds for the hidden displays too: each has its text from the start and would not come
        // up blank when shown.
        EXPECT_FALSE(d.display.text->text().empty());
    }
    EXPECT_EQ(car.doubleReturn.floorDisplay.text->text(), "Floor 1");
}
