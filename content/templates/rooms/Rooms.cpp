#include "content/templates/rooms/Rooms.h"

#include "content/templates/rooms/RoomKit.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Templates.h"
#include "game/world/Level/LightController.h"

namespace Content {

using Level::Generator;

std::string RoomTemplateName(Types::Rooms theme, Generator::R code) {
    return std::string(Engine::ToString(theme)) + std::string(Engine::ToString(code));
}

const std::vector<Generator::R>& RoomPieceCodes() {
    static const std::vector<Generator::R> codes = [] {
        std::vector<Generator::R> list = Rooms::RoomCodes();
        list.insert(list.end(), {Generator::R::Path, Generator::R::NoPath, Generator::R::Pointer});
        return list;
    }();
    return codes;
}

void SetUpRoomGenerator(Generator& generator, Types::Rooms theme) {
    generator.Types = RoomPieceCodes();
    generator.Templates.clear();
    const Rooms::Theme& look = Rooms::ThemeOf(theme);
    for (Generator::R code : generator.Types) {
        generator.Templates.push_back(RoomTemplateName(theme, code));
        // Drawn now, while the floor scene loads, so that starting a floor only copies pieces.
        Rooms::BlueprintOf(look, code);
    }
}

const std::vector<RoomLight>& RoomLights() {
    static const std::vector<RoomLight> lights = [] {
        std::vector<RoomLight> list;
        for (Types::Rooms room : Engine::EnumValues<Types::Rooms>()) {
            const Rooms::Theme& theme = Rooms::ThemeOf(room);
            list.push_back({room, theme.Light(), theme.Equator()});
        }
        return list;
    }();
    return lights;
}

void SetUpRoomLights(Level::LightController& controller) {
    controller.RoomsList.clear();
    controller.ColorList.clear();
    controller.EquatorColorList.clear();
    for (const RoomLight& entry : RoomLights()) {
        controller.RoomsList.push_back(entry.room);
        controller.ColorList.push_back(entry.light);
        controller.EquatorColorList.push_back(entry.equator);
    }
}

void RegisterRoomTemplates() {
    for (Types::Rooms room : Engine::EnumValues<Types::Rooms>()) {
        const Rooms::Theme& theme = Rooms::ThemeOf(room);
        for (Generator::R code : RoomPieceCodes()) {
            Engine::Templates::Register(RoomTemplateName(room, code), [&theme, code](Engine::GameObject& root) {
                Rooms::Realise(root, Rooms::BlueprintOf(theme, code));
            });
        }
    }
}

}  // namespace Content
