// Which character this object is (the speed trait looks up its rating by it).
#pragma once

#include "engine/core/Component.h"
#include "game/core/Types/CharacterName.h"

namespace Traits {

class NameBehavior : public Engine::Component {
public:
    Types::CharacterName CharacterName{};
};

}  // namespace Traits
