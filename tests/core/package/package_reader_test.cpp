/*
 * Tests the package reader. gsOpenPackageFile loads the header, index and resources of a DBPF
 * file. gflngGetPackageFilesOfType and gfblnFileInIndex look entries up by a filter of stored IDs.
 * gsLoadPackageIndexOnly reads just the index. Damaged, missing and special files are reported to
 * the trap with module, procedure, number, location and "Filename = " plus the path. The fixture
 * writes bytes to one path and loads a fresh package from it, and its recorder collects the
 * reports.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "platform/error_trap.hpp"
#include "tests/support/package_builder.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/trap_recorder.hpp"

using test_support::PackageBuilder;
using test_support::putLong;

namespace {
struct PackageReaderTest : ::testing::Test {
    test_support::TempDir dir;
    test_support::TrapRecorder trap;
    std::string path = dir.file("test.package");

    PackageFile load(const std::string& bytes)
    {
        // Every load rewrites the same file, so each case replaces the bytes of the one before.
        test_support::writeFile(path, bytes);
        PackageFile package;
        gsOpenPackageFile(path, package);
        return package;
    }
};

// Each text becomes a four-byte stored ID, in the order type, group, instance, resource.
Filter filter(std::initializer_list<const char*> texts)
{
    Filter f;
    for (const char* t : texts)
        f.push_back(gfstr4HexToSimsID(t));
    return f;
}

/// Three resources, two sharing one key, one compressed, plus the directory.
PackageBuilder sample(std::int32_t indexMinor)
{
    PackageBuilder b;
    // The first resource is compressed and has resource ID 00000002. The next two share type,
    // group and instance, and withDirectory adds a fourth entry.
    b.indexMinor(indexMinor)
        .add("AC4F8687", "1C0532FA", "00000001", "00000002", "mesh data mesh data mesh data", true)
        .add("49596978", "1C0532FA", "00000005", "material")
        .add("49596978", "1C0532FA", "00000005", "material again")
        .withDirectory();
    return b;
}
} // namespace

TEST_F(PackageReaderTest, readsBothIndexLayouts)
{
    for (std::int32_t minor : {0, 1, 2}) {
        SCOPED_TRACE(minor);
        const PackageFile package = load(sample(minor).build());
        EXPECT_TRUE(trap.empty());
        ASSERT_EQ(package.Header.IndexCount, 4);
        EXPECT_EQ(package.Header.Magic, "DBPF");
        EXPECT_EQ(package.Header.IndexMinorVersion, minor);
        ASSERT_EQ(package.Index.size(), 4u);
        ASSERT_EQ(package.Resources.size(), 4u);
        // Only index minor 2 keeps a resource ID in each entry. Minors 0 and 1 give four zero
        // bytes.
        const std::string expectedResourceId = minor == 2 ? gfstr4HexToSimsID("00000002") : std::string(4, '\0');
        EXPECT_EQ(package.Resources[0].ResourceID, expectedResourceId);
        EXPECT_EQ(package.Resources[0].TypeID, gfstr4HexToSimsID("AC4F8687"));
        // Compressed bodies are handed out as stored, with the signature still at bytes 4–5.
        EXPECT_EQ(package.Resources[0].Data.substr(4, 2), "\x10\xFB");  // handed out as stored
        EXPECT_EQ(package.Resources[1].Data, "material");
        EXPECT_EQ(package.Resources[2].Size, 14);
        EXPECT_EQ(package.Resources[3].TypeID, gfstr4HexToSimsID("E86B1EEF"));
        EXPECT_EQ(gstrErrData, "");
    }
}

// A package as read is searched in its stored index; once something has used
// its lists, in them. Both must give the same answers.
TEST_F(PackageReaderTest, lookupsFollowTheFilterRules)
{
    // The same lookups run once against the stored index and once after items() has built the
    // lists.
    for (const bool listsBuilt : {false, true}) {
        SCOPED_TRACE(listsBuilt ? "lists built" : "stored index");
        PackageFile package = load(sample(2).build());
        if (listsBuilt)
            package.Resources.items();
        ASSERT_EQ(package.Resources.deferred() == nullptr, listsBuilt);
        // Filter items match type, group, instance and resource in that order, and one to four of
        // them are allowed. Five items, no items, or an empty item match nothing.
        const struct {
            const char* name;
            Filter filter;
            std::int32_t count;
        } cases[] = {
            {"type", filter({"49596978"}), 2},
            {"type group", filter({"49596978", "1C0532FA"}), 2},
            {"type group instance", filter({"49596978", "1C0532FA", "00000005"}), 2},
            {"all four", filter({"AC4F8687", "1C0532FA", "00000001", "00000002"}), 1},
            {"wrong resource", filter({"AC4F8687", "1C0532FA", "00000001", "00000000"}), 0},
            {"five items", filter({"49596978", "1C0532FA", "00000005", "00000000", "00000000"}), 0},
            {"no items", Filter{}, 0},
            {"empty item", Filter{""}, 0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // On a match, results is replaced by exactly the matches. With no match, the preloaded
            // entry must survive.
            std::vector<PackageResource> results(1);
            results[0].Data = "left over";
            EXPECT_EQ(gflngGetPackageFilesOfType(package, results, c.filter), c.count);
            if (c.count == 0) {
                EXPECT_EQ(results.size(), 1u);  // untouched without a match
            } else {
                ASSERT_EQ(results.size(), static_cast<std::size_t>(c.count));
            }
        }
        EXPECT_EQ(package.Resources.deferred() == nullptr, listsBuilt) << "a lookup builds no list";
        // The index-only test must agree with the lookup: true exactly where the count is above
        // zero.
        for (const auto& c : cases)
            EXPECT_EQ(gfblnFileInIndex(package.Index, c.filter), c.count > 0) << c.name;

        std::vector<PackageResource> results;
        ASSERT_EQ(gflngGetPackageFilesOfType(package, results, filter({"49596978"})), 2);
        // Duplicate keys come back in index order, each with its own body and size.
        EXPECT_EQ(results[0].Data, "material");  // duplicates come in index order
        EXPECT_EQ(results[1].Data, "material again");
        EXPECT_EQ(results[1].InstanceID, gfstr4HexToSimsID("00000005"));
        EXPECT_EQ(results[1].Size, 14);
    }
}

// Minor 1 entries carry no resource ID. Every resource reads as zero, so only a filter with a zero
// resource matches.
TEST_F(PackageReaderTest, twentyByteEntriesMatchOnlyAZeroResourceId)
{
    const PackageFile package = load(sample(1).build());
    std::vector<PackageResource> results;
    EXPECT_EQ(gflngGetPackageFilesOfType(package, results, filter({"AC4F8687", "1C0532FA", "00000001", "00000000"})),
              1);
    EXPECT_EQ(results[0].ResourceID, std::string(4, '\0'));
    EXPECT_EQ(gflngGetPackageFilesOfType(package, results, filter({"AC4F8687", "1C0532FA", "00000001", "00000002"})),
              0);
    EXPECT_TRUE(gfblnFileInIndex(package.Index, filter({"AC4F8687", "1C0532FA", "00000001", "00000000"})));
    EXPECT_FALSE(gfblnFileInIndex(package.Index, filter({"AC4F8687", "1C0532FA", "00000001", "00000002"})));
}

TEST_F(PackageReaderTest, emptyIndexLeavesListsAndLookupsEmpty)
{
    // A builder with nothing added gives an empty index, empty lists and no report.
    PackageFile package = load(PackageBuilder().build());
    EXPECT_TRUE(trap.empty());
    EXPECT_TRUE(package.Index.empty());
    EXPECT_TRUE(package.Resources.empty());
    std::vector<PackageResource> results;
    EXPECT_EQ(gflngGetPackageFilesOfType(package, results, filter({"49596978"})), 0);
    EXPECT_FALSE(gfblnFileInIndex(package.Index, filter({"49596978"})));
}

TEST_F(PackageReaderTest, lookupBeyondTheLoadedResourcesIsAFailure)
{
    PackageFile package = load(sample(2).build());
    package.Header.IndexCount = 9;
    std::vector<PackageResource> results;
    EXPECT_EQ(gflngGetPackageFilesOfType(package, results, filter({"49596978"})), 0);
    ASSERT_EQ(trap.errors().size(), 1u);
    EXPECT_EQ(trap.errors()[0].procedure, "gflngGetPackageFilesOfType");
}

TEST_F(PackageReaderTest, emptyPathLoadsNothing)
{
    PackageFile package;
    package.Header.Magic = "keep";
    // An empty path returns at once: the package keeps its old header and nothing is reported.
    gsLoadPackage("", package);
    EXPECT_EQ(package.Header.Magic, "keep");
    EXPECT_TRUE(trap.empty());
}

TEST_F(PackageReaderTest, indexOnlyReadMatchesWholeRead)
{
    test_support::writeFile(path, sample(0).build());
    // Three entries are placed here in advance to show the read empties the vector before adding
    // the four from the file.
    std::vector<IndexEntry> index(3);  // emptied first
    gsLoadPackageIndexOnly(path, index);
    EXPECT_TRUE(trap.empty());
    ASSERT_EQ(index.size(), 4u);
    PackageFile package;
    gsOpenPackageFile(path, package);
    for (std::size_t k = 0; k < index.size(); ++k) {
        EXPECT_EQ(index[k].InstanceID, package.Index[k].InstanceID);
        EXPECT_EQ(index[k].Offset, package.Index[k].Offset);
        EXPECT_EQ(index[k].Size, package.Index[k].Size);
    }
}

TEST_F(PackageReaderTest, damagedFilesAreReportedNamingTheFile)
{
    const std::string good = sample(2).build();
    // Header bytes 40–43 hold the index offset, so firstEntry points at the first 24-byte entry.
    // Its offset field is at +16 and its size field at +20.
    const std::size_t firstEntry = static_cast<std::size_t>(gflngBytesToLong(good.substr(40, 4)));
    auto damaged = [&](auto change) {
        std::string bytes = good;
        change(bytes);
        return bytes;
    };
    // The expected location groups the cases. Header-level ones report at 1000, index placement
    // and a cut-off index at 2000, the hole list at 3000, and resource offsets and sizes at 4000.
    const struct {
        const char* name;
        std::string bytes;
        std::int32_t location;
    } cases[] = {
        {"shorter than the header", good.substr(0, 50), 1000},
        {"index count 2,000,000,000", damaged([](std::string& b) { putLong(b, 36, 2000000000); }), 2000},
        {"negative index count", damaged([](std::string& b) { putLong(b, 36, -1); }), 1000},
        {"index past the end", damaged([&](std::string& b) { putLong(b, 40, static_cast<std::int32_t>(b.size())); }),
         2000},
        {"negative index offset", damaged([](std::string& b) { putLong(b, 40, -8); }), 2000},
        {"hole list outside", damaged([](std::string& b) { putLong(b, 48, 3); putLong(b, 52, 1 << 30); }), 3000},
        {"resource offset past the end",
         damaged([&](std::string& b) { putLong(b, firstEntry + 16, static_cast<std::int32_t>(b.size())); }), 4000},
        {"resource size past the end", damaged([&](std::string& b) { putLong(b, firstEntry + 20, 1 << 30); }), 4000},
        {"negative resource size", damaged([&](std::string& b) { putLong(b, firstEntry + 20, -5); }), 4000},
        {"index cut off", good.substr(0, good.size() - 10), 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = trap.errors().size();
        load(c.bytes);
        // Each damaged file must give exactly one report, never none or several.
        ASSERT_EQ(trap.errors().size(), before + 1);
        const auto& error = trap.errors().back();
        EXPECT_EQ(error.module, "modSimsPackage");
        EXPECT_EQ(error.procedure, "gsOpenPackageFile");
        EXPECT_EQ(error.number, 62);
        EXPECT_EQ(error.location, c.location);
        EXPECT_EQ(error.data, "Filename = " + path);
    }
}

TEST_F(PackageReaderTest, resourcesSharingBytesCannotMultiplyMemory)
{
    // Many entries all pointing at the same large resource would ask for far
    // more memory than the file holds.
    PackageBuilder builder;
    // The file has one 4000-byte body after the 96-byte header, followed by its 24-byte index
    // entry.
    builder.add("49596978", "00000000", "00000001", std::string(4000, 'x'));
    std::string bytes = builder.build();
    const std::string entry = bytes.substr(96 + 4000, 24);
    std::string index;
    for (int i = 0; i < 100; ++i)
        index += entry;
    bytes = bytes.substr(0, 96 + 4000) + index;
    putLong(bytes, 36, 100);
    // The index size becomes 100 × 24 = 2400. Each entry is valid alone, but together they ask for
    // 400,000 bytes from a file of about 6.5 KB, so the load is refused at location 4000.
    putLong(bytes, 44, 2400);
    load(bytes);
    ASSERT_EQ(trap.errors().size(), 1u);
    EXPECT_EQ(trap.errors()[0].location, 4000);
}

TEST_F(PackageReaderTest, missingFileIsReported)
{
    PackageFile package;
    // The whole read and the index-only read each report the missing file under their own
    // procedure name.
    gsOpenPackageFile(dir.file("absent.package"), package);
    std::vector<IndexEntry> index;
    gsLoadPackageIndexOnly(dir.file("absent.package"), index);
    ASSERT_EQ(trap.errors().size(), 2u);
    EXPECT_EQ(trap.errors()[0].number, 53);
    EXPECT_EQ(trap.errors()[1].procedure, "gsLoadPackageIndexOnly");
    EXPECT_EQ(trap.errors()[1].location, 2000);
    EXPECT_EQ(trap.errors()[1].data, "Filename = " + dir.file("absent.package"));
}

TEST_F(PackageReaderTest, aFifoIsReportedWithoutWaitingForAWriter)
{
    // Opened for reading in the usual way, a FIFO holds the open up until
    // something writes to it: for good, when nothing does.
    const std::string fifo = dir.file("fifo.package");
    // Both reads must return with a report instead of blocking on the FIFO, and the index must
    // stay empty.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    PackageFile package;
    gsOpenPackageFile(fifo, package);
    std::vector<IndexEntry> index;
    gsLoadPackageIndexOnly(fifo, index);
    ASSERT_EQ(trap.errors().size(), 2u);
    EXPECT_EQ(trap.errors()[0].description, "Path/File access error");
    EXPECT_TRUE(index.empty());
}

TEST_F(PackageReaderTest, everyTruncationIsReportedNotCrashed)
{
    const std::string good = sample(2).build();
    // Every prefix shorter than the whole file, from zero bytes up, must give exactly one report
    // from the whole read.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const std::size_t before = trap.errors().size();
        load(good.substr(0, cut));
        EXPECT_EQ(trap.errors().size(), before + 1) << cut;
        std::vector<IndexEntry> index;
        gsLoadPackageIndexOnly(path, index);  // may succeed once the index is whole
    }
}
