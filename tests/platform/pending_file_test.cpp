// Files written for the user replace their target only when whole, under a
// short temporary name; temporaries of killed runs are cleared away.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/error_trap.hpp"
#include "platform/pending_file.hpp"
#include "platform/winfs.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

std::size_t entryCount(const std::string& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

void makeOld(const std::string& path)
{
    const timeval twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimes(path.c_str(), twoMinutesAgo), 0);
}

TEST(PendingFile, ReplacesTheTargetOnlyWhenCommitted)
{
    test_support::TempDir dir;
    const std::string target = dir.file("notes.txt");
    test_support::writeFile(target, "the user's notes");
    {
        platform::PendingFile pending(target);
        EXPECT_TRUE(platform::isOurTemporaryName(fs::path(pending.path()).filename().string()));
        test_support::writeFile(pending.path(), "half a");
    }  // not committed: as if the write had failed
    EXPECT_EQ(test_support::readFile(target), "the user's notes");
    EXPECT_EQ(entryCount(dir.path()), 1u);
    {
        platform::PendingFile pending(target);
        test_support::writeFile(pending.path(), "whole");
        pending.commit();
    }
    EXPECT_EQ(test_support::readFile(target), "whole");
    EXPECT_EQ(entryCount(dir.path()), 1u);
    EXPECT_THROW(platform::PendingFile(dir.file("missing/x.package")), platform::RunError);
}

TEST(PendingFile, ATargetNameAtTheFileSystemsLimitIsCopied)
{
    test_support::TempDir dir;
    test_support::writeFile(dir.file("source"), "package bytes");
    const std::string longName = std::string(247, 'n') + ".package";
    platform::copyFileAtomic(dir.file("source"), dir.file(longName));
    EXPECT_EQ(test_support::readFile(dir.file(longName)), "package bytes");
    EXPECT_EQ(entryCount(dir.path()), 2u);
}

TEST(PendingFile, OnlyOurOwnStaleUnheldTemporariesAreRemoved)
{
    test_support::TempDir dir;
    struct Case {
        const char* name;
        bool old;
        bool held;
        bool removed;
    };
    const Case cases[] = {
        {".gladewick-a1B2c3.tmp", true, false, true},
        {".Gladewick_Female_Maid.package.tmp123456-2", true, false, true},  // of earlier versions
        {".gladewick-d4E5f6.tmp", false, false, false},                     // may be in the making
        {".gladewick-g7H8i9.tmp", true, true, false},                       // a running copy holds it
        {".gladewick-abc.tmp", true, false, false},
        {"gladewick-a1B2c3.tmp", true, false, false},
        {".my.package", true, false, false},
        {"Gladewick_Female_Maid.package", true, false, false},
        {".x.tmp12-", true, false, false},
    };
    int holder = -1;
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        test_support::writeFile(path, "bytes");
        if (c.old)
            makeOld(path);
        if (c.held) {
            holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        }
    }
    EXPECT_EQ(platform::removeStaleTemporaries(dir.path()), 2);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(dir.file(c.name)), !c.removed) << c.name;
    ::close(holder);

    // The next copy into the folder clears what the holder left.
    test_support::writeFile(dir.file("source"), "new");
    platform::copyFileAtomic(dir.file("source"), dir.file("Gladewick_Female_Maid.package"));
    EXPECT_FALSE(fs::exists(dir.file(".gladewick-g7H8i9.tmp")));
    EXPECT_TRUE(fs::exists(dir.file(".gladewick-d4E5f6.tmp")));
}

} // namespace
