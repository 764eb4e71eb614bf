// Turns a floor scene part into a playable floor: picks the room theme, lets that theme's generator lay
// the rooms, fills them at their marker points, builds the navigation, places the altered characters
// at the spawn points farthest from itself and marks the floor ready. It also spawns the player
// character, despawns floor objects on request and cleans the floor up.
//
// Timeline. Init queues one job per step on the job queue, so each runs at the end of its own frame:
// generate, switch, machines (with the vending machine), item boxes, discs, TVs, barrels (only with CardsEnabled
// or BlizzardBarrels), navigation, altered characters, finish. The light switch and the vending machine are
// battle-pass rewards: a floor has them once the pass of the peer that fills it has unlocked them. One
// second of game time after the start jobs are queued (at Init, unless the floor makes its models and
// pieces first, see below) the theme is announced, once per saved profile. A peer without access
// to the floor state builds the rooms from the shared map at once and its navigation after the next
// fixed step, and spawns nothing. Between the generate job and the
// navigation job, each frame builds a few of the kinds of room piece the navigation is assembled from
// that were not built before, so that no frame of a theme's first floor builds them all. When Init
// finds the next floor not prepared ahead (PrepareNextFloor), it queues the jobs only once it is: a
// model a frame, then a bounded part of the pieces' drawing a frame, then a few rooms' navigation a
// frame, and the jobs from the frame after.
//
// Re-entry. Init sets a timeout of TIMEOUT seconds, counted down on the simulation tick only; a second
// Init while it runs is ignored. Cleanup is never ignored while a floor of this controller stands or
// is being started: the floor's jobs still queued and its announcement are called off, every object
// spawned for it (also one not yet in SpawnableRegistry because it was spawned this very frame) is
// despawned, and the timeout is cleared so the next floor can start at once.
//
// Content checks. When the controller wakes, the altered kinds are refused (logged, and none placed)
// if every one carries a spawn check, since the first altered character of a floor must be free of
// one; draws of a kind are capped at MAX_ALTERED_DRAWS in any case. With no altered kinds authored at
// all, floors place none, and the first floor that would have had some says so once as a warning.
//
// Trace ("world", registered by the generator): floor_start (theme, generator, layers, seed), job
// (each start job as it runs), spawn and despawn (kind, name, position), navigation (surfaces,
// polygons, milliseconds), floor_ready, cleanup.
//
// Current is the controller that started a floor last (set by Init, not on waking). Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/AlteredName.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Rooms.h"
#include "game/world/Level/Generator.h"

namespace Engine {
class GameObject;
class NavMeshSurface;
}  // namespace Engine

namespace Level {

class CharacterSpawner;
class ILevelState;
class ISpawner;

class LevelController : public Common::IRunnerBehavior, public Common::SceneSingleton<LevelController> {
public:
    using AlteredChecks = Attributes::EnumMap<Types::AlteredName, Attributes::AlteredsStats::SpawnCheck>;

    static constexpr float TIMEOUT = 1;
    // Draws of one altered character's kind before giving up on it. With at least one kind free of a
    // check among n, running out by chance takes (1 - 1/n)^1000 odds: never in practice.
    static constexpr int MAX_ALTERED_DRAWS = 1000;
    // What PrepareNextFloor makes in one frame: of the pieces' drawing, in their generator's units
    // (about a mesh vertex laid: some four tenths of a millisecond in a fresh process, most of it the
    // new memory's first touch), and of the rooms' navigation, in kinds of room (a few tenths each).
    // Counted in work, never in measured time, so that a seeded ride starts its floor on the same frame
    // on every machine.
    static constexpr int PREPARE_WORK_PER_FRAME = 12000;
    static constexpr int PREPARE_NAVIGATION_PER_FRAME = 2;

    // --- Authored settings ----------------------------------------------------------------------

    // Counts come from the run's cards and LevelAttributes instead of the fixed counts, and barrels
    // are possible.
    bool CardsEnabled = false;
    // Barrels under the Blizzard card also where the counts are fixed (the online floor).
    bool BlizzardBarrels = false;
    Engine::Ref<ILevelState> State;
    Engine::Ref<ISpawner> Spawner;
    Engine::Ref<Level::CharacterSpawner> CharacterSpawner;
    // Fixed counts, used without cards; TVStartFloor is the first floor number (from 1) with TVs.
    int MachinesCount = 0;
    int ItemBoxesCount = 0;
    int DiscsCount = 0;
    int TVCount = 0;
    int TVStartFloor = 1;
    // Altered characters: the base number and, without cards, one more per this many floors (0: none).
    int AlteredsCount = 0;
    int FloorsToAddAltereds = 0;
    // Parallel: Rooms[i] is the theme of Generators[i].
    std::vector<Types::Rooms> Rooms;
    std::vector<Engine::Ref<Generator>> Generators;
    // Templates of the floor's objects; an empty name spawns none of that kind.
    std::string MachineTemplate;
    std::string ItemBoxTemplate;
    std::string DiscTemplate;
    std::string TVTemplate;
    // Once the battle pass has unlocked the light switch, it stands at SwitchPoint.
    std::string SwitchTemplate;
    std::string BarrelTemplate;
    // Once the battle pass has unlocked vending, one vending machine stands at the vending spot
    // nearest the floor's start, or, on a floor without one, at the nearest machine spot that no
    // machine took; empty: none.
    std::string VendingTemplate;
    // Where the light switch stands.
    Engine::Ref<Engine::GameObject> SwitchPoint;
    // Built anew, in this order, once the objects stand.
    std::vector<Engine::Ref<Engine::NavMeshSurface>> NavMeshList;
    // Parallel: the template of each altered kind (a kind's first position counts).
    std::vector<Types::AlteredName> AlteredsNames;
    std::vector<std::string> AlteredsTemplates;
    // Start poses of player characters.
    std::vector<Engine::Ref<Engine::GameObject>> SpawnPoints;
    // The tutorial floor: one machine during the player's first run.
    bool IsTutorialEnabled = false;

    // --- Operations -----------------------------------------------------------------------------

    // Becomes Current and starts the floor (see the timeline above).
    void Init();
    // The player character at SpawnPoints[index mod count] (a negative index wraps), kept as the
    // floor's character and switched off and on again. Without spawn points it logs an error and
    // spawns nothing.
    void SpawnCharacter(Types::CharacterName character, int index);
    // Clears the floor (see Re-entry above); without a floor started here or initialised it does nothing.
    void Cleanup();
    // Despawns the character SpawnCharacter made last.
    void CleanupCharacter();
    // Only the current generator's rooms.
    void GeneratorCleanup();
    // Takes a floor object away through the spawner; one already going away is left to go.
    void Despawn(Engine::GameObject* object);
    // The finished-machine count, as the networked machine listener reports it.
    void SetFinishedMachines(int value);

    bool IsInit();
    bool HasAccess();
    // The state's index into Generators.
    int GetGenerator();
    // The floor has machines and every one is finished.
    bool AllMachinesFinished();

    void RunnerUpdate(float deltaTime) override;

    // The kind of the next altered character: AlteredsNames drawn uniformly until `checks` accepts the
    // kind given those already `chosen`. Nullopt, with a log error, after MAX_ALTERED_DRAWS draws or for
    // an empty list.
    static std::optional<Types::AlteredName> DrawAltered(Engine::Random& random,
                                                         std::span<const Types::AlteredName> names,
                                                         std::span<const Types::AlteredName> chosen,
                                                         const AlteredChecks& checks);

    // The index into Generators of the generator the next floor will be laid by, for a floor of the
    // `sessions`-th single-player session, provided nothing draws from the random source before; -1
    // when there is none. Changes nothing: what is coming can be prepared ahead.
    int NextGenerator(int sessions) const;
    // The rooms that generator will lay the next floor with (with the seed it will take), under the
    // same proviso; empty when there is none. Changes nothing.
    std::vector<Generator::PlannedRoom> NextFloorRooms(int sessions) const;
    // Whether anything is left to make ahead of the next floor (under NextGenerator's proviso) that its
    // start would otherwise make cold, and with `work` one frame's share of it first: the one-time
    // models of a template the floor spawns, else a bounded part of the coming theme's pieces (its
    // generator's PreparePieces), else the navigation of a few of its rooms (PrepareNavigation). The
    // lobby and the cards screen call it each frame; a floor that finds something left at Init calls it
    // each frame before it queues its start jobs. The floor's rooms, navigation and placements come out
    // the same either way.
    bool PrepareNextFloor(int sessions, bool work);

    // The controller's own random source (points, altered kinds, theme ties); replays and tests reseed it.
    Engine::Random& RandomSource() { return _random; }
    // The character spawned last, or null.
    Engine::GameObject* Character() const { return _character.Get(); }
    // How many floors each generator has laid since the controller was made, in Generators order of
    // first enabling.
    const std::vector<std::pair<Engine::Ref<Generator>, int>>& GeneratorUses() const { return _generatorsWeights; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Before the start jobs of a floor not prepared ahead, makes what it would make cold (see above);
    // while a floor's objects are spawned, builds some of its pieces' navigation each frame, so that the
    // frame of the navigation job only assembles it.
    void Update() override;

private:
    // An object spawned for the current floor and the kind it was spawned as.
    struct Spawned {
        Engine::Ref<Engine::GameObject> object;
        std::string kind;
    };

    // The setting's component, or null with a log error saying that `operation` needs `what`.
    template <class T>
    T* Needed(const Engine::Ref<T>& setting, const char* operation, const char* what) const;
    ILevelState* LiveState(const char* operation) const;
    ISpawner* LiveSpawner(const char* operation) const;
    // Queues `step` as the job `name` of the floor being started; it does nothing once that floor is
    // cleaned up (or this controller is gone).
    void QueueJob(const char* name, void (LevelController::*step)());

    void GenerateLevel();
    void SpawnSwitch();
    void SpawnMachines();
    void SpawnVending();
    void SpawnItemBoxes();
    void SpawnDiscs();
    void SpawnTVs();
    void SpawnBarrels();
    void BuildNavMeshes();
    // What the surfaces kept of the pieces they build ahead (the rooms are new, or gone).
    void ForgetWarmPieces();
    void SpawnAltereds();
    void Finish();
    void Announce();

    int ChooseGenerator(int& layers);
    // The choice of ChooseGenerator for `sessions`, drawing ties from `random`; errors logged when `told`.
    int PickGenerator(int& layers, int sessions, Engine::Random& random, bool told) const;
    void QueueStartJobs();
    // The first of the templates the floor spawns whose one-time models are not made yet, or null.
    const std::string* ColdFloorTemplate() const;
    // Spawns at the last `count` points of the registry's list in a random order; the number spawned.
    template <class Registry>
    int SpawnAtPoints(const std::string& kind, const std::string& templateName, int count);
    // Through the spawner, without parent, remembered as this floor's; traced.
    Engine::GameObject* SpawnObject(const std::string& kind, std::string_view templateName, Engine::Vector3 position,
                                    Engine::Quaternion rotation);
    int AlteredsToPlace() const;
    void PlaceAltereds(int count);
    // Every spawned floor object, listed or spawned this frame; the number despawned.
    int DespawnFloorObjects();

    Engine::Random _random;
    Engine::Ref<Generator> _generator;
    Engine::Ref<Engine::GameObject> _character;
    // A dictionary in order of entry: enabling adds each listed generator not yet counted.
    std::vector<std::pair<Engine::Ref<Generator>, int>> _generatorsWeights;
    std::vector<Spawned> _spawned;
    // Moves on at every clean-up; a queued job or delay of an older floor sees the change and stays idle.
    std::uint64_t _floor = 0;
    // Init has started a floor that no clean-up has cleared yet.
    bool _floorStarted = false;
    // The floor's rooms stand and their navigation pieces are still being built ahead of the
    // navigation job.
    bool _warming = false;
    // Init found the next floor not prepared: the start jobs wait until PrepareNextFloor is done.
    bool _preparingFirst = false;
    // Every authored altered kind carries a spawn check: none can open a floor, so none is placed.
    bool _alteredsRefused = false;
    // The warning that no altered kinds are authored has been given.
    bool _alteredsAbsentTold = false;
};

}  // namespace Level
