/*
 * Tests the skin picker logic inside the BuilderTest fixture, which supplies a data folder, a put
 * helper that writes bytes and returns the path, a skinPackage builder driven by SkinSpec recipes,
 * and recorders for shown messages and trapped errors. Folder listing is checked for its
 * breadth-first order and for links that lead back up the tree. Package listing is checked for
 * filtering by extension, content and depth, and for gathering damaged files into one message.
 * Detail texts, previews and the selection check are each driven by property numbers written into
 * the skin, so each case changes only the values the code decodes.
 */
#include "app/builder/skin_picker_logic.hpp"

#include <filesystem>

#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/package/refpack_compressor.hpp"
#include "tests/builder/builder_fixture.hpp"

namespace builder_test {
namespace {

using namespace app::builder;

// An empty subclass gives these tests their own suite name while reusing the fixture's setup and
// recorders.
class SkinPickerTest : public BuilderTest {};

// Expected order: the two roots first, then each deeper level sorted by name before the level
// below it. "Other/Ignored" lies outside both roots, so it never appears. Paths are given relative
// to dataPath with a leading slash.
TEST_F(SkinPickerTest, FoldersBreadthFirstBelowDownloadsAndSavedSims)
{
    for (const char* folder : {"Downloads/Skins/Maids", "Downloads/Skins/Police", "Downloads/Meshes",
                               "SavedSims/Old", "Other/Ignored"})
        std::filesystem::create_directories(dataPath + "/" + folder);
    // A plain file with a package name, placed among folders, must not be listed, so only
    // directories count.
    put(downloads() + "/Skins/not_a_folder.package", "x");
    EXPECT_EQ(msGetDataFolders(dataPath),
              (std::vector<std::string>{"/Downloads", "/SavedSims", "/Downloads/Meshes", "/Downloads/Skins",
                                        "/SavedSims/Old", "/Downloads/Skins/Maids", "/Downloads/Skins/Police"}));
}

// Expected: "here" and "Skins/up" both resolve to Downloads, which is already listed, so neither
// shows up. "/Shared" is not under either root, so it is reached only through its link and appears
// once as "/Downloads/Shared".
TEST_F(SkinPickerTest, LinksBackUpTheTreeAreWalkedOnce)
{
    // Two links back to Downloads would make the walk branch without end;
    // a link to a folder not yet listed is followed as a folder.
    std::filesystem::create_directories(downloads() + "/Skins");
    std::filesystem::create_directories(dataPath + "/Shared");
    // "up" resolves from Downloads/Skins to Downloads itself.
    std::filesystem::create_directory_symlink("..", downloads() + "/Skins/up");
    std::filesystem::create_directory_symlink(".", downloads() + "/here");
    std::filesystem::create_directory_symlink("../Shared", downloads() + "/Shared");
    EXPECT_EQ(msGetDataFolders(dataPath),
              (std::vector<std::string>{"/Downloads", "/SavedSims", "/Downloads/Shared", "/Downloads/Skins"}));
}

// Only the two real skins qualify. The extension is matched regardless of case (".PACKAGE"
// passes), results are bare file names sorted by name, and the others fail on content, on a wrong
// extension (skin.txt) or on lying in a subfolder (Sub/deeper.package).
TEST_F(SkinPickerTest, OnlySkinPackagesOfTheFolderItselfQualify)
{
    SkinSpec withOther;
    withOther.notSkinResource = true;
    SkinSpec withoutDefinition;
    withoutDefinition.skinDefinition = false;
    SkinSpec withoutTexture;
    withoutTexture.textures.clear();
    put(downloads() + "/b_skin.package", skinPackage({}));
    put(downloads() + "/a_skin.PACKAGE", skinPackage({}));
    put(downloads() + "/other.package", skinPackage(withOther));
    put(downloads() + "/nodef.package", skinPackage(withoutDefinition));
    put(downloads() + "/notex.package", skinPackage(withoutTexture));
    put(downloads() + "/skin.txt", skinPackage({}));
    put(downloads() + "/Sub/deeper.package", skinPackage({}));
    EXPECT_EQ(msGetPackageFiles(downloads()), (std::vector<std::string>{"a_skin.PACKAGE", "b_skin.package"}));
    // A folder that does not exist yields an empty list.
    EXPECT_TRUE(msGetPackageFiles(downloads() + "/Sub/Nothing").empty());
}

// The empty file and the 24-byte file both fail to read with "Input past end of file". Both paths
// end up in a single shown message and no trap fires, so a damaged download is reported to the
// user rather than treated as a program error. The good packages on either side are still listed.
TEST_F(SkinPickerTest, DamagedPackagesAreLeftOutAndNamedInOneMessage)
{
    put(downloads() + "/a_skin.package", skinPackage({}));
    const std::string empty = put(downloads() + "/b_empty.package", "");
    // Twenty-four bytes of 'D' are too few for the reader, which runs past the end.
    const std::string cut = put(downloads() + "/c_cut.package", std::string(24, 'D'));
    put(downloads() + "/d_skin.package", skinPackage({}));
    EXPECT_EQ(msGetPackageFiles(downloads()), (std::vector<std::string>{"a_skin.package", "d_skin.package"}));
    EXPECT_TRUE(traps.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find(empty + ": Input past end of file"), std::string::npos) << messages.shown[0];
    EXPECT_NE(messages.shown[0].find(cut + ": Input past end of file"), std::string::npos) << messages.shown[0];

    // A folder without damaged packages says nothing.
    messages.shown.clear();
    // With both damaged files gone the same folder is listed again, and this time no message at
    // all may appear.
    std::filesystem::remove(empty);
    std::filesystem::remove(cut);
    msGetPackageFiles(downloads());
    EXPECT_TRUE(messages.shown.empty());
}

// Mappings checked: outfit 8, 16 and 4 give Full, Lower and Upper Body Mesh; gender 1 and 2 give
// Female and Male; age 72, 64 and 16 give the texts shown. Unknown values give "Not Decoded: N",
// and an absent property gives nullopt. With two age entries 1 and 16 the result is Elder, from
// the second value.
TEST_F(SkinPickerTest, DetailTextsDecodeKnownValues)
{
    using core::resources::writeBinaryPropertySet;
    struct Case {
        std::vector<core::resources::PropertySpec> properties;
        SkinDetailTexts expected;
    };
    const Case cases[] = {
        {{number("outfit", 8), number("gender", 1), number("age", 72)},
         {"Full Body Mesh", "Adult and Young Adult", "Female"}},
        {{number("outfit", 16), number("gender", 2), number("age", 64)}, {"Lower Body Mesh", "Young Adult", "Male"}},
        {{number("outfit", 4), number("gender", 3), number("age", 3)}, {"Upper Body Mesh", "Not Decoded: 3", "Not Decoded: 3"}},
        {{number("age", 1), number("age", 16)}, {std::nullopt, "Elder", std::nullopt}},
        {{number("outfit", 0)}, {"Not Decoded: 0", std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        // Each case goes through the binary property set form, so the decoder is tested on
        // serialized bytes rather than on the specs directly.
        const SkinDetailTexts texts = skinDetailTexts(writeBinaryPropertySet(c.properties));
        EXPECT_EQ(texts.txtBodyStyle, c.expected.txtBodyStyle);
        EXPECT_EQ(texts.txtAge, c.expected.txtAge);
        EXPECT_EQ(texts.txtGender, c.expected.txtGender);
    }
}

// Format 1 gets a bitmap written to disk, while format 6 alone does not. The recipe's default
// properties give Full Body Mesh. A later preview with only formats 6 and 9 gives no bitmap yet
// still decodes its details: gender 2 is Male and the absent age is nullopt.
TEST_F(SkinPickerTest, PreviewOnlyForPreviewableTexturesAndNeverStale)
{
    SkinSpec raw;
    raw.textures = {{"bump", 6}, {"raw", 1}};
    const SkinPreview first = previewSkinPackage(put(downloads() + "/raw.package", skinPackage(raw)));
    ASSERT_TRUE(first.bitmapPath.has_value());
    EXPECT_TRUE(std::filesystem::exists(*first.bitmapPath));
    EXPECT_EQ(first.details.txtBodyStyle, "Full Body Mesh");

    SkinSpec none;
    none.textures = {{"bump", 6}, {"odd", 9}};
    none.properties = {number("gender", 2)};
    const SkinPreview second = previewSkinPackage(put(downloads() + "/none.package", skinPackage(none)));
    EXPECT_FALSE(second.bitmapPath.has_value());
    // Making the second preview deletes the first preview's bitmap file, so a stale image can
    // never be shown for another skin.
    EXPECT_FALSE(std::filesystem::exists(*first.bitmapPath));
    EXPECT_EQ(second.details.txtGender, "Male");
    EXPECT_FALSE(second.details.txtAge.has_value());
    EXPECT_TRUE(traps.empty());
}

TEST_F(SkinPickerTest, ATextureWhoseStreamIsDamagedIsRefusedWithTheExpansionsMessage)
{
    // The skin's texture stored compressed, declaring one byte more than
    // its stream produces.
    const std::string path = put(downloads() + "/damaged.package", skinPackage(SkinSpec{}));
    PackageFile package;
    // The package is loaded, only resources of this type ID get altered data, and it is saved
    // back. Everything else in the skin stays readable, which lets the detail texts still decode
    // below.
    gsLoadPackage(path, package);
    for (PackageResource& resource : package.Resources)
        if (resource.TypeID == gfstr4HexToSimsID("1C4A276C")) {
            std::string stored = core::package::compressResource(resource.Data);
            // Only byte 8 of the compressed form changes, so the stream still decodes but ends
            // short of its declared size.
            stored[8] = static_cast<char>(stored[8] + 1);
            resource.Data = stored;
        }
    gsSavePackageFileNoCompB(path, package);

    const SkinPreview preview = previewSkinPackage(path);
    EXPECT_FALSE(preview.bitmapPath.has_value());
    // The failure arrives as exactly one shown message that joins the refusal title and the
    // decompressor's reason, and it does not go through the trap.
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"Damaged Texture: Damaged compressed data: output shorter than the declared size"});
    EXPECT_EQ(preview.details.txtBodyStyle, "Full Body Mesh");  // the rest of the skin is still shown
    EXPECT_TRUE(traps.empty());
}

// Cases: outfit 4 is refused as not full body. Outfit 8 with age 2, with no age at all, or with
// ages 8 then 32 is refused as not adult, so a later value can still refuse. Ages 4 and 72 are
// accepted. A return of true comes with no message; a refusal comes with exactly one.
TEST_F(SkinPickerTest, SelectAcceptsOnlyFullBodySkinsForTeensAndOlder)
{
    const std::string kFullBody = "Invalid Skin File Selected: The skin file selected is not a full body skin and "
                                  "it can not be used in an NPC replacement package.";
    const std::string kAdult = "Invalid Skin File Selected: The skin file selected is not an adult skin and it "
                               "can not be used in an NPC replacement package.";
    struct Case {
        std::vector<core::resources::PropertySpec> properties;
        std::string refusal;
    };
    const Case cases[] = {
        {{number("outfit", 4), number("age", 8)}, kFullBody},
        {{number("outfit", 8), number("age", 2)}, kAdult},
        {{number("outfit", 8)}, kAdult},
        {{number("outfit", 8), number("age", 8), number("age", 32)}, kAdult},
        {{number("outfit", 8), number("age", 4)}, ""},
        {{number("outfit", 8), number("age", 72)}, ""},
    };
    for (const auto& c : cases) {
        SkinSpec recipe;
        recipe.properties = c.properties;
        // Cleared on each pass so each case compares only its own messages.
        messages.shown.clear();
        // Each case overwrites the same s.package path.
        EXPECT_EQ(checkSkinSelection(put(downloads() + "/s.package", skinPackage(recipe))), c.refusal.empty());
        EXPECT_EQ(messages.shown, c.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refusal});
    }
}

} // namespace
} // namespace builder_test
