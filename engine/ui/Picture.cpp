/*
 * Builds pictures from files, textures and paint functions, and shares the file ones through one
 * process-wide registry. A file request tries the cache by path, then a loader registered for the
 * extension, then the built-in PNG header reader; a success is stamped with its path and cached. A
 * loader must be registered before the first request that needs it, and replacing one leaves
 * already cached pictures as they are. The registry has no lock, so calls that touch it must not
 * overlap.
 */
#include "engine/ui/Picture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/render/Texture.h"

namespace Engine::UI {
namespace {

struct Registry {
    // Keyed by extension with its dot, matched against the lower-case result of Extension().
    std::map<std::string, Picture::Loader> loaders;
    // Keyed by the exact path text, so two spellings of one file give two pictures. The cache
    // co-owns its entries until ClearCache.
    std::map<std::string, std::shared_ptr<Picture>> cache;
};

// A function-local static is built on first use, so loaders can be registered even during static
// initialization.
Registry& R() {
    static Registry registry;
    return registry;
}

std::string Extension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Each byte is widened before shifting, so a high first byte cannot overflow int. Bytes 0, 0, 1, 0
// give 256.
uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Width and height from the IHDR chunk, which PNG requires to come first.
Result<Vector2> ReadPngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<Vector2>::Failure("cannot open picture '" + path + "'");
    std::array<unsigned char, 24> head{};
    // 24 bytes cover the signature (0-7), chunk length (8-11), chunk type (12-15), width (16-19)
    // and height (20-23).
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    static constexpr std::array<unsigned char, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (in.gcount() != static_cast<std::streamsize>(head.size()) ||
        !std::equal(SIGNATURE.begin(), SIGNATURE.end(), head.begin()) || head[12] != 'I' || head[13] != 'H' ||
        head[14] != 'D' || head[15] != 'R') {
        return Result<Vector2>::Failure("'" + path + "' is not a PNG file");
    }
    uint32_t w = BigEndian(&head[16]), h = BigEndian(&head[20]);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        return Result<Vector2>::Failure("'" + path + "' has an unusable size");
    }
    return Result<Vector2>::Success({static_cast<float>(w), static_cast<float>(h)});
}

}  // namespace

Result<std::shared_ptr<Picture>> Picture::FromFile(const std::string& path) {
    using Loaded = Result<std::shared_ptr<Picture>>;
    auto& r = R();
    if (auto it = r.cache.find(path); it != r.cache.end()) return Loaded::Success(it->second);
    std::string ext = Extension(path);
    auto loaded = [&]() -> Loaded {
        // Registered loaders go first, so one for ".png" replaces the built-in reader.
        if (auto loader = r.loaders.find(ext); loader != r.loaders.end()) return loader->second(path);
        if (ext == ".png") {
            auto size = ReadPngSize(path);
            if (!size.IsOk()) return Loaded::Failure(size.Error());
            auto picture = std::make_shared<Picture>();
            picture->_kind = Kind::File;
            picture->_size = size.Value();
            return Loaded::Success(std::move(picture));
        }
        return Loaded::Failure("no reader for pictures of type '" + ext + "' ('" + path + "')");
    }();
    if (!loaded.IsOk()) return loaded;
    // A loader that claims success must hand over a picture; a null one would be drawn as nothing, silently.
    if (!loaded.Value()) return Loaded::Failure("the reader of '" + ext + "' pictures gave nothing for '" + path + "'");
    // This overwrites any path the loader set, so a loader should return a separate picture for
    // each path.
    loaded.Value()->_path = path;
    r.cache[path] = loaded.Value();
    return loaded;
}

std::shared_ptr<Picture> Picture::FromTexture(std::shared_ptr<Engine::Texture> texture) {
    if (!texture) return nullptr;
    auto picture = std::make_shared<Picture>();
    picture->_kind = Kind::Texture;
    picture->_size = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    picture->_path = texture->name();
    // Moved last, because the size and name above are still read through this pointer.
    picture->texture = std::move(texture);
    return picture;
}

std::shared_ptr<Picture> Picture::FromVector(Vector2 size, PaintFunction paint) {
    auto picture = std::make_shared<Picture>();
    picture->_kind = Kind::Vector;
    picture->_size = size;
    picture->_paint = std::move(paint);
    return picture;
}

// The key is stored as given: a loader registered under ".SVG" would never be found.
void Picture::RegisterLoader(const std::string& extension, Loader loader) {
    R().loaders[extension] = std::move(loader);
}

// Pictures still held elsewhere stay alive, and the loaders stay registered.
void Picture::ClearCache() { R().cache.clear(); }

}  // namespace Engine::UI
