// How many item boxes, discs and barrels a floor gets.
#pragma once

namespace Attributes {

class LevelAttributes {
public:
    LevelAttributes() = delete;

    static constexpr int MIN_BOXES = 3;  // before the box modifier
    static constexpr int MAX_BOXES = 9;
    static constexpr int MIN_DISCS = 2;  // before the disc modifier
    static constexpr int MAX_DISCS = 9;
    static constexpr int BARRELS_COUNT = 9;  // only under the blizzard card
};

}  // namespace Attributes
