/*
 * Adds the scenario step that checks how the controlled character stands and shows. Reading the
 * step fills a Look with just the values the scenario names; starting it fixes a deadline. Each
 * run then has the Look read the live world again and gather every difference into one text. An
 * empty text ends the step as done, a difference keeps it waiting until the deadline, and after
 * that it fails with the text. The world is only read here, so a check can be repeated without
 * changing the outcome.
 */
#include "app/CharacterLook.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/StepFields.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/characters/Skins/SkinToggler.h"
#include "game/characters/Traits/NameBehavior.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Types/CharacterName.h"

namespace App {
namespace {

// The limits are inclusive: a heading off by exactly 2 degrees still passes, as the check fails
// only beyond it.
constexpr float HEADING_WITHIN = 2.0f;   // degrees
constexpr float POSITION_WITHIN = 0.1f;  // metres
constexpr double MAX_WITHIN = 600.0;
constexpr double MAX_METRES = 100'000;
constexpr double MAX_SKIN = 64;  // a skin slot index

// Rounds to hundredths for messages and details only; the checks compare unrounded values. An x of
// 0.104 against a wanted 0 therefore fails while reading "x is 0.1, not 0".
std::string Show(double value) {
    std::ostringstream text;
    text << std::round(value * 100) / 100;
    return text.str();
}

// Any part of the skin shown now is drawn; what the character wears besides (a berry form) is not its body.
bool BodyShown(const Engine::GameObject& character) {
    const auto* skins = character.GetComponent<Skins::SkinToggler>();
    std::vector<const Engine::GameObject*> shown;
    if (skins) {
        for (const auto& skin : skins->Skins) {
            if (skin && skin->activeInHierarchy()) shown.push_back(skin.Get());
        }
    } else {
        // Without a skin list there is nothing to tell body from wear, so the whole object counts
        // as the body.
        shown.push_back(&character);
    }
    for (const Engine::GameObject* skin : shown) {
        for (Engine::Renderer* part : skin->GetComponentsInChildren<Engine::Renderer>()) {
            if (part->isActiveAndEnabled()) return true;
        }
    }
    return false;
}

// The index of the skin object shown now in the character's skin list, or -1 (none, or no list).
int SkinShown(const Engine::GameObject& character) {
    const auto* skins = character.GetComponent<Skins::SkinToggler>();
    if (!skins) return -1;
    for (size_t i = 0; i < skins->Skins.size(); ++i) {
        // Empty entries are skipped but keep their place: in a list of empty, off, on, the answer
        // is 2. The first one shown wins.
        if (skins->Skins[i] && skins->Skins[i]->activeInHierarchy()) return static_cast<int>(i);
    }
    return -1;
}

// The object of the camera drawn over the others: the highest depth among those switched on.
std::string View() {
    const Engine::Camera* top = nullptr;
    for (const Engine::Camera* camera : Engine::World::Current().FindObjectsOfType<Engine::Camera>()) {
        // The strict comparison keeps the first camera found when two share the highest depth.
        if (camera->isActiveAndEnabled() && (!top || camera->depth > top->depth)) top = camera;
    }
    return top ? top->gameObject().name() : std::string("none");
}

// An unset value was not asked for: it is neither compared nor added to the details.
struct Look {
    std::optional<bool> bodyShown;
    std::optional<float> heading, x, z;
    std::optional<std::string> view;
    std::optional<Types::CharacterName> name;
    std::optional<int> skin;

    // What differs, or empty text; `details` takes every value looked at.
    std::string Mismatch(std::vector<std::pair<std::string, std::string>>& details) const {
        // Looked up on every call, so the check follows a change of character while the step
        // waits. Having none counts as a difference, which may still clear before the deadline.
        const Engine::GameObject* character = Registries::ControlledCharacterRegistry::First();
        if (!character) return "no controlled character";
        std::string mismatch;
        auto differ = [&mismatch](const std::string& what) { mismatch += (mismatch.empty() ? "" : "; ") + what; };
        const Engine::Transform& t = character->transform();
        if (bodyShown) {
            const bool have = BodyShown(*character);
            details.emplace_back("body_shown", have ? "true" : "false");
            if (have != *bodyShown) differ(std::string("the body is ") + (have ? "shown" : "hidden"));
        }
        if (heading) {
            const float have = t.eulerAngles().y;
            details.emplace_back("heading", Show(have));
            // The difference is taken the short way round the circle: 359.5 against a wanted 1 is
            // 1.5 degrees and passes, where plain subtraction would give 358.5.
            if (std::fabs(Engine::Mathf::DeltaAngle(have, *heading)) > HEADING_WITHIN)
                differ("heading is " + Show(have) + ", not " + Show(*heading));
        }
        // Each axis is held to the limit by itself, so being 0.09 off on both passes though the
        // distance is about 0.13. Height is not looked at.
        for (const auto& [name, want, have] :
             {std::tuple{"x", x, t.position().x}, std::tuple{"z", z, t.position().z}}) {
            if (!want) continue;
            details.emplace_back(name, Show(have));
            if (std::fabs(have - *want) > POSITION_WITHIN)
                differ(std::string(name) + " is " + Show(have) + ", not " + Show(*want));
        }
        if (name) {
            // Which character the object is, as its own traits know it, not which one GameState names.
            const auto* own = character->GetComponent<Traits::NameBehavior>();
            const std::string have = own ? std::string(Engine::ToString(own->CharacterName)) : std::string("none");
            details.emplace_back("name", have);
            // A character without the name trait fails whatever name is wanted.
            if (!own || own->CharacterName != *name)
                differ("the character is " + have + ", not " + std::string(Engine::ToString(*name)));
        }
        if (skin) {
            const int have = SkinShown(*character);
            details.emplace_back("skin", std::to_string(have));
            if (have != *skin) differ("the skin shown is " + std::to_string(have) + ", not " + std::to_string(*skin));
        }
        if (view) {
            const std::string have = View();
            details.emplace_back("view", have);
            if (have != *view) differ("the view is " + have + "'s, not " + *view + "'s");
        }
        return mismatch;
    }
};

}  // namespace

void RegisterCharacterLookSteps(Scenario& scenario) {
    scenario.Register("expect_character", [](StepFields& step) -> StepStart {
        StepFields fields = step.Object("expect_character");
        Look look;
        if (fields.Has("body_shown")) look.bodyShown = fields.Flag("body_shown");
        if (fields.Has("heading")) look.heading = static_cast<float>(fields.Number("heading", -360, 360));
        if (fields.Has("x")) look.x = static_cast<float>(fields.Number("x", -MAX_METRES, MAX_METRES));
        if (fields.Has("z")) look.z = static_cast<float>(fields.Number("z", -MAX_METRES, MAX_METRES));
        if (fields.Has("view")) look.view = fields.Text("view");
        if (fields.Has("name")) {
            const std::string name = fields.Text("name");
            look.name = Engine::Parse<Types::CharacterName>(name);
            if (!look.name) fields.Fault("'name' '" + name + "' is not a known character");
        }
        if (fields.Has("skin")) look.skin = static_cast<int>(fields.Number("skin", 0, MAX_SKIN));
        // A Look with nothing set would match any character, so it is refused. These tests ask
        // whether a value is present: "body_shown": false counts as named.
        if (!look.bodyShown && !look.heading && !look.x && !look.z && !look.view && !look.name && !look.skin) {
            fields.Fault(
                "'expect_character' must name 'body_shown', 'heading', 'x', 'z', 'view', 'name' and/or 'skin'");
        }
        // Read from the step itself, beside the "expect_character" object and not inside it.
        const double within = step.Has("within") ? step.Number("within", 0, MAX_WITHIN) : 0.0;
        return [look, within] {
            // The clock is read as the step starts, not as the scenario is read, so earlier steps
            // use up none of the wait.
            const double end = Engine::Time::unscaledTime() + within;
            return StepRun([look, end] {
                // Fresh on every run, so the details reported are those of the look that passed,
                // without leftovers from earlier ones.
                std::vector<std::pair<std::string, std::string>> details;
                const std::string mismatch = look.Mismatch(details);
                if (mismatch.empty()) return StepStatus::Done(std::move(details));
                // Tested after the look itself, so with "within" at 0 the character still gets one
                // look. The tiny addition keeps rounding in the clock from granting another run
                // once the deadline is reached.
                if (Engine::Time::unscaledTime() + 1e-9 < end) return StepStatus::Running();
                return StepStatus::Failed("expect_character: " + mismatch);
            });
        };
    });
}

}  // namespace App
