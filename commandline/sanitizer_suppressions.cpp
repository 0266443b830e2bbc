// Built only into sanitized executables, so that they report nothing of other libraries' own
// however they are started, by CTest or by hand.

// Each is a leak inside a system library, never in a frame of the game's.
extern "C" const char* __lsan_default_suppressions()
{
    return
        // Qt's X11 platform plugin links libdbus, whose connection data lives until exit.
        "leak:libdbus-1.so\n";
}

// What was suppressed is not worth a line either.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
