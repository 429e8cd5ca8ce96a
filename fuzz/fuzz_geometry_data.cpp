// The mesh data reader and the preview's renderer on any body: each input
// either reads (and is drawn into a small picture) or ends in the reader's
// error; nothing else may happen.
#include <cstdint>
#include <string>

#include "core/render/draw_mesh.hpp"
#include "core/render/mesh_renderer.hpp"
#include "core/resources/geometry_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string body(reinterpret_cast<const char*>(bytes), size);
    try {
        const core::render::DrawMesh mesh = core::render::readDrawableMesh(body);
        static core::render::MeshRenderer renderer;
        renderer.render(mesh, nullptr, 32, 32, {size % 360 * 1.0, 1, size % 2 == 0});
    } catch (const core::resources::GeometryDataError&) {
    }
    return 0;
}
