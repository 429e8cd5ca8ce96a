// Files committed together: each takes its name whole or not at all, and no
// temporary is left whatever happens between the flush and the renames.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <ctime>

#include <filesystem>
#include <string>

#include "platform/pending_batch.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

std::size_t temporariesIn(const std::string& folder)
{
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        count += platform::isOurTemporaryName(entry.path().filename().string());
    return count;
}

TEST(PendingBatch, CommitsEveryFileInTwoFoldersAndDropsWhatWasTakenBack)
{
    test_support::TempDir dir;
    fs::create_directories(dir.file("a"));
    fs::create_directories(dir.file("b"));
    platform::PendingBatch batch;
    batch.add(dir.file("a/one.package")).write("one");
    batch.add(dir.file("b/two.package")).write("two");
    batch.add(dir.file("a/dropped.package")).write("half");
    batch.dropLast();
    EXPECT_EQ(temporariesIn(dir.path()), 2u);

    const auto outcome = batch.commit();
    ASSERT_EQ(outcome.size(), 2u);
    EXPECT_FALSE(outcome[0]);
    EXPECT_FALSE(outcome[1]);
    EXPECT_EQ(test_support::readFile(dir.file("a/one.package")), "one");
    EXPECT_EQ(test_support::readFile(dir.file("b/two.package")), "two");
    EXPECT_FALSE(fs::exists(dir.file("a/dropped.package")));
    EXPECT_EQ(temporariesIn(dir.path()), 0u);
    EXPECT_TRUE(batch.empty());
}

// Something takes a target's name after the file was written (another
// program, the player): it is never replaced, the copy is absent and said so,
// and the rest of the batch still lands.
TEST(PendingBatch, ANameTakenBeforeTheRenamesIsNeverReplaced)
{
    test_support::TempDir dir;
    platform::PendingBatch batch;
    batch.add(dir.file("first.package")).write("first");
    batch.add(dir.file("taken.package")).write("ours");
    batch.add(dir.file("folder.package")).write("ours too");
    batch.add(dir.file("last.package")).write("last");
    test_support::writeFile(dir.file("taken.package"), "the player's");
    fs::create_directories(dir.file("folder.package/inside"));

    const auto outcome = batch.commit();
    ASSERT_EQ(outcome.size(), 4u);
    EXPECT_FALSE(outcome[0]);
    ASSERT_TRUE(outcome[1]);
    EXPECT_NE(outcome[1]->find("taken.package"), std::string::npos);
    EXPECT_TRUE(outcome[2]);
    EXPECT_FALSE(outcome[3]);
    EXPECT_EQ(test_support::readFile(dir.file("first.package")), "first");
    EXPECT_EQ(test_support::readFile(dir.file("taken.package")), "the player's");
    EXPECT_TRUE(fs::is_directory(dir.file("folder.package/inside")));
    EXPECT_EQ(test_support::readFile(dir.file("last.package")), "last");
    EXPECT_EQ(temporariesIn(dir.path()), 0u);
}

TEST(PendingBatch, ABatchGoneWithoutCommitLeavesNoTemporaryAndClearsStaleOnes)
{
    test_support::TempDir dir;
    // What a killed run left for the same target: one of our names, unheld.
    std::string stale;
    {
        const platform::PendingFile killed(dir.file("x.package"));
        stale = killed.path();
        stale.replace(stale.size() - 10, 6, "zzzzzz");  // ".gladewick-TAG-XXXXXX.tmp"
    }
    test_support::writeFile(stale, "half");
    const timeval twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimes(stale.c_str(), twoMinutesAgo), 0);
    ASSERT_EQ(temporariesIn(dir.path()), 1u);
    {
        platform::PendingBatch batch;
        batch.add(dir.file("x.package")).write("never committed");
        EXPECT_FALSE(fs::exists(stale));
    }
    EXPECT_EQ(temporariesIn(dir.path()), 0u);
    EXPECT_FALSE(fs::exists(dir.file("x.package")));
}

} // namespace
