// tavirna-melskost.com, the game's console twin: cmd and PowerShell prefer a .com to an .exe of
// the same name, and wait for a console program where they return at once from a GUI one. It
// starts the game's executable beside it with its own command line, and for an answer on the
// console (--help, --version, --check, --pack and the others, or a wrong option) waits for it
// and gives its status; for the game or the editor it returns at once, as the .exe would. The
// executable attaches to this program's console and writes there; a stream redirected to a file
// or a pipe is handed to it, with the other one. No Qt: a small program that starts at once.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>

namespace {

// Whether the arguments ask for a window: none, rounds or a night, or an editor. Any other option
// is answered on the console, a wrong one too.
bool startsWindow()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return false;
    bool window = true;
    for (int i = 1; i < count; ++i) {
        const wchar_t* argument = arguments[i];
        if (argument[0] == L'-' && std::wcscmp(argument, L"--edit") != 0
            && std::wcscmp(argument, L"--edit-night") != 0
            && std::wcscmp(argument, L"--projector") != 0)
            window = false;
    }
    LocalFree(arguments);
    return window;
}

// The command line after the program's own name, exactly as it was typed: its quotes are the
// executable's to read.
const wchar_t* afterProgramName(const wchar_t* line)
{
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    }
    else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    return line;
}

// The standard stream to hand on, inheritable: a file or a pipe that the user redirected it to,
// or this program's console where the other one is redirected.
HANDLE handOn(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

bool isConsole(DWORD which)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode);
}

} // namespace

int wmain()
{
    // The executable beside this one, by the same name.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return 1;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t dot = path.find_last_of(L'.');
    path = path.substr(0, dot == std::wstring::npos ? path.size() : dot) + L".exe";

    std::wstring line = L'"' + path + L'"' + afterProgramName(GetCommandLineW());
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    // Both on the console, the executable attaches to it; else it is given the streams (none reads
    // standard input).
    const bool redirected = !isConsole(STD_OUTPUT_HANDLE) || !isConsole(STD_ERROR_HANDLE);
    if (redirected) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdOutput = handOn(STD_OUTPUT_HANDLE);
        startup.hStdError = handOn(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, redirected, 0, nullptr,
            nullptr, &startup, &process)) {
        const std::wstring error = L"Nije moguce pokrenuti " + path + L"\n";
        DWORD written = 0;
        HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
        DWORD mode = 0;
        if (GetConsoleMode(console, &mode))
            WriteConsoleW(console, error.c_str(), DWORD(error.size()), &written, nullptr);
        return 1;
    }
    CloseHandle(process.hThread);
    DWORD status = 0;
    if (!startsWindow()) {
        // Ctrl+C reaches the executable too, on the same console; its status is what is given.
        SetConsoleCtrlHandler(nullptr, TRUE);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &status);
    }
    CloseHandle(process.hProcess);
    return int(status);
}
