/*
 * Takes a floor from its start to its clean-up. On the peer with access, what is still cold is
 * made over several frames, then queued jobs lay the rooms, spawn the objects, build the
 * navigation and mark the floor ready; another peer builds the rooms from the shared map instead.
 * Flags and counts live behind the state component and objects go through the spawner, while the
 * controller keeps the use counts of its generators, the random source and a list of what it
 * spawned. Delayed steps remember the floor number they were queued under, and Cleanup raises it,
 * so steps of a cleared floor do nothing.
 */
#include "game/world/Level/LevelController.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/core/Attributes/LevelAttributes.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Common/MyMath.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/VarController.h"
#include "game/core/Registries/BarrelPointRegistry.h"
#include "game/core/Registries/DiscPointRegistry.h"
#include "game/core/Registries/ItemBoxPointRegistry.h"
#include "game/core/Registries/MachinePointsRegistry.h"
#include "game/core/Registries/SpawnPointsRegistry.h"
#include "game/core/Registries/SpawnableRegistry.h"
#include "game/core/Registries/TVPointRegistry.h"
#include "game/core/Registries/VendingPointsRegistry.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Cards/CardsModifiers.h"
#include "game/world/Level/AnnouncementController.h"
#include "game/world/Level/CharacterSpawner.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/ILevelState.h"
#include "game/world/Level/ISpawnable.h"
#include "game/world/Level/ISpawner.h"
#include "game/world/Level/LightController.h"
#include "game/world/Level/Paired.h"
#include "game/world/Pools/ItemsPool.h"

namespace Level {
namespace {

constexpr const char* TRACE = "world";
// The first run of a profile always plays the fourth theme, on the small floor under variant 44.
constexpr size_t FIRST_RUN_GENERATOR = 3;
constexpr int FIRST_RUN_SMALL_VAR = 44;
constexpr int SMALL_LAYERS = 2;
constexpr int LAYERS = 4;
constexpr float ANNOUNCE_DELAY = 1;
// Kinds of navigation piece built ahead in one frame: a theme's dozen kinds, the first time its floor
// comes, over the five or so frames of spawning, each frame kept well under two milliseconds.
constexpr int WARM_PIECES_PER_FRAME = 3;
using Attributes::AlteredsStats;
using Attributes::LevelAttributes;
using Cards::CardsModifiers;
using Engine::Field;
using Engine::GameObject;
using ObjectList = std::vector<Engine::Ref<GameObject>>;

// The caller has built the fields before this test runs, so SpawnObject, SpawnCharacter and
// Despawn ask Enabled themselves before they gather theirs.
void Trace(std::string_view event, std::vector<Engine::TraceField> fields = {}) {
    if (Engine::Trace::Enabled(TRACE)) Engine::Trace::Emit(TRACE, event, std::move(fields));
}

void AddPosition(std::vector<Engine::TraceField>& fields, Engine::Vector3 position) {
    fields.push_back(Field("x", position.x));
    fields.push_back(Field("y", position.y));
    fields.push_back(Field("z", position.z));
}

bool Alive(const Engine::Ref<GameObject>& object) { return object.IsAlive(); }

// A copy of a registry's list without the objects going away this frame (the points of rooms just
// cleaned up leave their registries only when they are freed).
template <class Registry>
ObjectList LiveEntries() {
    // A registry that is absent or going away gives an empty list, so callers treat it like a
    // floor without such points.
    const Engine::Ref<Registry>& current = Registry::Current();
    if (!current.IsAlive()) return {};
    ObjectList entries = current->MainList;
    std::erase_if(entries, [](const Engine::Ref<GameObject>& entry) { return !Alive(entry); });
    return entries;
}

// The span looks into the game state's own list and owns nothing, so use it within the call and do
// not store it. Without a game state the run holds no cards.
std::span<const Types::Cards> RunCards() {
    const Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) return {};
    return gameState->StackCards;
}

// RoomIndex counts from 0 and floors from 1: index 4 is floor 5. Without a game state this is
// floor 1.
int FloorNumber() {
    const Core::GameState* gameState = Core::GameState::Current();
    return (gameState ? gameState->RoomIndex : 0) + 1;
}

// The 0 given without a game state is not the first run for PickGenerator, which tests for exactly
// 1, but it does pass the tutorial test in SpawnMachines, which asks for fewer than 2.
int SpSessions() {
    const Core::GameState* gameState = Core::GameState::Current();
    return gameState ? gameState->SpSessionsCount() : 0;
}

}  // namespace

// --- Waking and the tick ------------------------------------------------------------------------

void LevelController::Awake() {
    // The checks here report lists that do not fit together and let the game go on. The one result
    // that changes play is _alteredsRefused, which keeps SpawnAltereds from placing anything.
    const bool allChecked = std::all_of(AlteredsNames.begin(), AlteredsNames.end(), [](Types::AlteredName kind) {
        return AlteredsStats::ALTEREDS_CHECKS.Contains(kind);
    });
    // all_of is true for an empty list, hence the test for emptiness: having no kinds at all is a
    // different case, which SpawnAltereds reports itself.
    if (!AlteredsNames.empty() && allChecked) {
        // Drawing for such a floor could never succeed: the first altered character must be free of a check.
        _alteredsRefused = true;
        Engine::Log::Error("LevelController on '" + name() +
                           "': every kind in AlteredsNames carries a spawn check, so none can be a floor's first "
                           "altered character; no altered characters will be placed. Add a kind without one");
    }
    // Kinds and templates are paired when characters are placed, so a shorter template list leaves
    // the kinds at the end without one.
    if (AlteredsTemplates.size() < AlteredsNames.size()) {
        Engine::Log::Error("LevelController on '" + name() + "': " + std::to_string(AlteredsNames.size()) +
                           " altered kinds but only " + std::to_string(AlteredsTemplates.size()) +
                           " templates; kinds without one are drawn but not placed");
    }
    // GenerateLevel looks up the theme with the generator's own index: with 5 generators and 4
    // themes, the floor of generator 4 keeps the theme that was set before it.
    if (Rooms.size() < Generators.size()) {
        Engine::Log::Error("LevelController on '" + name() + "': " + std::to_string(Generators.size()) +
                           " generators but only " + std::to_string(Rooms.size()) + " themes in Rooms");
    }
}

// Gives each generator a use count of 0 the first time it is met. Those already listed are
// skipped, so switching the controller off and on keeps the counts, and a generator listed twice
// is counted once.
void LevelController::OnEnable() {
    for (const Engine::Ref<Generator>& generator : Generators) {
        if (!generator) continue;
        const bool counted = std::any_of(_generatorsWeights.begin(), _generatorsWeights.end(),
                                         [&](const auto& entry) { return entry.first == generator; });
        if (!counted) _generatorsWeights.emplace_back(generator, 0);
    }
    Core::EventEmitter::OnDespawn.Add(this, &LevelController::Despawn);
}

void LevelController::OnDisable() { Core::EventEmitter::OnDespawn.Remove(this, &LevelController::Despawn); }

// Reads State directly instead of through LiveState, which would log an error on every tick while
// no state is set. The last step can take the timeout a little below zero, so other code asks
// whether it is above 0, not whether it equals 0.
void LevelController::RunnerUpdate(float deltaTime) {
    ILevelState* state = State.Get();
    if (!state || state->IsBeingDestroyed()) return;
    const float timeout = state->GetTimeout();
    if (timeout > 0) state->SetTimeout(timeout - deltaTime);
}

ILevelState* LevelController::LiveState(const char* operation) const {
    return Needed(State, operation, "a State for the floor");
}

ISpawner* LevelController::LiveSpawner(const char* operation) const { return Needed(Spawner, operation, "a Spawner"); }

// Shared by LiveState and LiveSpawner. A component that is unset or being destroyed gives a log
// error naming the operation and a null, so each caller must test the result and leave its step
// undone.
template <class T>
T* LevelController::Needed(const Engine::Ref<T>& setting, const char* operation, const char* what) const {
    T* component = setting.Get();
    if (!component || component->IsBeingDestroyed()) {
        Engine::Log::Error("LevelController on '" + name() + "': " + operation + " needs " + what +
                           "; set one on the controller");
        return nullptr;
    }
    return component;
}

// --- Start of a floor ---------------------------------------------------------------------------

void LevelController::Init() {
    BecomeCurrent();
    ILevelState* state = LiveState("Init");
    if (!state) return;
    // A second start within TIMEOUT seconds changes nothing on the floor. Cleanup sets the rest of
    // the timeout to 0, so the next floor can start straight away.
    if (state->GetTimeout() > 0) {
        Trace("init", {Field("ignored", true)});
        return;
    }
    state->SetTimeout(TIMEOUT);
    // IsInit turns true only in Finish, several jobs later. This flag lets Cleanup clear a floor
    // whose start is still under way.
    _floorStarted = true;
    const bool access = state->HasAccess();
    // The floor's own object names the room the ride is in (each room of the rooms pass has one).
    Trace("init",
          {Field("ignored", false), Field("access", access), Field("floor", FloorNumber()), Field("level", name())});
    const std::uint64_t floor = _floor;

    if (access) {
        // What a theme nobody prepared would make cold during the start comes first, a bounded part a
        // frame, so that laying the rooms and spawning only copy.
        _preparingFirst = PrepareNextFloor(SpSessions(), false);
        // With work false the call above only asks whether something is cold. If so, Update makes
        // it frame by frame and queues the jobs afterwards; if not, they are queued here.
        if (!_preparingFirst) QueueStartJobs();
        return;
    }

    // Another peer generates: build its rooms from the shared map now, the navigation once they stand.
    const int index = state->GetLevelGenerator();
    // The index comes from the shared state, so it is checked against both ends of the list; the
    // test for a negative value must come first, as the cast would turn it into a huge number.
    Generator* generator = index >= 0 && static_cast<size_t>(index) < Generators.size()
                               ? Generators[static_cast<size_t>(index)].Get()
                               : nullptr;
    if (generator && !generator->IsBeingDestroyed()) {
        _generator = generator;
        generator->Construct();
    } else {
        Engine::Log::Error("LevelController on '" + name() + "': the shared floor names generator " +
                           std::to_string(index) + ", which Generators does not hold; no rooms built");
    }
    StartRoutine(Common::Coroutines::AfterUpdate([this, floor] {
        if (floor != _floor) return;
        BuildNavMeshes();
        // This peer queues none of the start jobs, so the count events that SpawnMachines and
        // Finish emit on the generating peer are emitted here.
        Core::EventEmitter::EmitMachineCountSet();
        Core::EventEmitter::EmitFinishedMachinesSet();
    }));
}

void LevelController::QueueStartJobs() {
    // Counted from here rather than from Init: a floor that made its pieces first has no theme until
    // its rooms are laid, and on slow frames that can be more than a second after Init.
    StartRoutine(Common::Coroutines::WithDelay(
        [this, floor = _floor] {
            if (floor == _floor) Announce();
        },
        ANNOUNCE_DELAY));
    // The order carries dependencies. The rooms come first, because the later steps look for their
    // points in them; navigation is built once the furniture stands, and the altered characters
    // come after it. Finish is last, since it declares the floor ready and traces the machine
    // total that SpawnMachines stored.
    QueueJob("generate", &LevelController::GenerateLevel);
    QueueJob("switch", &LevelController::SpawnSwitch);
    QueueJob("machines", &LevelController::SpawnMachines);
    QueueJob("item_boxes", &LevelController::SpawnItemBoxes);
    QueueJob("discs", &LevelController::SpawnDiscs);
    QueueJob("tvs", &LevelController::SpawnTVs);
    if (CardsEnabled || BlizzardBarrels) QueueJob("barrels", &LevelController::SpawnBarrels);
    QueueJob("navigation", &LevelController::BuildNavMeshes);
    QueueJob("altereds", &LevelController::SpawnAltereds);
    QueueJob("finish", &LevelController::Finish);
}

// The job keeps the pointer `name`, not a copy of the text, so pass a string literal or something
// else that outlives the job. A job whose floor has been cleared returns before its trace, so the
// trace shows only steps that ran.
void LevelController::QueueJob(const char* name, void (LevelController::*step)()) {
    Common::Jobs::Add(this, [this, name, step, floor = _floor] {
        if (floor != _floor) return;
        Trace("job", {Field("job", name)});
        (this->*step)();
    });
}

// Draws from _random itself, so a tie moves the source on. GenerateLevel is meant to call this
// once a floor; use NextGenerator to look ahead.
int LevelController::ChooseGenerator(int& layers) { return PickGenerator(layers, SpSessions(), _random, true); }

// Foretells ChooseGenerator on a copy of _random and without logging. Asking again gives the same
// answer until something draws from _random or the use counts change, so it can be asked on every
// frame.
int LevelController::NextGenerator(int sessions) const {
    int layers = LAYERS;
    Engine::Random random = _random;
    return PickGenerator(layers, sessions, random, false);
}

// Plans the coming floor's rooms without laying them. Both random sources are copies, so the
// generator and the controller stay as they were and GenerateLevel can arrive at the same plan.
// The list is empty when no generator can be used.
std::vector<Generator::PlannedRoom> LevelController::NextFloorRooms(int sessions) const {
    int layers = LAYERS;
    Engine::Random random = _random;
    const int index = PickGenerator(layers, sessions, random, false);
    if (index < 0) return {};
    Generator* generator = Generators[static_cast<size_t>(index)].Get();
    if (!generator || generator->IsBeingDestroyed()) return {};
    // Seeded as GenerateLevel seeds it.
    const auto counted = std::find_if(_generatorsWeights.begin(), _generatorsWeights.end(),
                                      [generator](const auto& entry) { return entry.first == generator; });
    Engine::Random source = generator->RandomSource();
    // The count has not yet been raised for the coming floor, so above 0 here matches above 1 in
    // GenerateLevel. A generator used once has count 1 here and 2 there, and both places draw a
    // fresh seed; an unused one keeps its own.
    if (counted != _generatorsWeights.end() && counted->second > 0) source = Engine::Random(source.NextUInt64());
    return generator->PlanRooms(layers, source);
}

// Returns an index into Generators, or -1 when none can be used, and writes the number of layers
// to `layers`. Outside the first run the least used generator wins, with ties settled by random
// keys. `told` says whether problems are logged, so that looking ahead on each frame does not
// repeat them.
int LevelController::PickGenerator(int& layers, int sessions, Engine::Random& random, bool told) const {
    layers = LAYERS;
    if (sessions == 1) {
        if (Generators.size() > FIRST_RUN_GENERATOR && Generators[FIRST_RUN_GENERATOR].IsAlive()) {
            // The small floor belongs to this branch alone; the ordinary choice below keeps the
            // LAYERS set at the top.
            layers = Core::VarController::IsVar(FIRST_RUN_SMALL_VAR) ? SMALL_LAYERS : LAYERS;
            return static_cast<int>(FIRST_RUN_GENERATOR);
        }
        if (told)
            Engine::Log::Error("LevelController on '" + name() + "': the first run plays Generators[" +
                               std::to_string(FIRST_RUN_GENERATOR) +
                               "], which is not there; choosing as in later runs");
    }
    struct Candidate {
        int index;
        int uses;
    };
    std::vector<Candidate> candidates;
    // The counts may still hold a generator that has been destroyed or taken out of Generators.
    // Both are passed over, because the answer has to be an index into the present list.
    for (const auto& [generator, uses] : _generatorsWeights) {
        if (!generator.IsAlive()) continue;
        const auto listed = std::find(Generators.begin(), Generators.end(), generator);
        if (listed == Generators.end()) continue;
        candidates.push_back({static_cast<int>(listed - Generators.begin()), uses});
    }
    if (candidates.empty()) {
        if (told) Engine::Log::Error("LevelController on '" + name() + "': no generator to lay the floor with");
        return -1;
    }
    const int lowest =
        std::min_element(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.uses < b.uses;
        })->uses;
    // Use counts of 2, 1 and 1 give a lowest of 1 and leave the last two candidates, so no
    // generator is used again while another lags behind it.
    std::erase_if(candidates, [lowest](const Candidate& candidate) { return candidate.uses != lowest; });
    // A single candidate is returned without a draw, so _random moves on only when there is a tie
    // to settle.
    if (candidates.size() == 1) return candidates.front().index;
    // Tied generators are ordered by a key drawn for each; the lowest key comes first, and on equal
    // keys the one met first.
    const int range = static_cast<int>(Generators.size());
    int best = candidates.front().index;
    int bestKey = random.Next(range);
    // With keys 2, 0 and 0 the second candidate wins: the strict comparison keeps the earlier of
    // two equal keys. One key is drawn per candidate, in order, and a look-ahead has to draw the
    // same way to agree with the real choice.
    for (size_t i = 1; i < candidates.size(); ++i) {
        const int key = random.Next(range);
        if (key < bestKey) {
            bestKey = key;
            best = candidates[i].index;
        }
    }
    return best;
}

void LevelController::GenerateLevel() {
    ILevelState* state = LiveState("generating the floor");
    if (!state) return;
    int layers = LAYERS;
    const int index = ChooseGenerator(layers);
    if (index < 0) return;
    Generator* generator = Generators[static_cast<size_t>(index)].Get();
    auto counted = std::find_if(_generatorsWeights.begin(), _generatorsWeights.end(),
                                [generator](const auto& entry) { return entry.first == generator; });
    // Can happen on the first run, whose generator is taken straight from Generators and not from
    // the counts. The insertion may move the elements, so its returned iterator replaces the old
    // one; the count then goes from 0 to 1.
    if (counted == _generatorsWeights.end()) counted = _generatorsWeights.insert(counted, {generator, 0});
    ++counted->second;
    state->SetLevelGenerator(index);
    Core::GameState* gameState = Core::GameState::Current();
    if (gameState && static_cast<size_t>(index) < Rooms.size()) {
        gameState->Room = Rooms[static_cast<size_t>(index)];
    } else if (gameState) {
        Engine::Log::Error("LevelController on '" + name() + "': Generators[" + std::to_string(index) +
                           "] has no theme in Rooms; the floor keeps the theme " +
                           std::string(Engine::ToString(gameState->Room)));
    }
    _generator = generator;
    // Each floor's map comes from a seed of its own, so that the seed in the trace rebuilds that floor
    // (a generator reseeded with it makes the same map) and differs from one floor to the next: a
    // generator's first floor takes the seed its source was made with, each later one a seed drawn
    // from the source and put in its place.
    std::uint64_t seed = generator->RandomSource().Seed();
    // The count already includes this floor, so above 1 means the generator has laid a floor
    // before. NextFloorRooms repeats this seeding on copies; change both together, or the
    // navigation prepared ahead belongs to other rooms.
    if (counted->second > 1) {
        seed = generator->RandomSource().NextUInt64();
        generator->RandomSource() = Engine::Random(seed);
    }
    Trace("floor_start", {Field("floor", FloorNumber()),
                          Field("theme", gameState ? std::string(Engine::ToString(gameState->Room)) : std::string()),
                          Field("generator", index), Field("layers", layers), Field("seed", seed)});
    generator->Generate(layers);
    state->SetHasLevel(true);
    // The pieces' navigation is built ahead from these rooms, collected once at the first frame after.
    ForgetWarmPieces();
    // From the next Update on, a few kinds of piece are built each frame, until none are left or
    // BuildNavMeshes does the full build.
    _warming = true;
}

// Needed both when new rooms are laid and when a floor is cleared, so that nothing collected from
// the old rooms is carried into the next.
void LevelController::ForgetWarmPieces() {
    for (const Engine::Ref<Engine::NavMeshSurface>& surface : NavMeshList) {
        if (surface && !surface->IsBeingDestroyed()) surface->ForgetWarmPieces();
    }
}

// Returns the first template that exists but is not warm, the fixed ones before those of the
// altered characters, or null when none is cold. The pointer leads into the controller's own
// settings, so it is good only while they stay unchanged.
const std::string* LevelController::ColdFloorTemplate() const {
    const std::string* fixed[] = {&MachineTemplate, &ItemBoxTemplate, &DiscTemplate,   &TVTemplate,
                                  &SwitchTemplate,  &BarrelTemplate,  &VendingTemplate};
    const auto cold = [](const std::string& name) {
        // An empty or unknown name does not count as cold; otherwise PrepareNextFloor would go on
        // reporting it as work left and the floor would wait for it.
        return !name.empty() && Engine::Templates::Exists(name) && !Engine::Templates::IsWarm(name);
    };
    for (const std::string* name : fixed) {
        if (cold(*name)) return name;
    }
    for (const std::string& altered : AlteredsTemplates) {
        if (cold(altered)) return &altered;
    }
    return nullptr;
}

// Goes through three stages in order: templates, the next generator's pieces, then navigation for
// its planned rooms. A call works on the first stage that has something left. It returns true if
// it found work, even when it has just done the last of it, so the end shows only on the following
// call. With `work` false it changes nothing and just answers.
bool LevelController::PrepareNextFloor(int sessions, bool work) {
    if (const std::string* name = ColdFloorTemplate()) {
        if (work) Engine::Templates::Warm(*name);
        return true;
    }
    const int next = NextGenerator(sessions);
    Generator* generator = next >= 0 ? Generators[static_cast<size_t>(next)].Get() : nullptr;
    if (!generator || generator->IsBeingDestroyed()) return false;
    // An amount of 0 is the question of how much is left; the second call, with a real amount,
    // does a share of it.
    if (generator->PreparePieces && generator->PreparePieces(0) > 0) {
        if (work) generator->PreparePieces(PREPARE_WORK_PER_FRAME);
        return true;
    }
    // Preparing goes by the first surface in NavMeshList alone. Without one, or without the
    // generator's hook, there is nothing to prepare and the floor starts without this stage.
    Engine::NavMeshSurface* surface = NavMeshList.empty() ? nullptr : NavMeshList.front().Get();
    if (!generator->PrepareNavigation || !surface || surface->IsBeingDestroyed()) return false;
    const std::vector<Generator::PlannedRoom> rooms = NextFloorRooms(sessions);
    if (generator->PrepareNavigation(rooms, *surface, 0) == 0) return false;
    if (work) generator->PrepareNavigation(rooms, *surface, PREPARE_NAVIGATION_PER_FRAME);
    return true;
}

void LevelController::Update() {
    // Preparing and warming do not share a frame: the rooms that warming works on are laid only
    // after preparing ends and the queued jobs run.
    if (_preparingFirst) {
        // The frame that finds nothing left lays the rooms (the generate job), and makes nothing itself.
        if (!PrepareNextFloor(SpSessions(), true)) {
            _preparingFirst = false;
            QueueStartJobs();
        }
        return;
    }
    if (!_warming) return;
    bool left = false;
    for (const Engine::Ref<Engine::NavMeshSurface>& surface : NavMeshList) {
        // WarmPieces stands to the left of the || on purpose. With `left` first, the short circuit
        // would skip every surface after the first one that still has work.
        if (surface && !surface->IsBeingDestroyed()) left = surface->WarmPieces(WARM_PIECES_PER_FRAME) > 0 || left;
    }
    _warming = left;
}

// --- Spawning -----------------------------------------------------------------------------------

GameObject* LevelController::SpawnObject(const std::string& kind, std::string_view templateName,
                                         Engine::Vector3 position, Engine::Quaternion rotation) {
    ISpawner* spawner = LiveSpawner("spawning");
    if (!spawner) return nullptr;
    GameObject* object = spawner->Spawn(templateName, position, rotation, nullptr);
    if (!object) return nullptr;
    // Entries whose object is gone are dropped at each spawn, so the list does not keep growing.
    // It serves three readers: SpawnVending finds the machines in it, Despawn the kind for its
    // trace, and DespawnFloorObjects what the registry has not listed yet.
    std::erase_if(_spawned, [](const Spawned& entry) { return !entry.object; });
    _spawned.push_back({object, kind});
    if (Engine::Trace::Enabled(TRACE)) {
        std::vector<Engine::TraceField> fields{Field("kind", kind), Field("template", templateName)};
        AddPosition(fields, position);
        Trace("spawn", std::move(fields));
    }
    return object;
}

// Spawns at up to `count` different points of a registry, chosen at random, and returns how many
// objects were really made. That can be fewer than asked, when points run short or a spawn fails.
template <class Registry>
int LevelController::SpawnAtPoints(const std::string& kind, const std::string& templateName, int count) {
    if (count <= 0) return 0;
    if (templateName.empty()) {
        Engine::Log::Error("LevelController on '" + name() + "': the floor asks for " + std::to_string(count) + " " +
                           kind + " but no template is set for them");
        return 0;
    }
    // One key per point, sorted keeping registry order on ties; the last `count` are taken.
    std::vector<std::pair<int, Engine::Ref<GameObject>>> keyed;
    for (const Engine::Ref<GameObject>& point : LiveEntries<Registry>()) keyed.emplace_back(_random.Next(), point);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // With 6 points and a count of 2, elements 4 and 5 are taken; with 3 points and a count of 5,
    // all three. `count` is above 0 here, so the cast keeps its value.
    const size_t take = std::min(static_cast<size_t>(count), keyed.size());
    int spawned = 0;
    for (size_t i = keyed.size() - take; i < keyed.size(); ++i) {
        const Engine::Transform& point = keyed[i].second->transform();
        if (SpawnObject(kind, templateName, point.position(), point.rotation())) ++spawned;
    }
    return spawned;
}

void LevelController::SpawnSwitch() {
    // A battle-pass reward, as the vending machine: by the pass of the peer that fills the floor.
    if (SwitchTemplate.empty() || !Battlepass::BattlepassController::IsMechanicUnlocked(Types::BpMechanic::Switch)) {
        return;
    }
    if (!SwitchPoint.IsAlive()) {
        Engine::Log::Error("LevelController on '" + name() + "': no SwitchPoint to stand the light switch at");
        return;
    }
    const Engine::Transform& point = SwitchPoint->transform();
    SpawnObject("Switch", SwitchTemplate, point.position(), point.rotation());
}

void LevelController::SpawnMachines() {
    ILevelState* state = LiveState("spawning machines");
    if (!state) return;
    // In the tutorial run a single machine stands, whatever MachinesCount says.
    const bool tutorialRun = IsTutorialEnabled && SpSessions() < 2;
    int count = tutorialRun ? 1 : MachinesCount;
    // A floor without a dead end's spot for the vending machine keeps it a machine spot, even if one
    // machine fewer stands: otherwise machines filling every spot would leave it nowhere to stand.
    const bool vending =
        !VendingTemplate.empty() && Battlepass::BattlepassController::IsMechanicUnlocked(Types::BpMechanic::Vending);
    const int spots = static_cast<int>(LiveEntries<Registries::MachinePointsRegistry>().size());
    // With 4 spots, a count of 4 or 6 becomes 3, while a count of 3 already leaves one free. A
    // lone spot stays with the machine, as the floor would otherwise have none.
    if (vending && spots > 1 && count >= spots && LiveEntries<Registries::VendingPointsRegistry>().empty()) {
        count = spots - 1;
    }
    const int spawned = SpawnAtPoints<Registries::MachinePointsRegistry>("Machine", MachineTemplate, count);
    state->SetHasMachines(true);
    // The total is what really stands, not what was asked for. AllMachinesFinished compares
    // against it, so a floor with too few spots can still be finished.
    state->SetTotalMachinesCount(spawned);
    state->SetFinishedMachinesCount(0);
    Core::EventEmitter::EmitMachineCountSet();
    // On the spots the machines left, in the same frame: a vending machine takes no job of its own.
    SpawnVending();
}

void LevelController::SpawnVending() {
    if (VendingTemplate.empty() || !Battlepass::BattlepassController::IsMechanicUnlocked(Types::BpMechanic::Vending)) {
        return;
    }
    // The nearest the elevator of the dead ends' own spots; on a floor without a dead end, a machine
    // spot no machine took.
    const Engine::Transform* best = nullptr;
    // Distance is measured from the world origin and compared squared, which gives the same order
    // without a square root. On equal distances the spot met first stays.
    const auto consider = [&best](const Engine::Transform& spot) {
        if (!best || spot.position().SqrMagnitude() < best->position().SqrMagnitude()) best = &spot;
    };
    for (const Engine::Ref<GameObject>& point : LiveEntries<Registries::VendingPointsRegistry>()) {
        consider(point->transform());
    }
    if (!best) {
        std::vector<Engine::Vector3> taken;
        for (const Spawned& entry : _spawned) {
            // The text must match the kind that SpawnMachines passes; if one is renamed alone,
            // taken spots look free and the vending machine may be put inside a machine.
            if (entry.object && entry.kind == "Machine") taken.push_back(entry.object->transform().position());
        }
        for (const Engine::Ref<GameObject>& point : LiveEntries<Registries::MachinePointsRegistry>()) {
            const Engine::Transform& spot = point->transform();
            // Positions are compared with a small tolerance, not for equality, since a machine's
            // position has been through its own transform.
            const bool free = std::none_of(taken.begin(), taken.end(), [&spot](const Engine::Vector3& machine) {
                return Engine::Vector3::Distance(machine, spot.position()) < 0.01f;
            });
            if (free) consider(spot);
        }
    }
    // With no spot found the floor simply has no vending machine, and nothing is logged.
    if (best) SpawnObject("Vending", VendingTemplate, best->position(), best->rotation());
}

void LevelController::SpawnItemBoxes() {
    // With cards the count starts at the minimum and is limited upwards only; should a modifier
    // bring it to 0 or below, SpawnAtPoints places nothing. Without cards the configured count is
    // used as it is.
    const int count = CardsEnabled ? std::min(LevelAttributes::MIN_BOXES + CardsModifiers::GetBoxesModifier(RunCards()),
                                              LevelAttributes::MAX_BOXES)
                                   : ItemBoxesCount;
    SpawnAtPoints<Registries::ItemBoxPointRegistry>("ItemBox", ItemBoxTemplate, count);
}

void LevelController::SpawnDiscs() {
    // The same rule as for the item boxes: minimum plus modifier, held at the maximum, or the
    // plain setting without cards.
    const int count = CardsEnabled ? std::min(LevelAttributes::MIN_DISCS + CardsModifiers::GetDiscModifier(RunCards()),
                                              LevelAttributes::MAX_DISCS)
                                   : DiscsCount;
    SpawnAtPoints<Registries::DiscPointRegistry>("Disc", DiscTemplate, count);
}

void LevelController::SpawnTVs() {
    // With cards the number of TV cards in the run decides and the floor does not matter. Without
    // them a TVStartFloor of 3 leaves floors 1 and 2 empty and puts TVCount on each later one.
    int count = 0;
    if (CardsEnabled) {
        count = CardsModifiers::GetCardsCount(RunCards(), Types::Cards::TV);
    } else if (FloorNumber() >= TVStartFloor) {
        count = TVCount;
    }
    SpawnAtPoints<Registries::TVPointRegistry>("TV", TVTemplate, count);
}

void LevelController::SpawnBarrels() {
    // Barrels come all or not at all: without the Blizzard card the count is 0, for which
    // SpawnAtPoints returns before it looks for a template.
    const bool blizzard =
        (CardsEnabled || BlizzardBarrels) && CardsModifiers::HasCard(RunCards(), Types::Cards::Blizzard);
    SpawnAtPoints<Registries::BarrelPointRegistry>("Barrel", BarrelTemplate,
                                                   blizzard ? LevelAttributes::BARRELS_COUNT : 0);
}

void LevelController::BuildNavMeshes() {
    // Ends the building ahead, since the full build below covers whatever warming has not reached.
    _warming = false;
    // A steady clock is not moved by changes to the system time, so the traced duration cannot
    // jump or turn negative.
    const auto start = std::chrono::steady_clock::now();
    int surfaces = 0;
    int polygons = 0;
    for (size_t i = 0; i < NavMeshList.size(); ++i) {
        Engine::NavMeshSurface* surface = NavMeshList[i].Get();
        if (!surface || surface->IsBeingDestroyed()) {
            Engine::Log::Warning("LevelController on '" + name() + "': NavMeshList[" + std::to_string(i) +
                                 "] is not set; skipped");
            continue;
        }
        // A surface with nothing walkable warns by itself; the floor goes on without it.
        static_cast<void>(surface->BuildNavMesh());
        ++surfaces;
        polygons += surface->polygonCount();
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Trace("navigation", {Field("surfaces", surfaces), Field("polygons", polygons), Field("ms", milliseconds)});
}

// With AlteredsCount 2 and FloorsToAddAltereds 3, floor 7 adds 7 / 3 = 2 and asks for 4, before
// the upper limit is applied. The test for a value above 0 also keeps the division from dividing
// by zero; at 0 the number does not grow with the floors.
int LevelController::AlteredsToPlace() const {
    int extra = 0;
    if (CardsEnabled) {
        extra = CardsModifiers::GetAlteredsModifier(RunCards());
    } else if (FloorsToAddAltereds > 0) {
        extra = FloorNumber() / FloorsToAddAltereds;
    }
    return std::min(AlteredsCount + extra, AlteredsStats::MAX_ALTEREDS);
}

std::optional<Types::AlteredName> LevelController::DrawAltered(Engine::Random& random,
                                                               std::span<const Types::AlteredName> names,
                                                               std::span<const Types::AlteredName> chosen,
                                                               const AlteredChecks& checks) {
    if (names.empty()) {
        Engine::Log::Error("LevelController: no altered kinds to draw from; add some to AlteredsNames");
        return std::nullopt;
    }
    // Each draw is from the full list, so a refused kind can come up again. The limit on draws
    // ends the search when the checks accept none of the kinds.
    for (int draw = 0; draw < MAX_ALTERED_DRAWS; ++draw) {
        const Types::AlteredName kind = names[static_cast<size_t>(random.Next(static_cast<int>(names.size())))];
        const AlteredsStats::SpawnCheck* check = checks.Find(kind);
        // A kind without a check, or with an empty one, is accepted at once. Otherwise the check
        // decides from the kinds chosen so far, which is why the order of the draws matters.
        if (!check || !*check || (*check)(chosen)) return kind;
    }
    Engine::Log::Error("LevelController: " + std::to_string(MAX_ALTERED_DRAWS) +
                       " draws gave no altered kind that its spawn check accepts after " +
                       std::to_string(chosen.size()) + " chosen; no more altered characters on this floor");
    return std::nullopt;
}

void LevelController::SpawnAltereds() {
    ILevelState* state = LiveState("spawning altered characters");
    if (!state) return;
    const int count = AlteredsToPlace();
    if (count > 0 && AlteredsNames.empty()) {
        // Floors without altered kinds authored yet play on empty; said once, not on every floor.
        if (!_alteredsAbsentTold) {
            _alteredsAbsentTold = true;
            Engine::Log::Warning("LevelController on '" + name() +
                                 "': no altered kinds in AlteredsNames; its floors "
                                 "place no altered characters");
        }
    } else if (count > 0 && !_alteredsRefused) {
        PlaceAltereds(count);
    }
    // Set even when no character was placed: the flag says that this step of the start is over,
    // not that characters stand on the floor.
    state->SetHasAltereds(true);
}

void LevelController::PlaceAltereds(int count) {
    ObjectList points = LiveEntries<Registries::SpawnPointsRegistry>();
    if (points.empty()) {
        Engine::Log::Error("LevelController on '" + name() + "': no altered spawn points on the floor; none of the " +
                           std::to_string(count) + " altered characters placed");
        return;
    }
    // Nearest first; the last `count` are the farthest, the nearest of them first.
    const Engine::Vector3 origin = transform().position();
    // Here distance is measured from the controller's own position. The stable sort keeps points
    // at equal distance in registry order.
    std::stable_sort(points.begin(), points.end(), [origin](const auto& a, const auto& b) {
        return Engine::Vector3::Distance(a->transform().position(), origin) <
               Engine::Vector3::Distance(b->transform().position(), origin);
    });
    // With 6 points and a count of 2 the nearest 4 are erased. With a count of 8 the smaller
    // number, 6, is subtracted and nothing is erased, so the iterator never goes before the
    // beginning.
    points.erase(points.begin(),
                 points.end() - static_cast<std::ptrdiff_t>(std::min(points.size(), static_cast<size_t>(count))));
    std::vector<Types::AlteredName> chosen;
    // With 3 points and a count of 5, characters 0 to 2 take points 0 to 2, and characters 3 and 4
    // join the one at point 2.
    for (int i = 0; i < count; ++i) {
        const std::optional<Types::AlteredName> kind =
            DrawAltered(_random, AlteredsNames, chosen, AlteredsStats::ALTEREDS_CHECKS);
        // A failed draw ends the placing altogether: `chosen` has not changed, so another try
        // would face the same checks.
        if (!kind) return;
        // Recorded before the template is looked up, so a kind without a template still uses up
        // one of the `count` places and still weighs in later checks.
        chosen.push_back(*kind);
        const std::string* altered = FindPaired(AlteredsNames, AlteredsTemplates, *kind);
        if (!altered) continue;
        // Extra characters beyond the points share the farthest one.
        const Engine::Transform& point = points[std::min(static_cast<size_t>(i), points.size() - 1)]->transform();
        GameObject* object =
            SpawnObject(std::string(Engine::ToString(*kind)), *altered, point.position(), point.rotation());
        if (!object) continue;
        // The character is switched off while its position is set once more, so that whatever runs
        // on activation finds it at its point.
        object->SetActive(false);
        object->transform().SetPosition(point.position());
        object->SetActive(true);
    }
}

void LevelController::Finish() {
    ILevelState* state = LiveState("finishing the floor");
    if (!state) return;
    // Comes before the events below, so a listener that asks IsInit already sees a finished floor.
    state->SetIsInit(true);
    if (LightController* light = LightController::Current()) light->SetLight();
    Core::EventEmitter::EmitMachineCountSet();
    Core::EventEmitter::EmitFinishedMachinesSet();
    Core::EventEmitter::EmitSound(Types::SClip::Elevator);
    Trace("floor_ready", {Field("machines", state->GetTotalMachinesCount())});
}

// Reads the theme when the delay has passed, not when the call was queued, so it sees the one
// GenerateLevel has set by then. Marking the theme afterwards keeps a later floor of the same
// theme silent.
void LevelController::Announce() {
    const Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) return;
    const Types::Rooms room = gameState->Room;
    if (AnnouncementController::IsRoomAnnounced(room)) return;
    Core::EventEmitter::EmitAnnounceRoom(room);
    AnnouncementController::SetRoomAnnounced(room);
}

// --- The player character, despawning and clean-up ----------------------------------------------

void LevelController::SpawnCharacter(Types::CharacterName character, int index) {
    if (SpawnPoints.empty()) {
        Engine::Log::Error("LevelController on '" + name() +
                           "': no SpawnPoints to place the player character at; add at least one");
        return;
    }
    // With 4 spawn points, index 5 stands at point 1, so more characters than points share them.
    // The check for an empty list above keeps the divisor from being 0.
    const int at = Common::MyMath::Mod(index, static_cast<int>(SpawnPoints.size()));
    const Engine::Ref<GameObject>& point = SpawnPoints[static_cast<size_t>(at)];
    if (!point.IsAlive()) {
        Engine::Log::Error("LevelController on '" + name() + "': SpawnPoints[" + std::to_string(at) + "] is not set");
        return;
    }
    Level::CharacterSpawner* spawner = CharacterSpawner.Get();
    if (!spawner || spawner->IsBeingDestroyed()) {
        Engine::Log::Error("LevelController on '" + name() + "': no CharacterSpawner to make the player character");
        return;
    }
    const Engine::Transform& pose = point->transform();
    GameObject* object = spawner->Spawn(character, pose.position(), pose.rotation());
    // Stored even when null, so that after a failed spawn CleanupCharacter does not act on an
    // earlier character.
    _character = object;
    if (!object) return;
    if (Engine::Trace::Enabled(TRACE)) {
        std::vector<Engine::TraceField> fields{Field("kind", "Character"),
                                               Field("template", Engine::ToString(character))};
        AddPosition(fields, pose.position());
        Trace("spawn", std::move(fields));
    }
    object->SetActive(false);
    object->SetActive(true);
}

// The player character is not entered in _spawned, so this call, not that list, is what takes it
// away.
void LevelController::CleanupCharacter() {
    if (_character.IsAlive()) Despawn(_character.Get());
}

void LevelController::GeneratorCleanup() {
    if (_generator.IsAlive()) _generator->Cleanup();
}

void LevelController::Despawn(GameObject* object) {
    // Every floor controller of a scene hears OnDespawn: the first takes the object, the rest find it going.
    if (!object || object->IsBeingDestroyed()) return;
    ISpawner* spawner = LiveSpawner("Despawn");
    if (!spawner) return;
    if (Engine::Trace::Enabled(TRACE)) {
        const auto spawned = std::find_if(_spawned.begin(), _spawned.end(),
                                          [object](const Spawned& entry) { return entry.object == object; });
        // An object that is not in _spawned, such as the player character, is traced with its own
        // name as the kind.
        const std::string& kind = spawned != _spawned.end() ? spawned->kind : object->name();
        std::vector<Engine::TraceField> fields{Field("kind", kind), Field("name", object->name())};
        AddPosition(fields, object->transform().position());
        Trace("despawn", std::move(fields));
    }
    // The entry in _spawned is left standing; the next SpawnObject or the clean-up removes it once
    // the object is gone.
    spawner->Despawn(object);
}

void LevelController::Cleanup() {
    ILevelState* state = LiveState("Cleanup");
    if (!state) return;
    // Runs for a floor whose start is under way or whose state says it is ready. Both flags are
    // cleared further down, so a second call returns here.
    if (!_floorStarted && !state->IsInit()) return;
    // Jobs and the announcement of the floor being cleared see this and stay idle.
    ++_floor;
    _floorStarted = false;
    _warming = false;
    ForgetWarmPieces();
    // Without this Update would finish preparing and queue the start jobs after the clean-up; they
    // would carry the new floor number, pass its check and lay a floor nobody started.
    _preparingFirst = false;
    GeneratorCleanup();
    const int despawned = DespawnFloorObjects();
    // Peels and alarms laid on this floor would otherwise stand, and ring, in the rooms of the next.
    if (Pools::ItemsPool* items = Pools::ItemsPool::Current()) items->ClearAll();
    state->StateReset();
    // Whatever is left of the re-entry timeout belonged to the floor just cleared.
    if (state->GetTimeout() > 0) state->SetTimeout(0);
    Trace("cleanup", {Field("despawned", despawned)});
}

int LevelController::DespawnFloorObjects() {
    // Copies: a spawnable may take itself out of the registry's list as it goes.
    ObjectList objects = LiveEntries<Registries::SpawnableRegistry>();
    // What this floor spawned in the very frame of the clean-up has not started, so it is not listed yet.
    for (const Spawned& entry : _spawned) {
        // Most objects can be in both lists, so the search keeps one from being added, and
        // counted, twice.
        if (Alive(entry.object) && std::find(objects.begin(), objects.end(), entry.object) == objects.end()) {
            objects.push_back(entry.object);
        }
    }
    int despawned = 0;
    for (const Engine::Ref<GameObject>& entry : objects) {
        GameObject* object = entry.Get();
        // Tested again for each entry, because taking one object away may already have taken
        // another from this copy.
        if (!object || object->IsBeingDestroyed()) continue;
        // An object with its own way to go is asked to use it; the rest go through the
        // controller's Despawn and the spawner.
        if (ISpawnable* spawnable = object->GetComponent<ISpawnable>()) {
            spawnable->Despawn();
        } else {
            Despawn(object);
        }
        ++despawned;
    }
    _spawned.clear();
    return despawned;
}

// --- Queries ------------------------------------------------------------------------------------

bool LevelController::IsInit() {
    ILevelState* state = LiveState("IsInit");
    return state && state->IsInit();
}

bool LevelController::HasAccess() {
    ILevelState* state = LiveState("HasAccess");
    return state && state->HasAccess();
}

int LevelController::GetGenerator() {
    ILevelState* state = LiveState("GetGenerator");
    // Without a state the answer is 0, which is also a real index and the value after a reset, so
    // 0 alone does not prove that a floor was laid.
    return state ? state->GetLevelGenerator() : 0;
}

bool LevelController::AllMachinesFinished() {
    ILevelState* state = LiveState("AllMachinesFinished");
    // The HasMachines flag is needed because a reset state has 0 finished of 0, which would
    // otherwise count as all done before any machine was placed.
    return state && state->GetHasMachines() && state->GetFinishedMachinesCount() == state->GetTotalMachinesCount();
}

void LevelController::SetFinishedMachines(int value) {
    // Stores the value as given, without a check against the total, and emits no event; a caller
    // that wants listeners told has to do so itself.
    if (ILevelState* state = LiveState("SetFinishedMachines")) state->SetFinishedMachinesCount(value);
}

}  // namespace Level
