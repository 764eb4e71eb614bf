/*
 * Keeps the last report of each watcher, counts those that see the character, and turns the end of
 * a long sighting into an evade. Reports arrive between ticks through the eyes event or Report and
 * update the maps and EyesCount. RunnerUpdate then compares EyesCount with the value of the
 * previous tick to find where a sighting starts or ends, so one that begins and ends between two
 * ticks goes unnoticed.
 */
#include "game/characters/Traits/SeenBehavior.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/characters/Traits/CharacterTrace.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Registries/AlteredRegistry.h"

namespace Traits {

using Core::EventEmitter;

void SeenBehavior::OnEnable() { EventEmitter::OnEyesUpdate.Add(this, &SeenBehavior::HandleEyesUpdate); }

void SeenBehavior::OnDisable() { EventEmitter::OnEyesUpdate.Remove(this, &SeenBehavior::HandleEyesUpdate); }

void SeenBehavior::HandleEyesUpdate(int watcherId, const EventEmitter::TargetsMap& targets,
                                    Types::AlteredName altered) {
    const auto entry = targets.find(gameObject().GetInstanceID());
    // A map without this character counts as not seeing it, which is how a lost sighting clears.
    Report(watcherId, entry != targets.end() && entry->second, altered);
}

void SeenBehavior::Report(int watcherId, bool sees, Types::AlteredName altered) {
    // Renewed with every report, so ForgetGoneWatchers can tell a watcher that left the registry
    // from one that was never in it.
    if (Listed(watcherId)) {
        _listedWatchers.insert(watcherId);
    } else {
        _listedWatchers.erase(watcherId);
    }
    _watchersMap[watcherId] = sees;
    _alteredsMap[watcherId] = sees ? altered : Types::AlteredName::None;
    Recount();
}

void SeenBehavior::Recount() {
    EyesCount = static_cast<int>(
        std::count_if(_watchersMap.begin(), _watchersMap.end(), [](const auto& watcher) { return watcher.second; }));
    if (StateBehavior) StateBehavior->SetEyesCount(EyesCount);
}

bool SeenBehavior::Listed(int watcherId) {
    const Registries::AlteredRegistry* registry = Registries::AlteredRegistry::Current().Get();
    if (!registry) return false;
    return std::any_of(registry->MainList.begin(), registry->MainList.end(), [watcherId](const auto& altered) {
        return altered.IsAlive() && altered->GetInstanceID() == watcherId;
    });
}

void SeenBehavior::ForgetGoneWatchers() {
    if (EyesCount == 0) return;
    bool gone = false;
    for (auto& [id, sees] : _watchersMap) {
        // A watcher that was unlisted when it last reported is left alone: its sight ends only
        // with a new report.
        if (!sees || !_listedWatchers.contains(id) || Listed(id)) continue;
        sees = false;
        _alteredsMap[id] = Types::AlteredName::None;
        gone = true;
    }
    if (gone) Recount();
}

void SeenBehavior::RunnerUpdate(float deltaTime) {
    // Comes before the comparison, so a sighting that ends because its watcher is gone is noticed
    // in this same tick.
    ForgetGoneWatchers();
    if (_evadeTime > 0.0f) _evadeTime -= deltaTime;
    const bool seenBefore = _prevEyesCount > 0;
    const bool seenNow = EyesCount > 0;
    std::vector<Types::AlteredName> altereds;
    altereds.reserve(_alteredsMap.size());
    for (const auto& [id, name] : _alteredsMap) altereds.push_back(name);

    // A new sighting restarts the countdown and drops an older attack mark. Seen for 12 seconds,
    // the character has a countdown below zero at the end and evades; seen for 4, about 6 seconds
    // remain and nothing is counted.
    if (!seenBefore && seenNow) {
        _beenAttacked = false;
        _evadeTime = EVADE_LIMIT;
    } else if (seenBefore && !seenNow && _evadeTime <= 0.0f && !_beenAttacked) {
        Core::CountersController::Inc(Types::Counter::Evade);
        Trace(gameObject(), "evade");
        std::vector<Types::AlteredName> told;
        for (Types::AlteredName name : _prevAltereds) {
            if (name == Types::AlteredName::None) continue;
            if (std::find(altereds.begin(), altereds.end(), name) != altereds.end()) continue;
            // Two watchers with the same name raise the event once. Names come from the previous
            // tick, so a watcher that looked away earlier in the sighting is not among them.
            if (std::find(told.begin(), told.end(), name) != told.end()) continue;
            told.push_back(name);
            EventEmitter::EmitTryIncAlteredEvadeCounter(name);
        }
    }
    _prevEyesCount = EyesCount;
    _prevAltereds = std::move(altereds);
}

}  // namespace Traits
