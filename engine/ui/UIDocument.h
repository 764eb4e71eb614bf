// The component that shows a UI document on a panel while its object is active: the tree is
// built afresh in OnEnable and dropped in OnDisable, so nothing set during one showing (classes,
// texts, handlers, user data) survives to the next.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Diagnostics.h"
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/Panel.h"

namespace Engine::UI {

class UIDocument : public Engine::Component {
public:
    // Reads the document now (once per path), so problems are logged, with file and line, where
    // the scene is built rather than when the screen first shows. A document that fails shows an
    // empty tree.
    void SetSource(std::string path);
    void SetAsset(std::shared_ptr<const DocumentAsset> asset);
    const std::string& source() const { return _source; }
    const std::shared_ptr<const DocumentAsset>& asset() const { return _asset; }
    // What the last SetSource found (empty when the document was read cleanly).
    const Diagnostics& diagnostics() const { return _diagnostics; }

    // The panel to draw on; Panel::Default() unless set. Takes effect at the next enable.
    void SetPanel(std::shared_ptr<Panel> panel);
    Panel* panel() const { return _panel.get(); }
    // Higher orders draw above lower ones and take pointers first.
    float sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(float order) { _sortingOrder = order; }

    // The tree of the current showing; null while the object is inactive or the component disabled.
    // Components enabled before this one may call it from their own OnEnable: the tree is built then.
    VisualElement* rootVisualElement();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();
    std::string _source;
    std::shared_ptr<const DocumentAsset> _asset;
    Diagnostics _diagnostics;
    std::shared_ptr<Panel> _panel;
    std::shared_ptr<VisualElement> _root;
    float _sortingOrder = 0;
};

}  // namespace Engine::UI
