/*
 * Keeps one board in memory, `score`, filled from the cache or, failing that, from the database. A
 * finished run is checked by a routine that races a watchdog; both share one Check, so a single
 * answer goes out. An upload hands the database a function that inserts the run, which can be
 * applied again if the stored board changes. Boards being read or written live in shared copies
 * and replace `score` only after success, and the cache is then rewritten. The rules for dates,
 * places and names work on plain lists.
 */
#include "game/online/External/LeaderboardController.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Common/Timestamp.h"
#include "game/online/External/ILeaderboardCache.h"
#include "game/online/External/ILeaderboardDB.h"
#include "game/online/External/OnlineBackend.h"

namespace External {
namespace {

constexpr std::string_view TRACE = "net";

// For database loads and uploads `ok` is the store's success. For a cache hit it is whether the
// copy holds a board, so false there means a remembered absence and not a failed read.
void TraceBoard(std::string_view event, bool ok, size_t entries) {
    if (!Engine::Trace::Enabled(TRACE)) return;
    Engine::Trace::Emit(TRACE, event,
                        {Engine::Field("ok", ok), Engine::Field("entries", static_cast<int64_t>(entries))});
}

}  // namespace

// One run check: answered exactly once, by its routine or by its own watchdog.
struct LeaderboardController::Check {
    std::function<void(bool)> handle;
    // Assigned once StartRoutine has returned; the watchdog uses it, after its waits, to stop the
    // check.
    Engine::RoutineHandle routine;
    bool finished = false;

    void Finish(bool value) {
        if (finished) return;
        // Set before the callback runs, so that a Finish reached from inside `handle` does
        // nothing.
        finished = true;
        if (handle) handle(value);
    }
};

void LeaderboardController::Awake() { BecomeCurrent(); }

void LeaderboardController::InitLeaderboard(std::shared_ptr<OperationStatus> status) {
    // The routine writes to its status without testing for null, so a caller that passed none gets
    // one nobody reads.
    if (!status) status = std::make_shared<OperationStatus>();
    Engine::Log::Info("Leaderboard: loading today's board");
    StartRoutine(InitLeaderboardCoro(std::move(status)));
}

Engine::Routine LeaderboardController::InitLeaderboardCoro(std::shared_ptr<OperationStatus> status) {
    if (ILeaderboardCache* cache = Cache.Get()) {
        OperationStatus cached;
        Leaderboard board = cache->LoadScore(cached);
        // A trusted copy ends the load without asking the database, even when what it records is
        // that there is no board.
        if (cached.success) {
            score = std::move(board);
            status->success = true;
            TraceBoard("board_cached", score.hasLeaderboard, score.list.size());
            co_return;
        }
    }
    auto read = std::make_shared<OperationStatus>();
    // The database fills a copy, so `score` stays usable by other callers while the load is
    // pending and survives a failed one.
    auto loaded = std::make_shared<Leaderboard>(score);
    if (ILeaderboardDB* db = DB.Get()) {
        // Keep the routine in a named local: GCC can destroy the temporaries of a co_await
        // expression twice, and this one holds shared objects.
        Engine::Routine load = db->LoadScore(loaded, read);
        co_await load;
    } else {
        Engine::Log::Info("Leaderboard: no database is set; there is no board");
    }
    TraceBoard("board_load", read->success, loaded->list.size());
    if (read->success) {
        score = std::move(*loaded);
        status->success = true;
    } else {
        // Remembered as the absence of a board, so the next hour does not ask again.
        status->success = false;
        score.hasLeaderboard = false;
        score.timestamp = Common::Timestamp::Get();
    }
    // Reached after success and failure alike; saving the failure with its new timestamp is what
    // lets the cache answer for it next time.
    SaveToCache();
}

void LeaderboardController::ProcessScore(int room, int64_t timestamp, std::function<void(bool)> handle) {
    auto check = std::make_shared<Check>();
    check->handle = std::move(handle);
    if (!isActiveAndEnabled()) {
        // No routine could run to answer: answer now so the caller still hears exactly once.
        check->Finish(false);
        return;
    }
    // The watchdog goes first: a check that answers inside its first step leaves it nothing to do.
    StartRoutine(Watchdog(check));
    check->routine = StartRoutine(ProcessScoreCoro(room, timestamp, check));
}

Engine::Routine LeaderboardController::Watchdog(std::shared_ptr<Check> check) {
    // Two seconds of game time, and never less than two of real time: the stores answer in real
    // time, and a headless run's frames go faster than that.
    const double since = OnlineBackend::Now();
    Engine::WaitForSeconds game(PROCESS_SCORE_TIME);
    co_await game;
    // Adds only the real time still lacking. If frames run ten times faster than real time, the
    // two game seconds pass in 0.2 real seconds and this waits the other 1.8.
    Engine::WaitUntil real([since] { return OnlineBackend::Now() - since >= PROCESS_SCORE_TIME; });
    if (!check->finished) co_await real;
    if (check->finished) co_return;
    // Stopped before the answer is given, so the check does not carry on after its caller was told
    // there is no board.
    StopRoutine(check->routine);
    Engine::Log::Warning("Leaderboard: the run check took too long; the run has no board");
    check->Finish(false);
}

Engine::Routine LeaderboardController::ProcessScoreCoro(int room, int64_t timestamp, std::shared_ptr<Check> check) {
    // The age is measured at the end of the run, not now. A board stamped 6400 is still used for a
    // run that ended at 10000, being exactly 3600 seconds old; one stamped 6399 is loaded again.
    if (!score.hasLeaderboard || timestamp - score.timestamp > LEADERBOARD_TTL) {
        // The status is thrown away because it cannot decide the answer: a cached copy counts as a
        // success whatever its hasLeaderboard says, so that flag is tested instead.
        Engine::Routine load = InitLeaderboardCoro(std::make_shared<OperationStatus>());
        co_await load;
        if (!score.hasLeaderboard) {
            check->Finish(false);
            co_return;
        }
    }
    if (IsScoreInTop(room)) {
        // The run may go on the board: read it afresh so the screens show it as it is now.
        auto read = std::make_shared<OperationStatus>();
        auto loaded = std::make_shared<Leaderboard>(score);
        if (ILeaderboardDB* db = DB.Get()) {
            Engine::Routine load = db->LoadScore(loaded, read);
            co_await load;
        }
        TraceBoard("board_load", read->success, loaded->list.size());
        // Only this run gets false here; `score` and the cached copy stay as they were, so a later
        // check can still use them.
        if (!read->success) {
            check->Finish(false);
            co_return;
        }
        score = std::move(*loaded);
        SaveToCache();
    }
    // A run below a full top five also arrives here, without the second read, and still gets true:
    // the answer tells whether there is a board, not whether the run made it.
    check->Finish(score.hasLeaderboard);
}

void LeaderboardController::UploadScoreWithEntry(const std::string& username, int room,
                                                 std::function<void(bool)> callback) {
    if (!score.hasLeaderboard) {
        // Uploading a copy that was never read would replace the day's board with it.
        Engine::Log::Warning("Leaderboard: no board was loaded; the run is not uploaded");
        AnswerLater(std::move(callback), false);
        return;
    }
    // UploadScoreCoro uses DB without testing it and needs an active component to run on, so both
    // are settled before it starts.
    if (!DB.Get() || !isActiveAndEnabled()) {
        Engine::Log::Warning("Leaderboard: no database is set; the run is not uploaded");
        AnswerLater(std::move(callback), false);
        return;
    }
    StartRoutine(UploadScoreCoro(username, room, std::move(callback)));
}

// The name is taken by value because the routine goes on after the call that supplied the
// reference has returned.
Engine::Routine LeaderboardController::UploadScoreCoro(std::string username, int room,
                                                       std::function<void(bool)> callback) {
    auto board = std::make_shared<Leaderboard>();
    // A forecast from the local board. On success the store replaces it with the board it really
    // wrote, which may hold entries uploaded by others.
    board->list = GetLeaderBoardWithEntry(BoardName(username), room);
    board->hasLeaderboard = true;
    board->timestamp = Common::Timestamp::Get();
    auto saved = std::make_shared<OperationStatus>();
    // The date is taken when the board is written, as the views take it when they are shown.
    ILeaderboardDB::Change change = [room](const std::vector<Entry>& stored, const std::string& name) {
        // May run several times for one upload, each time on a newer stored board, so it must
        // build its result from `stored` alone and change nothing outside. The name is the one the
        // store passes in, not the one the caller asked for.
        return WithEntry(stored, Common::Timestamp::GetDateString(), name, room);
    };
    // A stray co_await on a null DB would never end; the call above made sure there is one.
    Engine::Routine save = DB->SaveScore(board, BoardName(username), std::move(change), saved);
    co_await save;
    TraceBoard("board_upload", saved->success, board->list.size());
    if (saved->success) {
        score = *board;
        SaveToCache();
    }
    if (callback) callback(saved->success);
}

void LeaderboardController::SaveToCache() {
    ILeaderboardCache* cache = Cache.Get();
    if (!cache) return;
    // The outcome is dropped, since the board in memory does not depend on the copy.
    OperationStatus ignored;
    cache->SaveScore(score, ignored);
}

// WithEntry starts from this list, so the first upload of a new day also removes the earlier days'
// entries from the stored board.
std::vector<LeaderboardController::Entry> LeaderboardController::TodaysBoard(const std::vector<Entry>& list,
                                                                             std::string_view today) {
    std::vector<Entry> board;
    // An entry whose date is not exactly today's text, a malformed one included, is not today's.
    std::copy_if(list.begin(), list.end(), std::back_inserter(board),
                 [today](const Entry& e) { return e.date == today; });
    std::stable_sort(board.begin(), board.end(), [](const Entry& a, const Entry& b) { return a.place < b.place; });
    return board;
}

std::vector<LeaderboardController::Entry> LeaderboardController::WithEntry(const std::vector<Entry>& list,
                                                                           std::string_view today,
                                                                           const std::string& username, int room) {
    std::vector<Entry> board = TodaysBoard(list, today);
    // Searches in place order and stops at the first floor not above the run's, which puts a
    // newcomer ahead of its ties.
    const auto at = std::find_if(board.begin(), board.end(), [room](const Entry& e) { return e.room <= room; });
    Entry entry{0, std::string(today), username, room};
    // Nobody was beaten, which includes the empty board, where the run takes place 1.
    if (at == board.end()) {
        entry.place = static_cast<int32_t>(board.size()) + 1;
        board.push_back(std::move(entry));
        return board;
    }
    // The insertion can reallocate the vector and invalidate `at`, so the position is kept as an
    // index.
    const auto index = at - board.begin();
    entry.place = static_cast<int32_t>(index) + 1;
    board.insert(at, std::move(entry));
    // With floors 9, 7, 5 at places 1, 2, 3, a run of 7 goes in at index 1 as place 2, and the old
    // 7 and 5 move to 3 and 4. Places are raised, not renumbered, so they come out as 1 to n only
    // if they were stored that way.
    for (auto later = board.begin() + index + 1; later != board.end(); ++later) ++later->place;
    if (board.size() > TOP) board.resize(TOP);
    return board;
}

std::vector<LeaderboardController::Entry> LeaderboardController::GetLeaderboard() const {
    // The date is taken at each call, so after midnight UTC a board loaded the day before yields
    // an empty list although `score` still holds its entries.
    return TodaysBoard(score.list, Common::Timestamp::GetDateString());
}

std::vector<LeaderboardController::Entry> LeaderboardController::GetLeaderBoardWithEntry(const std::string& username,
                                                                                         int room) const {
    return WithEntry(score.list, Common::Timestamp::GetDateString(), username, room);
}

bool LeaderboardController::IsScoreInTop(int room) const {
    const std::vector<Entry> board = GetLeaderboard();
    if (board.size() < TOP) return true;
    // The same comparison as in WithEntry, so the two must change together. Against floors 9, 8,
    // 7, 6, 5 a run of 5 is in by its tie and a run of 4 is not.
    return std::any_of(board.begin(), board.end(), [room](const Entry& e) { return e.room <= room; });
}

std::string LeaderboardController::BoardName(std::string_view name) {
    std::string kept;
    size_t points = 0;
    for (size_t i = 0; i < name.size() && points < NAME_LENGTH;) {
        const size_t start = i;
        // Next moves `i` past the character it reads; the loop relies on this to end, also when
        // the character is skipped.
        const char32_t c = Engine::Utf8::Next(name, i);
        // Skipped characters do not count towards the limit, so a name with a tab in it can still
        // keep 27 visible ones.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
        // Copies the bytes of the whole character, so the cut never falls inside a multi-byte one.
        kept.append(name.substr(start, i - start));
        ++points;
    }
    return kept;
}

// The keys and types must match what FromValue reads, or boards already stored stop loading.
Engine::Json::Value LeaderboardController::ToValue(const std::vector<Entry>& list) {
    Engine::Json::Value array = Engine::Json::Value::Array();
    for (const Entry& e : list) {
        Engine::Json::Value item = Engine::Json::Value::Object();
        item["place"] = e.place;
        item["date"] = e.date;
        item["username"] = e.username;
        item["room"] = e.room;
        array.Push(std::move(item));
    }
    return array;
}

namespace {

Engine::Result<int32_t> ReadNumber(const Engine::Json::Value& record, std::string_view name) {
    using Read = Engine::Result<int32_t>;
    const Engine::Json::Value* member = record.Find(name);
    if (!member) return Read::Failure("no \"" + std::string(name) + "\"");
    if (member->IsInt64()) {
        const int64_t value = member->AsInt64();
        // A number outside the 32-bit range is not clamped; it falls through to the failure at the
        // end.
        if (value >= INT32_MIN && value <= INT32_MAX) return Read::Success(static_cast<int32_t>(value));
    } else if (member->IsString()) {
        const std::string& text = member->AsString();
        int32_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up: "12" and "-3" read, while "12a", " 12" and "+12" fail,
        // as does a value too large for 32 bits.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return Read::Success(value);
    }
    return Read::Failure("\"" + std::string(name) + "\" is no 32-bit whole number");
}

Engine::Result<std::string> ReadText(const Engine::Json::Value& record, std::string_view name) {
    const Engine::Json::Value* member = record.Find(name);
    if (!member || !member->IsString()) {
        return Engine::Result<std::string>::Failure("\"" + std::string(name) + "\" is no text");
    }
    return Engine::Result<std::string>::Success(member->AsString());
}

}  // namespace

Engine::Result<std::vector<LeaderboardController::Entry>> LeaderboardController::FromValue(
    const Engine::Json::Value& value) {
    using Read = Engine::Result<std::vector<Entry>>;
    if (!value.IsArray()) return Read::Failure("the board is no list but " + std::string(value.TypeName()));
    std::vector<Entry> list;
    list.reserve(value.Size());
    for (size_t i = 0; i < value.Size(); ++i) {
        const Engine::Json::Value& item = value.At(i);
        const std::string at = "entry " + std::to_string(i) + ": ";
        if (!item.IsObject()) return Read::Failure(at + "no record");
        Engine::Result<int32_t> place = ReadNumber(item, "place");
        Engine::Result<std::string> date = ReadText(item, "date");
        Engine::Result<std::string> username = ReadText(item, "username");
        Engine::Result<int32_t> room = ReadNumber(item, "room");
        // The four results are tested before any value is taken, and an empty error text stands
        // for success. One bad field fails the whole board, so a partly read list is never
        // returned; the message names the entry, counted from 0, and its first bad field.
        for (const std::string* error : {&place.Error(), &date.Error(), &username.Error(), &room.Error()}) {
            if (!error->empty()) return Read::Failure(at + *error);
        }
        list.push_back(Entry{place.Value(), std::move(date).Value(), std::move(username).Value(), room.Value()});
    }
    return Read::Success(std::move(list));
}

std::string LeaderboardController::ToJson(const std::vector<Entry>& list) {
    return Engine::Json::ToText(ToValue(list));
}

void LeaderboardController::AnswerLater(std::function<void(bool)> callback, bool value) {
    if (!callback) return;
    // Without an active component no routine can run to the end of the frame, so the callback is
    // called here, inside the caller's own call.
    if (!isActiveAndEnabled()) {
        callback(value);
        return;
    }
    StartRoutine(Common::Coroutines::AfterFrame([callback = std::move(callback), value] { callback(value); }));
}

}  // namespace External
