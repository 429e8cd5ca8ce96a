// The viewers' work without windows: the record checks, the skin search
// below Downloads and the preview bitmap.
#include "app/diagnostics/viewer_logic.hpp"

#include <filesystem>

#include "tests/diagnostics/diagnostics_fixture.hpp"

namespace {

using app::diagnostics::replacementPackageDetails;
using app::diagnostics::viewReplacementPackage;
using builder_test::skinPackage;
using builder_test::SkinSpec;
using diagnostics_test::ReplacementContents;

class ViewerLogicTest : public diagnostics_test::DiagnosticsTest {
protected:
    // The preview bitmap always goes to this fixed file under the program folder.
    std::string bitmapPath() const { return programPath + "/temp/bmptemp.bmp"; }
};

// With 0 or 2 records, the preview shows the critical message first and the details show the plain
// one after it. The installed file is overwritten and the messages are cleared on each pass.
TEST_F(ViewerLogicTest, packageWithoutExactlyOneRecordIsCorruptInBothViewers)
{
    for (const int records : {0, 2}) {
        messages.shown.clear();
        ReplacementContents contents;
        contents.records = records;
        const std::string package = install("Gladewick_Female_Maid.package", contents);
        const auto view = viewReplacementPackage(package);
        EXPECT_FALSE(view.drawn);
        const auto details = replacementPackageDetails(package);
        EXPECT_TRUE(details.corrupt);
        EXPECT_EQ(details.created, "");
        EXPECT_EQ(messages.shown, (std::vector<std::string>{"CRITICAL ERROR: Package file corrupt!!!",
                                                            "ERROR: Package file corrupt!!!"}))
            << records << " records";
        EXPECT_EQ(messages.icons.back(), platform::MessageIcon::Critical);
    }
    EXPECT_TRUE(traps.empty());
}

// The default entries name maid.package, which is not placed under Downloads. The preview fails,
// but the details still read the record's entries.
TEST_F(ViewerLogicTest, missingSkinIsReportedByThePreviewButStillNamedByTheDetails)
{
    const std::string package = install("Gladewick_Female_Maid.package");
    EXPECT_FALSE(viewReplacementPackage(package).drawn);
    EXPECT_EQ(messages.shown, std::vector<std::string>{"CRITICAL ERROR: Skin package file not found!!!"});
    const auto details = replacementPackageDetails(package);
    EXPECT_FALSE(details.corrupt);
    EXPECT_EQ(details.skinPackage, "maid.package");
    EXPECT_EQ(details.created, "12/13/2026 10:15:00 AM");
}

// The first texture in the list is skipped and the second is used. The skin is found two folders
// deep, and the name matches MAID.package without regard to case.
TEST_F(ViewerLogicTest, skinBelowDownloadsIsPreviewedFromItsFirstPreviewableTexture)
{
    SkinSpec skin;
    skin.textures = {{"odd", 2}, {"dxt3", 5}, {"raw", 1}};
    put(downloads() + "/Skins/Deep/MAID.package", skinPackage(skin));
    const auto view = viewReplacementPackage(install("Gladewick_Female_Maid.package"));
    EXPECT_TRUE(view.drawn);
    ASSERT_TRUE(view.bitmapPath);
    EXPECT_EQ(*view.bitmapPath, bitmapPath());
    EXPECT_TRUE(std::filesystem::exists(bitmapPath()));
    EXPECT_EQ(view.skinPackagePath, downloads() + "/Skins/Deep/MAID.package");
    EXPECT_TRUE(messages.shown.empty());
}

// With no texture fit for preview, the view still counts as drawn, and a bitmap left from an
// earlier preview is deleted, not shown again.
TEST_F(ViewerLogicTest, skinWithoutPreviewableTexturesGivesNoBitmapEvenAfterAnEarlierPreview)
{
    put(bitmapPath(), "an earlier preview");
    SkinSpec skin;
    skin.textures = {{"odd", 2}, {"odder", 77}};
    put(downloads() + "/maid.package", skinPackage(skin));
    const auto view = viewReplacementPackage(install("Gladewick_Female_Maid.package"));
    EXPECT_TRUE(view.drawn);
    EXPECT_FALSE(view.bitmapPath);
    EXPECT_FALSE(std::filesystem::exists(bitmapPath()));
}

// The wildcard record has no Created entry, which is why its details come back empty below.
TEST_F(ViewerLogicTest, skinNameActsAsAPatternAndEmptyNameFindsNothing)
{
    put(downloads() + "/maid-v2.package", skinPackage(SkinSpec{}));
    ReplacementContents wildcard;
    wildcard.entries = {{"Skin Package", "maid*.package"}};
    EXPECT_TRUE(viewReplacementPackage(install("Gladewick_A.package", wildcard)).drawn);
    ReplacementContents empty;
    empty.entries = {{"Skin Package", ""}, {"Created", "early"}, {"Created", "late"}};
    EXPECT_FALSE(viewReplacementPackage(install("Gladewick_B.package", empty)).drawn);
    // The details take the last entry of each name; a record without one leaves the box empty.
    EXPECT_EQ(replacementPackageDetails(savedSims() + "/Gladewick_B.package").created, "late");
    EXPECT_EQ(replacementPackageDetails(savedSims() + "/Gladewick_A.package").created, "");
}

// Each case removes the file first, then writes bytes only if it has any. A file that exists but
// cannot be read is corrupt. A file that does not exist gets the not-found message twice, once
// from each viewer, with CRLF line breaks.
TEST_F(ViewerLogicTest, damagedOrMissingPackageGetsTheViewersOwnMessagesNotTheTrap)
{
    const std::string whole = diagnostics_test::replacementPackage({});
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
        std::vector<std::string> shown;
    };
    const std::string path = savedSims() + "/Gladewick_Broken.package";
    const std::vector<std::string> corrupt{"CRITICAL ERROR: Package file corrupt!!!", "ERROR: Package file corrupt!!!"};
    const std::vector<std::string> missing(2, "Replacement Package Not Found!: The replacement package:\r\n" + path +
                                                  "\r\nwas not found.");
    const Case cases[] = {
        {"cut to 200 bytes", whole.substr(0, 200), corrupt},
        {"header only", "DBPF too short", corrupt},
        {"not a package", std::string(4096, 'x'), corrupt},
        {"deleted", "", missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        std::filesystem::remove(path);
        if (!c.bytes.empty())
            put(path, c.bytes);
        EXPECT_FALSE(viewReplacementPackage(path).drawn);
        const auto details = replacementPackageDetails(path);
        EXPECT_EQ(details.created, "");
        EXPECT_EQ(details.corrupt, c.bytes.size() > 0);
        EXPECT_EQ(messages.shown, c.shown);
    }
    EXPECT_TRUE(traps.empty()) << traps.front();
}

// A skin package that cannot be read still draws the view without a bitmap. It shows no message
// and raises no trap.
TEST_F(ViewerLogicTest, damagedSkinIsPreviewedAsTheNoPreviewPicture)
{
    put(downloads() + "/maid.package", skinPackage(SkinSpec{}).substr(0, 200));
    const auto view = viewReplacementPackage(install("Gladewick_Female_Maid.package"));
    EXPECT_TRUE(view.drawn);
    EXPECT_FALSE(view.bitmapPath);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(traps.empty());
}

} // namespace
