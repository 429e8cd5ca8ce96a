#pragma once
// A package handed to the program from outside ("gladewick FILE", a file
// manager's double click), opened once the main window is up: a skin in
// the builder, a replacement package in its preview, anything else a
// message saying what it holds.
#include <string>

class QWidget;

namespace app::diagnostics {

/// Opens path as its kind asks; owner is the main window.
void openPackageFile(QWidget* owner, const std::string& path);

/// Makes openPackageFile the shell's opener of packages named on the command line.
void registerPackageOpener();

} // namespace app::diagnostics
