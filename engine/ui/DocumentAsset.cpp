/*
 * Turns XML text into a tree of nodes and builds element trees from it. Load looks in a shared
 * cache, reads the file on a miss and hands the text to Parse, which runs pugixml and then walks
 * the XML with a DocumentReader, filling nodes and appending to the caller's diagnostics. Most
 * errors do not stop that walk, so one pass can report several before Parse returns null.
 * Instantiate runs the finished nodes through Build, which makes new elements each time but shares
 * the parsed style sheets. The cache is a plain map without a lock, so Load and ClearCache must
 * not run at the same time on different threads.
 */
#include "engine/ui/DocumentAsset.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/ui/TextElement.h"
#include "engine/ui/internal/ValueParsing.h"

namespace Engine::UI {
namespace {

// The map is made on first use, so it does not depend on the order in which other static objects
// are set up. Keys are path strings exactly as given to Load: two spellings of one file make two
// entries.
std::map<std::string, std::shared_ptr<const DocumentAsset>>& Cache() {
    static std::map<std::string, std::shared_ptr<const DocumentAsset>> cache;
    return cache;
}

// An absolute path, or any path when baseDir is empty, is only normalised; others are joined to
// baseDir first. With baseDir "ui/screens", "../css/a.css" becomes "ui/css/a.css" in the
// platform's separators. The work is on the text alone: the disk is not consulted, so a missing
// file goes unnoticed here.
std::string ResolvePath(const std::string& baseDir, const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_absolute() || baseDir.empty()) return p.lexically_normal().string();
    return (std::filesystem::path(baseDir) / p).lexically_normal().string();
}

// Completes the message "attribute ... must be ...". The switch has no default, so a compiler can
// warn when a new AttributeType lacks a case.
const char* TypeWord(AttributeType type) {
    switch (type) {
        case AttributeType::String:
            return "text";
        case AttributeType::Path:
            return "a path";
        case AttributeType::Bool:
            return "true or false";
        case AttributeType::Int:
            return "a whole number";
        case AttributeType::Float:
            return "a number";
        case AttributeType::Color:
            return "a colour";
    }
    return "a value";
}

// The state of one parse. lineStarts holds the byte offset at which each line begins, ascending
// from 0, and LineOf relies on that order. count covers the elements whose type was accepted, the
// root included. failed is set by Error and not cleared again. diagnostics is the caller's list
// and must outlive the reader.
struct DocumentReader {
    std::string source, baseDir;
    std::vector<size_t> lineStarts;
    Diagnostics& diagnostics;
    size_t count = 0;
    bool failed = false;

    // Finds the first line start beyond the offset; its index is the 1-based line. With starts {0,
    // 10, 25}, offsets 10 and 24 both give 2. A negative offset, pugixml's sign for an unknown
    // position, gives 0, which Diagnostic takes as no line.
    int LineOf(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), static_cast<size_t>(offset));
        return static_cast<int>(it - lineStarts.begin());
    }
    void Error(int line, std::string message) {
        diagnostics.push_back({Diagnostic::Severity::Error, source, line, std::move(message)});
        failed = true;
    }
    void Warning(int line, std::string message) {
        diagnostics.push_back({Diagnostic::Severity::Warning, source, line, std::move(message)});
    }

    // Converts attribute text to the declared type. An empty result means the text does not fit,
    // and the caller reports it with the element's line. String and Path accept whatever text they
    // get.
    std::optional<AttributeValue> ReadValue(AttributeType type, const std::string& text) {
        switch (type) {
            case AttributeType::String:
                return AttributeValue(text);
            case AttributeType::Path:
                return AttributeValue(ResolvePath(baseDir, text));
            case AttributeType::Bool:
                if (auto b = Parsing::Bool(text)) return AttributeValue(*b);
                return std::nullopt;
            case AttributeType::Int: {
                std::string_view t = Parsing::Trim(text);
                int v = 0;
                // from_chars stops at the first character it cannot use, so the end test rejects
                // "12px" and "3.5", and a number too large for int sets the error. A minus sign is
                // taken but a plus sign is not: "-4" passes, "+4" fails.
                auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
                if (error == std::errc() && end == t.data() + t.size() && !t.empty()) return AttributeValue(v);
                return std::nullopt;
            }
            case AttributeType::Float:
                if (auto f = Parsing::Number(text)) return AttributeValue(*f);
                return std::nullopt;
            case AttributeType::Color:
                if (auto c = Parsing::ColorValue(text)) return AttributeValue(*c);
                return std::nullopt;
        }
        return std::nullopt;
    }

    std::string KnownTypes() const {
        std::string out;
        for (const auto& name : ElementTypes::Names()) out += (out.empty() ? "" : ", ") + name;
        return out;
    }

    // Attaches one sheet to the enclosing node, after those already there, so document order is
    // kept. The comparison is case sensitive: "Style" names a file, and the caller lets only
    // "style" through besides it.
    void ReadStyleElement(pugi::xml_node xml, DocumentAsset::Node& owner) {
        int line = LineOf(xml.offset_debug());
        if (std::string_view(xml.name()) == "Style") {
            std::string src = xml.attribute("src").value();
            if (src.empty()) {
                Error(line, "<Style> needs a src attribute naming a style sheet");
                return;
            }
            std::string path = ResolvePath(baseDir, src);
            // Collected apart from the document's list: if no sheet comes back, only the error at
            // the <Style> line is reported.
            Diagnostics sheetDiagnostics;
            auto sheet = StyleSheet::Load(path, sheetDiagnostics);
            if (!sheet) {
                Error(line, "cannot read style sheet '" + path + "'");
                return;
            }
            // Messages copied here do not go through Error and so leave failed alone: a sheet that
            // loaded with complaints does not reject the document. The same holds for <style> text
            // and inline styles.
            diagnostics.insert(diagnostics.end(), sheetDiagnostics.begin(), sheetDiagnostics.end());
            owner.sheets.push_back(std::move(sheet));
            return;
        }
        // <style> written in place: its text starts where its first text node does.
        pugi::xml_node text = xml.first_child();
        // An empty <style> has no text node, and a text node may have no known position (0); both
        // fall back to the tag's line.
        int textLine = text ? LineOf(text.offset_debug()) : line;
        StyleSource styleSource{source, baseDir, textLine > 0 ? textLine : line};
        owner.sheets.push_back(StyleSheet::Parse(xml.child_value(), styleSource, diagnostics));
    }

    // Fills node from xml and recurses into child elements. False means the type could not be
    // used: the caller drops the node and nothing below it is read, though its siblings still are.
    // A bad attribute value still returns true.
    bool ReadElement(pugi::xml_node xml, DocumentAsset::Node& node, bool isRoot) {
        node.line = LineOf(xml.offset_debug());
        std::string typeName = xml.name();
        if (isRoot) {
            if (typeName != "Document") {
                Error(node.line, "the root element must be <Document>, not <" + typeName + ">");
                return false;
            }
            // The root is created as a VisualElement but keeps "Document" as its type atom.
            // VisualElement has to be a registered type, since node.type is dereferenced below.
            // Ignore is set before the attributes are read, so a picking-mode on the root
            // overrides it.
            node.type = ElementTypes::Find("VisualElement");
            node.typeAtom = Intern("Document");
            node.picking = PickingMode::Ignore;
        } else {
            node.type = ElementTypes::Find(typeName);
            if (!node.type) {
                Error(node.line, "unknown element type <" + typeName + "> (known: " + KnownTypes() + ")");
                return false;
            }
            node.typeAtom = Intern(typeName);
        }
        ++count;
        // The common names are tested first, so a type's own attribute called name, class, style
        // or picking-mode, or starting with xmlns, would not be reached.
        for (pugi::xml_attribute attr : xml.attributes()) {
            std::string name = attr.name(), value = attr.value();
            if (name == "name") {
                node.name = value;
            } else if (name == "class") {
                // Repeated classes stay in the node; Build drops them.
                for (auto word : Parsing::SplitWords(value)) node.classes.push_back(Intern(word));
            } else if (name == "style") {
                node.inlineStyle = ParseDeclarations(value, StyleSource{source, baseDir, node.line}, diagnostics);
            } else if (name == "picking-mode") {
                if (value == "position") {
                    node.picking = PickingMode::Position;
                } else if (value == "ignore") {
                    node.picking = PickingMode::Ignore;
                } else {
                    Error(node.line, "picking-mode '" + value + "' is not position or ignore");
                }
            } else if (name.rfind("xmlns", 0) == 0) {
                continue;
            } else if (const AttributeDefinition* definition = node.type->FindAttribute(name)) {
                if (auto parsed = ReadValue(definition->type, value)) {
                    // The node keeps a pointer to the definition, so attribute definitions must
                    // stay in place as long as the asset lives.
                    node.attributes.emplace_back(definition, std::move(*parsed));
                } else {
                    Error(node.line, "attribute " + name + "=\"" + value + "\" of <" + typeName + "> must be " +
                                         TypeWord(definition->type));
                }
            } else {
                Warning(node.line, "<" + typeName + "> has no attribute '" + name + "'; ignored");
            }
        }
        for (pugi::xml_node child : xml.children()) {
            switch (child.type()) {
                case pugi::node_pcdata:
                case pugi::node_cdata: {
                    std::string_view text = Parsing::Trim(child.value());
                    if (text.empty()) break;
                    if (node.type->takesText) {
                        // Text can arrive in several runs, split by child elements, comments or
                        // CDATA. Each is trimmed and then joined without a space: "a<!-- x --> b"
                        // becomes "ab".
                        node.text = node.text.value_or("") + std::string(text);
                    } else {
                        Warning(LineOf(child.offset_debug()), "text inside <" + typeName + "> is ignored");
                    }
                    break;
                }
                case pugi::node_element: {
                    std::string_view childName = child.name();
                    if (childName == "Style" || childName == "style") {
                        ReadStyleElement(child, node);
                        break;
                    }
                    DocumentAsset::Node c;
                    if (ReadElement(child, c, false)) node.children.push_back(std::move(c));
                    break;
                }
                default:
                    break;
            }
        }
        return true;
    }
};

}  // namespace

std::shared_ptr<const DocumentAsset> DocumentAsset::Parse(std::string_view xml, const std::string& sourceName,
                                                          const std::string& baseDir, Diagnostics& diagnostics) {
    DocumentReader reader{sourceName, baseDir, {0}, diagnostics};
    for (size_t i = 0; i < xml.size(); ++i) {
        if (xml[i] == '\n') reader.lineStarts.push_back(i + 1);
    }
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        reader.Error(reader.LineOf(result.offset), std::string("XML error: ") + result.description());
        return nullptr;
    }
    pugi::xml_node rootXml = doc.document_element();
    if (!rootXml) {
        reader.Error(1, "the document has no root element");
        return nullptr;
    }
    auto asset = std::make_shared<DocumentAsset>();
    asset->_source = sourceName;
    // ReadElement returns false here just for an unusable root; errors deeper down show only in
    // failed.
    if (!reader.ReadElement(rootXml, asset->_root, true) || reader.failed) return nullptr;
    asset->_count = reader.count;
    return asset;
}

// A cache hit adds nothing to diagnostics, so a document's warnings appear only on the load that
// read it. Changes to the file are not noticed until ClearCache, which drops the cache's
// references while assets held elsewhere live on.
std::shared_ptr<const DocumentAsset> DocumentAsset::Load(const std::string& path, Diagnostics& diagnostics) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        diagnostics.push_back({Diagnostic::Severity::Error, path, 0, "cannot read UI document"});
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Relative paths start from the document's own folder. For a bare file name that is empty, and
    // ResolvePath then leaves them relative to the working directory.
    auto asset = Parse(text.str(), path, std::filesystem::path(path).parent_path().string(), diagnostics);
    // Only a good document is kept: a broken one is read (and reported) again when asked for again.
    if (asset) cache[path] = asset;
    return asset;
}

void DocumentAsset::ClearCache() { Cache().clear(); }

std::shared_ptr<VisualElement> DocumentAsset::Instantiate() const { return Build(_root); }

// Builds one element and, by recursion, its subtree. Attributes are applied before the text, so
// text between the tags replaces any that an attribute set.
std::shared_ptr<VisualElement> DocumentAsset::Build(const Node& node) const {
    std::shared_ptr<VisualElement> e = node.type->create();
    e->_typeAtom = node.typeAtom;
    if (!node.name.empty()) {
        e->_name = node.name;
        e->_nameAtom = Intern(node.name);
    }
    // Keep the classes the element gave itself when it was made ("svg-shape", "safeArea").
    for (Atom cls : node.classes) {
        // The search also drops classes repeated in the document: "a b a" adds a and b once each.
        if (std::find(e->_classes.begin(), e->_classes.end(), cls) == e->_classes.end()) e->_classes.push_back(cls);
    }
    if (!node.inlineStyle.empty()) e->style().Apply(node.inlineStyle);
    if (node.picking) e->_picking = *node.picking;
    for (const auto& [definition, value] : node.attributes) definition->apply(*e, value);
    if (node.text) {
        if (auto* text = dynamic_cast<TextElement*>(e.get())) text->SetText(*node.text);
    }
    e->_styleSheets = node.sheets;
    e->_children.reserve(node.children.size());
    // The new tree is on no panel yet, so children are linked directly rather than through Add.
    for (const Node& child : node.children) {
        std::shared_ptr<VisualElement> c = Build(child);
        // The link up is a plain address while the parent's list holds the owning pointer, so the
        // two do not keep each other alive.
        c->_parent = e.get();
        e->_children.push_back(std::move(c));
    }
    return e;
}

}  // namespace Engine::UI
