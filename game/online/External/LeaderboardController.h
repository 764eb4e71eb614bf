// The daily leaderboard service: the five highest floors reached today, loaded at start-up, checked
// against each finished run and uploaded to.
//
// There is no cloud database yet, so no board is ever had: loads fail, every run check answers
// false and every upload fails. The views of today's board work on whatever `score` holds. Answers come through the caller's callback at the end of the frame
// of the call, never inside it, as they would from the real service. The first controller becomes
// Current and is kept across scene loads; a copy in a later scene destroys its own object. Main
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Common/Singleton.h"

namespace External {

class LeaderboardController : public Engine::Component, public Common::KeptSingleton<LeaderboardController> {
public:
    struct Entry {
        int32_t place = 0;  // 1 is the best
        std::string date;   // UTC, "yyyy-MM-dd"
        std::string username;
        int32_t room = 0;  // floor reached, from 1
    };
    struct Leaderboard {
        std::vector<Entry> list;
        bool hasLeaderboard = false;  // a board was read
        int64_t timestamp = 0;        // Unix seconds of the last load or save
    };
    // Set by a load before it ends; the caller reads it afterwards.
    struct OperationStatus {
        bool success = false;
    };

    // The board as currently loaded, of any date.
    Leaderboard score;

    // Starts loading today's board; `status` (may be null) tells how it went once it has.
    void InitLeaderboard(std::shared_ptr<OperationStatus> status = nullptr);
    // Checks floor `room` (floor index + 1) of a run that ended at `timestamp` (Unix seconds)
    // against the board and calls `handle` exactly once: true when there is a current board to
    // submit to, false when none could be had.
    void ProcessScore(int room, int64_t timestamp, std::function<void(bool)> handle);
    // Inserts the run into today's board, uploads it and calls `callback` (may be empty) with
    // whether the upload succeeded.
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
    // The entries as the board's JSON array, in the form the database child keeps.
    static std::string ToJson(const std::vector<Entry>& list);

protected:
    void Awake() override;

private:
    // Calls `callback(value)` at the end of this frame.
    void AnswerLater(std::function<void(bool)> callback, bool value);
};

}  // namespace External
