// A trait whose decisions are made where the character is run. Online that is one peer at a time, and
// what the trait saw and was in the middle of belongs to that peer's turn: when the character changes
// hands, the copy let go and the copy taken over both drop it, so that the one neither bites on an old
// sight nor stays stuck in a pause its timer no longer runs, and the other starts as a fresh character.
#pragma once

namespace AlteredTraits {

class IHandOver {
public:
    virtual ~IHandOver() = default;
    virtual void HandOver() = 0;
};

}  // namespace AlteredTraits
