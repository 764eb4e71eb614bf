// The floor's exits, built from primitives: a pad 2 m wide lying on the floor in the exit's colour,
// two posts and, 2.4 m up, the boards the exit shows (each with its label, readable from the -z
// side, where the player comes from). The walk-in volume rises well above a character's controller,
// which only counts real overlap. Green goes on to the next floor, orange goes home, gold goes home
// with the doubled oil; the boards for an ad carry a small white "play" mark.
#include "content/templates/Exits.h"
#include "content/templates/Modeling.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/world/Level/DoubleReturnTrigger.h"
#include "game/world/Level/NextLevelTrigger.h"
#include "game/world/Level/ReturnTrigger.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::PrimitiveType;
using Engine::Quaternion;
using Engine::Vector3;
using Modeling::Paint;
using Modeling::Part;

constexpr float SIGN_HEIGHT = 2.4f;

struct ExitLook {
    std::shared_ptr<Engine::Material> accent;
    std::shared_ptr<Engine::Material> board = Paint(Color(0.12f, 0.13f, 0.17f));
    std::shared_ptr<Engine::Material> post = Paint(Color(0.55f, 0.57f, 0.62f));
    std::shared_ptr<Engine::Material> mark = Paint(Color(0.97f, 0.97f, 0.95f));
};

// The frame every exit shares: volume, pad, posts and a crossbar under the boards.
void BuildFrame(GameObject& root, const ExitLook& look) {
    auto* volume = root.AddComponent<Engine::BoxCollider>(Vector3{2, 2.5f, 1.2f}, Vector3{0, 1.25f, 0});
    volume->SetIsTrigger(true);
    Part(root, PrimitiveType::Box, "Pad", look.accent, {0, 0.01f, 0}, {2, 0.02f, 1.2f});
    Part(root, PrimitiveType::Box, "PadEdge", look.post, {0, 0.005f, 0}, {2.2f, 0.01f, 1.4f});
    for (float x : {-1.05f, 1.05f}) {
        Part(root, PrimitiveType::Cylinder, "Post", look.post, {x, SIGN_HEIGHT * 0.5f, 0},
             {0.08f, SIGN_HEIGHT * 0.5f, 0.08f});
    }
    Part(root, PrimitiveType::Box, "Crossbar", look.accent, {0, SIGN_HEIGHT - 0.36f, 0}, {2.2f, 0.08f, 0.08f});
}

// A board with its label, hidden or shown by the exit as a whole.
struct Board {
    GameObject* display;
    Engine::TextLabel* label;
};

Board MakeBoard(GameObject& root, const char* name, const char* labelName, const ExitLook& look, bool forAd) {
    GameObject* display = GameObject::Create(name, &root.transform());
    display->transform().SetLocalPosition({0, SIGN_HEIGHT, 0});
    Part(*display, PrimitiveType::Box, "Board", look.board, {0, 0, 0}, {2, 0.6f, 0.06f});
    Part(*display, PrimitiveType::Box, "Trim", look.accent, {0, -0.33f, 0}, {2, 0.06f, 0.08f});
    GameObject* text = GameObject::Create(labelName, &display->transform());
    text->transform().SetLocalPosition({forAd ? 0.15f : 0, 0, -0.04f});
    auto* label = text->AddComponent<Engine::TextLabel>();
    label->characterSize = 0.3f;
    label->SetColor(Color(0.98f, 0.98f, 0.96f));
    if (forAd) {
        // The "play" mark of a rewarded ad, at the left of the text.
        Part(*display, PrimitiveType::Cylinder, "AdMark", look.accent, {-0.75f, 0, -0.04f}, {0.32f, 0.01f, 0.32f},
             {90, 0, 0});
        Part(*display, PrimitiveType::Box, "AdPlay", look.mark, {-0.74f, 0, -0.06f}, {0.1f, 0.1f, 0.01f}, {0, 0, 45});
    }
    return {display, label};
}

void BuildNextLevel(GameObject& root) {
    ExitLook look;
    look.accent = Paint(Color(0.22f, 0.78f, 0.46f));
    BuildFrame(root, look);
    const Board board = MakeBoard(root, "Display", "Text", look, false);
    auto* exit = root.AddComponent<Level::NextLevelTrigger>();
    exit->Display = board.display;
    exit->Text = board.label;
}

void BuildReturn(GameObject& root) {
    ExitLook look;
    look.accent = Paint(Color(0.96f, 0.52f, 0.16f));
    BuildFrame(root, look);
    const Board done = MakeBoard(root, "ReturnDisplay", "ReturnText", look, false);
    const Board early = MakeBoard(root, "EarlyReturnDisplay", "EarlyReturnText", look, true);
    auto* exit = root.AddComponent<Level::ReturnTrigger>();
    exit->ReturnDisplay = done.display;
    exit->ReturnText = done.label;
    exit->EarlyReturnDisplay = early.display;
    exit->EarlyReturnText = early.label;
}

void BuildDoubleReturn(GameObject& root) {
    ExitLook look;
    look.accent = Paint(Color(0.98f, 0.8f, 0.2f));
    BuildFrame(root, look);
    const Board done = MakeBoard(root, "ReturnDisplay", "ReturnText", look, true);
    const Board floor = MakeBoard(root, "FloorDisplay", "FloorText", look, false);
    auto* exit = root.AddComponent<Level::DoubleReturnTrigger>();
    exit->ReturnDisplay = done.display;
    exit->ReturnText = done.label;
    exit->FloorDisplay = floor.display;
    exit->FloorText = floor.label;
}

}  // namespace

void RegisterExitTemplates() {
    Engine::Templates::Register(NEXT_LEVEL_EXIT_TEMPLATE, BuildNextLevel);
    Engine::Templates::Register(RETURN_EXIT_TEMPLATE, BuildReturn);
    Engine::Templates::Register(DOUBLE_RETURN_EXIT_TEMPLATE, BuildDoubleReturn);
}

}  // namespace Content
