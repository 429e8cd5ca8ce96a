// What a package handed over from outside is: each kind from a small
// package, damage of every depth told as damage (never the error trap), and
// the message that counts a foreign package's resources by type.
#include "app/diagnostics/package_kind.hpp"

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

class PackageKindTest : public diagnostics_test::DiagnosticsTest {};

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
    return PackageBuilder()
        .add("AC506764", "1C0532FA", "00000001", "skin definition")
        .add("EBCF3E27", "1C0532FA", "00000002", "property set")
        .add("1C4A276C", "1C0532FA", "00000003", std::string("\x40\0\0\0\x10\xFB\xFF\xFF\xFF\x01\x02", 11))
        .build();
}

TEST_F(PackageKindTest, eachPackageIsToldByWhatItHolds)
{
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
        {"replacement", replacementPackage({}), PackageKind::Replacement},
        // The preview window says what is wrong with a record that is not one.
        {"two records", twoRecords, PackageKind::Replacement},
        {"no skin definition", skinWithoutDefinition(), PackageKind::Other},
        {"8C1580B5 present", skinMarkedNotSkin(), PackageKind::Other},
        {"mesh of another tool", otherToolPackage({diagnostics_test::kFemaleMaidMesh}), PackageKind::Other},
        {"empty package", PackageBuilder().build(), PackageKind::Other},
        {"cut inside a resource", truncated(skinPackage({}), 200), PackageKind::Damaged},
        {"cut inside the header", truncated(skinPackage({}), 40), PackageKind::Damaged},
        {"not a package", std::string(400, 'x'), PackageKind::Damaged},
        {"body that does not expand", skinWithDamagedBody(), PackageKind::Damaged},
    };
    for (const Case& c : cases) {
        const auto summary = summarisePackage(put(dir.path() + "/" + c.name + ".package", c.bytes));
        EXPECT_EQ(summary.kind, c.kind) << c.name << ": " << summary.error;
        EXPECT_EQ(summary.error.empty(), c.kind != PackageKind::Damaged) << c.name;
    }
    const auto missing = summarisePackage(dir.path() + "/gone.package");
    EXPECT_EQ(missing.kind, PackageKind::Damaged);
    EXPECT_TRUE(traps.empty()) << traps.front();
    EXPECT_TRUE(messages.shown.empty());
}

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

TEST_F(PackageKindTest, damagedMessageNamesTheFileAndTheFailure)
{
    const std::string path = put(downloads() + "/cut.package", truncated(skinPackage({}), 200));
    const auto summary = summarisePackage(path);
    const std::string text = app::diagnostics::damagedText(path, summary);
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find(summary.error), std::string::npos) << text;
}

} // namespace
