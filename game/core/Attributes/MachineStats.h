// Oil yielded by the machines of a floor.
#pragma once

namespace Attributes {

class MachineStats {
public:
    MachineStats() = delete;

    static constexpr int MACHINE_OIL = 10;  // one machine on the first floor

    // Oil of one machine on the floor with this zero-based index, when run-modifier cards are off.
    static constexpr int GetMachineOil(int roomIndex) { return MACHINE_OIL * (roomIndex + 1); }
};

}  // namespace Attributes
