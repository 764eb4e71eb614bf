/*
 * Runs each pull as one timer action: the trigger records the item and its start position and
 * starts the timer, Step moves the item, and Finish frees the slot before a Disc is taken.
 */
#include "game/world/Vexlos/SukSuck.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/Vexlos/Disc.h"

namespace Vexlos {

void SukSuck::Awake() {
    AddTimerAction(
        TIMER, [this](float t) { Step(t); }, [this] { Finish(); }, SUCK_TIME);
}

void SukSuck::OnTriggerEnter(Engine::Collider& other) {
    if (_hasSuckItem || !other.CompareTag("Item")) return;
    _hasSuckItem = true;
    _suckItem = &other.gameObject();
    _suckItemStartPos = other.gameObject().transform().position();
    ExecuteAction(TIMER);
}

void SukSuck::Step(float t) {
    Engine::GameObject* item = _suckItem.Get();
    if (!item) return;
    const float share = std::clamp(Curve.Evaluate(t), 0.0f, 1.0f);
    // With the item starting at x = 2, this object at x = 6 and a share of 0.5, the item stands at
    // x = 4.
    item->transform().SetPosition(_suckItemStartPos + (transform().position() - _suckItemStartPos) * share);
}

void SukSuck::Finish() {
    Engine::GameObject* item = _suckItem.Get();
    // Cleared even when the item is gone, or no later item could be pulled.
    _hasSuckItem = false;
    _suckItem = Engine::Ref<Engine::GameObject>();
    if (!item) return;
    item->transform().SetPosition(transform().position());
    if (auto* disc = item->GetComponent<Disc>()) disc->Take();
}

}  // namespace Vexlos
