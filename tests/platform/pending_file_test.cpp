// Files written for the user replace their target only when whole, under a
// short temporary name; temporaries of killed runs are cleared away.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/error_trap.hpp"
#include "platform/pending_file.hpp"
#include "platform/winfs.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Counts only the folder's direct entries, hidden temporaries included, so a temporary left beside
// a target raises the count above the expected number.
std::size_t entryCount(const std::string& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Sets both the access and the modification time two minutes back, so the file counts as old when
// stale temporaries are judged; a file left fresh is treated as possibly still being written.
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
        // The temporary carries one of our recognisable names, the same check the stale cleanup
        // and the other tests rely on to find leftovers.
        EXPECT_TRUE(platform::isOurTemporaryName(fs::path(pending.path()).filename().string()));
        test_support::writeFile(pending.path(), "half a");
    }  // not committed: as if the write had failed
    EXPECT_EQ(test_support::readFile(target), "the user's notes");
    // Only the target remains, because the uncommitted temporary was removed when the PendingFile
    // went out of scope.
    EXPECT_EQ(entryCount(dir.path()), 1u);
    {
        platform::PendingFile pending(target);
        test_support::writeFile(pending.path(), "whole");
        pending.commit();
    }
    EXPECT_EQ(test_support::readFile(target), "whole");
    EXPECT_EQ(entryCount(dir.path()), 1u);
    // A target whose folder does not exist fails with RunError as soon as the PendingFile is made,
    // before any bytes are written.
    EXPECT_THROW(platform::PendingFile(dir.file("missing/x.package")), platform::RunError);
}

TEST(PendingFile, ATargetNameAtTheFileSystemsLimitIsCopied)
{
    test_support::TempDir dir;
    test_support::writeFile(dir.file("source"), "package bytes");
    // 247 characters plus the 8 of ".package" give a 255-character name, so a temporary that
    // lengthened the target's name would not fit; the copy must still succeed.
    const std::string longName = std::string(247, 'n') + ".package";
    platform::copyFileAtomic(dir.file("source"), dir.file(longName));
    EXPECT_EQ(test_support::readFile(dir.file(longName)), "package bytes");
    // Two entries, source and target: the temporary was renamed onto the target and none is left
    // behind.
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
    // Exactly two cases are old, unheld and in one of our two name forms, with or without the tag;
    // a difference in case, separator, length, leading dot or suffix keeps the file.
    const Case cases[] = {
        {".gladewick-0badf00d-a1B2c3.tmp", true, false, true},
        {".gladewick-a1B2c3.tmp", true, false, true},                 // of earlier versions
        {".gladewick-0badf00d-d4E5f6.tmp", false, false, false},     // may be in the making
        {".gladewick-0badf00d-g7H8i9.tmp", true, true, false},       // a running copy holds it
        {".gladewick-0BADF00D-a1B2c3.tmp", true, false, false},
        {".gladewick-0badf00d_a1B2c3.tmp", true, false, false},
        {".gladewick-abc.tmp", true, false, false},
        {"gladewick-a1B2c3.tmp", true, false, false},
        {".my.package", true, false, false},
        {"Gladewick_Female_Maid.package", true, false, false},
        // Other programs' hidden files, whatever they look like.
        {".notes.tmp1-2", true, false, false},
        {".session.tmp20261213-1", true, false, false},
        {".x.tmp0-0", true, false, false},
        {".Gladewick_Female_Maid.package.tmp123456-2", true, false, false},
    };
    int holder = -1;
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        test_support::writeFile(path, "bytes");
        if (c.old)
            makeOld(path);
        if (c.held) {
            // An exclusive flock on an open descriptor stands for a running copy that still holds
            // its temporary; the cleanup must skip it even though it is old.
            holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        }
    }
    // The return value is the number of files removed, matching the two cases marked removed.
    EXPECT_EQ(platform::removeStaleTemporaries(dir.path()), 2);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(dir.file(c.name)), !c.removed) << c.name;
    ::close(holder);
}

TEST(PendingFile, AWriteClearsOnlyWhatEarlierWritesOfTheSameTargetLeft)
{
    // In a folder the user chose, other outputs may be in the making: only
    // the temporaries of this very target are cleared.
    test_support::TempDir dir;
    // Real temporary paths for two different targets, taken from PendingFiles dropped uncommitted
    // so that each file can be recreated below as a killed run's leftover.
    std::string mine, theirs;
    {
        platform::PendingFile pending(dir.file("out.bmp"));
        mine = pending.path();
    }
    {
        platform::PendingFile pending(dir.file("other.bmp"));
        theirs = pending.path();
    }
    for (const std::string& path : {mine, theirs}) {
        test_support::writeFile(path, "left by a killed run");
        makeOld(path);
    }
    const std::string legacy = dir.file(".gladewick-a1B2c3.tmp");
    test_support::writeFile(legacy, "left by an earlier version");
    makeOld(legacy);

    // Writing out.bmp clears only the temporaries of out.bmp: the other target's and the tagless
    // older form both survive, since other outputs in the user's folder may be in progress.
    platform::replaceFileWith(dir.file("out.bmp"), "picture");
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(theirs));
    EXPECT_TRUE(fs::exists(legacy));
    EXPECT_EQ(test_support::readFile(dir.file("out.bmp")), "picture");
}

TEST(PendingFile, AFullDiskLeavesTheOldFileAndNoTemporary)
{
    // 200000 bytes is well over the 64 KiB file size limit set in the child below, so each writer
    // runs out of room partway through.
    const std::string big(200000, 'b');
    const std::function<void(const std::string& folder, const std::string& target)> writers[] = {
        [&big](const std::string&, const std::string& target) { platform::replaceFileWith(target, big); },
        [](const std::string& folder, const std::string& target) {
            // Copies from the source.package written one level above the out folder.
            platform::copyFileAtomic(folder + "/../source.package", target);
        },
        [&big](const std::string&, const std::string& target) {
            // A small write that fits comes first, so the failure arrives in a later write rather
            // than the first one.
            platform::PendingFile pending(target);
            pending.write(big.substr(0, 1000));
            pending.write(big);
            pending.commit();
        },
    };
    for (std::size_t k = 0; k < std::size(writers); ++k) {
        test_support::TempDir dir;
        fs::create_directory(dir.file("out"));
        const std::string target = dir.file("out/Gladewick_Female_Maid.package");
        test_support::writeFile(target, "the sound installed package");
        test_support::writeFile(dir.file("source.package"), big);
        // The child returns 0 when the writer threw RunError with kDiskFull, 1 for any other
        // RunError and 2 when nothing threw, so only a disk-full report passes.
        const int status = test_support::inChildWithFileSizeLimit(64 * 1024, [&] {
            try {
                writers[k](dir.file("out"), target);
            } catch (const platform::RunError& e) {
                return e.number() == platform::kDiskFull ? 0 : 1;
            }
            return 2;
        });
        EXPECT_EQ(status, 0) << "writer " << k;
        EXPECT_EQ(test_support::readFile(target), "the sound installed package") << k;
        // One entry means the old target is untouched and the failed temporary was removed.
        EXPECT_EQ(entryCount(dir.file("out")), 1u) << k;
    }
}

TEST(PendingFile, OutputFollowsLinksAndStreamsIntoFifosAndDevices)
{
    test_support::TempDir dir;
    fs::create_directory(dir.file("elsewhere"));
    test_support::writeFile(dir.file("elsewhere/picture.bmp"), "old picture");
    fs::create_symlink("elsewhere/picture.bmp", dir.file("link.bmp"));
    // Writing through a link replaces the file it points to, while the link itself stays a link.
    platform::replaceFileWith(dir.file("link.bmp"), "new picture");
    EXPECT_TRUE(fs::is_symlink(dir.file("link.bmp")));
    EXPECT_EQ(test_support::readFile(dir.file("elsewhere/picture.bmp")), "new picture");
    // Only picture.bmp is in elsewhere, so no temporary was left in the folder the link points
    // into.
    EXPECT_EQ(entryCount(dir.file("elsewhere")), 1u);

    // A link to a file that is not there yet makes that file.
    fs::create_symlink("elsewhere/new.bmp", dir.file("dangling.bmp"));
    platform::replaceFileWith(dir.file("dangling.bmp"), "made");
    EXPECT_EQ(test_support::readFile(dir.file("elsewhere/new.bmp")), "made");

    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = test_support::readFile(dir.file("fifo")); });
    // The fifo is written into, not replaced; the reader thread must already be started, since
    // opening a fifo for writing blocks until a reader opens it.
    platform::replaceFileWith(dir.file("fifo"), "through the pipe");
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_EQ(fs::status(dir.file("fifo")).type(), fs::file_type::fifo);

    // A character device is written in place too, and /dev/null is still a device afterwards.
    platform::replaceFileWith("/dev/null", "nothing");
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);

    fs::create_directory(dir.file("folder"));
    fs::create_symlink("folder", dir.file("folder-link"));
    // A folder, and a link to one, are refused both by usableOutputPath and by replaceFileWith,
    // which throws and leaves the folder as it was.
    for (const char* unusable : {"folder", "folder-link"}) {
        EXPECT_FALSE(platform::usableOutputPath(dir.file(unusable))) << unusable;
        EXPECT_THROW(platform::replaceFileWith(dir.file(unusable), "x"), platform::RunError) << unusable;
        EXPECT_TRUE(fs::is_directory(dir.file(unusable)));
    }
    for (const char* usable : {"link.bmp", "fifo", "new-file.bmp", "elsewhere/picture.bmp"})
        EXPECT_TRUE(platform::usableOutputPath(dir.file(usable))) << usable;
    EXPECT_TRUE(platform::usableOutputPath("/dev/null"));
}

TEST(PendingFile, AWriterMakesTheOutputOnceOrLeavesItAsItWas)
{
    test_support::TempDir dir;
    fs::create_directory(dir.file("out"));
    test_support::writeFile(dir.file("out/picture.bmp"), "old picture");
    fs::create_symlink("out/picture.bmp", dir.file("link.bmp"));
    const std::string scratch = dir.file("scratch.bmp");
    // Our writers replace the file at the path they are given through a
    // temporary of their own.
    const auto writer = [](const std::string& bytes) {
        return [bytes](const std::string& path) {
            if (bytes.empty())
                return false;
            platform::replaceFileWith(path, bytes);
            return true;
        };
    };

    // A failing writer leaves the linked picture unchanged and no stray file in out.
    EXPECT_FALSE(platform::replaceFileByWriter(dir.file("link.bmp"), scratch, writer("")));
    EXPECT_EQ(test_support::readFile(dir.file("out/picture.bmp")), "old picture");
    EXPECT_EQ(entryCount(dir.file("out")), 1u);

    EXPECT_TRUE(platform::replaceFileByWriter(dir.file("link.bmp"), scratch, writer("new picture")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link.bmp")));
    EXPECT_EQ(test_support::readFile(dir.file("out/picture.bmp")), "new picture");
    EXPECT_EQ(entryCount(dir.file("out")), 1u);
    EXPECT_FALSE(fs::exists(scratch));  // a plain file needs no copy

    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = test_support::readFile(dir.file("fifo")); });
    // 3 << 20 is 3145728 bytes; a fifo cannot be replaced, so the writer's result reaches it
    // through a copy, which here takes several pieces.
    EXPECT_TRUE(platform::replaceFileByWriter(dir.file("fifo"), scratch, writer(std::string(3 << 20, 'p'))));
    reader.join();
    EXPECT_EQ(received, std::string(3 << 20, 'p'));  // more than one piece of the copy

    fs::create_directory(dir.file("folder"));
    // A folder target is refused with RunError, as replaceFileWith refuses it.
    EXPECT_THROW(platform::replaceFileByWriter(dir.file("folder"), scratch, writer("x")), platform::RunError);
}

} // namespace
