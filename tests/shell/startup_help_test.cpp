// The detail under a fatal start-up message: what was searched, what to do.
#include "app/shell/startup_help.hpp"

#include <gtest/gtest.h>

#include "platform/game_folders.hpp"

namespace {

using app::shell::startupFatalDetail;

// Builds a GameInstall with only its prefix and source filled and edition "none"; the other fields
// keep their defaults unless a test sets them.
platform::GameInstall prefix(const std::string& folder, const std::string& source)
{
    platform::GameInstall install;
    install.prefix = folder;
    install.source = source;
    install.edition = "none";
    return install;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(StartupHelp, folderChecksListThePrefixesSearchedAndSayWhatToDo)
{
    platform::GameInstall found = prefix("/home/p/.wine", "Wine");
    found.documents = "/home/p/.wine/drive_c/users/p/Documents";
    platform::GameInstall steam = prefix("/games/compatdata/3314070/pfx", "Steam Proton");
    steam.edition = "Legacy Collection";
    // All three folder messages get the same detail: each prefix on its own line with its source
    // in parentheses. Edition "none" reads as no edition recorded, and empty folders read as not
    // found.
    for (const char* fatal : {"Can not find the documents folder!", "Can not find the path to the Sims 2!",
                              "Can not find Sims 2 data path!"}) {
        SCOPED_TRACE(fatal);
        const std::string text = startupFatalDetail(fatal, {found, steam}, "/opt/gladewick");
        EXPECT_TRUE(has(text, "  /home/p/.wine (Wine): no Sims 2 edition recorded; game folder not found; "
                              "documents folder /home/p/.wine/drive_c/users/p/Documents; Sims 2 folder not found\n"))
            << text;
        EXPECT_TRUE(has(text, "  /games/compatdata/3314070/pfx (Steam Proton): Legacy Collection;")) << text;
        EXPECT_TRUE(has(text, "set WINEPREFIX to the prefix where The Sims 2 is installed")) << text;
        EXPECT_TRUE(has(text, "Ultimate Collection")) << text;
        EXPECT_TRUE(has(text, "EA Games/The Sims 2")) << text;
    }
    // With no prefixes and a fourth argument given, the detail says that only that folder was
    // searched and none was found.
    const std::string none = startupFatalDetail("Can not find the path to the Sims 2!", {}, "/opt", "/home/p/games");
    EXPECT_TRUE(has(none, "WINEPREFIX is set, so only /home/p/games")) << none;
    EXPECT_TRUE(has(none, "none found")) << none;
}

TEST(StartupHelp, otherRefusalsTellTheirOwnDetail)
{
    // The data folder named in the detail comes from this global, so it is set before asking.
    gstrDataPath = "/home/p/Documents/EA Games/The Sims 2";
    const std::string inData = startupFatalDetail("Program can not be run from the sims data folder!", {},
                                                  "/home/p/Documents/EA Games/The Sims 2 Tools");
    EXPECT_TRUE(has(inData, "Program folder: /home/p/Documents/EA Games/The Sims 2 Tools\n")) << inData;
    EXPECT_TRUE(has(inData, "Sims 2 folder: /home/p/Documents/EA Games/The Sims 2\n")) << inData;
    // The support version message gets no detail at all.
    EXPECT_EQ(startupFatalDetail("Vell Support DLL version obsolete!\r\n\r\nDLL version found: 1.3", {}, "/opt"), "");
}

} // namespace
