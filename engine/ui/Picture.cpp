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
    std::map<std::string, Picture::Loader> loaders;
    std::map<std::string, std::shared_ptr<Picture>> cache;
};

Registry& R() {
    static Registry registry;
    return registry;
}

std::string Extension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Width and height from the IHDR chunk, which PNG requires to come first.
bool ReadPngSize(const std::string& path, Vector2& size, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open picture '" + path + "'";
        return false;
    }
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    static constexpr std::array<unsigned char, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (in.gcount() != static_cast<std::streamsize>(head.size()) ||
        !std::equal(SIGNATURE.begin(), SIGNATURE.end(), head.begin()) || head[12] != 'I' || head[13] != 'H' ||
        head[14] != 'D' || head[15] != 'R') {
        error = "'" + path + "' is not a PNG file";
        return false;
    }
    uint32_t w = BigEndian(&head[16]), h = BigEndian(&head[20]);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        error = "'" + path + "' has an unusable size";
        return false;
    }
    size = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

}  // namespace

std::shared_ptr<Picture> Picture::FromFile(const std::string& path, std::string& error) {
    auto& r = R();
    if (auto it = r.cache.find(path); it != r.cache.end()) return it->second;
    std::string ext = Extension(path);
    std::shared_ptr<Picture> picture;
    if (auto loader = r.loaders.find(ext); loader != r.loaders.end()) {
        picture = loader->second(path, error);
    } else if (ext == ".png") {
        Vector2 size;
        if (ReadPngSize(path, size, error)) {
            picture = std::make_shared<Picture>();
            picture->_kind = Kind::File;
            picture->_size = size;
        }
    } else {
        error = "no reader for pictures of type '" + ext + "' ('" + path + "')";
    }
    if (!picture) return nullptr;
    picture->_path = path;
    r.cache[path] = picture;
    return picture;
}

std::shared_ptr<Picture> Picture::FromTexture(std::shared_ptr<Engine::Texture> texture) {
    if (!texture) return nullptr;
    auto picture = std::make_shared<Picture>();
    picture->_kind = Kind::Texture;
    picture->_size = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    picture->_path = texture->name();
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

void Picture::RegisterLoader(const std::string& extension, Loader loader) {
    R().loaders[extension] = std::move(loader);
}

void Picture::ClearCache() { R().cache.clear(); }

}  // namespace Engine::UI
