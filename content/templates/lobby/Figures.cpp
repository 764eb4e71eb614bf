#include "content/templates/lobby/Figures.h"

#include <map>

#include "content/templates/Modeling.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextLabel.h"
#include "game/world/Encounters/EncounterBehavior.h"

namespace Content::Lobby {
namespace {

using namespace Engine;
using namespace Modeling;
using Types::Encounter;

// What sets a figure apart at a glance, on top of its colours.
enum class Feature { Ears, Hat, Antenna, Horns, Crown, Beret, Spikes, Bow, Visor, Halo, Trunk, Goggles };

struct Figure {
    Encounter encounter;
    Color body;
    Color head;
    Color accent;
    Feature feature;
    float height;  // of the body, metres
};

constexpr Figure FIGURES[] = {
    {Encounter::Brummo, Color(0.55f, 0.36f, 0.2f), Color(0.66f, 0.45f, 0.26f), Color(0.2f, 0.14f, 0.1f), Feature::Ears,
     1.0f},
    {Encounter::Tony, Color(0.95f, 0.55f, 0.15f), Color(1.0f, 0.7f, 0.35f), Color(0.2f, 0.2f, 0.25f), Feature::Hat,
     0.9f},
    {Encounter::George, Color(0.6f, 0.64f, 0.72f), Color(0.68f, 0.72f, 0.8f), Color(0.95f, 0.6f, 0.7f), Feature::Trunk,
     1.0f},
    {Encounter::Eggbert, Color(0.97f, 0.95f, 0.86f), Color(1.0f, 0.98f, 0.9f), Color(0.95f, 0.75f, 0.2f),
     Feature::Crown, 0.8f},
    {Encounter::Zurezor, Color(0.3f, 0.75f, 0.4f), Color(0.4f, 0.85f, 0.5f), Color(0.9f, 0.9f, 0.95f), Feature::Antenna,
     0.85f},
    {Encounter::Marco, Color(0.85f, 0.2f, 0.25f), Color(0.95f, 0.78f, 0.6f), Color(0.15f, 0.15f, 0.2f), Feature::Beret,
     0.95f},
    {Encounter::Razzy, Color(0.55f, 0.25f, 0.75f), Color(0.65f, 0.35f, 0.85f), Color(1.0f, 0.9f, 0.3f), Feature::Horns,
     0.9f},
    {Encounter::Picasso, Color(0.96f, 0.96f, 0.98f), Color(0.98f, 0.8f, 0.7f), Color(0.2f, 0.45f, 0.95f),
     Feature::Goggles, 1.05f},
    {Encounter::Sam, Color(0.25f, 0.45f, 0.9f), Color(0.95f, 0.8f, 0.65f), Color(0.95f, 0.95f, 0.3f), Feature::Visor,
     0.95f},
    {Encounter::Spike, Color(0.2f, 0.55f, 0.95f), Color(0.3f, 0.65f, 1.0f), Color(0.95f, 0.95f, 1.0f), Feature::Spikes,
     0.85f},
    {Encounter::Roro, Color(0.95f, 0.85f, 0.3f), Color(1.0f, 0.9f, 0.45f), Color(0.9f, 0.35f, 0.3f), Feature::Bow,
     0.9f},
    {Encounter::Celestia, Color(0.9f, 0.7f, 0.95f), Color(0.98f, 0.85f, 1.0f), Color(1.0f, 0.92f, 0.5f), Feature::Halo,
     1.0f},
};

const std::map<Encounter, std::vector<std::string>>& Lines() {
    static const std::map<Encounter, std::vector<std::string>> lines = {
        {Encounter::Brummo,
         {"Mind the machines down there. They bite when you rush them.",
          "I used to ride that elevator every morning. Now I just guard the benches."}},
        {Encounter::Tony,
         {"Tap right when the needle is in the green. Trust me.",
          "The lower floors are louder than you think. Stay in the light."}},
        {Encounter::George,
         {"I once sucked up a whole box of discs. Do not tell the lab.",
          "If something chases you, find a corner and breathe."}},
        {Encounter::Eggbert, {"Walking is resting, if you ask me.", "Oil first, questions later!"}},
        {Encounter::Zurezor, {"Rolling is just walking with more enthusiasm.", "Banana peels are my natural enemy."}},
        {Encounter::Marco,
         {"Every floor has its own song. Listen for it.", "A good chord scares the worst of them away."}},
        {Encounter::Razzy,
         {"Lights off is the best time to be clever.", "I finished a floor blindfolded once. Almost."}},
        {Encounter::Picasso,
         {"Those TVs are not just for watching, you know.", "I painted half of this lobby. The better half."}},
        {Encounter::Sam, {"An A on every check. That is the only way.", "Precision, friend. Precision."}},
        {Encounter::Spike,
         {"Fast is good. Faster is better.", "Missed a check? Happens to the best of us. To me, mostly."}},
        {Encounter::Roro,
         {"Bring a friend next time. The floors are friendlier in pairs.", "Five hearts and still careful!"}},
        {Encounter::Celestia,
         {"The stars told me you would come up here.", "Some doors open only when you are ready."}},
    };
    return lines;
}

void AddFeature(GameObject& head, const Figure& figure) {
    const MaterialPtr accent = Paint(figure.accent);
    const MaterialPtr body = Paint(figure.head);
    switch (figure.feature) {
        case Feature::Ears:
            for (float side : {-1.0f, 1.0f}) {
                Part(head, PrimitiveType::Sphere, "Ear", body, {side * 0.22f, 0.22f, 0}, {0.16f, 0.16f, 0.08f});
            }
            Part(head, PrimitiveType::Sphere, "Snout", accent, {0, -0.06f, -0.24f}, {0.16f, 0.11f, 0.1f});
            break;
        case Feature::Hat:
            Part(head, PrimitiveType::Cylinder, "Brim", accent, {0, 0.2f, 0}, {0.56f, 0.02f, 0.56f});
            Part(head, PrimitiveType::Cylinder, "Crown", accent, {0, 0.34f, 0}, {0.34f, 0.13f, 0.34f});
            break;
        case Feature::Antenna:
            Part(head, PrimitiveType::Cylinder, "Stalk", accent, {0, 0.35f, 0}, {0.04f, 0.15f, 0.04f});
            Part(head, PrimitiveType::Sphere, "Tip", Glow(figure.accent, figure.accent * 0.6f), {0, 0.52f, 0},
                 {0.1f, 0.1f, 0.1f});
            break;
        case Feature::Horns:
            for (float side : {-1.0f, 1.0f}) {
                Part(head, PrimitiveType::Capsule, "Horn", accent, {side * 0.17f, 0.26f, 0}, {0.07f, 0.1f, 0.07f},
                     {0, 0, -side * 25});
            }
            break;
        case Feature::Crown:
            Part(head, PrimitiveType::Cylinder, "Crown", Glow(figure.accent, figure.accent * 0.3f), {0, 0.26f, 0},
                 {0.28f, 0.06f, 0.28f});
            break;
        case Feature::Beret:
            Part(head, PrimitiveType::Cylinder, "Beret", accent, {0.05f, 0.21f, 0}, {0.46f, 0.04f, 0.46f}, {0, 0, -12});
            break;
        case Feature::Spikes:
            for (int i = 0; i < 3; ++i) {
                Part(head, PrimitiveType::Capsule, "Spike", body, {0, 0.1f - 0.08f * static_cast<float>(i), 0.22f},
                     {0.08f, 0.14f, 0.08f}, {-60, 0, 0});
            }
            break;
        case Feature::Bow:
            for (float side : {-1.0f, 1.0f}) {
                Part(head, PrimitiveType::Sphere, "Bow", accent, {side * 0.1f, 0.24f, 0}, {0.14f, 0.1f, 0.06f});
            }
            break;
        case Feature::Visor:
            Part(head, PrimitiveType::Box, "Visor", Glow(figure.accent, figure.accent * 0.4f), {0, 0.04f, -0.2f},
                 {0.36f, 0.09f, 0.04f});
            break;
        case Feature::Halo:
            Part(head, PrimitiveType::Cylinder, "Halo", Glow(figure.accent, figure.accent * 0.8f), {0, 0.36f, 0},
                 {0.36f, 0.015f, 0.36f});
            break;
        case Feature::Trunk:
            Part(head, PrimitiveType::Capsule, "Trunk", body, {0, -0.12f, -0.24f}, {0.09f, 0.14f, 0.09f}, {-35, 0, 0});
            for (float side : {-1.0f, 1.0f}) {
                Part(head, PrimitiveType::Sphere, "Ear", Paint(figure.accent), {side * 0.25f, 0.02f, 0.02f},
                     {0.06f, 0.26f, 0.22f});
            }
            break;
        case Feature::Goggles:
            for (float side : {-1.0f, 1.0f}) {
                Part(head, PrimitiveType::Cylinder, "Lens", Glow(figure.accent, figure.accent * 0.5f),
                     {side * 0.09f, 0.04f, -0.2f}, {0.12f, 0.02f, 0.12f}, {90, 0, 0});
            }
            break;
    }
}

void BuildFigure(GameObject& root, const Figure& figure) {
    GameObject* look = GameObject::Create("Look", &root.transform());
    const float h = figure.height;
    Part(*look, PrimitiveType::Capsule, "Body", Paint(figure.body), {0, h * 0.5f, 0}, {0.5f, h * 0.5f, 0.45f});
    GameObject* head =
        Part(*look, PrimitiveType::Sphere, "Head", Paint(figure.head), {0, h + 0.25f, 0}, {0.5f, 0.5f, 0.48f});
    // Children of the head keep their own sizes, not the head's.
    GameObject* features = Pivot(*look, "Features", head->transform().localPosition());
    for (float side : {-1.0f, 1.0f}) {
        Part(*features, PrimitiveType::Sphere, "Eye", Paint(Color(0.08f, 0.08f, 0.1f)), {side * 0.1f, 0.05f, -0.22f},
             {0.08f, 0.1f, 0.05f});
    }
    AddFeature(*features, figure);
    for (float side : {-1.0f, 1.0f}) {
        Part(*look, PrimitiveType::Capsule, "Arm", Paint(figure.body), {side * 0.3f, h * 0.55f, 0},
             {0.14f, h * 0.22f, 0.14f}, {0, 0, side * 18});
    }
    Part(*look, PrimitiveType::Cylinder, "Shadow", Paint(Color(0.35f, 0.4f, 0.45f)), {0, 0.005f, 0},
         {0.8f, 0.005f, 0.8f});
    GameObject* bubble = GameObject::Create("Bubble", &root.transform());
    bubble->transform().SetLocalPosition({0, h + 0.85f, 0});
    Part(*bubble, PrimitiveType::Sphere, "Cloud", Glow(Color(1, 1, 1), Color(0.55f, 0.55f, 0.55f)), {0, 0, 0.05f},
         {0.42f, 0.3f, 0.05f});
    auto* dots = GameObject::Create("Dots", &bubble->transform())->AddComponent<TextLabel>("...");
    dots->characterSize = 0.2f;
    dots->SetColor(Color(0.15f, 0.15f, 0.2f));
}

}  // namespace

std::string FigureTemplateName(Encounter encounter) { return "Encounter" + std::string(Engine::ToString(encounter)); }

const std::vector<std::string>& FigureLines(Encounter encounter) { return Lines().at(encounter); }

void RegisterFigureTemplates() {
    for (const Figure& figure : FIGURES) {
        Templates::Register(FigureTemplateName(figure.encounter), [figure](GameObject& root) {
            BuildFigure(root, figure);
            root.AddComponent<BoxCollider>(Vector3{2.2f, 2.0f, 2.2f}, Vector3{0, 1.0f, -0.4f})->SetIsTrigger(true);
            auto* behavior = root.AddComponent<Encounters::EncounterBehavior>();
            behavior->Encounter = figure.encounter;
            behavior->Lines = FigureLines(figure.encounter);
        });
    }
}

}  // namespace Content::Lobby
