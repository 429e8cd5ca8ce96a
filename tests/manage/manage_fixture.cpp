/*
 * Sets up a temporary program folder and game data folder for the manage and set tests. SetUp
 * points the program folder and gstrDataPath into the temporary folder, then loads the NPC
 * catalogue and builds the save paths that gfstrGetSavePath and gfstrGetFilename read later. The
 * helpers build real replacement packages with the builder's own assembly, store them in an NPC's
 * storage folder, and give the path an installed file would have.
 */
#include "tests/manage/manage_fixture.hpp"

#include <algorithm>
#include <filesystem>

#include "app/builder/package_save.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/catalogue/npc_table.hpp"
#include "core/package/package.hpp"
#include "platform/game_folders.hpp"
#include "platform/message_service.hpp"
#include "platform/program_folder.hpp"

namespace manage_test {

void ManageTest::SetUp()
{
    platform::setProgramFolder(dir.file("program"));
    std::filesystem::create_directories(dir.file("program"));
    std::filesystem::create_directories(savedSims());
    gstrDataPath = dir.file("data");
    core::catalogue::loadCatalogue();
    gsMakeSavePaths();
}

// Clears any message service a test set, so the next test does not inherit it.
void ManageTest::TearDown() { platform::setMessageService(nullptr); }

std::string ManageTest::packageBytes(std::int32_t npcCode, const std::string& name, const std::string& skin,
                                     int records) const
{
    app::builder::ReplacementInput input;
    input.npcCode = npcCode;
    input.meshBody = "mesh of " + name;
    input.txmtBody = "material of " + name;
    input.fileName = name;
    input.skinFileName = skin;
    input.created = "1/2/2006 3:04:05 PM";
    PackageFile package = app::builder::assembleReplacementPackage(input);
    // With records equal to 1 the assembled package is kept as it is. Otherwise the resource at
    // index 2 is taken out and appended records times, so 0 drops it and 2 doubles it. The tests
    // use this to make damaged packages.
    if (records != 1) {
        const PackageResource record = package.Resources[2];
        package.Resources.erase(package.Resources.begin() + 2);
        for (int i = 0; i < records; ++i)
            package.Resources.push_back(record);
    }
    // The package is written through the package writer to a temporary file, read back and then
    // removed, so only its bytes are kept.
    const std::string temp = dir.file("assembled.tmp");
    gsSavePackageFileNoCompB(temp, package);
    const std::string bytes = test_support::readFile(temp);
    std::filesystem::remove(temp);
    return bytes;
}

std::string ManageTest::storePackage(std::int32_t npcCode, const std::string& name, const std::string& skin) const
{
    const std::string path = gfstrGetSavePath(npcCode) + "/" + name;
    test_support::writeFile(path, packageBytes(npcCode, name, skin));
    return path;
}

std::string ManageTest::installed(std::int32_t npcCode) const
{
    return savedSims() + "/" + gfstrGetFilename(npcCode);
}

std::vector<std::string> ManageTest::savedSimsNames() const
{
    std::vector<std::string> names;
    // directory_iterator lists every entry, hidden ones included. Sorting makes comparisons
    // independent of the directory's listing order.
    for (const auto& entry : std::filesystem::directory_iterator(savedSims()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace manage_test
