/*
 * Registers one template for each Encounter value. Building one puts a look, a ground disc and a
 * speech bubble under the root, then adds a trigger box and an EncounterBehavior that is given the
 * encounter and its lines. An encounter paired with a playable character wears that character's
 * full look, and one without a pair becomes the bear. The lines sit in a map filled on first use,
 * and each encounter needs an entry there or building its figure throws.
 */
#include "content/templates/lobby/Figures.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "content/templates/Modeling.h"
#include "content/templates/characters/Characters.h"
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
using Types::CharacterName;
using Types::Encounter;

// The character each figure stands for; Brummo, the lab's old guard, is none of the playable ones.
constexpr std::pair<Encounter, CharacterName> CHARACTERS[] = {
    {Encounter::Tony, CharacterName::Rollie},       {Encounter::George, CharacterName::Suk},
    {Encounter::Eggbert, CharacterName::Eg},        {Encounter::Zurezor, CharacterName::Ballie},
    {Encounter::Marco, CharacterName::Chordy},      {Encounter::Razzy, CharacterName::Razzy},
    {Encounter::Picasso, CharacterName::Pigi},      {Encounter::Sam, CharacterName::Sam},
    {Encounter::Spike, CharacterName::Ssanik},      {Encounter::Roro, CharacterName::Roro},
    {Encounter::Celestia, CharacterName::Celestia},
};
// The cloud is 0.3 high around this point, so its underside is at about 1.8, clear of the bear's
// cap centred at 1.56.
constexpr float BUBBLE_HEIGHT = 1.95f;

// The map is made on the first call and lives until the program ends, so the references
// FigureLines hands out stay valid.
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
         {"Bring a friend next time. The floors are friendlier in pairs.",
          "A bite only knocks me flat for a moment. It is the clock that melts me, so keep moving!"}},
        {Encounter::Celestia,
         {"The stars told me you would come up here.", "Some doors open only when you are ready."}},
    };
    return lines;
}

// Brummo: a brown bear a head taller than most, its front toward +z as the characters' looks have it.
void BuildBear(GameObject& root) {
    const MaterialPtr fur = Paint(Color(0.55f, 0.36f, 0.2f));
    const MaterialPtr face = Paint(Color(0.66f, 0.45f, 0.26f));
    const MaterialPtr dark = Paint(Color(0.12f, 0.09f, 0.08f));
    GameObject* look = GameObject::Create("Look", &root.transform());
    Part(*look, PrimitiveType::Capsule, "Body", fur, {0, 0.55f, 0}, {0.6f, 0.55f, 0.5f});
    Part(*look, PrimitiveType::Sphere, "Head", face, {0, 1.3f, 0}, {0.52f, 0.5f, 0.5f});
    // One pass per side: side mirrors x, and the arm's lean of 18 degrees changes sign with it, so
    // the arms stay symmetrical.
    for (float side : {-1.0f, 1.0f}) {
        Part(*look, PrimitiveType::Sphere, "Ear", fur, {side * 0.22f, 1.52f, 0}, {0.17f, 0.17f, 0.08f});
        Part(*look, PrimitiveType::Sphere, "Eye", dark, {side * 0.1f, 1.36f, 0.22f}, {0.08f, 0.1f, 0.05f});
        Part(*look, PrimitiveType::Capsule, "Arm", fur, {side * 0.36f, 0.65f, 0}, {0.16f, 0.24f, 0.16f},
             {0, 0, side * 18});
    }
    Part(*look, PrimitiveType::Sphere, "Snout", Paint(Color(0.85f, 0.7f, 0.5f)), {0, 1.22f, 0.24f},
         {0.18f, 0.12f, 0.1f});
    Part(*look, PrimitiveType::Sphere, "Nose", dark, {0, 1.25f, 0.3f}, {0.07f, 0.05f, 0.04f});
    // A guard's cap.
    Part(*look, PrimitiveType::Cylinder, "Cap", Paint(Color(0.2f, 0.26f, 0.45f)), {0, 1.56f, 0.02f},
         {0.42f, 0.06f, 0.42f});
}

void BuildFigure(GameObject& root, Encounter encounter) {
    // An encounter that is not in the table leaves the search at its end, which is what selects
    // the bear.
    const auto* pair = std::find_if(std::begin(CHARACTERS), std::end(CHARACTERS),
                                    [encounter](const auto& entry) { return entry.first == encounter; });
    if (pair == std::end(CHARACTERS)) {
        BuildBear(root);
    } else {
        // The look gets a child of its own, so the skins and any SkinToggler stay off the figure's
        // root. There is no controller here, so the skins stand on this origin without the
        // FeetHeight shift a playable character needs.
        BuildCharacterLook(*GameObject::Create("Look", &root.transform()), pair->second);
    }
    // Raised by 0.005, since a disc exactly level with the ground would flicker against it.
    Part(root, PrimitiveType::Cylinder, "Shadow", Paint(Color(0.35f, 0.4f, 0.45f)), {0, 0.005f, 0},
         {0.8f, 0.005f, 0.8f});
    GameObject* bubble = GameObject::Create("Bubble", &root.transform());
    bubble->transform().SetLocalPosition({0, BUBBLE_HEIGHT, 0});
    // Turned to face the same way as the figure: labels read from their -z side.
    bubble->transform().SetLocalEulerAngles({0, 180, 0});
    // In the bubble's turned space the reader is on the -z side, so the cloud at 0.05, with its
    // front at about 0.025, lies behind the dots at 0.
    Part(*bubble, PrimitiveType::Sphere, "Cloud", Glow(Color(1, 1, 1), Color(0.55f, 0.55f, 0.55f)), {0, 0, 0.05f},
         {0.42f, 0.3f, 0.05f});
    auto* dots = GameObject::Create("Dots", &bubble->transform())->AddComponent<TextLabel>("...");
    dots->characterSize = 0.2f;
    dots->SetColor(Color(0.15f, 0.15f, 0.2f));
}

}  // namespace

// The name is made from the enum value's own name, so renaming an Encounter value also renames its
// template, and whatever asks for it by name has to follow.
std::string FigureTemplateName(Encounter encounter) { return "Encounter" + std::string(Engine::ToString(encounter)); }

// at() throws std::out_of_range for an encounter without lines, so a new Encounter value needs an
// entry in Lines() before its figure is built.
const std::vector<std::string>& FigureLines(Encounter encounter) { return Lines().at(encounter); }

void RegisterFigureTemplates() {
    for (Encounter encounter : EnumValues<Encounter>()) {
        // The encounter is captured by value because the builder can run after the loop has ended.
        // The lines are looked up at that time too, not at registration.
        Templates::Register(FigureTemplateName(encounter), [encounter](GameObject& root) {
            BuildFigure(root, encounter);
            // Reach in front of the figure, where the player walks up to it.
            root.AddComponent<BoxCollider>(Vector3{2.2f, 2.0f, 2.2f}, Vector3{0, 1.0f, 0.4f})->SetIsTrigger(true);
            // The trigger just added runs from -0.7 to 1.5 in z and 1.1 to either side, so it
            // reaches about twice as far in front of the figure as behind it.
            auto* behavior = root.AddComponent<Encounters::EncounterBehavior>();
            behavior->Encounter = encounter;
            behavior->Lines = FigureLines(encounter);
        });
    }
}

}  // namespace Content::Lobby
