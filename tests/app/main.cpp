// app_tests: one QApplication on the offscreen platform for every test.
#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include "app/shell/keyboard_conventions.hpp"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    app::shell::installKeyboardConventions(app);  // as the program installs them
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
