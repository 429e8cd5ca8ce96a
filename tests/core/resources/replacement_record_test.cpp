/*
 * Tests writing and reading the replacement record through gsWriteVERS and gsReadVERS, including
 * damaged counts, short data and a writer given more claimed entries than it has, plus the check
 * that recognises a replacement package from its index entries. Errors are caught with a
 * TrapRecorder so tests can check their number and procedure.
 */
#include <gtest/gtest.h>

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/resources/replacement_record.hpp"
#include "tests/support/trap_recorder.hpp"

namespace {
std::string id(const char* text) { return gfstr4HexToSimsID(text); }

// String values are stored as a 4-byte length and the text; the reader hands back only the text,
// while the integer entry keeps its four bytes.
RecordEntry stringEntry(const std::string& name, const std::string& text)
{
    return {id("0B8BEA18"), name, gfstrLongToBytes(static_cast<std::int32_t>(text.size())) + text};
}

ReplacementRecord sixEntries()
{
    ReplacementRecord record;
    record.Entries = {stringEntry("NPC Type", "Maid"),
                      {id("0C264712"), "NPC ID", gfstrLongToBytes(207)},
                      stringEntry("Created", "13/12/2026 09:00:00"),
                      stringEntry("Filename", "Maid_Pink.package"),
                      stringEntry("Skin Package", "pink uniform.package"),
                      stringEntry("Program", "Gladewick")};
    record.PropertyCount = 6;
    return record;
}

const RecordEntry* find(const ReplacementRecord& record, const std::string& name)
{
    for (const RecordEntry& e : record.Entries)
        if (e.Name == name)
            return &e;
    return nullptr;
}

TEST(ReplacementRecord, WrittenRecordReadsBack)
{
    std::string bytes;
    gsWriteVERS(sixEntries(), bytes);
    ReplacementRecord read;
    gsReadVERS(bytes, read);
    // Identifier and Version come from the writer, not from the record passed in.
    EXPECT_EQ(read.Identifier, "\xE0\x50\xE7\xCB");
    EXPECT_EQ(read.Version, 2);
    EXPECT_EQ(read.PropertyCount, 6);
    ASSERT_TRUE(find(read, "Skin Package"));
    EXPECT_EQ(find(read, "Skin Package")->Value, "pink uniform.package");
    EXPECT_EQ(find(read, "NPC ID")->Value, gfstrLongToBytes(207));
    EXPECT_EQ(find(read, "Program")->Value, "Gladewick");
    EXPECT_EQ(read.Entries.back().Name, "Program");
}

TEST(ReplacementRecord, EmptyRecordIsTenBytes)
{
    std::string bytes = "stale";
    gsWriteVERS(ReplacementRecord{}, bytes);
    // Identifier 4 bytes, version 2 in two bytes, entry count in bytes 6 to 9; the stale content
    // is replaced, not appended to.
    EXPECT_EQ(bytes, std::string("\xE0\x50\xE7\xCB\x02\x00\x00\x00\x00\x00", 10));
}

TEST(ReplacementRecord, BooleanEntryTakesOneByte)
{
    ReplacementRecord record;
    record.Entries = {{id("CBA908E1"), "flag", "\x01"}, stringEntry("Program", "Gladewick")};
    record.PropertyCount = 2;
    std::string bytes;
    // A one-byte Boolean value must not shift the string entry after it.
    gsWriteVERS(record, bytes);
    ReplacementRecord read;
    gsReadVERS(bytes, read);
    ASSERT_EQ(read.Entries.size(), 2u);
    EXPECT_EQ(read.Entries[0].Value, "\x01");
    EXPECT_EQ(read.Entries[1].Value, "Gladewick");
}

TEST(ReplacementRecord, DamagedRecordsStayInBounds)
{
    std::string bytes;
    gsWriteVERS(sixEntries(), bytes);
    ReplacementRecord read;
    {
        // The entry counter is 16-bit: 32767 is read as far as the bytes go,
        // anything larger overflows before an entry is read.
        std::string claimed = bytes;
        claimed.replace(6, 4, gfstrLongToBytes(32767));
        test_support::TrapRecorder trap;
        gsReadVERS(claimed, read);
        EXPECT_TRUE(trap.empty());
        // PropertyCount ends at the six entries really present.
        EXPECT_EQ(read.PropertyCount, 6);
    }
    // 32768 is one past the largest 16-bit signed value; both counts raise error 6 before any
    // entry is read, leaving Entries empty.
    for (const std::int32_t count : {32768, 1400000}) {
        std::string huge = bytes;
        huge.replace(6, 4, gfstrLongToBytes(count));
        test_support::TrapRecorder trap;
        gsReadVERS(huge, read);
        ASSERT_EQ(trap.errors().size(), 1u) << count;
        EXPECT_EQ(trap.errors()[0].number, 6);
        EXPECT_EQ(trap.errors()[0].procedure, "gsReadVERS");
        EXPECT_TRUE(read.Entries.empty());
    }
    {
        test_support::TrapRecorder trap;
        // 32 bytes stop two bytes into the first value's text, so the entry keeps "Ma" of "Maid"
        // without a trap.
        gsReadVERS(bytes.substr(0, 32), read);
        EXPECT_TRUE(trap.empty());
        ASSERT_FALSE(read.Entries.empty());
        EXPECT_EQ(read.Entries[0].Value, "Ma");
    }
    {
        // More entries claimed than given: the writer keeps what it appended and reports.
        ReplacementRecord claimed = sixEntries();
        claimed.PropertyCount = 7;
        test_support::TrapRecorder trap;
        // bytes is the output here, read back to show the six appended entries are intact.
        gsWriteVERS(claimed, bytes);
        ASSERT_EQ(trap.errors().size(), 1u);
        EXPECT_EQ(trap.errors()[0].procedure, "gsWriteVERS");
        gsReadVERS(bytes, read);
        EXPECT_EQ(read.Entries.size(), 6u);
    }
}

TEST(ReplacementPackage, RecognisedByItsResourceKinds)
{
    // Fills the gstrType identifiers used below; it must run before the entries are built.
    gsLoadTypeIDs();
    const auto entry = [](const std::string& type) { return IndexEntry{type, id("FFFFFFFF"), id("00000001"), "", 0, 0}; };
    const IndexEntry gmdc = entry(gstrTypeGMDC), txmt = entry(gstrTypeTXMT), vers = entry(gstrTypeVERS),
                     shpe = entry(gstrTypeSHPE), other = entry(id("12345678"));
    const struct {
        const char* what;
        std::vector<IndexEntry> index;
        bool expected;
    } cases[] = {
        {"mesh, material, record", {gmdc, txmt, vers}, true},
        {"any order, more materials, other kinds", {txmt, vers, other, txmt, gmdc}, true},
        {"with a shape", {gmdc, txmt, shpe, vers}, false},
        {"without the record", {gmdc, txmt, txmt}, false},
        {"empty", {}, false},
    };
    // A package needs a mesh, a material and a record, in any order and beside other kinds, and no
    // shape.
    for (const auto& c : cases)
        EXPECT_EQ(gfblnIsReplacementPkg(c.index), c.expected) << c.what;
}
} // namespace
