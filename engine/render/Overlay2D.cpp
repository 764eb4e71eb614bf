/*
 * Keeps submitted batches in one process-wide list, which both Submit overloads append to and
 * Clear empties.
 */
#include "engine/render/Overlay2D.h"

namespace Engine {
namespace {

Overlay2DBatches& Batches() {
    static Overlay2DBatches batches;
    return batches;
}

}  // namespace

void Overlay2D::Submit(Overlay2DBatch batch) {
    Batches().push_back(std::make_shared<const Overlay2DBatch>(std::move(batch)));
}

void Overlay2D::Submit(std::shared_ptr<const Overlay2DBatch> batch) {
    // A null batch is dropped, so Pending() holds no null entries.
    if (batch) Batches().push_back(std::move(batch));
}

const Overlay2DBatches& Overlay2D::Pending() { return Batches(); }

void Overlay2D::Clear() { Batches().clear(); }

}  // namespace Engine
