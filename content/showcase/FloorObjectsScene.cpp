/*
 * Builds three scenes for looking at models: the objects of a floor, the elevator cut open, and
 * the altered employees. Each starts from a common stage of light, sky, camera and tiled floor,
 * then places models on it. No game state runs here, so the builders pose the models themselves
 * through the part handles the model functions return, switching objects, materials and angles to
 * the moment to be shown.
 */
#include "content/showcase/FloorObjectsScene.h"

#include <string>

#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "content/templates/altered/Altereds.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/Render.h"
#include "game/world/Props/CameraLook.h"
#include "game/world/Props/HoldBeforeCamera.h"

namespace Content {
namespace {

using namespace Engine;

// Parts of the elevator in front of this (toward -z) make up its front.
constexpr float HALF_DEPTH = 1.6f;

// The camera is moved before it is turned, since LookAt works from where it stands.
void BuildStage(Vector3 cameraAt, Vector3 lookAt) {
    RenderSettings::SetAmbientSkyColor(Color(0.55f, 0.6f, 0.7f));
    RenderSettings::SetAmbientEquatorColor(Color(0.45f, 0.45f, 0.5f));
    RenderSettings::SetAmbientGroundColor(Color(0.2f, 0.18f, 0.18f));
    auto sky = Material::Create("Sky");
    sky->SetColor("_TopColor", Color(0.2f, 0.24f, 0.32f));
    sky->SetColor("_HorizonColor", Color(0.36f, 0.4f, 0.48f));
    sky->SetColor("_BottomColor", Color(0.2f, 0.2f, 0.24f));
    RenderSettings::SetSkybox(sky);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition(cameraAt);
    cameraObject->transform().LookAt(lookAt);
    cameraObject->AddComponent<Camera>();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, 160, 0));
    sun->AddComponent<Light>(LightType::Directional)->intensity = 0.95f;

    // A tiled lab floor: pale tiles with darker grout.
    GameObject* floor = GameObject::Create("Floor");
    Modeling::MeshBuilder tiles;
    const auto tile = Modeling::Paint(Color(0.78f, 0.8f, 0.82f));
    const auto grout = Modeling::Paint(Color(0.55f, 0.58f, 0.62f));
    // The grout's top lies at -0.06 + 0.05 = -0.01, just where the tiles' undersides are, and the
    // tiles' tops come out at 0, the height the models stand on.
    tiles.Add(PrimitiveType::Box, grout, {0, -0.06f, 0}, {14, 0.1f, 14});
    for (int x = -7; x < 7; ++x) {
        for (int z = -7; z < 7; ++z) {
            // Cells are one metre wide and tiles 0.96, which leaves 0.04 m of grout between
            // neighbours. Centres run from -6.5 to 6.5, so the 14 by 14 tiles fill the grout slab.
            tiles.Add(PrimitiveType::Box, tile, {static_cast<float>(x) + 0.5f, -0.005f, static_cast<float>(z) + 0.5f},
                      {0.96f, 0.01f, 0.96f});
        }
    }
    // The boxes are gathered first and built onto the floor object in one go, instead of making an
    // object for each tile.
    tiles.Build(*floor);
}

// Builds a model on a new object at a place on the floor, turned about the vertical.
template <class Build>
auto Place(Build build, const char* name, Vector3 position, float turn) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(position);
    object->transform().SetRotation(Quaternion::Euler(0, turn, 0));
    // Hands on whatever the builder returns, so a caller can pose the parts, or ignore the result
    // when the model is shown as built.
    return build(*object);
}

void BuildFloorObjects() {
    // The camera stands where the player would come from: in front of the objects, on their +z side.
    BuildStage({0.3f, 3.3f, 6.6f}, {0, 0.9f, 0});
    Modeling::Part(*GameObject::Create("Back"), PrimitiveType::Box, "Wall", Modeling::Paint(Color(0.62f, 0.7f, 0.74f)),
                   {0, 1.5f, -1.6f}, {12, 3, 0.2f});

    MachineParts machine = Place(BuildMachineModel, "Machine", {0, 0, -0.6f}, 0);
    machine.oil->material()->SetFloat("_Fill", 0.6f);
    machine.steam->SetActive(true);
    // The showcase shows the dial over its machine, where in play it comes to the camera's side.
    machine.dial.scene->GetComponent<Props::HoldBeforeCamera>()->SetEnabled(false);
    // The dial now stands over the machine instead of being held before the camera, so it takes
    // its full size, and CameraLook takes over from the component disabled above.
    machine.dial.scene->transform().SetLocalScale(Vector3::One());
    machine.dial.scene->AddComponent<Props::CameraLook>();
    machine.dial.scene->SetActive(true);
    // Both the hit mark and the pointer turn over the same range of angles, so the fractions can
    // be compared: over a range of 0 to 100 degrees the mark would stand at 62 and the pointer at
    // 35, well apart.
    machine.dial.hit->transform().SetLocalEulerAngles(
        Vector3::Lerp(machine.dial.fromAngles, machine.dial.toAngles, 0.62f));
    machine.dial.pointer->transform().SetLocalEulerAngles(
        Vector3::Lerp(machine.dial.fromAngles, machine.dial.toAngles, 0.35f));

    // Seen from the camera, +x is on the left.
    TVParts playing = Place(BuildTVModel, "TV", {2.3f, 0, -0.9f}, -20);
    // The picture is the screen's second material, slot 1. This set shows its first picture and
    // gives off mind; the other one below gets the broken picture in the same slot.
    playing.screens[0]->SetSharedMaterialAt(1, playing.pictures[0]);
    playing.mindEmitter->SetActive(true);
    TVParts ended = Place(BuildTVModel, "TV", {-2.2f, 0, -0.9f}, 25);
    ended.screens[0]->SetSharedMaterialAt(1, ended.broken);
    // The back wall's near face is at -1.6 + 0.1 = -1.5, so both switches sit right against it.
    // This one stays as built, and the next is posed as switched off.
    Place(BuildSwitchModel, "Switch", {-1.3f, 0, -1.5f}, 0);
    SwitchParts off = Place(BuildSwitchModel, "Switch", {-1.75f, 0, -1.5f}, 0);
    off.handle->transform().SetLocalEulerAngles(off.lightOffAngles);
    off.bulb->SetSharedMaterialAt(0, off.bulbOff);
    Place(BuildItemBoxModel, "ItemBox", {1.6f, 0, 1.0f}, 15);
    ItemBoxParts open = Place(BuildItemBoxModel, "ItemBox", {0.9f, 0, 2.7f}, -10);
    // Only the box and outline components are disabled, not their objects, so the opening effect
    // can show in their place.
    open.box->SetEnabled(false);
    open.outline->SetEnabled(false);
    open.effect->SetActive(true);
    // Every renderer of the effect gets the same frame number, so that its pieces agree in a still
    // picture.
    for (Renderer* frame : open.effectRenderers) frame->material()->SetInt("_Frame", 1);
    Place(BuildDiscModel, "Disc", {-0.2f, 0, 1.7f}, 0);
    Place(BuildBarrelModel, "Barrel", {-1.5f, 0, 1.2f}, 0);
}

void BuildElevatorCar() {
    // Cut away: the front wall and the door are left out, to see the exits on the back wall whole.
    BuildStage({0.3f, 2.3f, -5.4f}, {0, 1.3f, 0.6f});
    GameObject* root = GameObject::Create("Elevator");
    ElevatorParts car = BuildElevatorModel(*root);
    // The front wall's pieces are found by name among the shell's direct children, so renaming
    // them in the model would bring them back into view.
    for (Transform* part : root->transform().Find("Shell")->children()) {
        const std::string& name = part->gameObject().name();
        if (name == "Front" || name == "Lintel") part->gameObject().SetActive(false);
    }
    for (Transform* part : root->transform().children()) {
        // Takes only direct children that have a renderer of their own, which leaves plain
        // grouping objects alone. The root stands at the origin, so world z is also depth within
        // the car: a part centred at -1.7 is hidden, one at -1.6 or -1.5 stays.
        if (part->gameObject().GetComponent<Renderer>() && part->position().z < -HALF_DEPTH) {
            part->gameObject().SetActive(false);
        }
    }
    // The door's leaves are hidden through the model's handles, wherever they hang in the
    // hierarchy.
    car.left.leaf->SetActive(false);
    car.right.leaf->SetActive(false);
    // A finished third floor with 37 oil gathered.
    auto show = [](ElevatorParts::Display& display, const char* text) {
        display.display->SetActive(true);
        display.text->SetText(text);
    };
    show(car.nextLevel.display, "Go to floor 4");
    show(car.returnExit.returnDisplay, "Save 37");
    // The double exit pays twice the gathered oil: 2 * 37 = 74.
    show(car.doubleReturn.returnDisplay, "Save 74");
    // These exits have a second display each, which is switched off so that it does not show along
    // with the text set above.
    car.returnExit.earlyReturnDisplay.display->SetActive(false);
    car.doubleReturn.floorDisplay.display->SetActive(false);
}

void BuildAltereds() {
    BuildStage({0, 3.4f, 8.2f}, {0, 0.8f, -0.2f});
    // Two rows facing the camera, the tall ones at the back; and Razzy once more, disguised as a box.
    struct Spot {
        Types::AlteredName kind;
        Vector3 at;
    };
    using K = Types::AlteredName;
    // Razzy is listed twice, and the order matters: the first stands undisguised in the front row,
    // the second, nearer the camera, is the disguised one.
    const Spot spots[] = {
        {K::Vexlo, {-2.4f, 0, -1.4f}}, {K::Sam, {-1.2f, 0, -1.6f}},  {K::Chordy, {0, 0, -1.4f}},
        {K::Suk, {1.2f, 0, -1.6f}},    {K::Edgar, {2.4f, 0, -1.4f}}, {K::Rollie, {-2.2f, 0, 0.9f}},
        {K::Eg, {-1.1f, 0, 1.0f}},     {K::Ballie, {0, 0, 1.1f}},    {K::Razzy, {1.1f, 0, 1.0f}},
        {K::Ssanik, {2.2f, 0, 0.9f}},  {K::Razzy, {1.7f, 0, 2.6f}},
    };
    bool disguised = false;
    for (const Spot& spot : spots) {
        // Turns each one toward the middle, where the camera stands: 19.2 degrees at x = -2.4,
        // none at 0 and -19.2 at x = 2.4.
        const Quaternion facing = Quaternion::Euler(0, -8 * spot.at.x, 0);
        GameObject* altered = Templates::Instantiate(AlteredTemplate(spot.kind));
        altered->transform().SetPositionAndRotation(spot.at, facing);
        if (spot.kind != K::Razzy) continue;
        // Still false at the first Razzy, which only sets the flag below, so the swap from the
        // Lean child to the Disguise child happens at the second. Both children are used unchecked
        // and must keep these names in the template.
        if (disguised) {
            altered->transform().Find("Lean")->gameObject().SetActive(false);
            altered->transform().Find("Disguise")->gameObject().SetActive(true);
        }
        disguised = true;
    }
}

}  // namespace

void RegisterFloorObjectsScenes() {
    SceneManager::Register("FloorObjects", BuildFloorObjects);
    SceneManager::Register("ElevatorCar", BuildElevatorCar);
    SceneManager::Register("Altereds", BuildAltereds);
}

}  // namespace Content
