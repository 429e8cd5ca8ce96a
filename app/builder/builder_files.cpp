#include "app/builder/builder_files.hpp"

#include <fstream>
#include <iterator>

#include "core/catalogue/npc_paths.hpp"
#include "core/package/decompress_file.hpp"
#include "core/package/identifiers.hpp"
#include "core/resources/texture.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/pending_file.hpp"
#include "platform/refpack_commands.hpp"
#include "platform/winfs.hpp"
#include "platform/run_temp_folder.hpp"

namespace app::builder {

const BuilderTypes& types()
{
    static const BuilderTypes kTypes{
        gfstr4HexToSimsID("AC506764"), gfstr4HexToSimsID("1C4A276C"), gfstr4HexToSimsID("EBCF3E27"),
        gfstr4HexToSimsID("8C1580B5"), gfstr4HexToSimsID("FC6EB1F7"), gfstr4HexToSimsID("4E6D6150"),
        gfstr4HexToSimsID("7BA3838C"), gfstr4HexToSimsID("AC4F8687"), gfstr4HexToSimsID("49596978"),
        gfstr4HexToSimsID("EBFEE342"),
    };
    return kTypes;
}

std::string tempFolder() { return platform::runTempFolder(); }

std::string tempFile(const std::string& name) { return tempFolder() + "/" + name; }

std::string installedPath(std::int32_t npcCode) { return gstrDataPath + "/SavedSims/" + gfstrGetFilename(npcCode); }

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        platform::throwRunError(platform::kFileNotFound, "File not found: " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        platform::throwRunError(platform::kInputPastEnd, "Input past end of file: " + path);
    return bytes;
}

void writeWholeFile(const std::string& path, const std::string& bytes)
{
    platform::replaceFileWith(path, bytes);
}

bool firstBody(const PackageFile& package, const Filter& filter, std::string& body, int* count)
{
    std::vector<PackageResource> found;
    const std::int32_t n = gflngGetPackageFilesOfType(package, found, filter);
    if (count)
        *count = n;
    if (found.empty())
        return false;
    body = gfstrDecompressFile(found.front().Data);
    return true;
}

std::string storedBody(const PackageResource& resource)
{
    const ResourceData stored = resource.Data;  // a handle: the bytes are read into this copy, not kept in the list
    return stored.bytes();
}

bool exportPackagePreview(const PackageFile& package, const std::string& ddsPath, const std::string& bmpPath,
                          std::string* damage)
{
    // The listing reports its own failures; what fails in the export is the
    // caller's, so reported at the caller's location.
    const std::int32_t location = glngErrLocation;
    std::vector<PackageResource> textures;
    gflngGetPackageFilesOfType(package, textures, {types().texture});
    glngErrLocation = location;
    try {
        return core::resources::exportTexturePreview(
            textures.size(), [&textures](std::size_t k) { return storedBody(textures[k]); }, ddsPath, bmpPath);
    } catch (const platform::refpack::DamagedStream& e) {
        if (damage)
            *damage = e.what();
        return false;
    }
}

bool readSearchedIndex(const std::string& path, std::vector<IndexEntry>& index,
                       std::vector<platform::DamagedFile>& damaged)
{
    try {
        core::package::readPackageIndex(path, index);
        return true;
    } catch (const platform::RunError& e) {
        // A file gone since the folder was listed is no damaged package.
        if (platform::fileExists(path))
            damaged.push_back({path, e.what()});
        index.clear();
        return false;
    }
}

} // namespace app::builder
