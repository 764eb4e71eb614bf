#include "game/online/Common/SessionKey.h"

#include <cstdint>

#include "engine/core/Format.h"
#include "engine/core/Random.h"

namespace Common {

const std::string& SessionKey::InstallationId() {
    static const std::string id = [] {
        Engine::Random random;
        return Engine::Format("{0:X8}", static_cast<std::uint32_t>(random.NextUInt64()));
    }();
    return id;
}

std::string SessionKey::GetKey(std::string_view region) {
    // A fresh source per key, as the digits of two keys must not follow one from the other.
    Engine::Random random;
    const int first = random.Range(0, 9);
    const int second = random.Range(0, 9);
    const int third = random.Range(0, 9);
    return Engine::Format("{0}-{1}-{2}{3}{4}", region, InstallationId(), first, second, third);
}

std::string SessionKey::GetRegion(std::string_view key) { return std::string(key.substr(0, key.find('-'))); }

}  // namespace Common
