/*
 * A looping timer moves an index through the materials; since it advances before showing, three
 * materials appear in the order 1, 2, 0, 1.
 */
#include "game/world/Props/TV.h"

#include "engine/render/Renderer.h"

namespace Props {

void TV::Awake() {
    AddTimerAction(
        TIMER, nullptr, [this] { ShowNext(); }, STEP, true);
}

void TV::ShowNext() {
    if (MaterialList.empty()) return;  // nothing to show
    _counter = (_counter + 1) % static_cast<int>(MaterialList.size());
    if (Renderer) Renderer->SetSharedMaterialAt(1, MaterialList[static_cast<size_t>(_counter)]);
}

}  // namespace Props
