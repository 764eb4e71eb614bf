// A picture the UI draws (background images, Image elements): a PNG file, a texture handed over by
// code, or a vector drawing that paints itself with the 2D painter.
//
// PNG files are only measured here (width and height from the file header); their pixels are
// loaded into a texture by the overlay presenter the first time they are drawn, so documents and
// layout work without a renderer. Other file kinds are read by loaders registered for their
// extension (the game registers one for SVG that returns a vector picture).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/ui/Geometry.h"

namespace Engine {
class Texture;
}

namespace Engine::UI {

class Painter2D;

class Picture {
public:
    enum class Kind { File, Texture, Vector };
    // Draws the picture into `box` (panel units, the element's local space).
    using PaintFunction = std::function<void(Painter2D& painter, const Rect& box)>;
    // Reads a file of a registered extension; a failure says why it cannot.
    using Loader = std::function<Result<std::shared_ptr<Picture>>(const std::string& path)>;

    // Loads once per path (later calls share the picture); fails when the file is missing,
    // unreadable or of an extension no loader handles. Failures are not kept: a later call tries again.
    static Result<std::shared_ptr<Picture>> FromFile(const std::string& path);
    // Wraps a texture made elsewhere; its natural size is the texture's size in pixels.
    static std::shared_ptr<Picture> FromTexture(std::shared_ptr<Engine::Texture> texture);
    // `size` is the natural size in panel units (what an Image element takes when not sized).
    static std::shared_ptr<Picture> FromVector(Vector2 size, PaintFunction paint);

    // Extension with its dot, lower case (".svg"). Replaces an earlier loader of that extension.
    static void RegisterLoader(const std::string& extension, Loader loader);
    static void ClearCache();

    Kind kind() const { return _kind; }
    const std::string& path() const { return _path; }
    Vector2 size() const { return _size; }
    const PaintFunction& paint() const { return _paint; }

    // The GPU side: set by code for Texture pictures, filled in by the overlay presenter for files.
    std::shared_ptr<Engine::Texture> texture;
    // The presenter tried and failed to load the file; it does not try again every frame.
    bool textureFailed = false;

private:
    Kind _kind = Kind::File;
    std::string _path;
    Vector2 _size;
    PaintFunction _paint;
};

}  // namespace Engine::UI
