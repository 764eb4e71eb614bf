// The overlay shown while the player works a machine: one tap area over the whole view that
// answers the skill check, the Exit that abandons the machine, the grade reached so far with its
// oil bonus, and the counter pop-up. The check bar itself is drawn in the 3D scene.
//
// A tap counts the moment the finger lands (pointer-down), and only raises OnCheckTap, which the
// machine whose check runs turns into its tap. Exit is offered only once the player has started a
// single-player run, and is hidden while a bar check runs. The screen keeps nothing between
// showings: hiding removes its four subscriptions and ends the counter's pending end. Main thread
// only.
#pragma once

#include <vector>

#include "engine/ui/StyleProperties.h"
#include "game/core/Core/BusSubscriptions.h"
#include "game/core/Types/CheckType.h"
#include "game/core/Types/Counter.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class MachineComponent : public UI::UIComponent {
public:
    // Authored: the grade badges by grade number, 0 = F, 1 = C, 2 = B, 3 = A.
    std::vector<Engine::UI::PictureRef> GradesSprites;

    // How long the counter pop-up stays up, seconds.
    static constexpr float COUNTER_TIME = 2.0f;

    MachineComponent();
    ~MachineComponent() override;

private:
    // Lists every bus event followed while shown, with its handler; from the constructor.
    void ListSubscriptions();
    void Subscribe();
    void Unsubscribe();
    void OnShow();

    void HandleCheckToggle(Types::CheckType checkType, bool isEnabled);
    void HandleGradeReset();
    void HandleGrade(int grade, int oilBonus, int progressBonus);
    void HandleCounter(Types::Counter key);

    Core::BusSubscriptions _bus;
};

}  // namespace UIComponents
