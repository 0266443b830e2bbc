#pragma once

#include "app/host.h"
#include "files/night.h"

#include <QString>

// The windows other than the game's own: the editor of rounds, the editor of nights and a quiz
// night's window (with its results and its phones). On Linux they are a module of their own,
// tavirna-melskost-windows.so, opened only when one of them is asked for, so that the game's start
// resolves and maps none of what only they use; where Qt is static (Windows), linked in.
namespace app {

struct OtherWindows {
    int (*runEditor)(int& argc, char** argv, const QString& file, const Host& host);
    int (*runNightEditor)(int& argc, char** argv, const QString& file, const Host& host);
    int (*runNight)(int& argc, char** argv, files::NightToPlay night, const Host& host);
};

// The windows, linked in or from the module, which stays loaded once loaded; none where the
// module cannot be opened, with the reason in error.
const OtherWindows* otherWindows(QString& error);

} // namespace app

// The module's one entry, by this name (C's, so that it is found without C++'s names).
extern "C" const app::OtherWindows* tavirna_other_windows();
