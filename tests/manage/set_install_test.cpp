// Installing a set file line by line: copies, not-found lines with their
// warning, names that could lead out of the storage folder, and a bad line.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/manage/npc_set.hpp"
#include "app/manage/set_install.hpp"
#include "platform/error_trap.hpp"
#include "tests/builder/builder_fixture.hpp"
#include "tests/manage/manage_fixture.hpp"

namespace {

using test_support::readFile;
using test_support::writeFile;

// install writes the text to set.npcset and runs installSetFile. For each report line, the
// callback first copies any messages shown since the previous line as "box" events. That way
// events keep warnings and report lines in the order they occurred.
class SetInstallTest : public manage_test::ManageTest {
protected:
    builder_test::RecordingMessages messages;
    std::vector<std::string> events;  // report lines and warnings, in order

    app::manage::SetInstallSummary install(const std::string& text)
    {
        writeFile(dir.file("set.npcset"), text);
        return app::manage::installSetFile(dir.file("set.npcset"), messages, [this](const auto& line) {
            for (; shownSeen < messages.shown.size(); ++shownSeen)
                events.push_back("box " + messages.shown[shownSeen]);
            events.push_back(line.reportLine);
        });
    }

private:
    // Index of the first shown message not yet copied into events.
    std::size_t shownSeen = 0;
};

// NPC 201's old installed file is overwritten without a question. NPC 1's installed file is
// untouched because its line names a missing package. The not-found line comes right after its
// warning box.
TEST_F(SetInstallTest, CopiesEachFoundPackageAndReportsTheMissingOne)
{
    const std::string maid = storePackage(0, "blue_maid.package");
    const std::string waiter = storePackage(201, "red_waiter.package");
    writeFile(installed(1), "male maid's, not named in the set");
    writeFile(installed(201), "replaced without a question");

    const auto summary = install("0=blue_maid.package\r\n1=gone.package\r\n201=red_waiter.package\r\n");
    EXPECT_EQ(summary.copied, 2);
    EXPECT_EQ(summary.missing, 1);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "Female Maid - replaced with -> blue_maid.package",
                          "box Replacement Package Not Found!: The replacement package: \r\ngone.package\r\nis used in "
                          "this set, but was not found.",
                          "Male Maid - *File not found!* -> gone.package",
                          "Male Waiter - replaced with -> red_waiter.package",
                      }));
    EXPECT_EQ(readFile(installed(0)), readFile(maid));
    EXPECT_EQ(readFile(installed(201)), readFile(waiter));
    EXPECT_EQ(readFile(installed(1)), "male maid's, not named in the set");
    EXPECT_EQ(savedSimsNames(), (std::vector<std::string>{"Gladewick_Female_Maid.package", "Gladewick_Male_Maid.package",
                                                          "Gladewick_Male_Waiter.package"}));
}

// Every line whose package is found copies again, so the last found package (b) stays installed,
// and the final missing line leaves it alone. events[1] is the report for the second line.
TEST_F(SetInstallTest, TheLastFoundPackageOfAnNpcNamedTwiceStaysInstalled)
{
    storePackage(0, "a.package");
    const std::string b = storePackage(0, "b.package");
    const auto summary = install("0=b.package\r\n0=a.package\r\n0=b.package\r\n0=gone.package\r\n");
    EXPECT_EQ(summary.copied, 3);
    EXPECT_EQ(summary.missing, 1);
    EXPECT_EQ(events.size(), 5u) << "three copied lines, a box and a not-found line";
    EXPECT_EQ(events[1], "Female Maid - replaced with -> a.package");
    EXPECT_EQ(readFile(installed(0)), readFile(b));
    EXPECT_EQ(savedSimsNames(), std::vector<std::string>{"Gladewick_Female_Maid.package"});
}

TEST_F(SetInstallTest, NamesThatLeadOutOfTheStorageFolderAreNotLookedUp)
{
    writeFile(dir.file("program/storage/outside.package"), "a package outside any NPC's folder");
    const std::string absolute = dir.file("program/storage/outside.package");
    // Each of the four names has a path form: "../", an absolute path, a backslash path, and "..".
    // None is looked up even though the file exists, and each gives a box and a not-found line, so
    // 4 × 2 = 8 events. Code 3 is reported as Male Gardener.
    const auto summary = install("0=../outside.package\r\n1=" + absolute + "\r\n2=..\\outside.package\r\n3=..\r\n");
    EXPECT_EQ(summary.copied, 0);
    EXPECT_EQ(summary.missing, 4);
    EXPECT_EQ(events.size(), 8u) << "a warning box and a not-found line each";
    EXPECT_EQ(events[1], "Female Maid - *File not found!* -> ../outside.package");
    EXPECT_EQ(events.back(), "Male Gardener - *File not found!* -> ..");
    EXPECT_TRUE(savedSimsNames().empty());
}

TEST_F(SetInstallTest, ASetWithABadLineInstallsNothing)
{
    // The whole file is checked first: no half-installed set.
    storePackage(0, "a.package");
    storePackage(1, "b.package");
    // Code 51, a line without "=", and a code that overflows each throw before any copy or
    // callback. An empty file installs nothing.
    EXPECT_THROW(install("0=a.package\r\n51=a.package\r\n1=b.package\r\n"), platform::RunError);
    EXPECT_THROW(install("1=b.package\r\njunk without equals\r\n"), platform::RunError);
    EXPECT_THROW(install("0=a.package\r\n99999999999=b.package\r\n"), platform::RunError);
    EXPECT_TRUE(savedSimsNames().empty());
    EXPECT_TRUE(events.empty());

    EXPECT_EQ(install("").copied, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(SetInstallTest, ASetFileLargerThanAnySetIsRefusedWithAMessage)
{
    storePackage(0, "a.package");
    struct Case {
        const char* what;
        std::uint64_t size;
    };
    // The sizes tried are one byte over the limit and a sparse 3 GB file made with resize_file.
    // Each is refused with a single message and no copy. readSetFile returns false and leaves the
    // table unchanged. nullptr is passed because no line may be reported.
    for (const Case c : {Case{"one byte too many", app::manage::kLargestSetFileBytes + 1}, Case{"3 GB, sparse", 3ull << 30}}) {
        messages.shown.clear();
        writeFile(dir.file("big.npcset"), "0=a.package\r\n");
        std::filesystem::resize_file(dir.file("big.npcset"), c.size);
        const auto summary = app::manage::installSetFile(dir.file("big.npcset"), messages, nullptr);
        EXPECT_TRUE(summary.refused) << c.what;
        ASSERT_EQ(messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(messages.shown[0], "Set File Too Large: The set file big.npcset is larger than 1 MB. It is not an "
                                     "NPC set file and was not read.");
        EXPECT_TRUE(savedSimsNames().empty()) << c.what;

        app::manage::NpcSetTable table;
        table.at(5) = "kept.package";
        EXPECT_FALSE(app::manage::readSetFile(dir.file("big.npcset"), table, messages)) << c.what;
        EXPECT_EQ(table.at(0), "");
        EXPECT_EQ(table.at(5), "kept.package");
    }
    // The largest a set may be is read.
    std::string largest = "0=a.package\r\n";
    // Trace: the first line "0=a.package\r\n" is 13 bytes. "1=" and "\r\n" add 4 more, and the n's
    // fill limit − 17, so the total is exactly the limit.
    largest += "1=" + std::string(app::manage::kLargestSetFileBytes - largest.size() - 4, 'n') + "\r\n";
    ASSERT_EQ(largest.size(), app::manage::kLargestSetFileBytes);
    EXPECT_FALSE(install(largest).refused);
    EXPECT_EQ(savedSimsNames(), std::vector<std::string>{"Gladewick_Female_Maid.package"});
}

} // namespace
