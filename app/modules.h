#pragma once

#include <QString>
#include <QStringList>

namespace app {

// Where a module of the game's, by its file's name, is looked for, in this order: beside the game
// (a build), then in the game's folder of modules (an install's, beside its games folder).
QStringList modulePlaces(const QString& name);

} // namespace app
