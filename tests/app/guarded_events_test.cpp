// An exception that an event handler lets escape reaches the error trap
// (the error dialog), named after the window and the event, never an abort.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

#include "app/shell/guarded_application.hpp"
#include "tests/support/trap_recorder.hpp"

namespace {

TEST(GuardedEvents, EscapingExceptionsGoToTheTrap)
{
    QWidget window;
    window.setObjectName(QStringLiteral("frmManage"));
    auto* box = new QLineEdit(&window);
    QEvent press(QEvent::MouseButtonPress);

    test_support::TrapRecorder trap;
    EXPECT_FALSE(app::shell::deliverGuarded(box, &press, []() -> bool { throw std::bad_alloc(); }));
    EXPECT_FALSE(app::shell::deliverGuarded(&window, &press, []() -> bool { throw std::runtime_error("broken"); }));
    EXPECT_TRUE(app::shell::deliverGuarded(&window, &press, [] { return true; }));
    ASSERT_EQ(trap.errors().size(), 2u);
    EXPECT_EQ(trap.errors()[0].number, 7);
    EXPECT_EQ(trap.errors()[0].description, "Out of memory");
    EXPECT_EQ(trap.errors()[0].module, "frmManage");
    EXPECT_EQ(trap.errors()[0].procedure, "MouseButtonPress");
    EXPECT_EQ(trap.errors()[1].description, "broken");
}

} // namespace
