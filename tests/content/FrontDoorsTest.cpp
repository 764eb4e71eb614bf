// The start-up's one call to every library's front door leaves each element type a game document
// names registered: nothing else registers them, the showcase scenes included.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "engine/ui/ElementTypes.h"
#include "game/vector/SVGRenderer/SVGElement.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::UI::ElementTypes;

class FrontDoorsTest : public Testing::EngineFixture {};

}  // namespace

TEST_F(FrontDoorsTest, TheSubsystemsRegisterEveryElementTypeTheirDocumentsName) {
    const std::string types[] = {"SafeAreaContainer", "SafeWidthContainer",
                                 std::string(PlimbeStudios::SVGRenderer::SVGElement::TYPE_NAME)};
    // Types outlive a reset: take them away, so that only the call below can bring them back.
    for (const std::string& type : types) ElementTypes::Unregister(type);
    Content::RegisterSubsystems();
    for (const std::string& type : types) EXPECT_NE(ElementTypes::Find(type), nullptr) << type;
}
