/*
 * Keeps the rooms strip, the lock or name panel and the pick in step with one room index held in
 * GameState. A showing repairs that index, binds the buttons, builds the cards, then scrolls and
 * fills the labels. Browse and the showcase's focus callback both set the index, refresh the strip
 * and the panel, and raise the index event last. Pick stores the focused room in GameState and
 * requests the ride's state.
 */
#include "game/screens/UIComponents/BpRoomsComponent.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Sound/Sfx.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Battlepass/BpRoomList.h"
#include "game/screens/UIComponents/PassStrip.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Battlepass::BattlepassController;
using Battlepass::BpRoomList;
using Core::EventEmitter;
using ScreenElements::Find;
using ScreenElements::SetText;
using Types::State;

namespace {

Core::GameState* Game() { return Core::GameState::Current(); }

int Rows() { return static_cast<int>(BpRoomList::GetList().size()); }

constexpr PassStrip::Geometry GEOMETRY{BpRoomsComponent::STRIP_ORIGIN, BpRoomsComponent::STRIP_STEP};

}  // namespace

BpRoomsComponent::BpRoomsComponent() {
    SetAfterEnable([this] { OnShow(); });
}

// Raises a negative index to 0 and falls back to the first room without a GameState. The upper end
// is not tested here: OnShow and Browse clamp it, and showcase positions stay below Rows().
Types::BpRoom BpRoomsComponent::Focused() const {
    const Core::GameState* game = Game();
    return BpRoomList::GetItem(game ? std::max(game->BpRoomIndex(), 0) : 0);
}

void BpRoomsComponent::Bind(std::string_view name, std::function<void()> action) {
    // The sound is wrapped around the action once, at binding, but the flag is read at each press:
    // during a showcase a press gives neither sound nor action.
    ScreenElements::OnClick(*this, name, [this, sounded = Sound::Sfx::WithSfx(Types::SClip::Click, std::move(action))] {
        if (!_isShowcaseGoing) sounded();
    });
}

void BpRoomsComponent::OnShow() {
    _isShowcaseGoing = false;
    Core::GameState* game = Game();
    if (game) {
        // A saved index outside the strip (an older or damaged profile) reopens on the nearest room.
        const int index = game->BpRoomIndex();
        if (index < 0 || index >= Rows()) {
            Engine::Log::Warning("BpRooms: the saved room index " + std::to_string(index) +
                                 " is outside the strip; showing the nearest room");
            // std::clamp needs a low bound no greater than the high one, so the list must hold at
            // least one room. With four rooms a saved 7 becomes 3 and a saved -2 becomes 0.
            game->SetBpRoomIndex(std::clamp(index, 0, Rows() - 1));
        }
    }
    Bind("Prev", [this] { Browse(-1); });
    Bind("Next", [this] { Browse(+1); });
    Bind("Plus", [] { EventEmitter::EmitStateChange(State::Store); });
    Bind("Settings", [] { EventEmitter::EmitStateChange(State::SettingsScene); });
    Bind("RoomPickButton", [this] { Pick(); });
    BuildStrip();
    Scroll();
    ShowBalances();
    ShowExperience();
    ShowFocused();
    // Last, so the showcase starts over a filled screen. Levels are compared, not experience: a
    // gain within one level starts nothing.
    if (game && BattlepassController::GetLevel(game->PrevExp) != BattlepassController::GetLevel()) StartShowcase();
}

void BpRoomsComponent::BuildStrip() {
    Element* inner = Find(*this, "BpInner");
    if (!inner) return;
    const int level = BattlepassController::GetLevel();
    std::vector<PassStrip::Card> cards;
    // Cards follow the list order, so a card's place in the strip equals the room index that
    // Scroll uses. The flag turns true at the room's own level: at level 5 a room of level 5 gets
    // true, one of level 6 false.
    for (const Types::BpRoom& row : BpRoomList::GetList()) {
        cards.push_back({std::to_string(row.Level), RoomSprite, level >= row.Level});
    }
    PassStrip::Build(*inner, BpItem, cards);
}

void BpRoomsComponent::Scroll() {
    const Core::GameState* game = Game();
    if (Element* inner = Find(*this, "BpInner"); inner && game)
        PassStrip::Scroll(*inner, game->BpRoomIndex(), GEOMETRY);
}

void BpRoomsComponent::ShowBalances() {
    const Core::GameState* game = Game();
    if (!game) return;
    SetText(*this, "OilLabel", std::to_string(game->Oil()));
    SetText(*this, "MindLabel", std::to_string(game->Mind()));
    SetText(*this, "CoinsLabel", std::to_string(game->Coins()));
}

void BpRoomsComponent::ShowExperience() { ScreenElements::ShowPassLevel(*this, BAR_WIDTH); }

void BpRoomsComponent::ShowFocused() {
    const Types::BpRoom room = Focused();
    if (BattlepassController::GetLevel() < room.Level) {
        Show(Find(*this, "LockScreen"));
        VisibilityHide(Find(*this, "ItemScreen"));
        SetText(*this, "LockLevel", "Reach level " + std::to_string(room.Level));
        return;
    }
    Hide(Find(*this, "LockScreen"));
    VisibilityShow(Find(*this, "ItemScreen"));
    SetText(*this, "RoomName", room.Name);
}

void BpRoomsComponent::Browse(int step) {
    Core::GameState* game = Game();
    if (!game) return;
    // Stops at the ends instead of wrapping: with four rooms, Next from 3 gives 4, clamped back to
    // 3. The refresh and the event still follow.
    game->SetBpRoomIndex(std::clamp(game->BpRoomIndex() + step, 0, Rows() - 1));
    Scroll();
    ShowFocused();
    EventEmitter::EmitBpRoomIndexSet();
}

void BpRoomsComponent::Pick() {
    Core::GameState* game = Game();
    if (!game) return;
    const Types::BpRoom room = Focused();
    if (BattlepassController::GetLevel() < room.Level) {
        ScreenElements::Shake(*this, "LockScreen");
        return;
    }
    game->BpRoom = room.Room;
    Core::IAnalytics::Current().LogStringEvent("pick_room", "name", Engine::ToString(room.Room));
    // Last: the ride's start hides this screen and drops its tree.
    EventEmitter::EmitStateChange(State::BpSpInit);
}

void BpRoomsComponent::StartShowcase() {
    const int level = BattlepassController::GetLevel();
    PassStrip::Showcase showcase;
    showcase.find = [this](std::string_view name) { return Find(*this, name); };
    showcase.levelDisplay = "LevelContainer";
    showcase.inner = "BpInner";
    for (int i = 0; i < Rows(); ++i) {
        // Only rooms that open at exactly the current level are taken: a jump from level 2 to 4
        // with rooms at 3 and 4 shows just the one at 4. Without a match the list stays empty.
        if (BpRoomList::GetList()[static_cast<size_t>(i)].Level == level) showcase.positions.push_back(i);
    }
    showcase.focus = [this](int position) {
        if (Core::GameState* game = Game()) game->SetBpRoomIndex(position);
        Scroll();
        ShowFocused();
        EventEmitter::EmitBpRoomIndexSet();
    };
    // The routine gets a pointer to the flag that Bind's check reads, so this component has to
    // outlive the routine.
    showcase.going = &_isShowcaseGoing;
    StartRoutine(PassStrip::RunShowcase(*this, std::move(showcase)));
}

}  // namespace UIComponents
