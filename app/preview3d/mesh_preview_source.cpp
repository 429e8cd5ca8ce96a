#include "app/preview3d/mesh_preview_source.hpp"

#include "app/shell/package_reads.hpp"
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
        core::render::DrawMesh mesh = core::render::drawableMesh(core::resources::readGeometryData(body));
        if (mesh.triangleCount() == 0)
            result.problem = "The mesh data in " + origin + " has no triangles to draw.";
        else
            result.mesh = std::move(mesh);
    } catch (const core::resources::GeometryDataError& e) {
        if (!e.unsupportedVersion())
            throw;
        result.problem = std::string(e.what()) + " (" + origin + ")";
    }
    return result;
}

PreviewMesh previewMeshFromPackage(const PackageFile& package, const std::string& origin)
{
    std::string body;
    if (!firstBody(package, {types().meshData}, body))
        return {std::nullopt, origin + " holds no mesh data."};
    return previewMeshFromBody(body, origin);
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
        image = {};  // a damaged texture is not drawn: the mesh shows without it
    }
    return image;
}

} // namespace app::preview3d
