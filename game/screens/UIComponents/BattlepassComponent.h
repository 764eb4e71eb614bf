// The battle-pass screen between rides, over the pass scene's podium: the strip of rewards,
// browsed with Prev and Next; the level with the experience towards the next one; the banked
// oil, mind and coins; and the focused reward, locked above the level, else by its kind: a
// character (stats, pick, or its unlock with oil and mind or with coins), a skin (pick or buy), a
// mechanic (with the way to the companion picker), or a custom skin (to and from the gallery,
// pick). After a level-up a showcase shakes the level and walks the strip over the new rewards;
// every press is dropped while it runs. On a profile that has not ridden yet only the big button
// leads on. From level 3 the community links show.
//
// Every pick and purchase is checked in code, not only hidden on the screen: a locked character
// is never handed out (the big button and the custom-skin pick included), an owned one is not
// sold again, a price or name missing from the tables shows nothing, is logged and sells
// nothing. A handler requests its state last: the state it asks for may hide the screen and drop
// its tree there and then. Main thread only.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/ui/StyleProperties.h"
#include "game/core/Types/BpItem.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class BattlepassComponent : public UI::UIComponent {
public:
    BattlepassComponent();

    // Authored pictures: the background of every card, and the card icons of a character, of a
    // skin or custom skin, and of a mechanic.
    Engine::UI::PictureRef BpItem;
    Engine::UI::PictureRef BpCharacter;
    Engine::UI::PictureRef BpSkin;
    Engine::UI::PictureRef BpMechanic;

    // The community links, opened in the system browser.
    std::string WikiLink = "https://wiki.halvane.game";
    std::string DiscordLink = "https://discord.gg/halvane";
    std::string VideoLink = "https://www.youtube.com/hashtag/halvane";
    std::string ShortVideoLink = "https://www.tiktok.com/tag/halvane";

    bool IsShowcaseGoing() const { return _isShowcaseGoing; }
    bool IsUnlockingCharacter() const { return _unlockingCharacter; }

private:
    void OnShow();
    // Binds `name` through the showcase check and the click sound.
    void Bind(std::string_view name, std::function<void()> action);
    void BuildStrip();
    void Scroll();
    void ShowBalances();
    void ShowExperience();
    void ShowFocused();
    void FillPanel();
    void FillCharacter(Types::CharacterName c);
    void FillCharacterUnlock(Types::CharacterName c);
    void FillSkin(Types::Skin s);
    void Browse(int step);
    void StartShowcase();

    void PickCharacter(Types::CharacterName c, std::string_view from);
    void BigButton();
    void UnlockWithOilAndMind();
    void UnlockWithCoins();
    void UnlockSkin();
    void PickSkin();
    void PickCustomSkin();
    void OpenLink(const char* name, const std::string& link);

    // The row focused now: the saved index, kept inside the table.
    Types::BpItem Focused() const;
    // Adds the named elements of this showing to the next shake.
    void QueueShake(std::initializer_list<const char*> names);
    void RunShake();

    bool _unlockingCharacter = false;
    bool _isShowcaseGoing = false;
};

}  // namespace UIComponents
