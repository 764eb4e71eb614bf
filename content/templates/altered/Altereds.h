// The templates of the ten altered characters, each a hostile creature of its own built from
// primitives (dark hides, glowing eyes, teeth and claws, so that none can be mistaken for one of the
// player's characters), with the traits its kind carries wired to one another.
//
// A template is named "Altered" + the kind ("AlteredVexlo"). Its root carries the traits, the
// navigation agent, a trigger capsule and the single-player state; the model hangs under it, front
// toward +z, standing on the origin. Altered characters sit on the layer that sight rays pass through,
// so that one never hides a player from another.
#pragma once

#include <string>
#include <vector>

#include "game/core/Types/AlteredName.h"

namespace Content {

// The layer of the altered characters' bodies, which their sight rays ignore.
inline constexpr int ALTERED_LAYER = 6;

std::string AlteredTemplate(Types::AlteredName kind);
// Every kind, in declaration order: the floors' AlteredsNames, paired with their templates.
std::vector<Types::AlteredName> AlteredKinds();
std::vector<std::string> AlteredTemplates();

void RegisterAlteredTemplates();

}  // namespace Content
