/*
 * Checks the uncompressed package writer from end to end. Each test builds a PackageFile in memory
 * and saves it with gsSavePackageFileNoCompB to a file in a fresh temporary folder. It then reads
 * the raw bytes back or reopens the file with gsOpenPackageFile. The fixture's TrapRecorder
 * collects the errors the writer reports, so a test can demand that none, or exactly the expected
 * ones, arrived. A folder of the same name imitates a blocked target, and the writer keeps
 * retrying until the folder disappears or its attempts run out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "platform/error_trap.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/trap_recorder.hpp"

namespace {
struct PackageWriterTest : ::testing::Test {
    test_support::TempDir dir;
    test_support::TrapRecorder trap;
    // Each test writes to the same name inside its own temporary folder; this works only because
    // dir is declared first and so is built before path reads it.
    std::string path = dir.file("out.package");
};

// Three resources of one type and group, with data of 10, 20 and 30 bytes. After the 96-byte
// header their data sit at 96..106, 106..126 and 126..156.
PackageFile threeResources(std::int32_t indexMinor)
{
    PackageFile package;
    gsCreateDefaultPackageHeader(package.Header);
    package.Header.IndexMinorVersion = indexMinor;
    for (int i = 1; i <= 3; ++i) {
        PackageResource r;
        r.TypeID = gfstr4HexToSimsID("AC4F8687");
        r.GroupID = gfstr4HexToSimsID("1C0532FA");
        r.InstanceID = gfstr4HexToSimsID("0000000" + std::to_string(i));
        r.ResourceID = gfstr4HexToSimsID("FF00000" + std::to_string(i));
        r.Data = std::string(static_cast<std::size_t>(10 * i), static_cast<char>('a' + i));
        package.Resources.push_back(r);
    }
    return package;
}

std::int32_t fieldAt(const std::string& bytes, std::size_t offset) { return gflngBytesToLong(bytes.substr(offset, 4)); }
} // namespace

TEST_F(PackageWriterTest, laysOutHeaderDataAndIndex)
{
    // With minor version 2 each index entry is 24 bytes, so the file is 156 + 3 * 24 = 228 bytes.
    // With minor version 1 it is 20 bytes, giving 156 + 60 = 216.
    const struct {
        std::int32_t indexMinor;
        std::size_t fileSize, entrySize;
    } cases[] = {{2, 228, 24}, {1, 216, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indexMinor);
        PackageFile package = threeResources(c.indexMinor);
        gsSavePackageFileNoCompB(path, package);
        const std::string file = test_support::readFile(path);
        ASSERT_EQ(file.size(), c.fileSize);
        EXPECT_EQ(file.substr(0, 4), "DBPF");
        EXPECT_EQ(fieldAt(file, 4), 1);
        EXPECT_EQ(fieldAt(file, 32), 7);
        EXPECT_EQ(fieldAt(file, 36), 3);
        // The index offset is 156, which is the 96-byte header plus 10 + 20 + 30 data bytes.
        EXPECT_EQ(fieldAt(file, 40), 156);
        EXPECT_EQ(fieldAt(file, 44), static_cast<std::int32_t>(3 * c.entrySize));
        // The header records the minor version it was given, which is what decides the entry size.
        EXPECT_EQ(fieldAt(file, 60), c.indexMinor);
        const std::int32_t offsets[] = {96, 106, 126};
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t entry = 156 + k * c.entrySize;
            // In both layouts the last two longs of an entry hold the data offset and size, so
            // they are found counting back from the entry's end.
            EXPECT_EQ(fieldAt(file, entry + c.entrySize - 8), offsets[k]);
            EXPECT_EQ(fieldAt(file, entry + c.entrySize - 4), static_cast<std::int32_t>(10 * (k + 1)));
        }
        // Saving also fills in the header counts and the Index list of the object passed in, not
        // only the file.
        EXPECT_EQ(package.Header.IndexCount, 3);
        EXPECT_EQ(package.Header.IndexOffset, 156);
        ASSERT_EQ(package.Index.size(), 3u);
        EXPECT_EQ(package.Index[2].Offset, 126);
    }
    EXPECT_TRUE(trap.empty());
    EXPECT_EQ(gstrErrData, "");
}

TEST_F(PackageWriterTest, emptyPackageIsJustTheHeader)
{
    PackageFile package;
    gsCreateDefaultPackageHeader(package.Header);
    gsSavePackageFileNoCompB(path, package);
    const std::string file = test_support::readFile(path);
    // With no resources the index starts right where the data would, at 96, and has zero entries
    // and zero bytes.
    ASSERT_EQ(file.size(), 96u);
    EXPECT_EQ(fieldAt(file, 36), 0);
    EXPECT_EQ(fieldAt(file, 40), 96);
    EXPECT_EQ(fieldAt(file, 44), 0);
}

TEST_F(PackageWriterTest, readsBackWhatItWroteAndLeavesNoOldTail)
{
    test_support::writeFile(path, std::string(5000, 'Z'));  // an older, longer file
    PackageFile written = threeResources(2);
    gsSavePackageFileNoCompB(path, written);
    // A size of 228 rather than 5000 shows that the old, longer content was truncated rather than
    // overwritten in place.
    EXPECT_EQ(test_support::readFile(path).size(), 228u);

    PackageFile read;
    gsOpenPackageFile(path, read);
    ASSERT_TRUE(trap.empty());
    ASSERT_EQ(read.Resources.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(read.Resources[k].InstanceID, written.Resources[k].InstanceID);
        EXPECT_EQ(read.Resources[k].ResourceID, written.Resources[k].ResourceID);
        EXPECT_EQ(read.Resources[k].Data, written.Resources[k].Data);
    }
}

TEST_F(PackageWriterTest, emptyPathWritesNothing)
{
    PackageFile package = threeResources(2);
    // An empty path is dropped silently, with no reported error and no file created.
    gsSavePackageFileNoCompB("", package);
    EXPECT_TRUE(trap.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(PackageWriterTest, waitsForABlockedTarget)
{
    // A folder standing where the file goes refuses the open like a locked file.
    std::filesystem::create_directory(path);
    // This thread removes the folder after 600 ms, well inside the retry window, so a later
    // attempt of the save succeeds.
    std::thread unblock([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        std::filesystem::remove(path);
    });
    PackageFile package = threeResources(2);
    gsSavePackageFileNoCompB(path, package);
    unblock.join();
    EXPECT_TRUE(trap.empty());
    EXPECT_EQ(test_support::readFile(path).size(), 228u);
}

TEST_F(PackageWriterTest, givesUpAfterThirteenAttempts)
{
    std::filesystem::create_directory(path);
    PackageFile package = threeResources(2);
    const auto start = std::chrono::steady_clock::now();
    gsSavePackageFileNoCompB(path, package);
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(trap.errors().size(), 1u);
    // A target that stays blocked is reported once, as number 75, at location 1000, with the file
    // name in the error data.
    EXPECT_EQ(trap.errors()[0].number, 75);
    EXPECT_EQ(trap.errors()[0].procedure, "gsSavePackageFileNoCompB");
    EXPECT_EQ(trap.errors()[0].location, 1000);
    EXPECT_EQ(trap.errors()[0].data, "Filename = " + path);
    // Thirteen attempts leave twelve pauses between them, each at least 250 ms long.
    EXPECT_GE(waited, std::chrono::milliseconds(12 * 250));

    // A missing folder is not a lock: reported at once.
    gsSavePackageFileNoCompB(dir.file("no/such/folder.package"), package);
    ASSERT_EQ(trap.errors().size(), 2u);
    // A missing parent folder gives number 76 instead, with no waiting.
    EXPECT_EQ(trap.errors()[1].number, 76);
}
