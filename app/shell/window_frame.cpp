/*
 * Under X11, replaces the window's _MOTIF_WM_HINTS property so the window manager offers moving
 * only and draws border and title. Builds without XCB, and sessions with no X11 connection, leave
 * the window unchanged.
 */
#include "app/shell/window_frame.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QWidget>

#ifdef GLADEWICK_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace app::shell {

void withoutCloseBox([[maybe_unused]] QWidget& window)
{
#ifdef GLADEWICK_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    constexpr const char* kHintsName = "_MOTIF_WM_HINTS";
    // only_if_exists 0 creates the atom when it is absent; the reply is released with free, as XCB
    // replies are.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(kHintsName)), kHintsName),
        nullptr);
    if (!atom)
        return;
    // flags (functions and decorations given), functions (move only),
    // decorations (border and title), input mode, status.
    constexpr std::uint32_t kFunctionsAndDecorations = 1 | 2;
    constexpr std::uint32_t kMoveOnly = 4;
    constexpr std::uint32_t kBorderAndTitle = 2 | 8;
    const std::array<std::uint32_t, 5> hints{kFunctionsAndDecorations, kMoveOnly, kBorderAndTitle, 0, 0};
    // The atom serves as both property and type, written as five 32-bit items.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom->atom,
                        atom->atom, 32, static_cast<std::uint32_t>(hints.size()), hints.data());
    xcb_flush(connection);
    std::free(atom);
#endif
}

} // namespace app::shell
