// gladewick: answers --help/--version, or registers the tool windows with the
// main window, then runs the start-up window (which installs the error trap
// and the message service).
#include <iostream>

#include "app/builder/frm_create_npc_package.hpp"
#include "app/diagnostics/diagnostics_tools.hpp"
#include "app/manage/frm_create_set.hpp"
#include "app/manage/frm_load_npc_set.hpp"
#include "app/manage/frm_manage.hpp"
#include "app/shell/application.hpp"
#include "app/shell/command_line.hpp"
#include "app/shell/tool_openers.hpp"
#include "platform/message_service.hpp"

int main(int argc, char** argv)
{
    // --help and --version need no display, so they are answered before Qt starts.
    if (const auto status = app::shell::answerInfoOptions(std::vector<std::string>(argv + 1, argv + argc), std::cout))
        return *status;
    // The builder has no owner window.
    app::shell::setToolOpener(app::shell::ToolButton::Create, [](QWidget*) {
        frmCreateNPCpackage builder(platform::messages());
        builder.exec();
    });
    app::shell::setToolOpener(app::shell::ToolButton::Manage, [](QWidget* owner) {
        frmManage manage(platform::messages(), owner);
        manage.exec();
    });
    app::shell::setToolOpener(app::shell::ToolButton::CreateSet, [](QWidget* owner) {
        frmCreateSet editor(platform::messages(), owner);
        editor.exec();
    });
    app::shell::setToolOpener(app::shell::ToolButton::InstallSet, [](QWidget* owner) {
        frmLoadNPCset installer(platform::messages(), owner);
        installer.exec();
    });
    app::diagnostics::registerDiagnosticsTools();
    return app::shell::runApplication(argc, argv);
}
