/*
 * Appends a node to a group, which then owns it in order.
 */
#include "game/vector/SVGRenderer/SVGGroup.h"

#include <utility>

namespace PlimbeStudios::SVGRenderer {

void SVGGroup::Add(std::unique_ptr<SVGNode> path) { SubNodes.push_back(std::move(path)); }

}  // namespace PlimbeStudios::SVGRenderer
