/*
 * Supplies the texts and pictures for a daily task. Start turns the authored lists into one map
 * per kind of key, and RenderTaskIcon later reads those maps, so icons depend on Start having run.
 * The text methods are static and work without an instance, taking their values from the task, the
 * day's counters and the clock of DailyTaskController.
 */
#include "game/progression/Daily/DailyTaskRenderer.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/progression/Daily/DailyCountersController.h"
#include "game/progression/Daily/DailyTaskController.h"

namespace Daily {

namespace {

using Task = DailyTasks::TaskParams;
using Type = DailyTasks::Type;

// Both Name overloads stand before Fill and Find because lookup from those templates would not
// find a later one for an int or an enum of another namespace.
std::string Name(int room) { return "room " + std::to_string(room); }
template <Engine::NamedEnum E>
std::string Name(E value) {
    return std::string(Engine::ToString(value));
}

template <typename Key>
void Fill(std::map<Key, Engine::UI::PictureRef>& map, const std::vector<Key>& keys,
          const std::vector<Engine::UI::PictureRef>& pictures, const char* what) {
    if (keys.size() != pictures.size()) {
        Engine::Log::Error(std::string("DailyTaskRenderer: ") + std::to_string(keys.size()) + " " + what + " but " +
                           std::to_string(pictures.size()) + " pictures; only the first pairs are used");
    }
    // With three keys and two pictures, two pairs go in and the third key is left to be reported
    // by Find when a task asks for it.
    const size_t pairs = std::min(keys.size(), pictures.size());
    for (size_t i = 0; i < pairs; ++i) {
        // Testing the picture first keeps an empty pair from taking the key, so a later pair with
        // the same key can still fill it. emplace leaves an existing entry untouched, hence the
        // first picture wins.
        if (!pictures[i]) {
            Engine::Log::Error("DailyTaskRenderer: no picture for " + Name(keys[i]));
        } else if (!map.emplace(keys[i], pictures[i]).second) {
            Engine::Log::Error("DailyTaskRenderer: " + Name(keys[i]) + " is given twice; the first picture is kept");
        }
    }
}

template <typename Key>
Engine::UI::PictureRef Find(const std::map<Key, Engine::UI::PictureRef>& map, Key key) {
    const auto found = map.find(key);
    if (found != map.end()) return found->second;
    Engine::Log::Error("DailyTaskRenderer: no picture for " + Name(key) + "; the task is shown without one");
    return nullptr;
}

// An enum can hold a number outside its enumerators, so the type is checked to be 0 to 3 before it
// is used to pick a counter or a name.
bool Known(const Task& task) {
    const int type = static_cast<int>(task.Type);
    return type >= 0 && type < DailyTasks::TYPES_COUNT;
}

}  // namespace

void DailyTaskRenderer::Awake() { BecomeCurrent(); }

void DailyTaskRenderer::Start() {
    Fill(Characters, CharactersSpritesNames, CharactersSprites, "characters");
    Fill(Altereds, AlteredsSpritesNames, AlteredsSprites, "altered characters");
    Fill(Rooms, RoomsSpritesIndices, RoomsSprites, "rooms");
    Fill(Items, ItemsSpritesNames, ItemsSprites, "items");
}

std::string DailyTaskRenderer::RenderTaskString(const Task& task) {
    switch (task.Type) {
        case Type::FinishFloorAsCharacterNTimes:
            // The sentence stops before the thing it names, which RenderTaskIcon shows as a
            // picture for the same type: floor 4 gives "Finish floor 4 as".
            return Engine::Format("Finish floor {0} as", task.Floor);
        case Type::EvadeAlteredNTimes:
            return "Evade";
        case Type::CollectNItems:
            return "Collect";
        case Type::FinishRoomNTimes:
            return "Finish room";
    }
    return {};
}

Engine::UI::PictureRef DailyTaskRenderer::RenderTaskIcon(const Task& task) const {
    switch (task.Type) {
        case Type::FinishFloorAsCharacterNTimes:
            return Find(Characters, task.Character);
        case Type::EvadeAlteredNTimes:
            return Find(Altereds, task.Altered);
        case Type::CollectNItems:
            return Find(Items, task.Item);
        case Type::FinishRoomNTimes:
            return Find(Rooms, task.Room);
    }
    return nullptr;
}

std::string DailyTaskRenderer::RenderTaskCounter(const Task& task) {
    if (!Known(task)) return {};
    // The counter is not capped here: a counter of 5 against a count of 3 reads "5/3".
    return Engine::Format("{0}/{1}", DailyCountersController::Get(DailyTaskController::CounterOf(task.Type)),
                          task.Count);
}

std::string DailyTaskRenderer::RenderStarLabel(const Task& task) { return Engine::Format("Get {0}", task.Stars); }

std::string DailyTaskRenderer::RenderTaskTimer() {
    // The colons inside the pattern are escaped to be printed as they are; 3725 seconds left reads
    // 01:02:05.
    return Engine::Format("Time remaining {0:hh\\:mm\\:ss}",
                          Engine::TimeSpan::FromSeconds(DailyTaskController::GetRemainingSeconds()));
}

std::string DailyTaskRenderer::RenderTaskDebug(const Task& task) {
    return Known(task) ? Name(task.Type) : std::string();
}

}  // namespace Daily
