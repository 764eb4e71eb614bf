// The daily leaderboard service: the five highest floors reached today, loaded at start-up, checked
// against each finished run and uploaded to.
//
// It reaches its two stores through exchangeable strategies set on its object: a local copy
// trusted for an hour (Cache, an ILeaderboardCache) and the cloud database (DB, an ILeaderboardDB).
// Every answer comes through the caller's callback, never inside the call that asked; the run check
// answers within PROCESS_SCORE_TIME whatever the stores do. An upload is sent only for a board that
// was loaded, and applies the run to the board as stored at the moment of writing, so an entry that
// another device uploaded meanwhile is kept. The first controller becomes Current and is kept across
// scene loads; a copy in a later scene destroys its own object. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/platform/Json.h"
#include "game/core/Common/Singleton.h"

namespace External {

class ILeaderboardCache;
class ILeaderboardDB;

class LeaderboardController : public Engine::Component, public Common::KeptSingleton<LeaderboardController> {
public:
    struct Entry {
        int32_t place = 0;  // 1 is the best
        std::string date;   // UTC, "yyyy-MM-dd"
        std::string username;
        int32_t room = 0;  // floor reached, from 1

        friend bool operator==(const Entry&, const Entry&) = default;
    };
    struct Leaderboard {
        std::vector<Entry> list;
        bool hasLeaderboard = false;  // a board was read
        int64_t timestamp = 0;        // Unix seconds of the last load or save
    };
    // Set by a load or save before it ends; the caller reads it afterwards.
    struct OperationStatus {
        bool success = false;
    };

    // Seconds the run check may take before it answers that there is no board.
    static constexpr float PROCESS_SCORE_TIME = 2.0f;
    // Seconds a board read is trusted.
    static constexpr int64_t LEADERBOARD_TTL = 3600;
    // Places kept on the day's board.
    static constexpr size_t TOP = 5;
    // Code points of a name on the board.
    static constexpr size_t NAME_LENGTH = 27;

    Engine::Ref<ILeaderboardCache> Cache;
    Engine::Ref<ILeaderboardDB> DB;

    // The board as currently loaded, of any date.
    Leaderboard score;

    // Starts loading today's board; `status` (may be null) tells how it went once it has.
    void InitLeaderboard(std::shared_ptr<OperationStatus> status = nullptr);
    // Checks floor `room` (floor index + 1) of a run that ended at `timestamp` (Unix seconds)
    // against the board and calls `handle` exactly once: true when there is a current board to
    // submit to, false when none could be had within PROCESS_SCORE_TIME (of game time, and at least
    // as much real time). Each call is checked on
    // its own: a later call neither stops nor answers an earlier one.
    void ProcessScore(int room, int64_t timestamp, std::function<void(bool)> handle);
    // Inserts the run into today's board as stored now, uploads it and calls `callback` (may be
    // empty) with whether the upload succeeded. Refused (false) when no board was loaded.
    void UploadScoreWithEntry(const std::string& username, int room, std::function<void(bool)> callback);

    // Today's board: the entries of `score` dated today (UTC), sorted by place (equal places keep
    // their stored order). `score` is not changed.
    std::vector<Entry> GetLeaderboard() const;
    // Today's board with the run (floor `room`) inserted as `username`, above the first entry it
    // ties or beats, the places below it moved down and the list cut to five; a run that beats
    // nobody comes last with the next place, uncut (a sixth entry below a full top five).
    std::vector<Entry> GetLeaderBoardWithEntry(const std::string& username, int room) const;
    // Whether floor `room` makes today's top five: always with fewer than five entries, otherwise
    // when it ties or beats one of them.
    bool IsScoreInTop(int room) const;

    // The same rules over any list, for `today` ("yyyy-MM-dd").
    static std::vector<Entry> TodaysBoard(const std::vector<Entry>& list, std::string_view today);
    static std::vector<Entry> WithEntry(const std::vector<Entry>& list, std::string_view today,
                                        const std::string& username, int room);
    // `name` cut to NAME_LENGTH code points, control characters left out: what the board keeps.
    static std::string BoardName(std::string_view name);
    // The entries as the board's JSON array, in the form the database child keeps.
    static std::string ToJson(const std::vector<Entry>& list);
    static Engine::Json::Value ToValue(const std::vector<Entry>& list);
    // The entries of a board's JSON array, in their order; a failure naming what is wrong for
    // anything else (numbers may also be given as their decimal text).
    static Engine::Result<std::vector<Entry>> FromValue(const Engine::Json::Value& value);

protected:
    void Awake() override;

private:
    struct Check;

    Engine::Routine InitLeaderboardCoro(std::shared_ptr<OperationStatus> status);
    Engine::Routine Watchdog(std::shared_ptr<Check> check);
    Engine::Routine ProcessScoreCoro(int room, int64_t timestamp, std::shared_ptr<Check> check);
    Engine::Routine UploadScoreCoro(std::string username, int room, std::function<void(bool)> callback);
    // Writes `score` to the cache, when there is one.
    void SaveToCache();
    // Calls `callback(value)` at the end of this frame.
    void AnswerLater(std::function<void(bool)> callback, bool value);
};

}  // namespace External
