// How long a TV plays once switched on.
#pragma once

namespace Attributes {

class TVAttributes {
public:
    TVAttributes() = delete;

    // Seconds; staying in reach for this less half a second counts as one full watch.
    static constexpr float ENABLE_TIME = 30.0f;
};

}  // namespace Attributes
