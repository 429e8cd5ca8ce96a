// The one message a folder search shows for the packages it skipped.
#include <gtest/gtest.h>

#include "platform/message_service.hpp"

namespace {

// Five entries share one error text. With no limit, the first two appear in order under the
// heading, each as path, colon and error, and no line end follows the last one.
TEST(DamagedFilesText, NamesEachFileWithItsErrorAndCutsLongLists)
{
    std::vector<platform::DamagedFile> files;
    for (int k = 0; k < 5; ++k)
        files.push_back({"/d/" + std::to_string(k) + ".package", "Input past end of file"});
    EXPECT_EQ(platform::damagedFilesText({files.begin(), files.begin() + 2}),
              "These packages could not be read and were skipped:\n"
              "\n/d/0.package: Input past end of file"
              "\n/d/1.package: Input past end of file");
    // With a limit of 3, entries 0 to 2 are listed, and the two left over collapse into a final
    // "... and 2 more" line.
    const std::string cut = platform::damagedFilesText(files, 3);
    EXPECT_NE(cut.find("/d/2.package"), std::string::npos);
    EXPECT_EQ(cut.find("/d/3.package"), std::string::npos);
    EXPECT_EQ(cut.substr(cut.rfind('\n') + 1), "... and 2 more");
}

} // namespace
