/*
 * Writes archives in four formats and reads them back through ArchiveReader, checking each
 * member's name, kind, bytes and declared size. A member is taken with next(), and read() is then
 * called until it returns zero. Further tests cut an archive short and expect IntakeError after
 * the whole members before the cut, open public RAR samples when they are present, and feed files
 * that are no archive.
 */
#include "app/intake/archive_reader.hpp"

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "tests/support/archive_writer.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using app::intake::ArchiveMember;
using app::intake::ArchiveReader;
using app::intake::IntakeError;
using app::intake::MemberKind;
using test_support::ArchiveEntry;
using test_support::ArchiveFormat;

// One member as read back, with its body joined from every piece read.
struct Read {
    ArchiveMember member;
    std::string bytes;
};

// next() yields members until the end of the archive. read() fills at most the buffer and returns
// the count, which is zero at the end of a member.
std::vector<Read> readAll(const std::string& path)
{
    ArchiveReader reader(path);
    std::vector<Read> out;
    while (auto member = reader.next()) {
        Read read{*member, {}};
        char buffer[7];  // small, so that members arrive in several pieces
        for (std::size_t got; (got = reader.read(buffer)) > 0;)
            read.bytes.append(buffer, got);
        out.push_back(std::move(read));
    }
    return out;
}

TEST(ArchiveReader, EveryWrittenFormatGivesBackNamesKindsAndBytes)
{
    const test_support::TempDir dir;
    const std::vector<ArchiveEntry> entries{
        test_support::otherEntry("skins", ArchiveEntry::Kind::Folder),
        test_support::fileEntry("skins/cop.package", test_support::tinyPackage("cop skin")),
        test_support::fileEntry("readme.txt", "hello"),
        test_support::otherEntry("link.package", ArchiveEntry::Kind::SymbolicLink, "/etc/passwd"),
    };
    // The same four entries are written and read in each format.
    for (const auto format : {ArchiveFormat::Zip, ArchiveFormat::SevenZip, ArchiveFormat::TarGz, ArchiveFormat::TarXz}) {
        SCOPED_TRACE(static_cast<int>(format));
        const std::string path = dir.file("a" + std::to_string(static_cast<int>(format)));
        test_support::writeArchive(path, format, entries);
        // 7-Zip stores members in an order of its own: looked up by name.
        std::map<std::string, Read> got;
        for (Read& read : readAll(path))
            got[read.member.name] = std::move(read);
        // Every entry, the folder and the link included, comes back as a member.
        ASSERT_EQ(got.size(), entries.size());
        EXPECT_EQ(got["skins"].member.kind, MemberKind::Folder);
        const Read& skin = got["skins/cop.package"];
        EXPECT_EQ(skin.member.kind, MemberKind::File);
        EXPECT_EQ(skin.bytes, entries[1].bytes);
        // The declared size is checked against the bytes written.
        EXPECT_EQ(skin.member.declaredSize, entries[1].bytes.size());
        EXPECT_EQ(got["readme.txt"].bytes, "hello");
        EXPECT_EQ(got["link.package"].member.kind, MemberKind::SymbolicLink);
        EXPECT_EQ(got["link.package"].bytes, "");  // a link's target is never handed out as bytes
    }
}

// Three members, each holding a 70000-byte body, are written, and the compressed file is then cut
// to two thirds of its size. Each member read before the error must be whole: 70000 body bytes
// plus the 4 more that tinyPackage gives, as the check below expects.
TEST(ArchiveReader, DamageIsAnIntakeErrorAfterTheWholeMembersBeforeIt)
{
    const test_support::TempDir dir;
    const std::string path = dir.file("cut.tar.gz");
    std::vector<ArchiveEntry> entries;
    for (int i = 0; i < 3; ++i)
        entries.push_back(
            test_support::fileEntry("m" + std::to_string(i) + ".package", test_support::tinyPackage(std::string(70000, 'a' + i))));
    test_support::writeArchive(path, ArchiveFormat::TarGz, entries);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) * 2 / 3);

    ArchiveReader reader(path);
    std::vector<std::string> whole;
    try {
        while (auto member = reader.next()) {
            std::string bytes;
            char buffer[4096];
            for (std::size_t got; (got = reader.read(buffer)) > 0;)
                bytes.append(buffer, got);
            whole.push_back(member->name);
            EXPECT_EQ(bytes.size(), 70004u);
        }
        // Reaching this line means the cut went unnoticed.
        FAIL() << "a cut archive read to its end";
    } catch (const IntakeError&) {
    }
    // At least one member must be lost to the cut.
    EXPECT_LT(whole.size(), 3u);
}

TEST(ArchiveReader, SampleRarArchivesOpenAndListTheirLinks)
{
    // The samples are optional, so the test is skipped rather than failed without them.
    if (!std::filesystem::exists(GLADEWICK_SAMPLE_DIR))
        GTEST_SKIP() << "no public samples at " << GLADEWICK_SAMPLE_DIR;
    for (const char* name : {"rar4_unicode_links.rar", "rar5_unicode_links.rar"}) {
        SCOPED_TRACE(name);
        const auto got = readAll(std::string(GLADEWICK_SAMPLE_DIR) + "/" + name);
        ASSERT_FALSE(got.empty());
        bool link = false, japanese = false;
        for (const Read& read : got) {
            EXPECT_FALSE(read.member.name.empty()) << "names stored as UTF-16 arrive whatever the locale";
            japanese = japanese || read.member.name.find("テスト") != std::string::npos;
            // Either kind of link counts.
            link = link || read.member.kind == MemberKind::SymbolicLink || read.member.kind == MemberKind::HardLink;
            // No member, links included, may hand out package bytes.
            EXPECT_NE(read.bytes.substr(0, 4), "DBPF");
        }
        EXPECT_TRUE(link);
        // Only the RAR4 sample is expected to hold a name containing the Japanese text.
        EXPECT_EQ(japanese, std::string(name) == "rar4_unicode_links.rar");
    }
}

// Both text that is no archive and a missing file throw from the constructor, before any member is
// read.
TEST(ArchiveReader, NotAnArchiveIsAnIntakeError)
{
    const test_support::TempDir dir;
    test_support::writeFile(dir.file("x.zip"), "this is only text, not an archive");
    EXPECT_THROW(ArchiveReader reader(dir.file("x.zip")), IntakeError);
    EXPECT_THROW(ArchiveReader reader(dir.file("missing.zip")), IntakeError);
}

} // namespace
