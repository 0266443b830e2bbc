// The Linux desktop does everything as Qt does it: its fonts through fontconfig, its dialogs, its
// full screen, and UTF-8 on a terminal. Only an X server without a window manager, which nothing
// makes full screen, is told apart.
#include "app/host.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// None where the window is gone, its error taken here rather than left for Qt to report.
Reply property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    // A window manager lists a few dozen states and actions; a thousand is far more than any.
    xcb_generic_error_t* error = nullptr;
    Reply reply(xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), &error),
        &std::free);
    std::free(error);
    return reply;
}

std::optional<xcb_window_t> windowIn(const Reply& reply)
{
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A window manager of the EWMH names a window of its own on the root window, which names itself
// again (a name left by a window manager that has gone names no window, or another), and lists the
// full screen among the states that it gives. The display's first screen: X servers today have one.
bool windowManagerGivesFullScreen()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return true; // Wayland, where the compositor does
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::optional<xcb_window_t> manager = windowIn(property(connection, root, check, XCB_ATOM_WINDOW));
    if (!manager || windowIn(property(connection, *manager, check, XCB_ATOM_WINDOW)) != manager)
        return false;
    const Reply supported = property(connection, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (!supported || supported->format != 32)
        return false;
    const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const xcb_atom_t fullScreen = atom(connection, "_NET_WM_STATE_FULLSCREEN");
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(states, states + count, fullScreen) != states + count;
}

} // namespace

const app::Host& app::platformHost()
{
    static const Host host { .fullScreenGiven = windowManagerGivesFullScreen };
    return host;
}
