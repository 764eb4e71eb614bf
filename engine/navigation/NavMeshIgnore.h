// Leaves its object's subtree out of every navigation build: its geometry is not walked on and
// does not block. For geometry that stands in the build in another form, such as a wall between
// two room pieces that each piece carries for its own navigation.
#pragma once

#include "engine/core/Component.h"

namespace Engine {

class NavMeshIgnore : public Component {};

}  // namespace Engine
