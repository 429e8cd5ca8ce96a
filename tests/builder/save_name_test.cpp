/*
 * Tests the save-name pieces: filterNameKey decides for each typed byte whether it is accepted,
 * submits the name or is discarded; saveFilenameFor joins the save folder and the typed name, and
 * an empty name gives an empty path; withPackageExtension adds ".package" unless the name already
 * ends in it in any letter case; listStoredReplacements returns the file names of the replacement
 * packages found in a folder and its subfolders.
 */
#include "app/builder/save_name_logic.hpp"

#include "tests/builder/builder_fixture.hpp"
#include "tests/support/package_builder.hpp"

namespace builder_test {
namespace {

using namespace app::builder;

TEST(SaveName, TypedCharacterFilter)
{
    std::string typed;
    for (const char c : std::string("my*maid?(2)_-. x/\\:")) {
        if (filterNameKey(static_cast<unsigned char>(c)) == KeyEffect::Accept)
            typed += c;
    }
    EXPECT_EQ(typed, "mymaid(2)_-. x");
    // Backspace (8) is accepted, Enter (13) submits, and a byte above the ASCII range is
    // discarded.
    EXPECT_EQ(filterNameKey(8), KeyEffect::Accept);
    EXPECT_EQ(filterNameKey(13), KeyEffect::Submit);
    EXPECT_EQ(filterNameKey(0xE9), KeyEffect::Discard);
}

TEST(SaveName, ResultPathAndExtension)
{
    EXPECT_EQ(saveFilenameFor("/s/female_maid", "my maid"), "/s/female_maid/my maid");
    EXPECT_EQ(saveFilenameFor("/s/female_maid", ""), "");
    EXPECT_EQ(withPackageExtension("/s/my maid"), "/s/my maid.package");
    EXPECT_EQ(withPackageExtension("/s/my maid.PaCkAgE"), "/s/my maid.PaCkAgE");
    // A file named "package" with no dot still gets the extension.
    EXPECT_EQ(withPackageExtension("/s/package"), "/s/package.package");
}

class StoredListTest : public BuilderTest {};

TEST_F(StoredListTest, ListsOnlyReplacementPackagesBelowTheFolder)
{
    using test_support::PackageBuilder;
    const std::string folder = dir.file("store/female_maid");
    auto replacement = [] {
        PackageBuilder p;
        p.add("AC4F8687", "1C0532FA", "FF162BF9", "mesh").add("49596978", "1C0532FA", "FFEDF30B", "mat");
        return p;
    };
    // Only good.package and Old/older.package are listed, as bare file names. The others lack the
    // record, carry an extra FC6EB1F7 resource, have another extension or are cut to 60 bytes, and
    // none of them traps.
    put(folder + "/good.package", replacement().add("EBFEE342", "FFFFFFFF", "00000001", "rec").build());
    put(folder + "/Old/older.package", replacement().add("EBFEE342", "FFFFFFFF", "00000001", "rec").build());
    put(folder + "/norecord.package", replacement().build());
    put(folder + "/skin.package",
        replacement().add("EBFEE342", "FFFFFFFF", "00000001", "rec").add("FC6EB1F7", "00000001", "00000002", "s").build());
    put(folder + "/good.txt", replacement().add("EBFEE342", "FFFFFFFF", "00000001", "rec").build());
    put(folder + "/cut.package", replacement().add("EBFEE342", "FFFFFFFF", "00000001", "rec").build().substr(0, 60));
    EXPECT_EQ(listStoredReplacements(folder), (std::vector<std::string>{"good.package", "older.package"}));
    EXPECT_TRUE(listStoredReplacements(dir.file("store/nobody")).empty());
    EXPECT_TRUE(traps.empty());
}

} // namespace
} // namespace builder_test
