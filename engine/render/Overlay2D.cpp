#include "engine/render/Overlay2D.h"

namespace Engine {
namespace {

std::vector<Overlay2DBatch>& Batches() {
    static std::vector<Overlay2DBatch> batches;
    return batches;
}

}  // namespace

void Overlay2D::Submit(Overlay2DBatch batch) { Batches().push_back(std::move(batch)); }

const std::vector<Overlay2DBatch>& Overlay2D::Pending() { return Batches(); }

void Overlay2D::Clear() { Batches().clear(); }

}  // namespace Engine
