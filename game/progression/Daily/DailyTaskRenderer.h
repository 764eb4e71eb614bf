// The texts and pictures a daily task is shown with: its sentence, the picture of what it names
// (the character, the altered character, the item or the room), its progress, its reward and the
// time left in the day.
//
// The pictures are authored as pairs of lists of equal length, matched by index, and put into the
// maps when the scene starts; a pair without a picture, a value given twice or lists of different
// lengths are authoring faults, each logged, and the rest still fills in. The scene's one instance
// is Current. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/StyleProperties.h"
#include "game/core/Common/Singleton.h"
#include "game/progression/Daily/DailyTasks.h"

namespace Daily {

class DailyTaskRenderer : public Engine::Component, public Common::SceneSingleton<DailyTaskRenderer> {
public:
    // Authored.
    std::vector<Types::CharacterName> CharactersSpritesNames;
    std::vector<Engine::UI::PictureRef> CharactersSprites;
    std::vector<Types::AlteredName> AlteredsSpritesNames;
    std::vector<Engine::UI::PictureRef> AlteredsSprites;
    std::vector<int> RoomsSpritesIndices;
    std::vector<Engine::UI::PictureRef> RoomsSprites;
    std::vector<Types::Items> ItemsSpritesNames;
    std::vector<Engine::UI::PictureRef> ItemsSprites;

    std::map<Types::CharacterName, Engine::UI::PictureRef> Characters;
    std::map<Types::AlteredName, Engine::UI::PictureRef> Altereds;
    std::map<int, Engine::UI::PictureRef> Rooms;
    std::map<Types::Items, Engine::UI::PictureRef> Items;

    static std::string RenderTaskString(const DailyTasks::TaskParams& task);
    // Null for a value without a picture (logged).
    Engine::UI::PictureRef RenderTaskIcon(const DailyTasks::TaskParams& task) const;
    // "2/3": the counter of the task's type of the task's count.
    static std::string RenderTaskCounter(const DailyTasks::TaskParams& task);
    static std::string RenderStarLabel(const DailyTasks::TaskParams& task);
    static std::string RenderTaskTimer();
    static std::string RenderTaskDebug(const DailyTasks::TaskParams& task);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Daily
