// The bookkeeping of the tutorial stages: which stages a new player has finished (saved in the
// profile), which one is current, and the end of the tutorial for good.
#pragma once

#include "game/core/Types/TutorialStage.h"

namespace Tutorial {

class TutorialController {
public:
    TutorialController() = delete;

    // The tutorial runs from the first start until it is passed.
    static bool IsTutorialEnabled();
    // The earliest stage not yet finished; the final stage once every stage is.
    static TutorialStage GetCurrentStage();
    static bool IsFinalStage(TutorialStage stage);
    // Records `stage` once: logged, saved and traced the first time, nothing afterwards.
    static void SetStageFinished(TutorialStage stage);
    // Ends the tutorial for good (saved); a voluntary replay of it ends with it.
    static void SetTutorialFinished();
    // A player who already has something: banked oil, mind, stars or an unlocked character.
    static bool IsReturningUser();
};

}  // namespace Tutorial
