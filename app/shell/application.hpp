#pragma once
// The GUI program: QApplication, the error trap's dialog, the message
// service, the title screen and then the main window.
namespace app::shell {
/// Tool windows are registered with setToolOpener (tool_openers.hpp) before this.
int runApplication(int argc, char** argv);
}
