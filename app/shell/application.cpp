#include "app/shell/application.hpp"

#include <QApplication>
#include <QTimer>

#include "app/shell/command_line.hpp"
#include "app/shell/frm_error_dialog.hpp"
#include "app/shell/frm_main.hpp"
#include "app/shell/frm_title_screen.hpp"
#include "app/shell/keyboard_conventions.hpp"
#include "app/shell/guarded_application.hpp"
#include "app/shell/program_end.hpp"
#include "app/shell/qt_message_service.hpp"
#include "app/shell/tool_openers.hpp"
#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"
#include "platform/timing.hpp"

namespace app::shell {

int runApplication(int argc, char** argv)
{
    GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gladewick"));
    installKeyboardConventions(application);

    static QtMessageService messages;
    platform::setMessageService(&messages);
    installGuiErrorTrap(messages);
    platform::reportUncaughtExceptions("Gladewick");
    platform::setEventPumpHook([] { QCoreApplication::processEvents(); });

    // The toolkit has taken its own options (-platform, -display) out by now.
    std::vector<std::string> args;
    for (const QString& arg : QCoreApplication::arguments().mid(1))
        args.push_back(arg.toStdString());
    const std::string package = packageArgument(args);

    frmMain* mainWindow = nullptr;  // lives until the program ends
    frmTitleScreen::Steps steps;
    steps.showMain = [&mainWindow, package] {
        mainWindow = new frmMain(messages);
        mainWindow->show();
        // After the title screen has closed, over the main window.
        if (const PackageOpener open = packageOpener(); open && !package.empty())
            QTimer::singleShot(0, mainWindow, [open, package, window = mainWindow] { open(window, package); });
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
