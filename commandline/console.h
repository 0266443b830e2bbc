#pragma once

#include "app/host.h"

#include <QString>

// The command line's answers, written as the text they are wherever they go: UTF-8 to a file, a
// pipe or a Unix terminal, or to a console window as the platform's host writes there (Windows
// in UTF-16, which shows every letter whatever the console's code page).
namespace commandline {

using app::Stream;

class Console {
public:
    explicit Console(const app::Host& host = {})
        : toConsole_(host.toConsole)
    {
    }

    void write(Stream stream, const QString& text) const;

private:
    bool (*toConsole_)(Stream stream, const QString& text) = nullptr;
};

} // namespace commandline
