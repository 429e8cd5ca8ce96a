#pragma once
// Shared by the keyboard tests: a window made active, as keys reach only the
// active window, and the name of the widget that has the focus.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace tests {

/// Shows window and waits until it is the active window; a fatal failure
/// when it never becomes active (callers wrap it in ASSERT_NO_FATAL_FAILURE
/// to stop there).
inline void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

/// The object name of the focused widget, or empty text when none has it.
inline QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace tests
