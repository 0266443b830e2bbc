// What Windows does otherwise than Qt's own way: the layout's old face drawn as Windows draws it,
// and a console window that a GUI program attaches to and writes in UTF-16.
#include "app/host.h"
#include "board/form1.h"

#include <QFontDatabase>
#include <windows.h>

namespace {

void useWindowsFonts()
{
    // Windows draws scalable text by the name of its old bitmap face with that face's TrueType
    // successor, and so does the game. Where that face is missing (a few installs, and Wine),
    // Tahoma, Windows' dialog face of the same design, stands in, asked for by its own name: asked
    // for by the missing one, Qt would first read every font family on the system for fallbacks.
    const QString successor = QStringLiteral("Microsoft Sans Serif");
    board::drawLayoutFaceWith(QFontDatabase::families().contains(successor, Qt::CaseInsensitive)
            ? successor
            : QStringLiteral("Tahoma"));
}

// The console handle for the stream, or null where the stream is not a console: a file or a pipe,
// or nothing at all when no console started the program.
HANDLE consoleOf(app::Stream stream)
{
    HANDLE handle = GetStdHandle(stream == app::Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        // Started from a command line, a GUI program is given no handles: it may write to the
        // console of the command line that started it, once attached.
        static const HANDLE attached = [] {
            if (!AttachConsole(ATTACH_PARENT_PROCESS))
                return INVALID_HANDLE_VALUE;
            return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                nullptr, OPEN_EXISTING, 0, nullptr);
        }();
        handle = attached;
    }
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

// In UTF-16 (WriteConsoleW), which shows every letter whatever the console's code page.
bool writeConsole(app::Stream stream, const QString& text)
{
    const HANDLE console = consoleOf(stream);
    if (!console)
        return false;
    DWORD written = 0;
    WriteConsoleW(console, reinterpret_cast<const wchar_t*>(text.utf16()), DWORD(text.size()), &written, nullptr);
    return true;
}

} // namespace

const app::Host& app::platformHost()
{
    static const Host host { .setFonts = useWindowsFonts, .toConsole = writeConsole };
    return host;
}
