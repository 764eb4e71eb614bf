// The friendly figures met in the lobby, one template per encounter ("Encounter" + its name), each a
// small stylised figure of the character it stands for with the lines it says.
#pragma once

#include <string>
#include <vector>

#include "game/core/Types/Encounter.h"

namespace Content::Lobby {

std::string FigureTemplateName(Types::Encounter encounter);
const std::vector<std::string>& FigureLines(Types::Encounter encounter);

void RegisterFigureTemplates();

}  // namespace Content::Lobby
