/*
 * Converts saved experience into battle-pass levels and answers unlock questions from them. Both
 * ways of gaining experience, a finished run and the migration of an old profile, end in AddExp,
 * which saves the new total and traces it. Nothing is cached: each level is worked out again from
 * GameState and the curve in force, so a level read before AddExp is stale afterwards.
 */
#include "game/progression/Battlepass/BattlepassController.h"

#include <climits>
#include <cmath>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/progression/Battlepass/BpAttributes.h"
#include "game/progression/Battlepass/BpItemList.h"
#include "game/progression/Battlepass/BpRoomList.h"
#include "game/progression/Battlepass/ProgressTrace.h"
#include "game/progression/Stats/StatsController.h"

namespace Battlepass {

// Stops at the first threshold above exp, so the curve must be ascending. With thresholds 0, 100
// and 250, an exp of 120 passes indexes 0 and 1 and gives level 1.
int BattlepassController::GetLevel(int exp) {
    const BpAttributes::LevelCurve& curve = BpAttributes::GetLevelToExpMap();
    int level = 0;
    for (size_t i = 0; i < curve.size() && curve[i] <= exp; ++i) level = static_cast<int>(i);
    return level;
}

int BattlepassController::GetLastLevel() { return static_cast<int>(BpAttributes::GetLevelToExpMap().size()) - 1; }

int BattlepassController::GetLevel() {
    const Core::GameState* gameState = Core::GameState::Current();
    return gameState ? GetLevel(gameState->Exp()) : 0;
}

std::pair<int, int> BattlepassController::GetExpRange() {
    const BpAttributes::LevelCurve& curve = BpAttributes::GetLevelToExpMap();
    const int level = GetLevel();
    // Also keeps curve[level + 1] below inside the curve. Below the last level, thresholds 100 and
    // 250 with 120 experience give {20, 150}.
    if (level >= GetLastLevel()) return {curve.back(), curve.back()};
    const Core::GameState* gameState = Core::GameState::Current();
    const int exp = gameState ? gameState->Exp() : 0;
    return {exp - curve[level], curve[level + 1] - curve[level]};
}

// With the factors the header gives, 100 neuth, 20 mind and 2 floors make (100 + 30) x 1.21 =
// 157.3, so 157.
int BattlepassController::RunExp(int sessions, int neuth, int mind, int floors) {
    if (sessions <= 1) return FIRST_RUNS_EXP;
    using Types::BpStat;
    const auto& factor = BpAttributes::ResourceToExpMap;
    const float sum =
        (factor[BpStat::Neuth] * static_cast<float>(neuth) + 0.0f) + factor[BpStat::Mind] * static_cast<float>(mind);
    // Enough floors overflow pow to infinity, and infinity times a zero sum is NaN; the negated
    // test below sends that to 0 as well.
    const float exp = sum * std::pow(factor[BpStat::Floor], static_cast<float>(floors));
    // A run cannot take experience away, and a freak count saturates instead of wrapping.
    if (!(exp > 0.0f)) return 0;
    // Compared as floats before the cast, because converting a float beyond int's range is
    // undefined.
    if (exp >= static_cast<float>(MAX_RUN_EXP)) return MAX_RUN_EXP;
    return static_cast<int>(exp);
}

void BattlepassController::SetExp() {
    Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) return;
    const int gain = RunExp(gameState->SpSessionsCount(), Stats::StatsController::Get(Types::Stats::NeuthCollected),
                            Stats::StatsController::Get(Types::Stats::MindCollected),
                            Stats::StatsController::Get(Types::Stats::Floors));
    AddExp(*gameState, gain, "run");
    // Read after AddExp, since this overload uses the saved experience. The comparison is with
    // PrevExp, which is not written here.
    const int level = GetLevel();
    if (level != GetLevel(gameState->PrevExp)) Core::IAnalytics::Current().LogIntEvent("level_gain", "level", level);
}

void BattlepassController::MigrateExp() {
    Core::GameState* gameState = Core::GameState::Current();
    if (!gameState || gameState->ExpBeenMigrated()) return;
    // A profile that owns nothing counted stays at level 0 and receives that level's threshold.
    int level = 0;
    for (const Types::BpItem& row : BpItemList::ListNew) {
        bool counts = false;
        if (row.Type == Types::BpType::Skin) {
            counts = gameState->SkinsUnlocked.count(std::string(Engine::ToString(row.Skin))) > 0;
        } else if (row.Type == Types::BpType::Character) {
            counts = row.Character != Types::CharacterName::Suk &&
                     Common::Helper::IsCharacterUnlocked(*gameState, row.Character);
        }
        if (counts && row.Level > level) level = row.Level;
    }
    // The row's level indexes the curve directly, so levels in ListNew must stay within whichever
    // curve is in force. The threshold is added to existing experience, not put in its place.
    AddExp(*gameState, BpAttributes::GetLevelToExpMap()[level], "migration");
    gameState->SetExpBeenMigrated(true);
    Core::IAnalytics::Current().LogEvent("migrate_exp");
}

// The old level is taken before saving so the two can be compared. With 2,147,483,000 saved, a
// gain of 1,000 ends at INT_MAX. The "exp" trace goes out even for a gain of 0, the "level" one
// only on a change.
void BattlepassController::AddExp(Core::GameState& gameState, int gain, const char* route) {
    const int before = gameState.Exp();
    const int levelBefore = GetLevel(before);
    // Saturates rather than wraps on a profile that somehow holds a huge value.
    const int exp = gain > 0 && before > INT_MAX - gain ? INT_MAX : before + gain;
    gameState.SetExp(exp);
    ProgressTrace::Emit("exp", {Engine::Field("route", route), Engine::Field("gain", gain), Engine::Field("exp", exp)});
    const int level = GetLevel(exp);
    if (level != levelBefore) {
        ProgressTrace::Emit("level", {Engine::Field("from", levelBefore), Engine::Field("to", level)});
    }
}

bool BattlepassController::IsRoomUnlocked(Types::BpRoomName room) {
    for (const Types::BpRoom& row : BpRoomList::GetList()) {
        // The first matching row decides; later rows for the same room are not looked at.
        if (row.Room == room) return GetLevel() >= row.Level;
    }
    Engine::Log::Error("BattlepassController::IsRoomUnlocked(" + std::string(Engine::ToString(room)) +
                       "): the rooms pass has no such room; only its four rooms can be asked");
    return false;
}

bool BattlepassController::IsMechanicUnlocked(Types::BpMechanic mechanic) {
    for (const Types::BpItem& row : BpItemList::ListNew) {
        // The type is tested too, so a row of another kind whose Mechanic field happens to match
        // does not count.
        if (row.Type == Types::BpType::Mechanic && row.Mechanic == mechanic) return GetLevel() >= row.Level;
    }
    Engine::Log::Error("BattlepassController::IsMechanicUnlocked(" + std::string(Engine::ToString(mechanic)) +
                       "): no reward unlocks it");
    return false;
}

}  // namespace Battlepass
