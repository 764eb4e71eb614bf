// Counts how many altered characters see the character and counts an evade when a sighting of at
// least EVADE_LIMIT seconds ends without an attack.
#pragma once

#include <map>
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
    void HandleEyesUpdate(int watcherId, const Core::EventEmitter::TargetsMap& targets, Types::AlteredName altered);

    int _prevEyesCount = 0;
    // Watchers are only ever marked unseeing, never removed, for the life of the character.
    std::map<int, bool> _watchersMap;
    std::map<int, Types::AlteredName> _alteredsMap;
    float _evadeTime = EVADE_LIMIT;
    bool _beenAttacked = false;
    std::vector<Types::AlteredName> _prevAltereds;
};

}  // namespace Traits
