/*
 * Gathers what a mesh preview shows, with no window involved. previewMeshFromBody reads one
 * decompressed body and turns an empty or unsupported-version result into a message for the
 * player. previewMeshFromPackage runs the package's first few mesh data resources through it.
 * skinTexture decodes a skin package's texture. Damaged mesh data is left to throw to the caller,
 * while a damaged texture stream only yields an empty image.
 */
#include "app/preview3d/mesh_preview_source.hpp"

#include <algorithm>

#include "app/shell/package_reads.hpp"
#include "core/package/decompress_file.hpp"
#include "core/resources/geometry_data.hpp"
#include "core/resources/texture.hpp"
#include "platform/refpack_commands.hpp"

namespace app::preview3d {

using shell::firstBody;
using shell::storedBody;
using shell::types;

PreviewMesh previewMeshFromBody(const std::string& body, const std::string& origin)
{
    PreviewMesh result;
    try {
        core::render::DrawMesh mesh = core::render::readDrawableMesh(body);
        // A mesh is kept only if it has drawable triangles; otherwise the message tells triangles
        // that are all flat apart from no triangles at all.
        if (mesh.triangleCount() > 0)
            result.mesh = std::move(mesh);
        else if (mesh.flatTriangles > 0)
            result.problem = "The mesh data in " + origin + " has nothing to draw: its " +
                             std::to_string(mesh.flatTriangles) + " triangles are all flat or without coordinates.";
        else
            result.problem = "The mesh data in " + origin + " has no triangles to draw.";
        if (!result.mesh && mesh.groupsPastLimit > 0)
            result.problem += " " + mesh.limitNote();
    } catch (const core::resources::GeometryDataError& e) {
        // Only an unsupported version becomes a problem for the player; any other reading error is
        // rethrown for the caller to report as damage.
        if (!e.unsupportedVersion())
            throw;
        result.problem = std::string(e.what()) + " (" + origin + ")";
    }
    return result;
}

PreviewMesh previewMeshFromPackage(const PackageFile& package, const std::string& origin)
{
    std::vector<PackageResource> meshes;
    gflngGetPackageFilesOfType(package, meshes, {types().meshData});
    if (meshes.empty())
        return {std::nullopt, origin + " holds no mesh data."};
    // A few at most: each may expand to 16 MB, and a package may hold thousands.
    constexpr std::size_t kMostMeshDataTried = 4;
    PreviewMesh first;
    // With 10 mesh data resources, only indices 0 to 3 are decompressed; the first of them that
    // has triangles to draw is returned.
    for (std::size_t k = 0; k < std::min(meshes.size(), kMostMeshDataTried); ++k) {
        PreviewMesh preview = previewMeshFromBody(gfstrDecompressFile(storedBody(meshes[k])), origin);
        if (preview.mesh)
            return preview;
        // Only the first resource's problem is kept, so the message describes the first mesh data
        // even when later ones fail too.
        if (k == 0)
            first = std::move(preview);
    }
    return first;
}

std::string nothingDrawnProblem(const std::string& origin)
{
    return "The mesh data in " + origin + " has nothing to draw: no triangle reaches the picture.";
}

core::resources::RgbaImage skinTexture(const PackageFile& skin)
{
    std::vector<PackageResource> textures;
    gflngGetPackageFilesOfType(skin, textures, {types().texture});
    core::resources::RgbaImage image;
    try {
        core::resources::decodeTexturePreview(
            textures.size(), [&textures](std::size_t k) { return storedBody(textures[k]); }, image);
    } catch (const platform::refpack::DamagedStream&) {
        // An empty image here is the same result as a package with no usable texture.
        image = {};  // a damaged texture is not drawn: the mesh shows without it
    }
    return image;
}

} // namespace app::preview3d
