/*
 * Tests the .sims2pack container reader on bytes built by hand. A container is the magic text, the
 * XML list's length as a 4-byte little-endian count, the XML list, then the data. The helpers u32,
 * container, listOf and file build these pieces, and each test passes the result through
 * MemoryRandomAccess into readSims2PackList. The tests check four things: files from
 * writeSims2Pack read back exactly, containers that cannot be read throw IntakeError with a
 * message saying why, a list over the cap is refused, and bad entries are marked one by one while
 * the rest are kept.
 */
#include "app/intake/sims2pack_reader.hpp"

#include <gtest/gtest.h>

namespace {

using app::intake::IntakeError;
using app::intake::MemoryRandomAccess;
using app::intake::readSims2PackList;
using app::intake::writeSims2Pack;

// Writes the least significant byte first. For example, 300 gives the bytes 0x2C, 0x01, 0x00,
// 0x00. Masking with 0xFF before the cast keeps each byte in the range 0 to 255.
std::string u32(std::uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

/// A .sims2pack with a hand-written list and data.
std::string container(const std::string& xml, const std::string& data)
{
    return "Sims2 Packager 1.0" + u32(static_cast<std::uint32_t>(xml.size())) + xml + data;
}

std::string listOf(const std::string& files)
{
    return "<?xml version=\"1.0\"?><Sims2Package type=\"assets\">" + files + "</Sims2Package>";
}

// Length is written before Offset, so the reader has to find each child by its name rather than by
// its position.
std::string file(const std::string& name, const std::string& offset, const std::string& length)
{
    return "<PackagedFile><Name>" + name + "</Name><Length>" + length + "</Length><Offset>" + offset +
           "</Offset></PackagedFile>";
}

// The names cover an empty file and a name with a folder and XML special characters, so the
// writer's escaping and the reader's unescaping must agree. The returned offset is checked against
// the whole container, not just the data part.
TEST(Sims2PackReader, WrittenFilesReadBackByteForByte)
{
    const std::vector<std::pair<std::string, std::string>> files{
        {"skin.package", "DBPF skin bytes"}, {"empty.txt", ""}, {"Folder/mesh <&>.package", "DBPF mesh"}};
    const std::string bytes = writeSims2Pack(files);
    const auto entries = readSims2PackList(MemoryRandomAccess(bytes));
    ASSERT_EQ(entries.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(entries[i].name, files[i].first);
        EXPECT_EQ(entries[i].problem, "");
        EXPECT_EQ(bytes.substr(entries[i].offset, entries[i].length), files[i].second);
    }
}

TEST(Sims2PackReader, ContainersThatCannotBeReadSayWhy)
{
    const std::string good = listOf(file("a.package", "0", "4"));
    // Any case that returns without throwing is a failure, and each message is matched on a
    // substring. The 19-byte header is the magic text plus one byte, too short for the length
    // field. The 0xFFFFFFFF case declares a 4 GB list inside a small file, and it must be reported
    // as cut short.
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"another file", "PK\3\4 not a sims2pack at all", "does not begin with"},
        {"header cut short", std::string("Sims2 Packager 1.0\x10", 19), "does not begin with"},
        {"list longer than the file", "Sims2 Packager 1.0" + u32(4000) + good, "cut short"},
        {"list of 4 GB declared", "Sims2 Packager 1.0" + u32(0xFFFFFFFF) + good, "cut short"},
        {"malformed XML", container("<Sims2Package><PackagedFile>", "DBPF"), "XML"},
        {"no root element", container("<Other/>", "DBPF"), "no list"},
    };
    for (const auto& c : cases) {
        try {
            readSims2PackList(MemoryRandomAccess(c.bytes));
            ADD_FAILURE() << c.what << ": read without complaint";
        } catch (const IntakeError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

TEST(Sims2PackReader, ListLargerThanTheCapIsRefusedBeforeItIsRead)
{
    // A list longer than the cap, in a file that really holds that many bytes.
    const std::string filler(app::intake::kMaxSims2PackListBytes + 1, ' ');
    const std::string bytes = container(filler, "");
    try {
        readSims2PackList(MemoryRandomAccess(bytes));
        FAIL() << "a list over the cap was read";
    } catch (const IntakeError& error) {
        EXPECT_NE(std::string(error.what()).find("too large"), std::string::npos) << error.what();
    }
}

TEST(Sims2PackReader, FilesPastTheEndOrOverlappingAreMarkedAndTheRestKept)
{
    // Offsets in the list count from the first data byte. With 24 data bytes: whole covers 0 to 8
    // and is fine. past-end ends at 25. huge starts at 2^64-1, so offset plus length would wrap
    // around. inside-a (16 to 20) lies inside around (12 to 24), so both are marked as
    // overlapping. empty.package has no bytes and so overlaps nothing.
    const std::string data = "DBPFaaaaDBPFbbbbDBPFcccc";  // 24 bytes
    const std::string xml = listOf(file("whole.package", "0", "8") + file("past-end.package", "20", "5") +
                                   file("huge.package", "18446744073709551615", "2") +
                                   file("inside-a.package", "16", "4") + file("around.package", "12", "12") +
                                   file("not-a-number.package", "x", "4") + file("empty.package", "3", "0"));
    const auto entries = readSims2PackList(MemoryRandomAccess(container(xml, data)));
    // All seven entries are kept in list order, each with its own problem text.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].problem, "");
    EXPECT_NE(entries[1].problem.find("past the end"), std::string::npos);
    EXPECT_NE(entries[2].problem.find("past the end"), std::string::npos);
    EXPECT_NE(entries[3].problem.find("overlaps"), std::string::npos);
    EXPECT_NE(entries[4].problem.find("overlaps"), std::string::npos);
    EXPECT_NE(entries[5].problem.find("not a number"), std::string::npos);
    EXPECT_EQ(entries[6].problem, "");  // no bytes, nothing to overlap
}

} // namespace
