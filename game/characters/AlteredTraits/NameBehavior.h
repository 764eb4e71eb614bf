// Which altered character this is; the search sends it with every sight report.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Types/AlteredName.h"

namespace AlteredTraits {

class NameBehavior : public Engine::Component {
public:
    // Authored.
    Types::AlteredName SelfName = Types::AlteredName::Vexlo;
};

}  // namespace AlteredTraits
