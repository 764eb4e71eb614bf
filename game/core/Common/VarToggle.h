// Keeps its object only in one experiment variant (or, inverted, in every other one).
#pragma once

#include "engine/core/Component.h"

namespace Common {

class VarToggle : public Engine::Component {
public:
    // Authored.
    int Var = 0;
    bool Inverse = false;

protected:
    // Each time the object is enabled: destroys it when the saved variant differs from Var (with
    // Inverse, when it equals Var). Without a GameState the variant reads as 0.
    void OnEnable() override;
};

}  // namespace Common
