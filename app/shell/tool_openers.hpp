#pragma once
// The six tool buttons of the main window open windows that live in other
// libraries, which link this one; they are registered here by the program's
// main() so the shell needs no link to them.
#include <functional>
#include <string>

class QWidget;

namespace app::shell {

enum class ToolButton { Create, Manage, CreateSet, InstallSet, Search, Test };

/// Opens a tool window modally. owner is the main window, or nullptr for the
/// builder, which has no owner.
using ToolOpener = std::function<void(QWidget* owner)>;

void setToolOpener(ToolButton button, ToolOpener opener);
/// The registered opener, or an empty function.
ToolOpener toolOpener(ToolButton button);

/// Opens a package named on the command line, once the main window (owner)
/// is shown.
using PackageOpener = std::function<void(QWidget* owner, const std::string& path)>;

void setPackageOpener(PackageOpener opener);
/// The registered opener, or an empty function.
PackageOpener packageOpener();

} // namespace app::shell
