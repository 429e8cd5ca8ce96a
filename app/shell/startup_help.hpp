#pragma once
// The detail under a fatal start-up message: what was tried (the Wine
// prefixes searched, what each of them holds, the folders looked for) and
// what to do. The window shows it as the box's detailed text and on standard
// error; the console prints it after its "Fatal Error:" line.
#include <string>
#include <vector>

#include "platform/wine_prefix_game.hpp"

namespace app::shell {

/// The detail for a fatal text of runStartupChecks, lines joined by LF;
/// empty text when there is nothing to add. prefixes are the examined Wine
/// prefixes, in search order; winePrefixVariable is WINEPREFIX (empty when unset).
std::string startupFatalDetail(const std::string& fatalText, const std::vector<platform::GameInstall>& prefixes,
                               const std::string& programFolder, const std::string& winePrefixVariable = {});

/// The same for the prefixes of this computer.
std::string startupFatalDetail(const std::string& fatalText, const std::string& programFolder);

} // namespace app::shell
