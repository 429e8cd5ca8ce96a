// The start-up checks without a window: fatal texts, their order, SavedSims,
// the program folder check and the support version check.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/shell/startup.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/program_folder.hpp"

namespace fs = std::filesystem;
using app::shell::runStartupChecks;

namespace {

// Gives each test its own folder tree and points the start-up seams at fixture members. A test
// changes a member and then calls check().
class StartupChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the running test and emptied first, so files left by an
        // earlier run cannot change a result.
        m_root = fs::temp_directory_path() /
                 ("gladewick_startup_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "Documents/EA Games/The Sims 2");
        fs::create_directories(m_root / "Game");
        fs::create_directories(m_root / "Program");
        documents = (m_root / "Documents").string();
        // sims2 keeps a trailing slash; the other paths do not.
        sims2 = (m_root / "Game").string() + "/";
        data = documents + "/EA Games/The Sims 2";
        program = (m_root / "Program").string();
        platform::setProgramFolder(program);
    }
    void TearDown() override { fs::remove_all(m_root); }

    app::shell::StartupSeams seams()
    {
        // The lambdas capture this and read the members when runStartupChecks calls them, not when
        // seams() builds them. University and Nightlife are always reported as not found.
        return {[this] {
                    gstrDocumentsPath = documents;
                    gstrSims2Path = sims2;
                    gstrUniversityPath = kNotFound;
                    gstrNightlifePath = kNotFound;
                    gstrDataPath = data;
                },
                [this] { return version; }};
    }
    // Returns the fatal text, or nullopt when every check passes.
    std::optional<std::string> check() { return runStartupChecks(program, seams()); }
    bool savedSimsExists() const { return fs::is_directory(data + "/SavedSims"); }

    fs::path m_root;
    std::string documents, sims2, data, program;
    double version = 1.31;
};

TEST_F(StartupChecks, MissingFoldersAreFatalAndTheFirstMissingOneIsNamed)
{
    struct Case {
        bool noDocuments, noGame, noData;
        const char* text;
    };
    const Case cases[] = {
        {true, false, false, "Can not find the documents folder!"},
        {true, true, true, "Can not find the documents folder!"},
        {false, true, false, "Can not find the path to the Sims 2!"},
        {false, true, true, "Can not find the path to the Sims 2!"},
        {false, false, true, "Can not find Sims 2 data path!"},
    };
    // The real path is kept because data is overwritten in each case, while the SavedSims
    // assertion must look at the real folder.
    const std::string realData = data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        documents = c.noDocuments ? kNotFound : (m_root / "Documents").string();
        sims2 = c.noGame ? kNotFound : (m_root / "Game").string() + "/";
        data = c.noData ? kNotFound : realData;
        EXPECT_EQ(check(), std::optional<std::string>(c.text));
        EXPECT_FALSE(fs::exists(realData + "/SavedSims")) << "folder checks come before SavedSims";
    }
}

TEST_F(StartupChecks, PassingStartCreatesSavedSimsAndSetsTheLastMarker)
{
    ASSERT_FALSE(savedSimsExists());
    EXPECT_EQ(check(), std::nullopt);
    EXPECT_TRUE(savedSimsExists());
    // glngErrLocation holds the last stage reached; a clean start ends at 3000.
    EXPECT_EQ(glngErrLocation, 3000);
    EXPECT_EQ(check(), std::nullopt) << "an existing SavedSims is accepted";
}

TEST_F(StartupChecks, AFileNamedSavedSimsIsLeftAlone)
{
    std::ofstream(data + "/SavedSims") << "x";
    // A file in SavedSims' place passes and is neither removed nor replaced by a folder.
    EXPECT_EQ(check(), std::nullopt);
    EXPECT_TRUE(fs::is_regular_file(data + "/SavedSims"));
}

TEST_F(StartupChecks, SavedSimsThatCannotBeMadeIsAnUnexpectedFailureAtStage2000)
{
    // The data "folder" is a plain file, so nothing can be created inside it.
    std::ofstream(m_root / "blocker") << "x";
    data = (m_root / "blocker").string();
    try {
        check();
        ADD_FAILURE() << "expected a RunError";
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.number(), platform::kPathFileAccess);
        // 2000 is the SavedSims stage, earlier than the 3000 reached once the version stage runs.
        EXPECT_EQ(glngErrLocation, 2000);
    }
}

TEST(ProgramFolderCheck, ComparesTextIgnoringCase)
{
    const std::string data = "/home/p/Documents/EA Games/The Sims 2";
    struct Case {
        std::string program;
        bool refused;
    };
    // The comparison is on text alone. A sibling whose name merely extends the data folder's name
    // is refused, the parent is not, and an empty program folder is never refused.
    const Case cases[] = {
        {data, true},
        {data + "/Tools/Gladewick", true},
        {data + " Tools", true},  // a sibling that merely starts with the same text
        {"/HOME/P/documents/ea games/THE SIMS 2/x", true},
        {"/home/p/Documents/EA Games", false},
        {"/home/p/.local/share/gladewick", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::shell::programInDataFolder(c.program, data), c.refused) << c.program;
}

TEST_F(StartupChecks, ProgramInsideOrBesideTheDataFolderIsRefusedAfterSavedSimsIsMade)
{
    const std::string text = "Program can not be run from the sims data folder!";
    for (const std::string& where : {data + "/Gladewick", data + " Helpers"}) {
        program = where;
        EXPECT_EQ(check(), std::optional<std::string>(text)) << where;
    }
    // SavedSims exists afterwards, so it is made before the program folder is judged.
    EXPECT_TRUE(savedSimsExists());
}

TEST_F(StartupChecks, SupportVersionBelow131IsRefusedWithItsShortestForm)
{
    struct Case {
        double version;
        const char* found;  // nullptr: accepted
    };
    // The version is printed in its shortest form: 1.3 rather than 1.30, and 0.0 as "0". NaN is
    // refused too; a plain version < 1.31 test would miss it, since every comparison with NaN is
    // false.
    const Case cases[] = {
        {1.31, nullptr},
        {2.0, nullptr},
        {1.3, "1.3"},
        {1.309, "1.309"},
        {0.0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        version = c.version;
        const auto fatal = check();
        if (!c.found) {
            EXPECT_EQ(fatal, std::nullopt) << c.version;
            continue;
        }
        EXPECT_EQ(fatal, std::optional<std::string>(std::string("Vell Support DLL version obsolete!\r\n\r\n"
                                                                "DLL version found: ") +
                                                    c.found + "\r\nDLL version required: 1.31"));
    }
}

TEST_F(StartupChecks, ProgramFolderIsCheckedBeforeTheSupportVersion)
{
    program = data;
    version = 1.0;
    // Both checks would fail here, and the program folder message is the one returned.
    EXPECT_EQ(check(), std::optional<std::string>("Program can not be run from the sims data folder!"));
}

TEST_F(StartupChecks, FailingSupportCodeIsAnUnexpectedFailureAtStage3000)
{
    auto s = seams();
    // The seam throws instead of returning a version. The RunError must reach the caller with the
    // location left at 3000.
    s.supportVersion = []() -> double { platform::throwRunError(platform::kFileNotFound, "File not found"); };
    EXPECT_THROW(runStartupChecks(program, s), platform::RunError);
    EXPECT_EQ(glngErrLocation, 3000);
}

} // namespace
