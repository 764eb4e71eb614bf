/*
 * Turns the rows of the reward table into named model templates and builds the stage that displays
 * them. RegisterBattlepassModelTemplates stores a builder for a row under the name ModelName
 * derives from it; BuildBattlepassPart derives the same name again and hands it to the
 * BattlepassRenderer, so that string is the one link between the two halves. The part itself
 * builds the podium, light and camera but no reward model, and a name can be turned into a model
 * only once its template has been registered.
 */
#include "content/scenes/BattlepassPart.h"

#include <string>

#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "content/templates/characters/Characters.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/characters/Skins/SkinToggler.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/progression/Battlepass/BattlepassRenderer.h"
#include "game/progression/Battlepass/BpItemList.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;
using Attributes::CharactersAttributes;

// The sky behind the podium: the night violet of the screen's cards.
constexpr Color NIGHT(0.09f, 0.07f, 0.19f);

// The prefix keeps the kinds apart: a character and its custom skin are both keyed by
// row.Character and would otherwise share a name. Registration and the renderer's lists both call
// this, so a change to the format reaches them together.
std::string ModelName(const Types::BpItem& row) {
    switch (row.Type) {
        case Types::BpType::Character:
            return "BpModel.Character." + std::string(ToString(row.Character));
        case Types::BpType::Skin:
            return "BpModel.Skin." + std::string(ToString(row.Skin));
        case Types::BpType::Mechanic:
            return "BpModel.Mechanic." + std::string(ToString(row.Mechanic));
        case Types::BpType::CustomSkin:
            return "BpModel.CustomSkin." + std::string(ToString(row.Character));
    }
    return {};
}

// A character's look wearing its skin `slot`, whatever the run's character wears.
void BuildLookWearing(GameObject& root, Types::CharacterName character, int slot) {
    CharacterLook look = BuildCharacterLook(root, character);
    // The toggler is switched off before the skins are set, so that the choice made below is the
    // one that stays.
    if (auto* toggler = root.GetComponent<Skins::SkinToggler>()) toggler->SetEnabled(false);
    // A slot outside the look's skins falls back to 0: with two skins, slots 0 and 1 stand, while
    // -1 or 2 shows skin 0. If the look has no skins the loop below does not run, so index 0 is
    // not read.
    const int shown = slot >= 0 && slot < static_cast<int>(look.skins.size()) ? slot : 0;
    for (int i = 0; i < static_cast<int>(look.skins.size()); ++i)
        look.skins[static_cast<size_t>(i)]->SetActive(i == shown);
}

// The companions' mechanic: a round, furry little creature with big eyes and pointed ears.
void BuildCompanionModel(GameObject& root) {
    const MaterialPtr fur = Paint(Color(0.98f, 0.62f, 0.78f));
    const MaterialPtr belly = Paint(Color(1.0f, 0.88f, 0.92f));
    const MaterialPtr eye = Paint(Color(0.1f, 0.08f, 0.12f));
    const MaterialPtr shine = Paint(Color(1, 1, 1));
    Part(root, PrimitiveType::Sphere, "Body", fur, {0, 0.42f, 0}, {0.8f, 0.78f, 0.72f});
    Part(root, PrimitiveType::Sphere, "Belly", belly, {0, 0.36f, 0.2f}, {0.5f, 0.48f, 0.36f});
    // One pass per side, mirrored through the sign: side -1 puts the ear at x -0.22 with a roll of
    // 22 degrees, side 1 at x 0.22 with -22, so the ears tilt opposite ways.
    for (float side : {-1.0f, 1.0f}) {
        Part(root, PrimitiveType::Capsule, "Ear", fur, {0.22f * side, 0.86f, 0}, {0.14f, 0.16f, 0.12f},
             {0, 0, -22 * side});
        Part(root, PrimitiveType::Sphere, "Eye", eye, {0.14f * side, 0.56f, 0.31f}, {0.14f, 0.18f, 0.08f});
        // Its centre lies further forward than the eye's (z 0.345 against 0.31); level with the
        // eye, this smaller sphere would be buried inside it.
        Part(root, PrimitiveType::Sphere, "Shine", shine, {0.12f * side, 0.6f, 0.345f}, {0.04f, 0.05f, 0.02f});
        Part(root, PrimitiveType::Sphere, "Foot", fur, {0.2f * side, 0.06f, 0.1f}, {0.2f, 0.12f, 0.26f});
    }
}

void RegisterModel(const Types::BpItem& row) {
    const std::string name = ModelName(row);
    switch (row.Type) {
        case Types::BpType::Character:
            // The builder runs after this call has returned, so it captures a copy of the
            // character rather than the reference to the row.
            Templates::Register(name, [c = row.Character](GameObject& root) { BuildLookWearing(root, c, 0); });
            break;
        case Types::BpType::Skin: {
            // The skin is resolved to its owner and slot while registering, so the builder carries
            // two plain values and does no lookup of its own.
            const Types::CharacterName owner = CharactersAttributes::SKIN_TO_CHARACTER[row.Skin];
            const int slot = CharactersAttributes::SKIN_TO_INDEX[row.Skin];
            Templates::Register(name, [owner, slot](GameObject& root) { BuildLookWearing(root, owner, slot); });
            break;
        }
        case Types::BpType::CustomSkin:
            // Slot 1 is each character's custom-texture skin.
            Templates::Register(name, [c = row.Character](GameObject& root) { BuildLookWearing(root, c, 1); });
            break;
        case Types::BpType::Mechanic:
            switch (row.Mechanic) {
                case Types::BpMechanic::Vending:
                    Templates::Register(name, [](GameObject& root) {
                        // The scale goes on a child, which leaves the root's own transform free
                        // for whoever places the finished model.
                        GameObject* model = GameObject::Create("Vending", &root.transform());
                        model->transform().SetLocalScale(Vector3::One() * 0.75f);
                        BuildVendingModel(*model);
                    });
                    break;
                case Types::BpMechanic::Switch:
                    Templates::Register(name, [](GameObject& root) {
                        GameObject* model = GameObject::Create("Switch", &root.transform());
                        // The offset is in the root's units: the scale set next enlarges the model
                        // about this lowered point and does not stretch the 0.3 itself.
                        model->transform().SetLocalPosition({0, -0.3f, 0});
                        model->transform().SetLocalScale(Vector3::One() * 1.4f);
                        BuildSwitchModel(*model);
                    });
                    break;
                case Types::BpMechanic::Rabubas:
                    Templates::Register(name, BuildCompanionModel);
                    break;
            }
            break;
    }
}

}  // namespace

void RegisterBattlepassModelTemplates() {
    for (const Types::BpItem& row : Battlepass::BpItemList::ListNew) RegisterModel(row);
}

void BuildBattlepassPart(GameObject& root) {
    GameObject* stage = Pivot(root, "Stage", {BATTLEPASS_STAGE_X, 0, 0});
    // Only the rotation matters for a directional light, so it can sit at the origin. Yaw -150 is
    // 30 degrees off the camera's 180, so the light falls from above on the side of the model that
    // the camera sees.
    GameObject* key = Pivot(*stage, "PassLight", Vector3::Zero(), {35, -150, 0});
    key->AddComponent<Light>(LightType::Directional)->intensity = 1.0f;

    // The static materials are made on the first build and shared by later ones, so changing one
    // at run time would show on every podium built here.
    static const MaterialPtr rim = Paint(Color(0.95f, 0.72f, 0.18f));
    static const MaterialPtr top = Paint(Color(0.3f, 0.22f, 0.55f));
    static const MaterialPtr ring = Additive(Color(1.0f, 0.85f, 0.3f, 0.35f));
    // The two end marks of the rise are siblings of the podium, not children, so they stay put
    // while it moves between y -0.9 and 0.
    GameObject* from = Pivot(*stage, "PodiumFrom", {0, -0.9f, 0});
    GameObject* to = Pivot(*stage, "PodiumTo", Vector3::Zero());
    GameObject* podium = Pivot(*stage, "Podium", Vector3::Zero());
    Part(*podium, PrimitiveType::Cylinder, "Base", rim, {0, -0.12f, 0}, {1.5f, 0.12f, 1.5f});
    Part(*podium, PrimitiveType::Cylinder, "Top", top, {0, 0.005f, 0}, {1.36f, 0.01f, 1.36f});
    // A child of the podium, so a model placed here rises and turns with it; the halo hangs from
    // the stage instead and does not.
    GameObject* spawn = Pivot(*podium, "SpawnPoint", {0, 0.01f, 0}, {0, 14, 0});
    GameObject* effects = Pivot(*stage, "Effects", Vector3::Zero());
    Part(*effects, PrimitiveType::Cylinder, "Halo", ring, {0, 0.8f, 0}, {2.2f, 0.8f, 2.2f});
    effects->SetActive(false);

    // Far enough that the reward stands between the wallet and the strip, its feet on the podium.
    GameObject* camera = Pivot(*stage, "PassCamera", {0, 1.2f, 7.6f}, {9.4f, 180, 0});
    auto* view = camera->AddComponent<Camera>();
    // Pitched down 9.4 degrees from height 1.2, the view's centre line reaches y -0.06 at the
    // podium's axis 7.6 away, so the podium's top lies near mid-picture and the reward stands
    // above it.
    view->fieldOfView = 40;
    view->depth = 1;
    view->clearFlags = CameraClearFlags::SolidColor;
    view->backgroundColor = NIGHT;

    auto* renderer = root.AddComponent<Battlepass::BattlepassRenderer>();
    // Names and templates are parallel lists matched by index, so both pushes of a case must stay
    // together: the second skin row fills SkinsNames[1] and SkinsTemplates[1], whatever rows of
    // other kinds lie between.
    for (const Types::BpItem& row : Battlepass::BpItemList::ListNew) {
        const std::string name = ModelName(row);
        switch (row.Type) {
            case Types::BpType::Character:
                renderer->CharactersNames.push_back(row.Character);
                renderer->CharactersTemplates.push_back(name);
                break;
            case Types::BpType::Skin:
                renderer->SkinsNames.push_back(row.Skin);
                renderer->SkinsTemplates.push_back(name);
                break;
            case Types::BpType::Mechanic:
                renderer->MechanicsNames.push_back(row.Mechanic);
                renderer->MechanicsTemplates.push_back(name);
                break;
            case Types::BpType::CustomSkin:
                renderer->CustomSkinCharacters.push_back(row.Character);
                renderer->CustomSkinTemplates.push_back(name);
                break;
        }
    }
    renderer->SpawnPoint = spawn;
    renderer->Podium = podium;
    renderer->PodiumFrom = from;
    renderer->PodiumTo = to;
    renderer->Effects = effects;
}

}  // namespace Content
