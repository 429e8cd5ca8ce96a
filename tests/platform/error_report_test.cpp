/*
 * Tests the error report text, the error log file and the error trap wrapper, all of which read
 * the global error variables. The fixture points the program folder at a fresh temporary folder,
 * sets every error global to known values and removes the folder afterwards, so no test sees
 * another's log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/error_report.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/program_folder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
struct ErrorReportTest : ::testing::Test {
    std::filesystem::path folder;
    void SetUp() override
    {
        // The random seed and the test name in the folder name keep different tests and runs
        // apart.
        folder = std::filesystem::temp_directory_path() /
                 ("gw-report-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        platform::setProgramFolder(folder.string());
        gstrDocumentsPath = "ERROR";
        gstrSims2Path = "/games/sims2/";
        glngErrNumber = 53;
        gstrErrDescription = "File not found";
        gstrErrModule = "modSimsPackage";
        gstrErrProcedure = "gsLoadPackage";
        glngErrLocation = 1000;
        gstrErrData.clear();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
};
} // namespace

TEST_F(ErrorReportTest, hasThirteenLinesWithoutAdditionalData)
{
    // Version, then error number and text, then module, procedure and location, then the three
    // paths, each group followed by a blank line and every line ending in CRLF.
    const std::string expected = "Gladewick - Version 1.00.08\r\n\r\nError: 53\r\nFile not found\r\n\r\n"
                                 "Module: modSimsPackage\r\nProcedure: gsLoadPackage\r\nLocation: 1000\r\n\r\n"
                                 "Install Path: " + folder.string() + "\r\nData Path: ERROR\r\n"
                                 "Sims Path: /games/sims2/\r\n\r\n";
    EXPECT_EQ(platform::composeErrorReport(), expected);
}

TEST_F(ErrorReportTest, appendsAdditionalDataWithoutLineEnd)
{
    gstrErrData = "Filename = /x/y.package";
    const std::string report = platform::composeErrorReport();
    const std::string tail = "\r\n\r\nAdditional Error Data:\r\nFilename = /x/y.package";
    ASSERT_GE(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

TEST_F(ErrorReportTest, logHoldsOnlyTheLatestReportPlusCrLf)
{
    // A longer first log shows that the second write replaces the file rather than appending to
    // it.
    ASSERT_TRUE(platform::writeErrorLog(std::string(500, 'x')));
    gstrErrDescription = "second";
    const std::string report = platform::composeErrorReport();
    ASSERT_TRUE(platform::writeErrorLog(report));
    EXPECT_EQ(test_support::readFile((folder / "errorlog.txt").string()), report + "\r\n");
}

TEST(ErrorTrap, guardedReportsRunErrorAndReturnsFallback)
{
    int calls = 0;
    platform::setErrorTrapHandler([&] { ++calls; });
    // The body sets a location and then throws a run error. guarded must catch it, call the
    // handler once, record the module and procedure, keep the location and return the fallback -1.
    const int result = platform::guarded("modX", "gfDo", -1, []() -> int {
        glngErrLocation = 2000;
        platform::throwRunError(platform::kInputPastEnd, "Input past end of file");
    });
    // Clears the handler so no later trap calls a lambda holding a reference to this test's local
    // counter.
    platform::setErrorTrapHandler({});
    EXPECT_EQ(result, -1);
    EXPECT_EQ(calls, 1);
    // The run error kInputPastEnd is stored as number 62.
    EXPECT_EQ(glngErrNumber, 62);
    EXPECT_EQ(gstrErrModule, "modX");
    EXPECT_EQ(gstrErrProcedure, "gfDo");
    EXPECT_EQ(glngErrLocation, 2000);
}
