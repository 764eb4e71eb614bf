/*
 * Starts the rotation after each enable and stops every routine before disable.
 */
#include "game/screens/UIComponents/LoaderComponent.h"

namespace UIComponents {

LoaderComponent::LoaderComponent() {
    SetAfterEnable([this] { StartRotate(); });
    SetBeforeDisable([this] { StopAllRoutines(); });
}

}  // namespace UIComponents
