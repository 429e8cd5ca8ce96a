#pragma once
// A small software rasteriser for the mesh preview: orthographic view of a
// DrawMesh turned about its vertical (Z) axis, depth-buffered, lit by one
// light from the viewer's side, textured through the corners' UV coordinates
// or shaded grey. Needs no graphics device, so it runs the same in the
// console, the windows and the tests.
#include <vector>

#include "core/render/draw_mesh.hpp"
#include "core/resources/rgba_image.hpp"

namespace core::render {

struct View {
    /// Turns the model about its Z axis before projecting; positive turns
    /// +X towards +Y (counter-clockwise seen from above).
    double yawDegrees = 0;
    /// Multiplies the fitted scale (1: the fit below).
    double zoom = 1;
    /// false: the screen box of the turned vertices is centred and its larger
    /// side spans 90% of the picture (the console's picture). true: the fit
    /// holds for every yaw (the model's vertical cylinder is fitted), so a
    /// turning model keeps its size and place (the windows).
    bool steadyFit = false;
};

/// The light a pixel gets: ambient plus diffuse from the viewer's side.
inline constexpr float kAmbientLight = 0.35f;
inline constexpr float kDiffuseLight = 0.65f;
/// The colour of an untextured mesh before lighting.
inline constexpr std::uint8_t kNeutralGrey = 200;

class MeshRenderer {
public:
    /// Draws mesh into a width x height picture: background pixels have
    /// alpha 0, every pixel a triangle covers alpha 255. texture may be null
    /// or empty: the mesh is then shaded grey. The picture stays valid until
    /// the next call.
    const core::resources::RgbaImage& render(const DrawMesh& mesh, const core::resources::RgbaImage* texture,
                                             int width, int height, const View& view);

private:
    core::resources::RgbaImage m_image;
    std::vector<float> m_depth;
    std::vector<float> m_screen;  // x, y, depth, light per corner
};

} // namespace core::render
