#pragma once
// Registers the main window's search and test buttons with the shell: they
// open frmUnknown and frmIntegrity, owned by the main window.
namespace app::diagnostics {
void registerDiagnosticsTools();
}
