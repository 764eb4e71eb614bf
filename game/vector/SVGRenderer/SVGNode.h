// A node of a parsed picture, a group or a path, with the metadata its element gave it.
#pragma once

#include "game/vector/SVGRenderer/SVGMetadata.h"

namespace PlimbeStudios::SVGRenderer {

class SVGGroup;
class SVGPath;

class SVGNode {
public:
    SVGNode() = default;
    SVGNode(const SVGNode&) = delete;
    SVGNode& operator=(const SVGNode&) = delete;
    virtual ~SVGNode() = default;

    SVGMetadata metaData;

    // The drawing walks groups and paths differently; these spare it a cast per node.
    virtual const SVGGroup* AsGroup() const { return nullptr; }
    virtual const SVGPath* AsPath() const { return nullptr; }
};

}  // namespace PlimbeStudios::SVGRenderer
