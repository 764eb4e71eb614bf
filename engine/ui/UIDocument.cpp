/*
 * Keeps a document asset and turns it into an element tree on the panel when the component is
 * enabled, or sooner if rootVisualElement is asked first. A new source or asset leaves a tree
 * already showing as it is, and the next Build uses it.
 */
#include "engine/ui/UIDocument.h"

#include "engine/core/GameObject.h"

namespace Engine::UI {

void UIDocument::SetSource(std::string path) {
    _source = std::move(path);
    _diagnostics.clear();
    _asset = DocumentAsset::Load(_source, _diagnostics);
    LogDiagnostics(_diagnostics);
}

void UIDocument::SetAsset(std::shared_ptr<const DocumentAsset> asset) {
    _asset = std::move(asset);
    _source = _asset ? _asset->source() : std::string();
    _diagnostics.clear();
}

void UIDocument::SetPanel(std::shared_ptr<Panel> panel) { _panel = std::move(panel); }

VisualElement* UIDocument::rootVisualElement() {
    if (!_root && enabled() && gameObject().activeInHierarchy()) Build();
    return _root.get();
}

void UIDocument::Build() {
    if (!_panel) _panel = Panel::Default();
    if (_asset) {
        _root = _asset->Instantiate();
    } else {
        _root = std::make_shared<VisualElement>();
        // With no asset the root is an empty element, which must not become a pointer target
        // itself.
        _root->SetPickingMode(PickingMode::Ignore);
    }
    _panel->AddDocumentRoot(_root, _sortingOrder);
}

void UIDocument::OnEnable() {
    if (!_root) Build();
}

void UIDocument::OnDisable() {
    if (!_root) return;
    if (_root->panel() == _panel.get()) _panel->RemoveDocumentRoot(_root.get());
    _root.reset();
}

}  // namespace Engine::UI
