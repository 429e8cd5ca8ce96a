/*
 * Builds the text shown under a fatal start-up message. Missing-folder texts get a report of every
 * examined prefix plus fixed guidance. The run-from-data-folder text gets both folders, and any
 * other fatal text gets empty text. The second overload gathers the prefixes and WINEPREFIX
 * itself.
 */
#include "app/shell/startup_help.hpp"

#include <cstdlib>

#include "app/shell/startup.hpp"
#include "platform/game_folders.hpp"

namespace app::shell {
namespace {

constexpr const char* kEol = "\n";  // shown in a box, printed on a console

// kNotFound and empty text both show as "not found".
std::string shown(const std::string& folder) { return folder == kNotFound || folder.empty() ? "not found" : folder; }

std::string prefixLine(const platform::GameInstall& install)
{
    std::string line = "  " + install.prefix + " (" + install.source + "): ";
    // An edition of "none" is replaced by a fixed phrase; any other value is shown as it is.
    line += install.edition == "none" ? "no Sims 2 edition recorded" : install.edition;
    line += "; game folder " + shown(install.sims2);
    line += "; documents folder " + shown(install.documents);
    line += "; Sims 2 folder " + shown(install.data);
    return line;
}

std::string folderHelp(const std::vector<platform::GameInstall>& prefixes, const std::string& winePrefixVariable)
{
    // An empty variable, whether unset or set to empty text, gives the header for the full search.
    std::string text = winePrefixVariable.empty()
                           ? "Wine prefixes searched (~/.wine, Steam Proton, Lutris, Bottles):"
                           : "Wine prefix searched (WINEPREFIX is set, so only " + winePrefixVariable + "):";
    text += kEol;
    // With no prefixes, the list holds a single "none found" line.
    if (prefixes.empty())
        text += std::string("  none found: no folder with a Wine registry (system.reg or user.reg)") + kEol;
    for (const auto& install : prefixes)
        text += prefixLine(install) + kEol;
    text += kEol;
    text += "Folders looked for: the game's folder named in the prefix's registry, with "
            "TSData/Res/Sims3D/Sims05.package in it; the documents folder of the prefix's user; and in it "
            "EA Games/The Sims 2 (or the game's name in another language).";
    text += kEol;
    text += kEol;
    text += "Editions recognised: The Sims 2 from disc (with University and Nightlife), the Ultimate Collection "
            "and the Legacy Collection.";
    text += kEol;
    text += "What to do: set WINEPREFIX to the prefix where The Sims 2 is installed, for example "
            "WINEPREFIX=~/.wine gladewick. Start the game once first, so that it makes its folder in the "
            "documents folder.";
    return text;
}

} // namespace

std::string startupFatalDetail(const std::string& fatalText, const std::vector<platform::GameInstall>& prefixes,
                               const std::string& programFolder, const std::string& winePrefixVariable)
{
    // Matched by exact text against the constants of startup.hpp; the obsolete-support text gets
    // no detail.
    if (fatalText == kNoDocumentsFolderText || fatalText == kNoGameFolderText || fatalText == kNoDataFolderText)
        return folderHelp(prefixes, winePrefixVariable);
    if (fatalText == kRunFromDataFolderText)
        return "Program folder: " + programFolder + kEol + "Sims 2 folder: " + gstrDataPath + kEol +
               "What to do: move the program to a folder outside the Sims 2 folder.";
    return {};
}

std::string startupFatalDetail(const std::string& fatalText, const std::string& programFolder)
{
    // getenv gives null when the variable is unset, and that becomes empty text.
    const char* variable = std::getenv("WINEPREFIX");
    return startupFatalDetail(fatalText, platform::examineAllPrefixes(), programFolder, variable ? variable : "");
}

} // namespace app::shell
