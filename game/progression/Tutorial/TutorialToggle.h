// A scene object that belongs to the tutorial, or to one of its stages: it removes itself when it
// is enabled outside it.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Types/TutorialStage.h"

namespace Tutorial {

class TutorialToggle : public Engine::Component {
public:
    // Authored: when set, the object shows only while `Stage` is the current stage.
    bool IsStageSet = false;
    TutorialStage Stage = TutorialStage::MenuGoButton;

protected:
    void OnEnable() override;
};

}  // namespace Tutorial
