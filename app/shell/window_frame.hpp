#pragma once
// What a window's frame offers, where the window manager is told through the
// window system rather than by Qt alone.
class QWidget;

namespace app::shell {

/// Asks the window manager to draw no close box on window (and offer no
/// close in its menu), only moving. Qt's own flags leave the close function
/// on under X11 when no other frame button is wanted. Call it from the
/// window's showEvent, before the window is mapped. Elsewhere it does nothing.
void withoutCloseBox(QWidget& window);

} // namespace app::shell
