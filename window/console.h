#pragma once

#include <QString>

// The command line's answers, written as the text they are wherever they go: UTF-8 to a file, a
// pipe or a Unix terminal; on Windows, to a console window in UTF-16 (WriteConsoleW), which shows
// every letter whatever the console's code page, and a program of Windows' GUI subsystem, as the
// game is, first attaches to the console of the command line that started it.
namespace window {

enum class Stream { Output, Error };

void writeText(Stream stream, const QString& text);

} // namespace window
