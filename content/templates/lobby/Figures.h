// The friendly figures met in the lobby, one template per encounter ("Encounter" + its name): the look
// of the character each stands for (Brummo, the lab's old guard, is a bear of his own), a speech bubble
// over it, its reach in front of it and the lines it says.
#pragma once

#include <string>
#include <vector>

#include "game/core/Types/Encounter.h"

namespace Content::Lobby {

std::string FigureTemplateName(Types::Encounter encounter);
const std::vector<std::string>& FigureLines(Types::Encounter encounter);

void RegisterFigureTemplates();

}  // namespace Content::Lobby
