// The Linux desktop does everything as Qt does it: its fonts through fontconfig, its dialogs, its
// full screen, and UTF-8 on a terminal.
#include "app/host.h"

const app::Host& app::platformHost()
{
    static const Host host;
    return host;
}
