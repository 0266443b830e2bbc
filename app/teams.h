#pragma once

#include "app/host.h"
#include "rules/night.h"

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace app {

// Asks for the teams' names as the host asks, until they are right (rules::teamsProblem) and each
// has a turn in a night of that many rounds, played in that order (rules::turnsProblem), telling
// the player what is wrong each time: the names without the blanks at their ends, empty ones left
// out; none when the player cancels. onPhones: the teams name themselves on their phones
// (gatherTeamsOnPhones), and only where the room cannot open does the host type them.
std::optional<std::vector<std::u16string>> askForTeams(
    QWidget* parent, int rounds, rules::TurnOrder order, const Host& host = {}, bool onPhones = false);

} // namespace app
