/*
 * Plays the "screenshot" step in two halves that share one static request. Starting the step files
 * the request, TakeRequestedScreenshot writes the picture and records whether that worked, and the
 * step's next tick takes the outcome, empties the slot and ends. A good picture's result line also
 * says where other players' characters appear in it. No lock guards the request, so both halves
 * must run on the same thread.
 */
#include "app/ScreenshotStep.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Wire.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace App {
namespace {

// A file name no longer than any path a test gives.
constexpr size_t MAX_FILE_NAME = 4096;

struct Request {
    std::string file;
    std::optional<bool> written;  // unset until the frame after the request is drawn
};

// At most one: a step waits for its picture before the next step runs.
std::optional<Request>& Pending() {
    // An empty slot means nothing is asked for. A request with `written` unset waits for its
    // picture, and one with it set waits for the step to collect it.
    static std::optional<Request> request;
    return request;
}

// The camera drawn over the others: the highest depth among those switched on.
const Engine::Camera* DrawnCamera() {
    const Engine::Camera* top = nullptr;
    for (const Engine::Camera* camera : Engine::Camera::allCameras()) {
        // On equal depth the camera met first is kept. With no cameras the result is null, and the
        // step then gives no positions.
        if (!top || camera->depth > top->depth) top = camera;
    }
    return top;
}

std::string Fraction(float value) {
    char text[16];
    // Clamping keeps a far-off position short and readable: 0.25 gives "0.250" and -7 gives
    // "-1.000". The longest result fits the buffer easily.
    std::snprintf(text, sizeof text, "%.3f", std::clamp(value, -1.0f, 2.0f));
    return text;
}

// Where each other player's character is drawn, as its renderers' box seen through `camera`.
std::vector<std::pair<std::string, std::string>> OthersInView(const Engine::Camera& camera) {
    std::vector<std::pair<std::string, std::string>> seen;
    Multiplayer::SessionRunner* runner = Multiplayer::SessionRunner::Current();
    if (!runner || !runner->IsRunning()) return seen;
    for (const Multiplayer::NetworkedObject* object : runner->Objects()) {
        // Leaves out objects that are not player characters, those this process has authority
        // over, and inactive ones.
        if (!(object->Flags & Engine::Wire::PLAYER_CHARACTER) || object->HasStateAuthority() ||
            !object->gameObject().activeInHierarchy()) {
            continue;
        }
        std::optional<Engine::Bounds> box;
        for (const Engine::Renderer* renderer : object->gameObject().GetComponentsInChildren<Engine::Renderer>()) {
            if (!renderer->isActiveAndEnabled()) continue;
            // The first active renderer sets the box and later ones grow it, so no made-up
            // starting box is included. A character with no active renderer is skipped below.
            if (box) {
                box->Encapsulate(renderer->bounds());
            } else {
                box = renderer->bounds();
            }
        }
        if (!box) continue;
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        bool inFront = true;
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of `corner` choose the side on each axis: corner 5 is binary 101, so
            // x and z take the plus side and y the minus side.
            const Engine::Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
            const Engine::Vector3 at = camera.WorldToViewportPoint(
                box->center +
                Engine::Vector3{box->extents.x * sign.x, box->extents.y * sign.y, box->extents.z * sign.z});
            // All eight corners must lie beyond the near plane. A point behind the camera does not
            // project to a usable place, so one such corner leaves the whole character out.
            inFront = inFront && at.z > camera.nearClipPlane;
            left = std::min(left, at.x);
            right = std::max(right, at.x);
            // The picture's rows run from the top, the viewport's y from the bottom.
            top = std::min(top, 1.0f - at.y);
            bottom = std::max(bottom, 1.0f - at.y);
        }
        if (!inFront) continue;
        // The order is left, top, right, bottom, as fractions of the picture. A character off to
        // the side is still listed, with values below 0 or above 1.
        seen.emplace_back("player" + std::to_string(object->Object()->StateAuthority()),
                          Fraction(left) + " " + Fraction(top) + " " + Fraction(right) + " " + Fraction(bottom));
    }
    return seen;
}

}  // namespace

void RegisterScreenshotStep(Scenario& scenario) {
    scenario.Register("screenshot", [](StepFields& step) -> StepStart {
        const std::string file = step.Text("screenshot");
        if (file.size() > MAX_FILE_NAME) step.Fault("'screenshot' names a file of more than 4096 characters");
        return [file] {
            // Replaces whatever request was in the slot, so one left by a step that was cut off
            // does not hold up this one.
            Pending() = Request{file, std::nullopt};
            return StepRun([file]() -> StepStatus {
                std::optional<Request>& pending = Pending();
                if (!pending || !pending->written) return StepStatus::Running();
                const bool written = *pending->written;
                // The outcome is copied out first, because the reset destroys it. An emptied slot
                // lets the next screenshot step file its own request.
                pending.reset();
                if (!written) return StepStatus::Failed("the picture could not be written to '" + file + "'");
                std::vector<std::pair<std::string, std::string>> details = {{"file", file}};
                if (const Engine::Camera* camera = DrawnCamera()) {
                    for (auto& other : OthersInView(*camera)) details.push_back(std::move(other));
                }
                return StepStatus::Done(std::move(details));
            });
        };
    });
}

// Can be called after every frame: without a waiting request it does nothing, and a request is
// written once, since success and failure both set `written`. The step keeps running until this
// has been called.
void TakeRequestedScreenshot(const std::function<bool(const std::string& file)>& write) {
    std::optional<Request>& pending = Pending();
    if (pending && !pending->written) pending->written = write(pending->file);
}

}  // namespace App
