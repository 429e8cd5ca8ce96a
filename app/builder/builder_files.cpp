/*
 * Thin helpers the builder's steps share. They build paths on the run's temporary folder and on
 * the game's data folder, read whole files and raise run errors when that fails, and write whole
 * files through platform::replaceFileWith. They also export a package preview: the package's
 * textures are listed and handed to the texture preview exporter, and a damaged compressed stream
 * becomes a false result with its message.
 */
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

std::string tempFolder() { return platform::runTempFolder(); }

std::string tempFile(const std::string& name) { return tempFolder() + "/" + name; }

// The folder is the global gstrDataPath and the file name comes from the NPC code, so one code
// always gives one path.
std::string installedPath(std::int32_t npcCode) { return gstrDataPath + "/SavedSims/" + gfstrGetFilename(npcCode); }

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened throws kFileNotFound before anything is read.
    if (!in)
        platform::throwRunError(platform::kFileNotFound, "File not found: " + path);
    // The extra parentheses around the first iterator keep this a variable definition rather than
    // a function declaration. Binary mode reads the bytes as stored, to the end of the file.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only badbit is tested: reaching the end of the file is the expected way the read stops, not
    // an error.
    if (in.bad())
        platform::throwRunError(platform::kInputPastEnd, "Input past end of file: " + path);
    return bytes;
}

void writeWholeFile(const std::string& path, const std::string& bytes)
{
    platform::replaceFileWith(path, bytes);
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
        // The exporter gets the texture count and an accessor that yields each texture's stored
        // body on demand, by index into textures, which lives until the call returns.
        return core::resources::exportTexturePreview(
            textures.size(), [&textures](std::size_t k) { return storedBody(textures[k]); }, ddsPath, bmpPath);
    } catch (const platform::refpack::DamagedStream& e) {
        // damage is optional: with null the message is dropped and only the false result reports
        // the failure. Other exceptions pass to the caller.
        if (damage)
            *damage = e.what();
        return false;
    }
}

} // namespace app::builder
