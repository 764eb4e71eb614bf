// A UI document read from XML: the element tree it describes, ready to be built again and again
// (each showing of a screen builds a fresh tree from the same asset).
//
// Form: a <Document> root holding elements by type name (see ElementTypes.h), each with
// optional name, class (space separated), style (inline declarations), picking-mode and the
// type's own attributes; text between the tags of a text element is its text. <Style src="x.css"/>
// attaches a style sheet file to the enclosing element (paths relative to the document), and
// <style>...</style> a sheet written in place. The root may carry name, class and style too.
//
// Problems are reported with the document's file and line. Errors (XML that does not parse, an
// unknown element type, an attribute value of the wrong type, a style sheet that cannot be read)
// make the load fail; warnings (an unknown attribute or style property) leave it usable.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Diagnostics.h"
#include "engine/ui/ElementTypes.h"
#include "engine/ui/StyleSheet.h"
#include "engine/ui/VisualElement.h"

namespace Engine::UI {

class DocumentAsset {
public:
    struct Node {
        const ElementType* type = nullptr;
        Atom typeAtom = 0;
        int line = 0;
        std::string name;
        std::vector<Atom> classes;
        DeclarationBlock inlineStyle;
        std::optional<PickingMode> picking;
        std::vector<std::pair<const AttributeDefinition*, AttributeValue>> attributes;
        std::optional<std::string> text;
        std::vector<std::shared_ptr<const StyleSheet>> sheets;
        std::vector<Node> children;
    };

    // Reads `path` once and keeps the asset (ClearCache forgets); null when it has errors, which are
    // in `diagnostics` (along with any warnings).
    static std::shared_ptr<const DocumentAsset> Load(const std::string& path, Diagnostics& diagnostics);
    // Reads XML text; `sourceName` names it in diagnostics, `baseDir` resolves relative paths.
    static std::shared_ptr<const DocumentAsset> Parse(std::string_view xml, const std::string& sourceName,
                                                      const std::string& baseDir, Diagnostics& diagnostics);
    static void ClearCache();

    // A new element tree; its root is a "Document" element that ignores the pointer itself.
    std::shared_ptr<VisualElement> Instantiate() const;

    const std::string& source() const { return _source; }
    const Node& root() const { return _root; }
    size_t elementCount() const { return _count; }

private:
    std::shared_ptr<VisualElement> Build(const Node& node) const;
    std::string _source;
    Node _root;
    size_t _count = 0;
};

}  // namespace Engine::UI
