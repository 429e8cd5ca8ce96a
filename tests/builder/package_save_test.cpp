/*
 * Tests package saving: msOpenSkinFile resolves a skin's mesh and material in a SkinResolver, then
 * savePackage asks for a file name through a callback, writes the package into the NPC's save
 * folder and asks whether to move it into SavedSims and whether to overwrite. The fixture installs
 * the base edition's mesh chain and a default skin under Downloads/Skins before each test.
 * assembleReplacementPackage builds the package straight from its fields, and saved packages are
 * checked by their resource keys, their data and the record, which is always resource 2. A save
 * consumes the resolution, so each further save needs msOpenSkinFile again.
 */
#include "app/builder/package_save.hpp"

#include <filesystem>
#include <map>

#include "app/builder/save_name_logic.hpp"
#include "app/builder/skin_resolution.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/catalogue/npc_table.hpp"
#include "core/package/identifiers.hpp"
#include "core/resources/replacement_record.hpp"
#include "platform/error_trap.hpp"
#include "tests/builder/builder_fixture.hpp"

namespace builder_test {
namespace {

using namespace app::builder;
using platform::Answer;
using test_support::storedId;

// One resource's expected key: four ids written as eight hex digits, or four spaces that stand for
// the raw bytes themselves.
struct Key {
    const char* type;
    const char* group;
    const char* instance;
    const char* resource;
};

void expectKeys(const PackageFile& package, const std::vector<Key>& keys)
{
    ASSERT_EQ(package.Resources.size(), keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& r = package.Resources[k];
        // Four spaces are compared as they stand, not through storedId.
        auto stored = [](const char* text) { return std::string(text) == "    " ? std::string(text) : storedId(text); };
        EXPECT_EQ(r.TypeID, stored(keys[k].type));
        EXPECT_EQ(r.GroupID, stored(keys[k].group));
        EXPECT_EQ(r.InstanceID, stored(keys[k].instance));
        EXPECT_EQ(r.ResourceID, stored(keys[k].resource));
    }
}

// Reads the third resource as a replacement record and maps each entry's name to its value; a name
// that appears twice keeps the later value.
std::map<std::string, std::string> recordOf(const PackageFile& package)
{
    ReplacementRecord record;
    gsReadVERS(package.Resources.at(2).Data, record);
    std::map<std::string, std::string> values;
    for (const auto& entry : record.Entries)
        values[entry.Name] = entry.Value;
    return values;
}

class PackageSaveTest : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        installChain(0);
        // The default recipe: a female full-body skin naming the shape of the chain installed
        // above.
        skinPath = put(downloads() + "/Skins/maid_skin.package", skinPackage({}));
    }
    PackageFile load(const std::string& path)
    {
        PackageFile package;
        gsLoadPackage(path, package);
        return package;
    }
    SaveOutcome saveAs(SkinResolver& resolver, std::int32_t npc, const std::string& name)
    {
        // The callback gets the NPC's save folder and returns folder/name; an empty name gives an
        // empty path, which counts as Cancel.
        return savePackage(resolver, npc, [&](const std::string& savePath) { return saveFilenameFor(savePath, name); });
    }
    std::string skinPath;
    // The expected data of resource 0: the geometry block written for the chain's mesh name.
    const std::string meshBody = core::resources::writeGeometryData("afBodyMaid", "geometry");
};

TEST_F(PackageSaveTest, FemaleMaidPackageHoldsMeshMaterialAndRecord)
{
    SkinResolver resolver;
    resolver.msOpenSkinFile(skinPath);
    const SaveOutcome outcome = saveAs(resolver, 0, "my maid");

    ASSERT_TRUE(outcome.stored);
    EXPECT_EQ(outcome.storedPath, gfstrGetSavePath(0) + "/my maid.package");
    // messages.answers is empty, so askYesNo answers No and the package stays only in the store;
    // the one box shown is that question.
    EXPECT_FALSE(outcome.installed);
    const PackageFile package = load(outcome.storedPath);
    expectKeys(package, {{"AC4F8687", "1C0532FA", "FF162BF9", "3EA92511"},
                         {"49596978", "1C0532FA", "FFEDF30B", "51FB5DBE"},
                         {"EBFEE342", "FFFFFFFF", "00000001", "00000000"}});
    EXPECT_EQ(package.Resources[0].Data, meshBody);
    EXPECT_EQ(package.Resources[1].Data, "TXMT body of the skin");
    const auto record = recordOf(package);
    EXPECT_EQ(record.at("NPC Type"), "Female Maid");
    // NPC code 0 is stored as four zero bytes.
    EXPECT_EQ(record.at("NPC ID"), std::string(4, '\0'));
    EXPECT_EQ(record.at("Filename"), "my maid.package");
    EXPECT_EQ(record.at("Skin Package"), "maid_skin.package");
    EXPECT_EQ(record.at("Program"), "Gladewick");
    EXPECT_FALSE(record.at("Created").empty());
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Confirm Action: Move this package file into the game now?"});
    // The boxes are cleared: another save needs another resolution.
    EXPECT_TRUE(resolver.skinPath().empty());
    EXPECT_FALSE(saveAs(resolver, 0, "again").stored);
    EXPECT_TRUE(traps.empty());
}

TEST_F(PackageSaveTest, MaleMaidAndNannyAlternateKeys)
{
    const std::string created = "1/2/2026 3:04:05 PM";
    // The fields are the NPC code, mesh body, material, file name, skin file name and creation
    // time.
    const PackageFile male = assembleReplacementPackage({1, meshBody, "material", "m.package", "s.package", created});
    expectKeys(male, {{"AC4F8687", "1C0532FA", "FF6A9CF5", "1CAD3BC1"},
                      {"49596978", "1C0532FA", "FFFBD1F7", "DE585572"},
                      {"EBFEE342", "FFFFFFFF", "00000001", "00000000"},
                      {"49596978", "1C0532FA", "FF675FBB", "D038C548"},
                      {"49596978", "1C0532FA", "FF7B09E9", "237380EA"}});
    EXPECT_EQ(male.Resources[3].Data, "material");
    EXPECT_EQ(male.Resources[4].Data, "material");

    const PackageFile nanny = assembleReplacementPackage({28, meshBody, "material", "n.package", "s.package", created});
    expectKeys(nanny, {{"AC4F8687", "    ", "    ", "    "},
                       {"49596978", "1C0532FA", "FFEDB02B", "CFD9971F"},
                       {"EBFEE342", "FFFFFFFF", "00000001", "00000000"}});
    // NPC 28 is stored low byte first: 0x1C, then three zero bytes.
    EXPECT_EQ(recordOf(nanny).at("NPC ID"), std::string("\x1c\0\0\0", 4));
}

TEST_F(PackageSaveTest, SaveNeedsASuccessfulResolutionOfTheSkinShown)
{
    SkinResolver resolver;
    resolver.msOpenSkinFile(skinPath);
    ASSERT_TRUE(resolver.succeeded());
    // A second skin stops early; the first skin's temporary files remain.
    SkinSpec broken;
    broken.skinDefinition = false;
    // The broken skin has no skin definition, so its resolution stops early and leaves nothing to
    // save.
    resolver.msOpenSkinFile(put(downloads() + "/broken.package", skinPackage(broken)));
    bool asked = false;
    const SaveOutcome outcome = savePackage(resolver, 0, [&](const std::string&) {
        asked = true;
        return gfstrGetSavePath(0) + "/stale";
    });
    EXPECT_FALSE(outcome.stored);
    // The save stops before the name callback is ever called, and nothing is written.
    EXPECT_FALSE(asked);
    EXPECT_EQ(messages.shown.back(), "Nothing To Save: Choose a skin whose mesh and material were found first.");
    EXPECT_FALSE(std::filesystem::exists(programPath + "/temp/savetemp.dat"));
    EXPECT_FALSE(std::filesystem::exists(gfstrGetSavePath(0) + "/stale.package"));

    SkinResolver fresh;  // nothing resolved at all
    EXPECT_FALSE(saveAs(fresh, 0, "x").stored);
}

TEST_F(PackageSaveTest, WrongAgeOrCancelledNameWritesNothing)
{
    SkinResolver resolver;
    resolver.msOpenSkinFile(skinPath);
    // Takes the first NPC code whose gender value is 2, which the female skin does not fit.
    std::int32_t man = -1;
    for (const std::int32_t code : core::catalogue::allNpcCodes())
        if (gflngGetNPCgender(code) == 2 && man < 0)
            man = code;
    EXPECT_FALSE(saveAs(resolver, man, "x").stored);
    EXPECT_EQ(messages.shown.back(),
              "Invalid Selection: The skin selected is not the appropriate gender for the selected NPC.");
    EXPECT_FALSE(saveAs(resolver, 0, "").stored);  // Cancel
    EXPECT_FALSE(std::filesystem::exists(programPath + "/temp/savetemp.dat"));
    // Still resolved: a later save goes through.
    EXPECT_TRUE(saveAs(resolver, 0, "x.PACKAGE").stored);
    EXPECT_TRUE(std::filesystem::exists(gfstrGetSavePath(0) + "/x.PACKAGE"));
}

TEST_F(PackageSaveTest, InstallAndOverwriteQuestions)
{
    // The file name the game uses for NPC 0 inside SavedSims.
    const std::string installed = dataPath + "/SavedSims/" + gfstrGetFilename(0);
    SkinResolver resolver;
    resolver.msOpenSkinFile(skinPath);
    // Yes to moving the package; there is no installed file yet, so no overwrite question follows.
    messages.answers = {Answer::Yes};
    SaveOutcome outcome = saveAs(resolver, 0, "first");
    ASSERT_TRUE(outcome.installed);
    EXPECT_EQ(outcome.installedPath, installed);
    EXPECT_EQ(test_support::readFile(installed), test_support::readFile(outcome.storedPath));
    EXPECT_EQ(messages.shown.back(), "NPC Replacement Complete: New Female Maid moved into the game sucessfully.");
    EXPECT_EQ(messages.icons.back(), platform::MessageIcon::Information);

    // Yes, then No to the overwrite: the earlier installed file stays.
    resolver.msOpenSkinFile(skinPath);
    // Yes to moving, then No to overwriting.
    messages.answers = {Answer::Yes, Answer::No};
    outcome = saveAs(resolver, 0, "second");
    EXPECT_TRUE(outcome.stored);
    EXPECT_FALSE(outcome.installed);
    EXPECT_EQ(messages.shown.back(),
              "Confirm Action: A replacement package for this NPC already exists, overwrite it with the new one?");
    EXPECT_EQ(recordOf(load(installed)).at("Filename"), "first.package");

    resolver.msOpenSkinFile(skinPath);
    messages.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(saveAs(resolver, 0, "third").installed);
    EXPECT_EQ(recordOf(load(installed)).at("Filename"), "third.package");
    // Nothing half-written is left beside the targets.
    for (const auto& folder : {dataPath + "/SavedSims", gfstrGetSavePath(0)}) {
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
            ++files;
        EXPECT_EQ(files, folder == gfstrGetSavePath(0) ? 3u : 1u) << folder;
    }
}

TEST_F(PackageSaveTest, AFailedStoredCopyIsReportedByTheCopyAndEndsTheSave)
{
    SkinResolver resolver;
    resolver.msOpenSkinFile(skinPath);
    // The store cannot hold the NPC's folder: the copy finds no folder to write into.
    std::filesystem::remove_all(programPath + "/storage");
    // A plain file where the storage folder should be, so the stored copy has no folder to write
    // into.
    put(programPath + "/storage", "not a folder");
    messages.answers = {Answer::Yes};

    const SaveOutcome outcome = saveAs(resolver, 0, "my maid");

    EXPECT_FALSE(outcome.stored);
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_EQ(gstrErrModule, "frmCreateNPCpackage");
    EXPECT_EQ(gstrErrProcedure, "msSavePackage");
    // The error trap records the module, the procedure and location 1000 instead of ending the
    // run.
    EXPECT_EQ(glngErrLocation, 1000);
    // Nothing was stored, so nothing is offered for the game.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(dataPath + "/SavedSims/" + gfstrGetFilename(0)));
}

TEST_F(PackageSaveTest, SavingTwiceChangesOnlyTheCreatedEntry)
{
    // Two creation times one second apart, with every other field the same.
    const PackageFile a = assembleReplacementPackage({0, meshBody, "m", "x.package", "s.package", "1/1/2026 1:00:00 AM"});
    const PackageFile b = assembleReplacementPackage({0, meshBody, "m", "x.package", "s.package", "1/1/2026 1:00:01 AM"});
    auto ra = recordOf(a), rb = recordOf(b);
    EXPECT_NE(ra.at("Created"), rb.at("Created"));
    ra.erase("Created");
    rb.erase("Created");
    EXPECT_EQ(ra, rb);
    EXPECT_EQ(a.Resources[0].Data, b.Resources[0].Data);
}

} // namespace
} // namespace builder_test
