/*
 * Lists picture files as buttons and gives the gallery the one pressed. Awake registers a picker
 * with the gallery, which leads to Show; Show keeps the callback in _done, a button press stores
 * the answer through Choose, and Update closes the list and delivers it. _done being set means a
 * pick is open, and just one can be open at a time. A callback that was handed over is answered on
 * refusal, cancel and destruction too, so the asker is not left waiting.
 */
#include "game/characters/Skins/PicturePicker.h"

#include <algorithm>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/VisualElement.h"
#include "game/characters/Skins/TextureController.h"

namespace Skins {

namespace {

bool IsPng(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The extension is lowered first so that "PHOTO.PNG" counts as well. The unsigned char
    // matters: tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // letters.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

}  // namespace

std::vector<std::filesystem::path> PicturePicker::Pictures(const std::filesystem::path& folder) {
    struct Found {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
    };
    std::vector<Found> found;
    for (const std::filesystem::path& dir : {folder / TextureController::ALBUM, folder}) {
        // A missing or unreadable folder sets the error at construction, so the loop is skipped
        // and the other folder still counts. The error_code forms keep file system faults from
        // being thrown.
        std::error_code error;
        // Only the folder itself: a pictures folder can hold a great many subfolders.
        for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error) || !IsPng(it->path())) continue;
            found.push_back({it->path(), it->last_write_time(error)});
            // A folder of thousands is cut short: only the newest few are shown anyway.
            if (found.size() >= 512) break;
        }
    }
    // Stable, so files with the same time keep the order they were found in, the album's before
    // the folder's.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.time > b.time; });
    std::vector<std::filesystem::path> pictures;
    for (const Found& entry : found) {
        if (pictures.size() >= static_cast<size_t>(MAX_PICTURES)) break;
        pictures.push_back(entry.path);
    }
    return pictures;
}

void PicturePicker::Awake() {
    if (Engine::Gallery::headless() || Engine::Gallery::HasDesktopChooser()) return;
    Engine::Ref<PicturePicker> self = this;
    // The gallery may keep this function longer than the component lives, hence the Ref and the
    // check; a request that comes too late is answered as cancelled.
    Engine::Gallery::SetPicker([self](const std::filesystem::path& folder, Engine::Gallery::PickCallback done) {
        if (!self.IsAlive()) {
            if (done) done(std::nullopt);
            return;
        }
        self->Show(folder, std::move(done));
    });
    _standsIn = true;
}

void PicturePicker::OnDestroy() {
    // Removed only if this component put it there, so one that stood back in Awake leaves the
    // gallery's picker alone.
    if (_standsIn) Engine::Gallery::SetPicker(nullptr);
    if (_done) std::exchange(_done, nullptr)(std::nullopt);
}

bool PicturePicker::shown() const {
    const Engine::UI::UIDocument* document = Document.Get();
    return document && document->gameObject().activeSelf();
}

void PicturePicker::Show(const std::filesystem::path& folder, Engine::Gallery::PickCallback done) {
    Engine::UI::UIDocument* document = Document.Get();
    // A second request while one is open is refused at once; the open one keeps its callback and
    // its list.
    if (!document || _done) {
        Engine::Log::Warning("PicturePicker: cannot show the list of pictures now; the pick answers cancelled");
        if (done) done(std::nullopt);
        return;
    }
    _done = std::move(done);
    _chosen = false;
    document->gameObject().SetActive(true);
    Engine::UI::VisualElement* root = document->rootVisualElement();
    Engine::UI::VisualElement* list = root ? root->Q("Pictures") : nullptr;
    if (list) {
        for (const std::filesystem::path& picture : Pictures(folder)) {
            auto* button = list->Add(std::make_shared<Engine::UI::Button>(picture.filename().string()));
            // Named after its file, so automation can pick it as a player would.
            button->SetName(picture.filename().string());
            button->AddToClassList("picture");
            // The path is copied into the handler because the list returned by Pictures is gone
            // once the loop ends.
            button->clicked.Add([this, path = picture.string()] { Choose(path); });
        }
    }
    if (auto* cancel = root ? root->Q<Engine::UI::Button>("Cancel") : nullptr) {
        cancel->clicked.Add([this] { Choose(std::nullopt); });
    }
}

// The pressed button's tree goes away with the list, so the answer waits for the next frame.
void PicturePicker::Choose(std::optional<std::string> path) {
    _chosen = true;
    _choice = std::move(path);
}

void PicturePicker::Update() {
    if (!_chosen) return;
    _chosen = false;
    if (Engine::UI::UIDocument* document = Document.Get()) document->gameObject().SetActive(false);
    // _done and _choice are emptied before the callback runs, and the list is already off, so the
    // callback may itself start a new pick.
    if (_done) std::exchange(_done, nullptr)(std::exchange(_choice, std::nullopt));
}

}  // namespace Skins
