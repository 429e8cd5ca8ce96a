// What a package handed over from outside is: each kind from a small
// package, damage of every depth told as damage (never the error trap), and
// the message that counts a foreign package's resources by type.
#include "app/diagnostics/package_kind.hpp"

#include <sys/stat.h>

#include <functional>

#include "core/package/identifiers.hpp"
#include "tests/diagnostics/diagnostics_fixture.hpp"

namespace {

using app::diagnostics::PackageKind;
using app::diagnostics::summarisePackage;
using builder_test::skinPackage;
using builder_test::SkinSpec;
using diagnostics_test::otherToolPackage;
using diagnostics_test::ReplacementContents;
using diagnostics_test::replacementPackage;
using test_support::PackageBuilder;

// Uses the diagnostics fixture unchanged.
class PackageKindTest : public diagnostics_test::DiagnosticsTest {};

// Only used to shorten the bytes; any bytes past keep are dropped.
std::string truncated(std::string bytes, std::size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

std::string skinWithoutDefinition()
{
    SkinSpec skin;
    skin.skinDefinition = false;
    return skinPackage(skin);
}

std::string skinMarkedNotSkin()
{
    SkinSpec skin;
    skin.notSkinResource = true;
    return skinPackage(skin);
}

/// A skin whose extra texture claims RefPack compression but cannot expand.
std::string skinWithDamagedBody()
{
    // The third resource's body is eleven raw bytes that cannot be expanded, so reading that body
    // is what fails.
    return PackageBuilder()
        .add("AC506764", "1C0532FA", "00000001", "skin definition")
        .add("EBCF3E27", "1C0532FA", "00000002", "property set")
        .add("1C4A276C", "1C0532FA", "00000003", std::string("\x40\0\0\0\x10\xFB\xFF\xFF\xFF\x01\x02", 11))
        .build();
}

// Each case is written to a file named after it. The kind must match, and an error text must be
// present only for Damaged and NotPackage.
TEST_F(PackageKindTest, eachPackageIsToldByWhatItHolds)
{
    // The lambda runs at once so that a two-record package can be a const string.
    const std::string twoRecords = [] {
        ReplacementContents c;
        c.records = 2;
        return replacementPackage(c);
    }();
    struct Case {
        const char* name;
        std::string bytes;
        PackageKind kind;
    } cases[] = {
        {"skin", skinPackage({}), PackageKind::Skin},
        {"caf\xE9", skinPackage({}), PackageKind::Skin},  // a Windows-1252 name, opened by its bytes
        {"replacement", replacementPackage({}), PackageKind::Replacement},
        // The preview window says what is wrong with a record that is not one.
        {"two records", twoRecords, PackageKind::Replacement},
        {"no skin definition", skinWithoutDefinition(), PackageKind::Other},
        {"8C1580B5 present", skinMarkedNotSkin(), PackageKind::Other},
        {"mesh of another tool", otherToolPackage({diagnostics_test::kFemaleMaidMesh}), PackageKind::Other},
        {"empty package", PackageBuilder().build(), PackageKind::Other},
        {"cut inside a resource", truncated(skinPackage({}), 200), PackageKind::Damaged},
        {"cut inside the header", truncated(skinPackage({}), 40), PackageKind::Damaged},
        {"not a package", std::string(400, 'x'), PackageKind::NotPackage},
        {"body that does not expand", skinWithDamagedBody(), PackageKind::Damaged},
    };
    // Printing summary.error on failure shows why a package was judged as it was.
    for (const Case& c : cases) {
        const auto summary = summarisePackage(put(dir.path() + "/" + c.name + ".package", c.bytes));
        EXPECT_EQ(summary.kind, c.kind) << c.name << ": " << summary.error;
        EXPECT_EQ(summary.error.empty(), c.kind != PackageKind::Damaged && c.kind != PackageKind::NotPackage)
            << c.name;
    }
    // A path with no file behind it gives its own kind instead of an error.
    const auto missing = summarisePackage(dir.path() + "/gone.package");
    EXPECT_EQ(missing.kind, PackageKind::Missing);
    EXPECT_TRUE(traps.empty()) << traps.front();
    // Summarising never shows a message box itself.
    EXPECT_TRUE(messages.shown.empty());
}

// What is no package of The Sims 2 is said in a player's words, under its
// own title, and a FIFO is refused without being opened (which would wait
// for a writer for good).
TEST_F(PackageKindTest, filesThatAreNoSims2PackageAreToldWhatTheySeemToBe)
{
    // Builds 96 bytes: the 4-byte magic, the major version in byte 4, the minor version in byte 8,
    // and zeros after each (4 + 1 + 3 + 1 + 3 + 84 = 96).
    const auto dbpf = [](char major, char minor) {
        std::string head = std::string("DBPF", 4) + major + std::string(3, '\0') + minor + std::string(3, '\0');
        return head + std::string(84, '\0');
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"x", std::string("PK\x03\x04\x14\0\0\0\x08\0", 10) + std::string(200, 'z'), "a ZIP archive"},
        {"empty zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'), "a ZIP archive"},
        {"rar", std::string("Rar!\x1A\x07\x01\0", 8) + std::string(50, 'r'), "a RAR archive"},
        {"sims4", dbpf(2, 1), "The Sims 3 or 4 (DBPF 2.x)"},
        {"dbpf3", dbpf(3, 0), "version 3.0"},
        {"text", "hello, this is text", "unknown"},
        {"short", "DB", "unknown"},
        {"empty", "", "empty"},
    };
    // Every case must be NotPackage under the same title. Its error must name the path and a
    // description of what the file seems to be, and must never show the low-level read error "past
    // end".
    for (const Case& c : cases) {
        const std::string path = put(dir.path() + "/" + c.name + ".package", c.bytes);
        const auto summary = summarisePackage(path);
        EXPECT_EQ(summary.kind, PackageKind::NotPackage) << c.name;
        EXPECT_STREQ(app::diagnostics::messageTitle(summary), "Not A Sims 2 Package") << c.name;
        EXPECT_NE(summary.error.find(path), std::string::npos) << summary.error;
        EXPECT_NE(summary.error.find(c.says), std::string::npos) << summary.error;
        EXPECT_EQ(summary.error.find("past end"), std::string::npos) << summary.error;
    }

    // mkfifo creates a named pipe that no process writes to.
    const std::string fifo = dir.path() + "/fifo.package";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto pipe = summarisePackage(fifo);  // would hang if it were opened for reading
    EXPECT_EQ(pipe.kind, PackageKind::NotPackage);
    EXPECT_NE(pipe.error.find("named pipe"), std::string::npos) << pipe.error;
    // A directory is also NotPackage and is not treated as missing.
    EXPECT_EQ(summarisePackage(dir.path()).kind, PackageKind::NotPackage);

    // A missing file gets a different title from a file that is not a package.
    const auto missing = summarisePackage(dir.path() + "/gone.package");
    EXPECT_STREQ(app::diagnostics::messageTitle(missing), "File Not Found");
    EXPECT_NE(missing.error.find(dir.path() + "/gone.package"), std::string::npos) << missing.error;
    EXPECT_TRUE(traps.empty()) << traps.front();
}

// Type 1C4A276C appears first and third among the four resources, giving "2 of type". Types keep
// the order in which they first appear in the index, known types get a label in brackets, and
// 12345678 is printed bare.
TEST_F(PackageKindTest, neitherMessageCountsResourcesByTypeInIndexOrder)
{
    const std::string path = put(downloads() + "/hair.package",
                                 otherToolPackage({{"1C4A276C", "00000001", "00000001", "00000000"},
                                                   {"AC4F8687", "00000001", "00000002", "00000000"},
                                                   {"1C4A276C", "00000001", "00000003", "00000000"},
                                                   {"12345678", "00000001", "00000004", "00000000"}}));
    const auto summary = summarisePackage(path);
    ASSERT_EQ(summary.kind, PackageKind::Other);
    EXPECT_EQ(app::diagnostics::neitherText(path, summary),
              "hair.package is neither a skin package nor an NPC replacement package made by Gladewick.\n\n"
              "It holds 4 resources:\n"
              "2 of type 1C4A276C (texture)\n"
              "1 of type AC4F8687 (mesh data)\n"
              "1 of type 12345678");
}

// The cut skin package gives a damaged summary, and its message must carry both the path and the
// error.
TEST_F(PackageKindTest, damagedMessageNamesTheFileAndTheFailure)
{
    const std::string path = put(downloads() + "/cut.package", truncated(skinPackage({}), 200));
    const auto summary = summarisePackage(path);
    const std::string text = app::diagnostics::damagedText(path, summary);
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find(summary.error), std::string::npos) << text;
}

} // namespace
