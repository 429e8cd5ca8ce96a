#include "app/builder/custom_mesh_search.hpp"

#include <vector>

#include "app/builder/builder_files.hpp"
#include "app/builder/skin_resolution.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/package/decompress_file.hpp"
#include "core/package/package.hpp"
#include "core/resources/scenegraph.hpp"
#include "platform/error_trap.hpp"
#include "platform/listed_file.hpp"
#include "platform/message_service.hpp"
#include "platform/winfs.hpp"

namespace app::builder {

bool customMeshBody(const std::string& packagePath, std::string& body)
{
    // Only the one matching package is read whole.
    PackageFile package;
    gsLoadPackage(packagePath, package);
    std::vector<PackageResource> meshes;
    if (gflngGetPackageFilesOfType(package, meshes, {types().meshData}) != 1)
        return false;
    body = gfstrDecompressFile(meshes.front().Data);
    return true;
}

namespace {

/// The match's single mesh data goes to the mesh temporary file. A match
/// with none or several ends the search without a result (ended).
bool takeMeshData(const std::string& path, bool& ended)
{
    std::string body;
    if (!customMeshBody(path, body)) {
        ended = true;
        return false;
    }
    const std::string target = meshTempPath();
    gsKillFile(target);
    writeWholeFile(target, body);
    return true;
}

} // namespace

std::string findCustomMesh(const MeshSearchRequest& request, const SearchProgress& progress)
{
    return platform::guarded("frmFindMesh", "Form_Activate", std::string(), [&]() -> std::string {
        glngErrLocation = 1000;
        std::vector<std::string> files;
        const int total = static_cast<int>(gflngFindFiles(request.meshPath, "*.package", files));
        // About 25 redraws of the bar per search, not one per file.
        const int step = total / 25 + 1;
        std::vector<IndexEntry> index;
        // Damaged packages are skipped and named once, when the search ends.
        std::vector<platform::DamagedFile> damaged;
        // A match that vanished or changed before it was read whole is
        // named, and the search goes on with the next package.
        std::string found;
        for (int i = 1; i <= total && found.empty(); ++i) {
            const std::string& path = files[static_cast<std::size_t>(i - 1)];
            if (readSearchedIndex(path, index, damaged) &&
                gfblnFindSkinSHPE(index, request.groupId, request.instanceId, request.resourceId)) {
                bool taken = false;
                bool ended = false;
                glngErrLocation = 2000;
                if (platform::useListedFile(path, [&] { taken = takeMeshData(path, ended); }) && (taken || ended)) {
                    if (taken)
                        found = path;
                    break;
                }
                glngErrLocation = 1000;
            } else if (progress && i % step == 0) {
                progress(i, total);
            }
        }
        platform::messages().damagedFiles(damaged);
        return found;
    });
}

} // namespace app::builder
