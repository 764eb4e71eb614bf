// Counts how many altered characters see the character and counts an evade when a sighting of at
// least EVADE_LIMIT seconds ends without an attack.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Types/AlteredName.h"

namespace Traits {

class SeenBehavior : public Common::IRunnerBehavior {
public:
    static constexpr float EVADE_LIMIT = 10.0f;

    Engine::Ref<IStateBehavior> StateBehavior;
    int EyesCount = 0;

    void RunnerUpdate(float deltaTime) override;
    // The attacked trait marks a sighting as not evaded.
    void MarkAttacked() { _beenAttacked = true; }
    // One watcher's sight of this character, from a search on this peer or (online) relayed from the
    // peer that runs the watcher; `watcherId` is the watcher's object id here.
    void Report(int watcherId, bool sees, Types::AlteredName altered);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A watcher that was listed in the altered-character registry when it reported and has left it
    // since (despawned with its floor, switched off) sees no one: its last report must not keep the
    // character seen, as a player character outlives the floors of an online ride.
    void ForgetGoneWatchers();
    static bool Listed(int watcherId);
    void Recount();
    void HandleEyesUpdate(int watcherId, const Core::EventEmitter::TargetsMap& targets, Types::AlteredName altered);

    int _prevEyesCount = 0;
    // Watchers are only ever marked unseeing, never removed, for the life of the character.
    std::map<int, bool> _watchersMap;
    std::map<int, Types::AlteredName> _alteredsMap;
    // The watchers that were listed as altered characters when they last reported.
    std::set<int> _listedWatchers;
    float _evadeTime = EVADE_LIMIT;
    bool _beenAttacked = false;
    std::vector<Types::AlteredName> _prevAltereds;
};

}  // namespace Traits
