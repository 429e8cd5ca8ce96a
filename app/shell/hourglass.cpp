/*
 * Pushes the wait cursor on construction and pops it on destruction, so nested instances stack.
 */
#include "app/shell/hourglass.hpp"

#include <QApplication>

namespace app::shell {

Hourglass::Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
Hourglass::~Hourglass() { QApplication::restoreOverrideCursor(); }

} // namespace app::shell
