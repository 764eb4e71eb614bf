#include "app/CharacterSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/StepFields.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/characters/Traits/InteractBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Triggers/BallTrigger.h"
#include "game/core/Triggers/MpTrigger.h"
#include "game/core/Triggers/Trigger.h"
#include "game/online/Multiplayer/MpDoubleReturnTrigger.h"
#include "game/online/Multiplayer/MpNextLevelTrigger.h"
#include "game/online/Multiplayer/MpReturnTrigger.h"
#include "game/online/Multiplayer/MpReviveBehavior.h"
#include "game/progression/Tutorial/TutorialTrigger.h"
#include "game/world/Interactable/Disc.h"
#include "game/world/Interactable/ItemBox.h"
#include "game/world/Interactable/Switch.h"
#include "game/world/Interactable/TV.h"
#include "game/world/Interactable/Vending.h"
#include "game/world/Level/DoubleReturnTrigger.h"
#include "game/world/Level/NextLevelTrigger.h"
#include "game/world/Level/ReturnTrigger.h"
#include "game/world/Lobby/BpStand.h"
#include "game/world/Lobby/ElEnterTrigger.h"
#include "game/world/Lobby/ElExitTrigger.h"
#include "game/world/Machines/IMachineState.h"
#include "game/world/Machines/Machine.h"

namespace App {
namespace {

using Engine::GameObject;
using Engine::Vector3;

constexpr double MAX_WITHIN = 600.0;
constexpr int64_t MAX_PICK = 100;
constexpr float CORNER_REACHED = 0.35f;   // metres to a path corner before steering to the next
constexpr float EXIT_REACHED = 0.5f;      // metres to an exit's centre: inside its volume
constexpr float BODY_OVERLAP = 0.6f;      // metres: a character's body reaches a volume this far ahead of it
constexpr float NEAR_ENOUGH = 0.9f;       // metres to an interactable whose reach the trait missed
constexpr double STUCK_WINDOW = 1.5;      // seconds over which the character must make progress
constexpr float STUCK_PROGRESS = 0.15f;   // metres of progress in that window
constexpr float SAMPLE_REACH = 3.0f;      // metres from an object to the walkable floor beside it
constexpr double BACK_OFF_LONGEST = 3.0;  // seconds of stepping back out of a spent reach volume
constexpr float BACK_OFF_NEAR = 2.0f;     // metres from the target within which its reach is stood in
constexpr float GUIDE_REACH = 2.0f;       // metres from a guide's end to the object it leads to
constexpr float IN_THE_WAY = 1.5f;        // metres from an altered character: in its way
constexpr double REPLAN_PERIOD = 1.0;     // seconds between two plans of the way to a target that moves
constexpr float BLOCKED_NEAR = 1.0f;      // metres from another character whose body holds the walker back
constexpr double SIDESTEP_TIME = 0.7;     // seconds of stepping round a character in the way
constexpr int MAX_SIDESTEPS = 6;          // tries round those in the way in one walk, on alternate sides
constexpr float EYE_HEIGHT = 1.0f;        // metres above a character's feet that its eyes look from
constexpr float FLEE_REACH = 4.0f;        // metres from the walker to the spots it may step away to
constexpr int FLEE_DIRECTIONS = 12;       // spots about the walker tried as it steps away
constexpr float FLEE_DETOUR = 2.0f;       // a way to such a spot at most this many times its distance
constexpr float WARY_MARGIN = 1.0f;       // metres past the wary distance before the walk goes on
constexpr float WAY_AHEAD = 6.0f;         // metres of the way ahead a wary walker looks along
constexpr float PLACE_REACHED = 0.12f;    // metres from the place a wary wait keeps to that count as there

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
float FlatDistance(Vector3 a, Vector3 b) { return Flat(a - b).Magnitude(); }
constexpr double NO_PATH_RETRY = 0.25;  // seconds between two looks for a way while there is none
constexpr float BODY_RADIUS = 0.25f;    // metres: a character's body around its centre, less a margin

struct Kind {
    const char* name;
    bool exit;
    std::vector<GameObject*> (*find)();
    // For a place that is stood in rather than used: whether `at` is inside it.
    bool (*standsIn)(const GameObject& target, Vector3 at) = nullptr;
    // Every one of the kind, those `find` leaves out too: a pick counts them all, so its place in the
    // order stays when one is finished.
    std::vector<GameObject*> (*every)() = nullptr;
    // An exit several characters stand at together: each walker takes a spot on it that no other
    // character holds.
    bool shared = false;
    // A target that walks about: the way to it is planned again as it goes.
    bool moves = false;
};

template <class T>
std::vector<GameObject*> FindAll() {
    std::vector<GameObject*> found;
    for (T* component : Engine::World::Current().FindObjectsOfType<T>()) {
        if (component->isActiveAndEnabled()) found.push_back(&component->gameObject());
    }
    return found;
}

// Inside one of the object's trigger boxes, seen from above: where a reward stand shows its card.
bool InTriggerBox(const GameObject& target, Vector3 at) {
    for (const Engine::BoxCollider* box : target.GetComponents<Engine::BoxCollider>()) {
        if (!box->isTrigger()) continue;
        const Vector3 local = target.transform().InverseTransformPoint(at) - box->center();
        if (std::abs(local.x) <= box->size().x / 2 && std::abs(local.z) <= box->size().z / 2) return true;
    }
    return false;
}

// A character's body touching one of the object's trigger boxes, seen from above: what sets off an
// exit that several characters stand at together, wherever the others stand.
bool TouchesTriggerBox(const GameObject& target, Vector3 at) {
    for (const Engine::BoxCollider* box : target.GetComponents<Engine::BoxCollider>()) {
        if (!box->isTrigger()) continue;
        const Vector3 local = target.transform().InverseTransformPoint(at) - box->center();
        if (std::abs(local.x) <= box->size().x / 2 + BODY_RADIUS &&
            std::abs(local.z) <= box->size().z / 2 + BODY_RADIUS)
            return true;
    }
    return false;
}

// A finished machine refuses the character: the walk goes to one still to be worked.
std::vector<GameObject*> UnfinishedMachines() {
    std::vector<GameObject*> found;
    for (Machines::Machine* machine : Engine::World::Current().FindObjectsOfType<Machines::Machine>()) {
        if (!machine->isActiveAndEnabled()) continue;
        if (machine->MachineState.IsAlive() && machine->MachineState->GetIsFinished()) continue;
        found.push_back(&machine->gameObject());
    }
    return found;
}

// The altered characters about the floor, to be walked into as a careless player does.
std::vector<GameObject*> Altereds() {
    std::vector<GameObject*> found;
    Registries::AlteredRegistry* registry = Registries::AlteredRegistry::Current().Get();
    if (!registry) return found;
    for (const auto& altered : registry->MainList) {
        if (altered.IsAlive() && altered->activeInHierarchy()) found.push_back(altered.Get());
    }
    return found;
}

// Whether the character has the altered character in view: the line from its eyes to the altered's
// passes nothing but characters (a teammate does not hide it) before it reaches the altered.
bool InView(const GameObject& self, const GameObject& altered) {
    const Vector3 eye = self.transform().position() + Vector3(0, EYE_HEIGHT, 0);
    const Vector3 line = altered.transform().position() + Vector3(0, EYE_HEIGHT, 0) - eye;
    const float length = line.Magnitude();
    if (length < 1e-3f) return true;
    for (const Engine::RaycastHit& hit :
         Engine::Physics::RaycastAll(eye, line, length, AlteredTraits::SearchBehavior::SIGHT_MASK)) {
        const Engine::Transform& hitAt = hit.gameObject().transform();
        if (hitAt.IsChildOf(&altered.transform())) return true;
        if (hitAt.IsChildOf(&self.transform())) continue;
        if (hit.gameObject().CompareTag("Player") || hit.gameObject().CompareTag("PlayerDowned")) continue;
        return false;
    }
    return true;
}

}  // namespace

std::vector<Vector3> AlteredsInTheDark(float within) {
    std::vector<Vector3> seen;
    const GameObject* self = Registries::ControlledCharacterRegistry::First();
    const Core::GameState* game = Core::GameState::Current();
    if (!self || !game || game->IsLightOn) return seen;
    const Vector3 at = self->transform().position();
    for (const GameObject* altered : Altereds()) {
        if (FlatDistance(at, altered->transform().position()) <= within && InView(*self, *altered)) {
            seen.push_back(altered->transform().position());
        }
    }
    return seen;
}

std::optional<Vector3> AlteredInTheDark(float within) {
    const GameObject* self = Registries::ControlledCharacterRegistry::First();
    std::optional<Vector3> nearest;
    for (const Vector3& there : AlteredsInTheDark(within)) {
        const Vector3 at = self->transform().position();
        if (!nearest || FlatDistance(at, there) < FlatDistance(at, *nearest)) nearest = there;
    }
    return nearest;
}

namespace {

// The online floor's plain return exits: the doubled one is a return exit too, and walked to by its
// own kind.
std::vector<GameObject*> PlainMpReturns() {
    std::vector<GameObject*> found;
    for (GameObject* exit : FindAll<Multiplayer::MpReturnTrigger>()) {
        if (!exit->GetComponent<Multiplayer::MpDoubleReturnTrigger>()) found.push_back(exit);
    }
    return found;
}

// Near enough to an altered character to stand in its way.
bool InTheWayOf(const GameObject& target, Vector3 at) {
    return FlatDistance(at, target.transform().position()) <= IN_THE_WAY;
}

// The teammates lying downed in an online ride, never the walker's own character.
std::vector<GameObject*> DownedTeammates() {
    std::vector<GameObject*> found;
    const GameObject* self = Registries::ControlledCharacterRegistry::First();
    for (GameObject* character : FindAll<Multiplayer::MpReviveBehavior>()) {
        if (character != self && character->CompareTag(Multiplayer::MpReviveBehavior::DOWNED_TAG)) {
            found.push_back(character);
        }
    }
    return found;
}

// The walker's character has that teammate in reach: the in-run screen offers Interact for it.
bool ReachesDowned(const GameObject& target, Vector3) {
    const GameObject* self = Registries::ControlledCharacterRegistry::First();
    const auto* revive = self ? self->GetComponent<Multiplayer::MpReviveBehavior>() : nullptr;
    return revive && revive->HasDownedPlayer && revive->DownedPlayer.Get() == &target;
}

// The story's volumes, by the point of the story each marks.
template <Types::Trigger type>
std::vector<GameObject*> StoryTriggers() {
    std::vector<GameObject*> found;
    for (Triggers::Trigger* trigger : Engine::World::Current().FindObjectsOfType<Triggers::Trigger>()) {
        if (trigger->isActiveAndEnabled() && trigger->Type == type) found.push_back(&trigger->gameObject());
    }
    return found;
}

const Kind KINDS[] = {
    {"Machine", false, UnfinishedMachines, nullptr, FindAll<Machines::Machine>},
    {"ItemBox", false, FindAll<Interactable::ItemBox>},
    {"Disc", false, FindAll<Interactable::Disc>},
    {"TV", false, FindAll<Interactable::TV>},
    {"Switch", false, FindAll<Interactable::Switch>},
    {"Vending", false, FindAll<Interactable::Vending>},
    {"NextLevelTrigger", true, FindAll<Level::NextLevelTrigger>},
    {"ReturnTrigger", true, FindAll<Level::ReturnTrigger>},
    {"DoubleReturnTrigger", true, FindAll<Level::DoubleReturnTrigger>},
    {"ElExitTrigger", true, FindAll<Lobby::ElExitTrigger>},
    {"ElEnterTrigger", true, FindAll<Lobby::ElEnterTrigger>},
    // The lobby's reward stands are stood in.
    {"BpStand", false, FindAll<Lobby::BpStand>, InTriggerBox},
    {"PrologueAltered", true, StoryTriggers<Types::Trigger::PrologueAltered>},
    {"PrologueFinish", true, StoryTriggers<Types::Trigger::PrologueFinish>},
    // The story's and the tutorial level's volumes, and those of the tutorial stages.
    {"Trigger", true, FindAll<Triggers::Trigger>},
    {"TutorialTrigger", true, FindAll<Tutorial::TutorialTrigger>},
    {"BallTrigger", true, FindAll<Triggers::BallTrigger>},
    {"MpTrigger", true, FindAll<Triggers::MpTrigger>},
    {"Altered", false, Altereds, InTheWayOf, nullptr, false, true},
    {"DownedPlayer", false, DownedTeammates, ReachesDowned, nullptr, false, true},
    // The online floor's exits.
    // The players of a ride meet at the online elevator's exit: walked onto, or touched by one held
    // back by those standing on it already.
    {"MpNextLevelTrigger", true, FindAll<Multiplayer::MpNextLevelTrigger>, TouchesTriggerBox, nullptr, true},
    {"MpReturnTrigger", true, PlainMpReturns},
    {"MpDoubleReturnTrigger", true, FindAll<Multiplayer::MpDoubleReturnTrigger>},
};

const Kind* FindKind(const std::string& name) {
    for (const Kind& kind : KINDS) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

std::string KindNames() {
    std::string names;
    for (const Kind& kind : KINDS) names += (names.empty() ? "" : ", ") + std::string(kind.name);
    return names;
}

// On a shared exit's pad, in its own frame from the middle of its box: two at its back, one before
// it, so that three bodies touch it without touching each other or the pad to its left (-x: in the
// elevator, the return home).
constexpr Vector3 PAD_SPOTS[] = {{-0.2f, 0, 0.1f}, {0.5f, 0, 0.1f}, {0.1f, 0, -0.65f}};
constexpr float SPOT_TAKEN = 0.5f;    // metres from another character's centre within which a spot is held
constexpr float SPOT_REACHED = 0.1f;  // metres from a spot to stand on it

// The first spot on the exit's pad that no character but `self` stands on (the last when all are).
Vector3 FreeSpot(const GameObject& exit, const GameObject& self) {
    Vector3 middle = Vector3::Zero();
    for (const Engine::BoxCollider* box : exit.GetComponents<Engine::BoxCollider>()) {
        if (box->isTrigger()) middle = box->center();
    }
    const Registries::CharactersRegistry* characters = Registries::CharactersRegistry::Current().Get();
    Vector3 spot;
    for (const Vector3& offset : PAD_SPOTS) {
        spot = exit.transform().TransformPoint(middle + offset);
        bool taken = false;
        for (const Engine::Ref<GameObject>& other :
             characters ? characters->Characters : std::vector<Engine::Ref<GameObject>>{}) {
            if (!other.IsAlive() || other.Get() == &self || !other->activeInHierarchy()) continue;
            taken |= FlatDistance(other->transform().position(), spot) < SPOT_TAKEN;
        }
        if (!taken) break;
    }
    return spot;
}

// Where the guide ribbon in view leads: the far end of its flat band, whose vertices are world
// positions laid from the start of the way to its end. The newest ribbon when several are shown.
std::optional<Vector3> GuideEnd() {
    std::optional<Vector3> end;
    for (Engine::MeshFilter* filter : Engine::World::Current().FindObjectsOfType<Engine::MeshFilter>()) {
        if (!filter->gameObject().activeInHierarchy() || filter->gameObject().name() != "GuideMeshHorizontal") {
            continue;
        }
        const std::shared_ptr<Engine::Mesh>& mesh = filter->sharedMesh();
        if (!mesh || mesh->vertices().size() < 2) continue;
        const std::vector<Vector3>& band = mesh->vertices();
        end = (band[band.size() - 1] + band[band.size() - 2]) * 0.5f;
    }
    return end;
}

std::string Where(Vector3 at) { return Engine::Format("({0:F1}, {1:F1})", at.x, at.z); }

bool MovementState(Types::State state) {
    return state == Types::State::Play || state == Types::State::Lobby || state == Types::State::Prologue ||
           state == Types::State::TutorialV3;
}

Types::State CurrentState() {
    Core::GameState* game = Core::GameState::Current();
    return game ? game->state : Types::State::None;
}

int CurrentRoom() {
    Core::GameState* game = Core::GameState::Current();
    return game ? game->RoomIndex : -1;
}

// Where a walker stands to reach `object`: the floor nearest the middle of its reach volume (the
// trigger it is used through; the floor nearest the object itself may lie behind a wall), else the
// floor nearest the object. An exit is walked into, so its own spot is the one.
bool StandingSpot(const GameObject& object, bool exit, Engine::NavMeshHit& hit) {
    if (!exit) {
        for (const Engine::Collider* volume : object.GetComponents<Engine::Collider>()) {
            if (!volume->isTrigger()) continue;
            const Vector3 middle = object.transform().TransformPoint(volume->center());
            if (Engine::NavMesh::SamplePosition({middle.x, object.transform().position().y, middle.z}, SAMPLE_REACH,
                                                hit)) {
                return true;
            }
        }
    }
    return Engine::NavMesh::SamplePosition(object.transform().position(), SAMPLE_REACH, hit);
}

// The way the character's movement takes as forward: its camera rig's, even while a cinematic
// camera is shown in place of the rig's own; a camera in view where the character has no rig.
Vector3 ViewForward() {
    if (GameObject* character = Registries::ControlledCharacterRegistry::First()) {
        if (auto* rig = character->GetComponentInChildren<Traits::CameraBehavior>(true)) return rig->GetForward();
    }
    if (GameObject* camera = Registries::CameraRegistry::First()) return camera->transform().forward();
    return Vector3::Zero();
}

// Pushes the stick towards `direction` (world, flattened) as the camera rig sees it.
void Push(Vector3 direction) {
    Vector3 forward{0, 0, 1};
    Vector3 right{1, 0, 0};
    {
        const Vector3 f = Flat(ViewForward());
        if (f.SqrMagnitude() > 1e-6f) {
            forward = f.Normalized();
            right = Vector3::Cross(Vector3::Up(), forward);
        }
    }
    const Vector3 d = direction.SqrMagnitude() > 1e-8f ? direction.Normalized() : Vector3::Zero();
    Core::EventEmitter::EmitMovement({Vector3::Dot(d, right), 0.0f, Vector3::Dot(d, forward)});
}

// One walk: the chosen target, the path to it and the progress watch.
struct Walk {
    const Kind* kind = nullptr;
    bool guided = false;    // only the object the guide ribbon leads to, as a new player follows it
    bool farthest = false;  // the object of the kind farthest away along the floor, to get away
    // From 1: the one of that place in the kind's objects ordered by where they stand (x, then z),
    // as players share out a floor's machines; 0 for the nearest. Kept once chosen.
    int pick = 0;
    Engine::Ref<GameObject> character;
    Engine::Ref<GameObject> target;
    Vector3 goal;
    std::vector<Vector3> corners;
    size_t next = 0;
    Types::State startState = Types::State::None;
    Vector3 lastAt;
    int startLoads = 0;  // scene loads completed when the walk began
    int startRoom = 0;   // the floor the walk began on
    double end = 0;
    double plannedAt = 0;
    double watchSince = 0;
    Vector3 watchFrom;
    int stalls = 0;
    // Stepping round another character that stands in the way, as a player walks round a teammate.
    int sidesteps = 0;
    double sidestepEnd = 0;
    Vector3 sidestep;
    // Stepping back out of the target's reach volume: a broken-off interaction lets go of the object,
    // and only walking in again takes hold of it.
    bool backingOff = false;
    double backOffEnd = 0;
    // Kept clear of the altered characters in view in the dark, as a cautious player steps away from
    // one coming its way and goes on once it is gone; empty for a walker that minds none.
    std::optional<KeepingClear> care;

    // The nearest reachable object of the kind (the farthest one with `farthest`), and the path to it;
    // an error saying why not.
    std::string Plan() {
        const Vector3 from = character->transform().position();
        std::vector<GameObject*> candidates = kind->find();
        if (candidates.empty()) return std::string("no ") + kind->name + " on this floor";
        if (pick > 0) {
            if (!target.IsAlive()) {
                std::vector<GameObject*> every = kind->every ? kind->every() : candidates;
                if (static_cast<size_t>(pick) > every.size()) {
                    return "no " + std::to_string(pick) + ". " + kind->name + " of " + std::to_string(every.size());
                }
                std::sort(every.begin(), every.end(), [](const GameObject* a, const GameObject* b) {
                    const Vector3 p = a->transform().position();
                    const Vector3 q = b->transform().position();
                    return p.x != q.x ? p.x < q.x : p.z < q.z;
                });
                GameObject* picked = every[static_cast<size_t>(pick - 1)];
                if (std::find(candidates.begin(), candidates.end(), picked) == candidates.end()) {
                    return "the " + std::to_string(pick) + ". " + kind->name + " is not one to go to (finished)";
                }
                candidates = {picked};
            } else {
                candidates = {target.Get()};
            }
        }
        if (guided) {
            const std::optional<Vector3> end = GuideEnd();
            if (!end) return std::string("no guide in view to lead to a ") + kind->name;
            GameObject* led = nullptr;
            for (GameObject* candidate : candidates) {
                if (!led || FlatDistance(candidate->transform().position(), *end) <
                                FlatDistance(led->transform().position(), *end)) {
                    led = candidate;
                }
            }
            if (FlatDistance(led->transform().position(), *end) > GUIDE_REACH) {
                return "the guide ends at " + Where(*end) + ", by no " + kind->name;
            }
            candidates = {led};
        }
        float best = 0.0f;
        target.Reset();
        for (GameObject* candidate : candidates) {
            Engine::NavMeshHit hit;
            if (kind->shared ? !Engine::NavMesh::SamplePosition(FreeSpot(*candidate, *character), SAMPLE_REACH, hit)
                             : !StandingSpot(*candidate, kind->exit, hit)) {
                continue;
            }
            Engine::NavMeshPath path;
            if (!Engine::NavMesh::CalculatePath(from, hit.position, path) ||
                path.status != Engine::NavMeshPathStatus::PathComplete) {
                continue;
            }
            float length = 0.0f;
            for (size_t i = 1; i < path.corners.size(); ++i)
                length += (path.corners[i] - path.corners[i - 1]).Magnitude();
            if (target.IsAlive() && (farthest ? length <= best : length >= best)) continue;
            best = length;
            target = candidate;
            goal = hit.position;
            corners = path.corners;
        }
        if (!target.IsAlive()) return std::string("no path from ") + Where(from) + " to any " + kind->name;
        next = corners.size() > 1 ? 1 : 0;
        plannedAt = Engine::Time::unscaledTime();
        return "";
    }

    // Within the target's volume on the floor plan, or as near as a body overlapping its edge.
    bool InsideTarget(Vector3 at) const {
        if (!target.IsAlive()) return false;
        auto* box = target->GetComponent<Engine::BoxCollider>();
        if (!box) return FlatDistance(at, target->transform().position()) <= EXIT_REACHED;
        const Vector3 local = target->transform().InverseTransformPoint(at) - box->center();
        const Vector3 half = box->size() * 0.5f + Vector3{BODY_OVERLAP, 0, BODY_OVERLAP};
        return std::abs(local.x) <= half.x && std::abs(local.z) <= half.z;
    }

    bool Reached() const {
        GameObject& self = *character;
        const Vector3 at = self.transform().position();
        if (kind->exit) {
            // A story or tutorial volume's script takes over (a camera cut, a hint) as it is entered.
            if (auto* volume = target->GetComponent<Triggers::Trigger>(); volume && volume->Entered()) return true;
            if (kind->shared) return CurrentState() != startState || FlatDistance(at, goal) <= SPOT_REACHED;
            return CurrentState() != startState || FlatDistance(at, target->transform().position()) <= EXIT_REACHED;
        }
        if (kind->standsIn) return kind->standsIn(*target, at);
        if (auto* interact = self.GetComponent<Traits::InteractBehavior>()) {
            if (Interactable::IInteractable* held = interact->Held(); held && &held->gameObject() == target.Get()) {
                return true;
            }
        }
        return !self.GetComponent<Traits::InteractBehavior>() && FlatDistance(at, goal) <= NEAR_ENOUGH;
    }

    App::StepStatus Tick() {
        // An exit that starts what comes next may take the character and itself away as it does so.
        if (kind->exit && CurrentState() != startState) {
            Push(Vector3::Zero());
            return StepStatus::Done({{"target", kind->name}, {"state", std::string(Engine::ToString(CurrentState()))}});
        }
        // Or replace the scene, the character and the exit with it.
        if (kind->exit && Engine::SceneManager::LoadCount() != startLoads) {
            return StepStatus::Done({{"target", kind->name}, {"scene", Engine::SceneManager::ActiveSceneName()}});
        }
        // An online floor's elevator leaves as soon as the last player's body is on board, maybe before
        // the walker stands on its spot, and arrives on the next floor in the same scene and state.
        if (kind->exit && CurrentRoom() != startRoom) {
            Push(Vector3::Zero());
            return StepStatus::Done({{"target", kind->name}, {"floor", std::to_string(CurrentRoom() + 1)}});
        }
        if (!character.IsAlive() || !character->activeInHierarchy()) {
            // A volume that starts a cut-scene takes the character off as it is walked into.
            if (kind->exit && InsideTarget(lastAt)) {
                return StepStatus::Done({{"target", kind->name}, {"taken", "true"}});
            }
            return Stop("the character is gone");
        }
        lastAt = character->transform().position();
        if (!target.IsAlive()) return Stop(std::string("the ") + kind->name + " is gone");
        if (Reached()) {
            Push(Vector3::Zero());
            return StepStatus::Done({{"target", target->name()}, {"at", Where(character->transform().position())}});
        }
        const Types::State state = CurrentState();
        if (!MovementState(state)) return Stop("wrong state " + std::string(Engine::ToString(state)));
        const double now = Engine::Time::unscaledTime();
        const Vector3 at = character->transform().position();
        if (now > end) {
            return Stop(std::string("did not reach the ") + kind->name + " in time: at " + Where(at) + ", " +
                        Engine::Format("{0:F1}", FlatDistance(at, goal)) + " m away");
        }
        if (care) {
            // Once it is out of view or left behind the way to the target is planned again.
            const bool wasAway = care->Away();
            if (care->Tick()) {
                watchSince = now;
                watchFrom = at;
                return StepStatus::Running();
            }
            if (wasAway) {
                if (std::string error = Plan(); !error.empty()) return Stop(error);
            }
            // Nor does it walk back past one that stands by the way ahead: it waits where it is.
            if (care->Blocks(at, corners, next)) {
                Push(Vector3::Zero());
                watchSince = now;
                watchFrom = at;
                return StepStatus::Running();
            }
        }
        if (sidestepEnd > 0) {
            if (now < sidestepEnd) {
                Push(sidestep);
                return StepStatus::Running();
            }
            sidestepEnd = 0;
            if (std::string error = Plan(); !error.empty()) return Stop(error);
        }
        if (now - watchSince >= STUCK_WINDOW) {
            if (FlatDistance(at, watchFrom) < STUCK_PROGRESS) {
                // Held back by those who stand there already, the body touching it is there too.
                if (kind->exit && kind->standsIn && kind->standsIn(*target, at)) {
                    Push(Vector3::Zero());
                    return StepStatus::Done({{"target", target->name()}, {"at", Where(at)}, {"touching", "true"}});
                }
                if (std::optional<Vector3> round = RoundTheOneInTheWay(at); round && sidesteps < MAX_SIDESTEPS) {
                    ++sidesteps;
                    sidestep = *round;
                    sidestepEnd = now + SIDESTEP_TIME;
                    watchSince = sidestepEnd;
                    watchFrom = at;
                    Push(sidestep);
                    return StepStatus::Running();
                }
                if (++stalls >= 2) return Stop("stuck at " + Where(at));
                if (std::string error = Plan(); !error.empty()) return Stop(error);
            } else {
                stalls = 0;
            }
            watchSince = now;
            watchFrom = at;
        }
        if (kind->moves && now - plannedAt >= REPLAN_PERIOD) {
            if (std::string error = Plan(); !error.empty()) return Stop(error);
        }
        if (std::string error = BackOff(now, at); !error.empty()) return Stop(error);
        if (backingOff) return StepStatus::Running();
        while (next + 1 < corners.size() && FlatDistance(at, corners[next]) <= CORNER_REACHED) ++next;
        const Vector3 aim = next < corners.size() ? corners[next] : goal;
        // The last stretch aims at the object itself, so its reach volume is entered.
        const Vector3 last = kind->shared ? goal : target->transform().position();
        Push(Flat((next + 1 >= corners.size() ? last : aim) - at));
        return StepStatus::Running();
    }

    // The way round another character standing within reach ahead, on the side away from it (on the
    // other side each time, should the first be a wall), half forwards; nothing when no one is in the way.
    std::optional<Vector3> RoundTheOneInTheWay(Vector3 at) const {
        // Beside an exit may lie another, which a step aside would take.
        if (kind->exit) return std::nullopt;
        const Vector3 ahead = Flat((next < corners.size() ? corners[next] : goal) - at);
        if (ahead.SqrMagnitude() < 1e-6f) return std::nullopt;
        const Vector3 forward = ahead.Normalized();
        const Registries::CharactersRegistry* characters = Registries::CharactersRegistry::Current().Get();
        if (!characters) return std::nullopt;
        for (const Engine::Ref<GameObject>& other : characters->Characters) {
            if (!other.IsAlive() || other.Get() == character.Get() || !other->activeInHierarchy()) continue;
            const Vector3 toOther = Flat(other->transform().position() - at);
            if (toOther.Magnitude() > BLOCKED_NEAR || Vector3::Dot(toOther, forward) <= 0) continue;
            Vector3 side = Vector3::Cross(Vector3::Up(), forward);
            if (Vector3::Dot(side, toOther) > 0) side = side * -1.0f;
            if (sidesteps % 2 == 1) side = side * -1.0f;
            return side + forward * 0.5f;
        }
        return std::nullopt;
    }

    // Inside a reach volume (the interact button shown) without holding what it belongs to: the work
    // there was broken off. Near the target, the walker steps back until the button goes, then walks
    // in again.
    std::string BackOff(double now, Vector3 at) {
        if (kind->exit) return "";
        auto* interact = character->GetComponent<Traits::InteractBehavior>();
        Traits::IStateBehavior* state = interact ? interact->StateBehavior.Get() : nullptr;
        if (!state) return "";
        const bool spent = state->GetCanInteract() && !interact->HasInteractable();
        if (backingOff) {
            if (!spent) {
                backingOff = false;
                watchSince = now;
                watchFrom = at;
                return Plan();
            }
            if (now > backOffEnd) return "could not step out of the " + std::string(kind->name) + "'s reach";
            Push(Flat(at - target->transform().position()));
            return "";
        }
        // This near, the volume is the target's own (or one it shares the spot with).
        if (spent && FlatDistance(at, target->transform().position()) <= BACK_OFF_NEAR) {
            backingOff = true;
            backOffEnd = now + BACK_OFF_LONGEST;
            Push(Flat(at - target->transform().position()));
        }
        return "";
    }

    StepStatus Stop(std::string error) {
        Push(Vector3::Zero());
        return StepStatus::Failed("walk_to " + std::string(kind->name) + ": " + error);
    }
};

}  // namespace

// A way to a spot a few metres off, on the floor and as far from `altered` as such spots go, its
// first stretch leading away from it; false when there is none (a dead end: the walk goes on).
bool KeepingClear::PlanFlight(Vector3 at, Vector3 altered) {
    const Vector3 away = Flat(at - altered);
    float best = -1.0f;
    std::vector<Vector3> way;
    for (int i = 0; i < FLEE_DIRECTIONS; ++i) {
        const float angle = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / FLEE_DIRECTIONS;
        const Vector3 aim = at + Vector3(std::cos(angle), 0, std::sin(angle)) * FLEE_REACH;
        Engine::NavMeshHit hit;
        if (!Engine::NavMesh::SamplePosition(aim, SAMPLE_REACH, hit)) continue;
        Engine::NavMeshPath path;
        if (!Engine::NavMesh::CalculatePath(at, hit.position, path) ||
            path.status != Engine::NavMeshPathStatus::PathComplete || path.corners.size() < 2) {
            continue;
        }
        float length = 0.0f;
        for (size_t c = 1; c < path.corners.size(); ++c) length += (path.corners[c] - path.corners[c - 1]).Magnitude();
        if (length > FLEE_DETOUR * FLEE_REACH || Vector3::Dot(Flat(path.corners[1] - at), away) < 0) continue;
        const float distance = FlatDistance(hit.position, altered);
        if (distance <= best || distance <= FlatDistance(at, altered)) continue;
        best = distance;
        way = path.corners;
    }
    if (way.empty()) return false;
    _flight = way;
    _next = 1;
    return true;
}

bool KeepingClear::Tick() {
    const GameObject* self = Registries::ControlledCharacterRegistry::First();
    if (!self) return false;
    const Vector3 at = self->transform().position();
    const double now = Engine::Time::unscaledTime();
    // Looked at again each second while stepping away, or on reaching the spot.
    const std::optional<Vector3> altered = AlteredInTheDark(_away ? _wary + WARY_MARGIN : _wary);
    const bool due = now - _plannedAt >= (_away ? REPLAN_PERIOD : NO_PATH_RETRY) ||
                     (_away && FlatDistance(at, _flight.back()) <= CORNER_REACHED);
    if (!altered) {
        if (_away) Push(Vector3::Zero());
        _away = false;
    } else if (due) {
        _away = PlanFlight(at, *altered);
        _plannedAt = now;
    }
    if (!_away) return GoBack(at, now);
    _returning = false;
    while (_next + 1 < _flight.size() && FlatDistance(at, _flight[_next]) <= CORNER_REACHED) ++_next;
    Push(Flat(_flight[_next] - at));
    return true;
}

// Back along the floor to the place held, once clear; holding still while the way back passes one
// in view in the dark. False once there (or with no place, or no way to it).
bool KeepingClear::GoBack(Vector3 at, double now) {
    if (!_place || FlatDistance(at, *_place) <= PLACE_REACHED) {
        if (_returning) Push(Vector3::Zero());
        _returning = false;
        return false;
    }
    // With no way back found, looked for again only after a while, not every frame.
    if (!_returning && now - _noWayBackAt < NO_PATH_RETRY) return false;
    if (!_returning || now - _plannedBackAt >= REPLAN_PERIOD) {
        _plannedBackAt = now;
        Engine::NavMeshPath path;
        if (!Engine::NavMesh::CalculatePath(at, *_place, path) ||
            path.status != Engine::NavMeshPathStatus::PathComplete || path.corners.empty()) {
            if (_returning) Push(Vector3::Zero());
            _returning = false;
            _noWayBackAt = now;
            return false;
        }
        _wayBack = path.corners;
        _nextBack = _wayBack.size() > 1 ? 1 : 0;
        _returning = true;
    }
    while (_nextBack + 1 < _wayBack.size() && FlatDistance(at, _wayBack[_nextBack]) <= CORNER_REACHED) ++_nextBack;
    Push(Blocks(at, _wayBack, _nextBack) ? Vector3::Zero() : Flat(_wayBack[_nextBack] - at));
    return true;
}

bool KeepingClear::Blocks(Vector3 at, const std::vector<Vector3>& way, size_t next) const {
    const std::vector<Vector3> seen = AlteredsInTheDark(_wary + WAY_AHEAD);
    if (seen.empty()) return false;
    float left = WAY_AHEAD;
    Vector3 from = at;
    for (size_t i = next; i < way.size() && left > 0; ++i) {
        const Vector3 leg = Flat(way[i] - from);
        const float length = std::min(leg.Magnitude(), left);
        const Vector3 to = length > 1e-4f ? from + leg.Normalized() * length : from;
        for (const Vector3& altered : seen) {
            // The nearest point of this stretch of the way to it.
            const Vector3 d = Flat(to - from);
            const float t = d.SqrMagnitude() > 1e-8f
                                ? std::clamp(Vector3::Dot(Flat(altered - from), d) / d.SqrMagnitude(), 0.0f, 1.0f)
                                : 0.0f;
            if (FlatDistance(from + d * t, altered) < _wary) return true;
        }
        left -= length;
        from = to;
    }
    return false;
}

void KeepingClear::Stop() {
    if (_away || _returning) Push(Vector3::Zero());
    _away = false;
    _returning = false;
}

void RegisterCharacterSteps(Scenario& scenario) {
    // The character the next ride is played with, picked as the menu's carousel picks it.
    scenario.Register("character", [](StepFields& step) -> StepStart {
        const std::string name = step.Text("character");
        const std::optional<Types::CharacterName> character = Engine::Parse<Types::CharacterName>(name);
        if (!name.empty() && !character) step.Fault("'character' '" + name + "' is not a known name");
        return [character] {
            return StepRun([character] {
                Core::GameState* game = Core::GameState::Current();
                if (!game) return StepStatus::Failed("character: there is no GameState");
                game->Character = character.value_or(game->Character);
                Core::EventEmitter::EmitCharacterSet();
                return StepStatus::Done({{"character", std::string(Engine::ToString(game->Character))}});
            });
        };
    });
    scenario.Register("walk_to", [](StepFields& step) -> StepStart {
        const std::string name = step.Text("walk_to");
        const Kind* kind = FindKind(name);
        if (!name.empty() && !kind) step.Fault("unknown kind '" + name + "' (one of " + KindNames() + ")");
        const double within = step.Has("within") ? step.Number("within", 0, MAX_WITHIN) : 10.0;
        const bool guided = step.Has("guided") && step.Flag("guided");
        const bool farthest = step.Has("farthest") && step.Flag("farthest");
        const int pick = step.Has("pick") ? static_cast<int>(step.Integer("pick", 1, MAX_PICK)) : 0;
        const auto wary = static_cast<float>(step.Has("wary") ? step.Number("wary", 0, MAX_WARY) : 0.0);
        return [kind, within, guided, farthest, pick, wary] {
            auto walk = std::make_shared<Walk>();
            walk->kind = kind;
            walk->guided = guided;
            walk->farthest = farthest;
            walk->pick = pick;
            if (wary > 0) walk->care.emplace(wary);
            walk->character = Registries::ControlledCharacterRegistry::First();
            walk->startState = CurrentState();
            walk->startLoads = Engine::SceneManager::LoadCount();
            walk->startRoom = CurrentRoom();
            walk->end = Engine::Time::unscaledTime() + within;
            walk->watchSince = Engine::Time::unscaledTime();
            std::string error;
            if (!walk->character.IsAlive()) {
                error = "no controlled character";
            } else {
                walk->watchFrom = walk->character->transform().position();
                error = walk->Plan();
            }
            // A floor whose walkable surface is still being built (a peer building the session's floor
            // from its map does so a fixed step after the rooms) has no way anywhere yet: the walker
            // waits for one, as a player looks about first, and fails only once its time is out.
            return StepRun([walk, error]() mutable {
                if (!error.empty() && error.starts_with("no path from") && Engine::Time::unscaledTime() < walk->end) {
                    if (Engine::Time::unscaledTime() - walk->plannedAt < NO_PATH_RETRY) return StepStatus::Running();
                    walk->plannedAt = Engine::Time::unscaledTime();
                    error = walk->Plan();
                    if (!error.empty()) return StepStatus::Running();
                    walk->watchSince = Engine::Time::unscaledTime();
                    walk->watchFrom = walk->character->transform().position();
                }
                return error.empty() ? walk->Tick() : walk->Stop(error);
            });
        };
    });
    scenario.Register("interact", [](StepFields& step) -> StepStart {
        (void)step.Flag("interact");
        return [] {
            return StepRun([] {
                GameObject* character = Registries::ControlledCharacterRegistry::First();
                if (!character) return StepStatus::Failed("interact: no controlled character");
                Core::EventEmitter::EmitInteractWithId(character->GetInstanceID());
                return StepStatus::Done({{"character", character->name()}});
            });
        };
    });
}

}  // namespace App
