// The manage window's steps: what is shown for an NPC, Install with its two
// questions, Delete of a stored package, Remove of the installed one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "app/manage/manage_logic.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "platform/error_trap.hpp"
#include "tests/builder/builder_fixture.hpp"
#include "tests/manage/manage_fixture.hpp"

namespace {

using app::manage::InstalledKind;
using app::manage::Outcome;
using platform::Answer;
using test_support::readFile;
using test_support::writeFile;

class ManageLogicTest : public manage_test::ManageTest {
protected:
    builder_test::RecordingMessages messages;
    // Keeps only the confirmation questions and strips the 16-character "Confirm Action: " prefix.
    // rfind with position 0 tests for the prefix only.
    std::vector<std::string> questions() const
    {
        std::vector<std::string> asked;
        for (const auto& shown : messages.shown)
            if (shown.rfind("Confirm Action: ", 0) == 0)
                asked.push_back(shown.substr(16));
        return asked;
    }
};

// With nothing stored or installed, the placeholder text is shown. Afterwards only .package names
// are listed, in any letter case and sorted, while notes.txt is left out. The installed file's
// name and skin come from its records, and no message is shown.
TEST_F(ManageLogicTest, ShowsStoredPackagesAndTheInstalledRecordsEntries)
{
    auto data = app::manage::readNpcData(0, messages);
    EXPECT_TRUE(data.storedPackages.empty());
    EXPECT_EQ(data.installed, InstalledKind::None);
    EXPECT_EQ(data.savedFilename, "(No replacement package currently installed.)");

    storePackage(0, "blue maid.package", "DemoMaid.package");
    storePackage(0, "b.PACKAGE");
    writeFile(gfstrGetSavePath(0) + "/notes.txt", "not listed");
    writeFile(installed(0), packageBytes(0, "blue maid.package", "DemoMaid.package"));
    data = app::manage::readNpcData(0, messages);
    EXPECT_EQ(data.storedPackages, (std::vector<std::string>{"b.PACKAGE", "blue maid.package"}));
    EXPECT_EQ(data.installed, InstalledKind::Sound);
    EXPECT_EQ(data.savedFilename, "blue maid.package");
    EXPECT_EQ(data.skinPackage, "DemoMaid.package");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(trap.empty());
}

// Five damaged forms are tried: the record at index 2 dropped, the same record doubled, the file
// cut in half, a file that is not a package, and an empty file. Each one reads as Corrupt with a
// single error message and never reaches the error trap. Remove still deletes it after a yes.
TEST_F(ManageLogicTest, AnInstalledFileThatIsNoSoundPackageIsShownCorruptAndCanBeRemoved)
{
    const std::string sound = packageBytes(0, "a.package", "s.package");
    const std::string damaged[] = {
        packageBytes(0, "a.package", "s.package", 0),
        packageBytes(0, "a.package", "s.package", 2),
        sound.substr(0, sound.size() / 2),
        "not a package at all",
        "",
    };
    for (const std::string& bytes : damaged) {
        writeFile(installed(0), bytes);
        // Cleared on each round, so the single-message check sees only this read.
        messages.shown.clear();
        const auto data = app::manage::readNpcData(0, messages);
        EXPECT_EQ(data.installed, InstalledKind::Corrupt);
        EXPECT_EQ(data.savedFilename, "*** PACKAGE CORRUPT ***");
        EXPECT_EQ(messages.shown, std::vector<std::string>{"ERROR: Package file corrupt!!!"});
        EXPECT_TRUE(trap.empty()) << "a damaged installed file must never reach the error trap";

        messages.answers = {Answer::Yes};
        EXPECT_EQ(app::manage::removeInstalled(0, messages), Outcome::Done);
        EXPECT_FALSE(std::filesystem::exists(installed(0)));
    }
}

// Answers are used up in order. A first install asks one question. An install over an existing
// file asks a second question before overwriting, and declining either question leaves the earlier
// file in place.
TEST_F(ManageLogicTest, InstallAsksFirstAndAgainBeforeOverwriting)
{
    const std::string first = storePackage(201, "one.package");
    const std::string second = storePackage(201, "two.package");

    messages.answers = {Answer::No};
    EXPECT_EQ(app::manage::installStored(201, "one.package", messages), Outcome::Declined);
    EXPECT_FALSE(std::filesystem::exists(installed(201)));

    messages.shown.clear();
    messages.answers = {Answer::Yes};
    EXPECT_EQ(app::manage::installStored(201, "one.package", messages), Outcome::Done);
    EXPECT_EQ(readFile(installed(201)), readFile(first));
    EXPECT_EQ(questions(), std::vector<std::string>{"Move this package file into the game now?"});

    messages.shown.clear();
    messages.answers = {Answer::Yes, Answer::No};
    EXPECT_EQ(app::manage::installStored(201, "two.package", messages), Outcome::Declined);
    EXPECT_EQ(readFile(installed(201)), readFile(first));
    EXPECT_EQ(questions().back(), "A replacement package for this NPC already exists, overwrite it with the new one?");

    messages.answers = {Answer::Yes, Answer::Yes};
    EXPECT_EQ(app::manage::installStored(201, "two.package", messages), Outcome::Done);
    EXPECT_EQ(readFile(installed(201)), readFile(second));
    // Copied through a temporary name; nothing but the package is left.
    EXPECT_EQ(savedSimsNames(), std::vector<std::string>{"Gladewick_Male_Waiter.package"});
}

// Deleting a read-only stored file succeeds once it is confirmed. Removing a read-only installed
// file is expected to throw RunError and leave the file in place.
TEST_F(ManageLogicTest, DeleteClearsAttributesButRemoveOfAReadOnlyPackageFails)
{
    const std::string stored = storePackage(0, "ro.package");
    ::chmod(stored.c_str(), 0444);
    messages.answers = {Answer::No};
    EXPECT_EQ(app::manage::deleteStored(0, "ro.package", messages), Outcome::Declined);
    EXPECT_TRUE(std::filesystem::exists(stored));
    EXPECT_EQ(messages.shown.back(), "Confirm Action: Permanently destroy file:\r\nro.package\r\n\r\nAre you sure?");
    messages.answers = {Answer::Yes};
    EXPECT_EQ(app::manage::deleteStored(0, "ro.package", messages), Outcome::Done);
    EXPECT_FALSE(std::filesystem::exists(stored));

    messages.shown.clear();
    // No answer is queued here, and with nothing installed no question may be shown at all.
    EXPECT_EQ(app::manage::removeInstalled(0, messages), Outcome::Declined);
    EXPECT_TRUE(messages.shown.empty()) << "nothing installed: no question";

    writeFile(installed(0), packageBytes(0, "a.package", "s.package"));
    ::chmod(installed(0).c_str(), 0444);
    messages.answers = {Answer::Yes};
    EXPECT_THROW(app::manage::removeInstalled(0, messages), platform::RunError);
    EXPECT_TRUE(std::filesystem::exists(installed(0)));

    // A stored name that climbs out of the NPC's folder throws RunError.
    EXPECT_THROW(app::manage::installStored(0, "../../x.package", messages), platform::RunError);
}

TEST_F(ManageLogicTest, DeletingAStoredLinkRemovesTheLinkAndLeavesWhatItNames)
{
    // A read-only file outside the store keeps its bytes and its attributes.
    const std::string outside = dir.file("outside.package");
    writeFile(outside, "somebody else's package");
    ::chmod(outside.c_str(), 0444);
    const std::string link = gfstrGetSavePath(0) + "/linked.package";
    std::filesystem::create_symlink(outside, link);
    messages.answers = {Answer::Yes};
    EXPECT_EQ(app::manage::deleteStored(0, "linked.package", messages), Outcome::Done);
    // symlink_status checks the link itself, so a link left behind would be seen even if its
    // target were gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    EXPECT_EQ(readFile(outside), "somebody else's package");
    struct stat info {};
    ASSERT_EQ(::stat(outside.c_str(), &info), 0);
    // The target's mode bits are still 0444, so deleting the link did not change the attributes of
    // the file it points to.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

} // namespace
