// The console against special files, failing writes and hostile names: every
// case ends in its message or exit status, never an abort or a hang, and the
// user's own file is never destroyed by a command that fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <string>

#include "demo/demo_environment.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/package_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using test_support::quoted;
using test_support::readFile;

using Result = test_support::CliResult;

// Runs each command in its temp folder, which is also the program folder, so the gladewick folder,
// stdout.txt and stderr.txt all show up in entries().
class HostileFilesCliTest : public ::testing::Test {
protected:
    /// Runs gladewick-cli in the temp folder (its program folder there too),
    /// after prelude (shell settings such as limits); a hang ends in a
    /// timeout's status instead of holding the tests up.
    Result cli(const std::string& arguments, const std::string& prelude = "") const
    {
        return test_support::runCliIn(dir.path(), arguments, dir.path(), prelude);
    }
    std::string errorLog() const { return readFile(dir.file("gladewick/errorlog.txt")); }
    /// Names of the entries of the temp folder, one line each, sorted.
    std::string entries() const { return test_support::entryNames(dir.path()); }

    test_support::TempDir dir;
};

// A folder, a named pipe, a link to /dev/zero and /dev/zero itself: none is a plain file, so pack
// must refuse each with status 1 and the exact message while out.package stays as it was.
TEST_F(HostileFilesCliTest, PackRefusesInputsThatAreNoPlainFile)
{
    fs::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.file("zero"));
    test_support::writeFile(dir.file("out.package"), "the user's package");
    // The link named zero shows that a link to a device is refused like the device itself.
    for (const char* input : {"folder", "fifo", "zero", "/dev/zero"}) {
        const Result run = cli(std::string("pack out.package 49596978:1C0532FA:00000001:00000000=") + input);
        EXPECT_EQ(run.status, 1) << input << run.err;
        EXPECT_EQ(run.err, std::string("Cannot read ") + input + "\n");
        EXPECT_EQ(readFile(dir.file("out.package")), "the user's package");
    }
}

TEST_F(HostileFilesCliTest, AFailingPackLeavesTheExistingPackageWhole)
{
    test_support::writeFile(dir.file("big.bin"), std::string(200000, 'b'));
    test_support::writeFile(dir.file("out.package"), "the user's package");
    // The file size limit stands in for a full disk: the write fails part way.
    const Result run = cli("pack out.package 49596978:1C0532FA:00000001:00000000=big.bin", "trap '' XFSZ; ulimit -f 64;");
    EXPECT_EQ(run.status, 3) << run.out << run.err;
    // The error report names the save routine that failed.
    EXPECT_NE(run.err.find("Procedure: gsSavePackageFileNoCompB"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(dir.file("out.package")), "the user's package");
    // No temporary is left beside it.
    EXPECT_EQ(entries(), "big.bin\ngladewick\nout.package\nstderr.txt\nstdout.txt\n");

    // A missing parent folder is not refused up front: it ends as status 3 with "Path not found"
    // in the report.
    const Result intoFolder = cli("pack missing/out.package 49596978:1C0532FA:00000001:00000000=big.bin");
    EXPECT_EQ(intoFolder.status, 3);
    EXPECT_NE(intoFolder.err.find("Path not found"), std::string::npos) << intoFolder.err;

    const Result written = cli("pack out.package 49596978:1C0532FA:00000001:00000000=big.bin");
    EXPECT_EQ(written.status, 0) << written.err;
    // Without the limit the same pack succeeds: 96 bytes before the data, 200000 of data and one
    // 24-byte index entry, as the 72 bytes for three entries in the inspect test show.
    EXPECT_EQ(fs::file_size(dir.file("out.package")), 96u + 200000u + 24u);
}

TEST_F(HostileFilesCliTest, AFailingExtractLeavesTheOutputFileAlone)
{
    test_support::PackageBuilder().add("49596978", "1C0532FA", "00000001", std::string(200000, 'm')).writeTo(
        dir.file("big.package"));
    test_support::writeFile(dir.file("notes.txt"), "the user's notes");
    // Same limit as for pack, but extract reports the failed write as an ordinary error, status 1
    // with "Cannot write", not status 3.
    const Result run = cli("extract big.package 49596978 -o notes.txt", "trap '' XFSZ; ulimit -f 64;");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "Cannot write notes.txt\n");
    EXPECT_EQ(readFile(dir.file("notes.txt")), "the user's notes");
    EXPECT_EQ(entries(), "big.package\ngladewick\nnotes.txt\nstderr.txt\nstdout.txt\n");
}

TEST_F(HostileFilesCliTest, AFailingPreviewLeavesTheOutputFileAlone)
{
    test_support::PackageBuilder().add("49596978", "1C0532FA", "00000001", "no texture here").writeTo(
        dir.file("plain.package"));
    test_support::writeFile(dir.file("notes.txt"), "the user's notes");
    ASSERT_EQ(::mkfifo(dir.file("fifo.package").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.file("zero.package"));
    // A package with no texture, a pipe, a link to /dev/zero and /dev/zero itself: each must end
    // in status 1 with notes.txt untouched.
    for (const char* package : {"plain.package", "fifo.package", "zero.package", "/dev/zero"}) {
        const Result run = cli(std::string("preview ") + package + " -o notes.txt");
        EXPECT_EQ(run.status, 1) << package << run.err;
        EXPECT_EQ(readFile(dir.file("notes.txt")), "the user's notes") << package;
    }
}

// Built without GLADEWICK_MEMORY_LIMITS_WORK the test is skipped, because the address sanitizer's
// reserved address space exceeds any limit set here.
TEST_F(HostileFilesCliTest, OutOfMemoryIsReportedAsErrorSeven)
{
#ifndef GLADEWICK_MEMORY_LIMITS_WORK
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
    // 1 GB (sparse) as one resource, read whole under a 400 MB address space.
    {
        test_support::writeFile(dir.file("huge.bin"), "");
        // resize_file extends the empty file to 1u << 30 = 1073741824 bytes without writing them,
        // so the disk holds almost nothing.
        fs::resize_file(dir.file("huge.bin"), 1u << 30);
    }
    // In bash, ulimit -v counts kilobytes, so 400000 leaves about 400 MB, less than half of the
    // single resource pack must read.
    const Result run = cli("pack out.package 49596978:1C0532FA:00000001:00000000=huge.bin", "ulimit -v 400000;");
    EXPECT_EQ(run.status, 3) << run.out << run.err;
    EXPECT_NE(errorLog().find("Error: 7\r\nOut of memory\r\n"), std::string::npos) << errorLog();
    // The failed pack must leave no output file, not even a partial one.
    EXPECT_FALSE(fs::exists(dir.file("out.package")));
#endif
}

// Builds for NPC 0 from the female-maid skin under the given name, without --install, so only the
// stored file is written.
class HostileNamesCliTest : public ::testing::Test {
protected:
    void SetUp() override { demo = demo::writeDemoEnvironment(dir.file("prefix")); }
    test_support::CliRun build(const std::string& name) const
    {
        return test_support::runCli("build --npc 0 --skin " + quoted(demo.skin("female-maid")->path) + " --name " +
                                        quoted(name),
                                    "HOME=" + quoted(dir.path()) + " XDG_DATA_HOME=" + quoted(dir.file("xdg")) +
                                        " WINEPREFIX=" + quoted(demo.prefix));
    }
    test_support::TempDir dir;
    demo::DemoEnvironment demo;
};

TEST_F(HostileNamesCliTest, NamesThatCannotBeAStoredFileAreWrongUsage)
{
    const std::string storage = dir.file("xdg") + "/gladewick/storage/female_maid/";
    // Hidden names, the two dot entries and names whose file name would pass 255 characters are
    // all wrong usage (2); 248 + 8 for ".package" is 256, and 256 + ".package" is over even though
    // the name already has the extension.
    for (const std::string& name : {std::string(".hidden"), std::string("."), std::string(".."),
                                   std::string(248, 'n'), std::string(1000, 'n'), std::string(256, 'n') + ".package"})
        EXPECT_EQ(build(name).status, 2) << name.substr(0, 20) << name.size();
    // The longest name that fits: 247 characters and ".package" make 255.
    const std::string longest(247, 'n');
    const test_support::CliRun run = build(longest);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(fs::exists(storage + longest + ".package"));
    // A name that already ends in ".package" gets no second extension, so 247 + 8 = 255 is stored
    // exactly as typed.
    const std::string withExtension = std::string(247, 'm') + ".package";
    EXPECT_EQ(build(withExtension).status, 0);
    EXPECT_TRUE(fs::exists(storage + withExtension));
}

TEST_F(HostileNamesCliTest, StaleTemporariesOfKilledRunsAreClearedAtStartUp)
{
    const std::string savedSims = demo.dataPath + "/SavedSims/";
    const std::string store = dir.file("xdg") + "/gladewick/storage/female_maid/";
    fs::create_directories(store);
    fs::create_directories(savedSims);
    // Stale names follow the .gladewick-...tmp pattern, with one or two parts between, in both
    // folders; young has the same pattern but keeps its current time, so a run still writing it is
    // left alone.
    const std::string stale[] = {savedSims + ".gladewick-a1B2c3.tmp", savedSims + ".gladewick-01234567-a1B2c3.tmp",
                                 store + ".gladewick-89abcdef-d4E5f6.tmp"};
    const std::string young = store + ".gladewick-01234567-g7H8i9.tmp";
    // Hidden files of other programs look like temporaries but are not ours.
    const std::string others[] = {savedSims + ".notes.tmp1-2", savedSims + ".session.tmp20261213-1",
                                  store + ".x.tmp0-0"};
    // Aged just like the stale ones, so only their names keep them from being cleared.
    for (const std::string& path : others) {
        test_support::writeFile(path, "not ours");
        // utimes sets both the access time and the modification time to two minutes ago.
        const timeval twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
        ASSERT_EQ(::utimes(path.c_str(), twoMinutesAgo), 0);
    }
    for (const std::string& path : stale) {
        test_support::writeFile(path, "partial package");
        const timeval twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
        ASSERT_EQ(::utimes(path.c_str(), twoMinutesAgo), 0);
    }
    test_support::writeFile(young, "being written");
    // The clearing happens at start-up, so any run that succeeds is enough; resolve is enough
    // here.
    EXPECT_EQ(test_support::runCli("resolve --skin " + quoted(demo.skin("female-maid")->path),
                                   "HOME=" + quoted(dir.path()) + " XDG_DATA_HOME=" + quoted(dir.file("xdg")) +
                                       " WINEPREFIX=" + test_support::quoted(demo.prefix))
                  .status,
              0);
    for (const std::string& path : stale)
        EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(young));
    for (const std::string& path : others)
        EXPECT_EQ(test_support::readFile(path), "not ours") << path;
}

} // namespace
