#include "game/screens/UIComponents/PrologueComponent.h"

namespace UIComponents {

PrologueComponent::PrologueComponent() : PlayComponent(Reduced{}) {}

void PrologueComponent::FlashAttack() {
    // Without pictures a hit only shakes the hearts.
    if (Attacks.empty()) return;
    const int drawn = _random.Range(0, static_cast<int>(Attacks.size()));
    if (Element* attack = Find("Attack")) attack->style().backgroundImage = Attacks[static_cast<size_t>(drawn)];
    ShowFor("Attack", PLAIN_FLASH_TIME);
}

}  // namespace UIComponents
