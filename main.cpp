// gladewick: answers --help/--version, or registers the tool windows with the
// main window and the opener of a package named on the command line, then
// runs the start-up window (which installs the error trap and the message
// service).
#include <iostream>

#include "app/builder/frm_create_npc_package.hpp"
#include "app/diagnostics/diagnostics_tools.hpp"
#include "app/diagnostics/package_opener.hpp"
#include "app/manage/frm_create_set.hpp"
#include "app/manage/frm_load_npc_set.hpp"
#include "app/manage/frm_manage.hpp"
#include "app/shell/application.hpp"
#include "app/shell/command_line.hpp"
#include "app/shell/tool_openers.hpp"
#include "platform/message_service.hpp"

namespace {

/// Opens Window modally, owned by the window the shell passes (none for the
/// builder, which has no owner window).
template <class Window>
void registerTool(app::shell::ToolButton button)
{
    app::shell::setToolOpener(button, [](QWidget* owner) {
        Window window(platform::messages(), owner);
        window.exec();
    });
}

} // namespace

int main(int argc, char** argv)
{
    // --help and --version need no display, so they are answered before Qt starts.
    if (const auto status = app::shell::answerInfoOptions(std::vector<std::string>(argv + 1, argv + argc), std::cout))
        return *status;
    registerTool<frmCreateNPCpackage>(app::shell::ToolButton::Create);
    registerTool<frmManage>(app::shell::ToolButton::Manage);
    registerTool<frmCreateSet>(app::shell::ToolButton::CreateSet);
    registerTool<frmLoadNPCset>(app::shell::ToolButton::InstallSet);
    app::diagnostics::registerDiagnosticsTools();
    app::diagnostics::registerPackageOpener();
    return app::shell::runApplication(argc, argv);
}
