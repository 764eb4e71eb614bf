// A group of a parsed picture: its sub-nodes are drawn with the group as their parent.
#pragma once

#include <memory>
#include <vector>

#include "game/vector/SVGRenderer/SVGNode.h"

namespace PlimbeStudios::SVGRenderer {

class SVGGroup : public SVGNode {
public:
    // Empty until the first Add.
    std::vector<std::unique_ptr<SVGNode>> SubNodes;

    void Add(std::unique_ptr<SVGNode> path);

    const SVGGroup* AsGroup() const override { return this; }
};

}  // namespace PlimbeStudios::SVGRenderer
