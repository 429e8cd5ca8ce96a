#include "app/shell/application.hpp"

#include <QApplication>
#include <QGuiApplication>

#include "app/shell/command_line.hpp"
#include "app/shell/frm_error_dialog.hpp"
#include "app/shell/frm_main.hpp"
#include "app/shell/frm_title_screen.hpp"
#include "app/shell/keyboard_conventions.hpp"
#include "app/shell/package_queue.hpp"
#include "app/shell/single_instance.hpp"
#include "app/shell/guarded_application.hpp"
#include "app/shell/program_end.hpp"
#include "app/shell/qt_message_service.hpp"
#include "app/shell/tool_openers.hpp"
#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"
#include "platform/timing.hpp"

namespace app::shell {

namespace {

/// The packages named after the program, byte for byte as given (a name in
/// another encoding than the system's stays openable), made absolute so a
/// running Gladewick in another folder can open them.
std::vector<std::string> packagesToOpen(int argc, char** argv)
{
    std::vector<std::string> packages = packageArguments(std::vector<std::string>(argv + 1, argv + argc));
    for (std::string& package : packages)
        package = absolutePathBytes(package);
    return packages;
}

} // namespace

int runApplication(int argc, char** argv)
{
    const QString display = QString::fromLocal8Bit(displayOption(argc, argv));
    // The toolkit takes its own options (-platform, -display) out of argv.
    GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gladewick"));
    const std::vector<std::string> packages = packagesToOpen(argc, argv);

    SingleInstance instance(instanceSocketPath(displayKey(QGuiApplication::platformName(), display)));
    if (instance.handOverOrListen(packages))
        return 0;  // the running Gladewick opens them

    installKeyboardConventions(application);
    static QtMessageService messages;
    platform::setMessageService(&messages);
    installGuiErrorTrap(messages);
    platform::reportUncaughtExceptions("Gladewick");
    platform::setEventPumpHook([] { QCoreApplication::processEvents(); });

    PackageQueue queue(packageOpener());
    queue.add(packages);
    frmMain* mainWindow = nullptr;  // lives until the program ends
    QObject::connect(&instance, &SingleInstance::filesReceived, &queue, [&queue, &mainWindow](const QList<QByteArray>& files) {
        std::vector<std::string> paths;
        for (const QByteArray& file : files)
            paths.push_back(file.toStdString());
        if (mainWindow)
            bringToFront(mainWindow);
        queue.add(paths);
    });
    frmTitleScreen::Steps steps;
    steps.showMain = [&mainWindow, &queue] {
        mainWindow = new frmMain(messages);
        mainWindow->show();
        // After the title screen has closed, over the main window.
        queue.setOwner(mainWindow);
    };
    try {
        frmTitleScreen title(messages, std::move(steps));
        title.show();
        return application.exec();
    } catch (...) {
        platform::reportCurrentException("Gladewick", "main");
    }
    return kExitAfterError;  // reached only when the trap lets the program go on
}

} // namespace app::shell
