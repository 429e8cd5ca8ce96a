/*
 * Tests gfstrDecompressFile. It expands data only when bytes 4 and 5 hold the compression
 * signature, and otherwise returns the input unchanged. While expanding it writes a
 * DecompError.log marker in the program folder and removes it on success. A damaged stream leaves
 * the marker in place, returns nothing, and reports to the trap. A DecompressionMarkerScope makes
 * all expansions inside it share one marker, which is written by the first expansion and removed
 * when the scope ends.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/package/decompress_file.hpp"
#include "core/package/refpack_compressor.hpp"
#include "platform/program_folder.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/trap_recorder.hpp"

namespace {
struct DecompressFileTest : ::testing::Test {
    test_support::TempDir dir;
    test_support::TrapRecorder trap;
    // The marker lies in the temporary directory because SetUp makes that directory the program
    // folder.
    std::string marker = dir.file("DecompError.log");
    void SetUp() override { platform::setProgramFolder(dir.path()); }
};
} // namespace

TEST_F(DecompressFileTest, expandsOnlyTheSignatureAndLeavesNoMarker)
{
    const std::string raw = "GMDC GMDC GMDC GMDC GMDC GMDC GMDC GMDC";
    const std::string stored = core::package::compressResource(raw);
    std::string swapped = stored;
    // With the two signature bytes swapped, the stored bytes come back unchanged. Five bytes are
    // too short to hold the signature at bytes 4–5, so they also come back as they are.
    std::swap(swapped[4], swapped[5]);  // FB 10 is not the signature
    const struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"compressed", stored, raw},
        {"reversed signature", swapped, swapped},
        {"five bytes", std::string("\0\0\0\0\x10", 5), std::string("\0\0\0\0\x10", 5)},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gfstrDecompressFile(c.in), c.out);
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
    EXPECT_TRUE(trap.empty());
}

TEST_F(DecompressFileTest, damagedStreamKeepsTheMarkerAndGivesNothing)
{
    std::string stored = core::package::compressResource(std::string(300, 'q'));
    // Cutting off the last byte damages the stream. The result is empty, there is one report at
    // location 1000, and the marker stays.
    stored.resize(stored.size() - 1);
    EXPECT_EQ(gfstrDecompressFile(stored), "");
    ASSERT_EQ(trap.errors().size(), 1u);
    EXPECT_EQ(trap.errors()[0].procedure, "gfstrDecompressFile");
    EXPECT_EQ(trap.errors()[0].location, 1000);
    const std::string line = test_support::readFile(marker);
    // The marker holds one line that starts with the fixed text and ends with a period and CRLF.
    EXPECT_EQ(line.rfind("Decompression routine entered at ", 0), 0u);
    EXPECT_EQ(line.substr(line.size() - 3), ".\r\n");
}

TEST_F(DecompressFileTest, oneCommandsExpansionsShareOneMarker)
{
    const std::string stored = core::package::compressResource(std::string(300, 'q'));
    {
        core::package::DecompressionMarkerScope scope;
        // Inside a scope the first expansion writes the marker. A later one finds the marker
        // already handled and does not write it again, even after it was removed by hand.
        EXPECT_EQ(gfstrDecompressFile(stored), std::string(300, 'q'));
        EXPECT_TRUE(std::filesystem::exists(marker));  // stays while the command expands
        std::filesystem::remove(marker);
        EXPECT_EQ(gfstrDecompressFile(stored), std::string(300, 'q'));
        EXPECT_FALSE(std::filesystem::exists(marker));  // written once, not per resource
        std::filesystem::remove(marker);
    }
    {
        core::package::DecompressionMarkerScope scope;
        gfstrDecompressFile(stored);
    }
    EXPECT_FALSE(std::filesystem::exists(marker));  // gone when the command is done
    EXPECT_TRUE(trap.empty());
}

TEST_F(DecompressFileTest, markerThatCannotBeWrittenDoesNotStopTheExpansion)
{
    test_support::writeFile(dir.file("file"), "x");
    // A folder below a regular file can never be created. The marker cannot be written, yet the
    // expansion must still succeed without any report.
    platform::setProgramFolder(dir.file("file") + "/program");  // below a file: never writable
    const std::string stored = core::package::compressResource(std::string(300, 'q'));
    EXPECT_EQ(gfstrDecompressFile(stored), std::string(300, 'q'));
    EXPECT_TRUE(trap.empty());
}
