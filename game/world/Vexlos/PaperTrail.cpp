/*
 * Copies position and rotation in world space; the half turn is the right-hand factor, so it
 * follows Rollie's own axes.
 */
#include "game/world/Vexlos/PaperTrail.h"

#include "engine/core/GameObject.h"

namespace Vexlos {

void PaperTrail::FixedUpdate() {
    if (!Rollie || !Foot) return;
    transform().SetPosition(Foot->transform().position());
    transform().SetRotation(Rollie->transform().rotation() * Engine::Quaternion::Euler(0, 0, 180));
}

}  // namespace Vexlos
