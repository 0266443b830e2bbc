#pragma once

#include "app/host.h"

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace app {

// Asks for the teams' names as the host asks, until they are right (rules::teamsProblem), telling
// the player what is wrong each time: the names without the blanks at their ends, empty ones left
// out; none when the player cancels.
std::optional<std::vector<std::u16string>> askForTeams(QWidget* parent, const Host& host = {});

} // namespace app
