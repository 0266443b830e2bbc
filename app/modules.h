#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace app {

// Where a module of the game's, by its file's name, is looked for, in this order: beside the game
// (a build), then in the game's folder of modules (an install's, beside its games folder).
QStringList modulePlaces(const QString& name);

// The entry named symbol of the first module of that name, in those places (after first, where
// one is given), that loads and has it; none where none does. A module stays loaded once loaded.
QFunctionPointer moduleEntry(const QString& name, const char* symbol, const QString& first = {});

} // namespace app
