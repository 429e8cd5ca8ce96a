/*
 * Binds the shell's Search and Test buttons to openers that show frmUnknown and frmIntegrity
 * modally, owned by the widget passed in. Each window lives only for its exec call.
 */
#include "app/diagnostics/diagnostics_tools.hpp"

#include "app/diagnostics/frm_integrity.hpp"
#include "app/diagnostics/frm_unknown.hpp"
#include "app/shell/tool_openers.hpp"

namespace app::diagnostics {

void registerDiagnosticsTools()
{
    using app::shell::ToolButton;
    app::shell::setToolOpener(ToolButton::Search, [](QWidget* owner) {
        frmUnknown window(owner);
        window.exec();
    });
    app::shell::setToolOpener(ToolButton::Test, [](QWidget* owner) {
        frmIntegrity window(owner);
        window.exec();
    });
}

} // namespace app::diagnostics
