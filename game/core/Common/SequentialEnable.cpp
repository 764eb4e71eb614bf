#include "game/core/Common/SequentialEnable.h"

#include "game/core/Common/Jobs.h"

namespace Common {

void SequentialEnable::OnEnable() {
    for (auto& object : Objects) {
        // An object destroyed before its turn is skipped.
        Jobs::Add([object] {
            if (object) object->SetActive(true);
        });
    }
}

}  // namespace Common
