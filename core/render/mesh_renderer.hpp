#pragma once
// A small software rasteriser for the mesh preview: a DrawMesh turned about
// its vertical (Z) axis, then tipped about the screen's horizontal axis,
// projected orthographically or in perspective, depth-buffered, lit by one
// light from the viewer's side, textured through the corners' UV coordinates
// or shaded grey. Needs no graphics device, so it runs the same in the
// console, the windows and the tests.
//
// The work of a frame is bounded by what can be seen: flat, off-picture and
// behind-the-viewer triangles are dropped before any pixel is looked at, and
// the pixels looked at are capped at kPixelVisitsPerPixel per picture pixel.
#include <atomic>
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
    /// side spans 90% of the picture (the console's picture). true: the
    /// model's height spans 90% of the picture's height (narrowed where its
    /// vertical cylinder would not fit the width), the same at every yaw and
    /// pitch, so a turning model keeps its size and place (the windows).
    bool steadyFit = false;
    /// After the yaw, tips the model about the screen's horizontal axis:
    /// positive brings its top towards the viewer (90: seen from above, +X
    /// right and +Y up in the picture).
    double pitchDegrees = 0;
    /// Moves the figure by this many pixels right and down.
    double panX = 0, panY = 0;
    /// Nearer parts larger, as through a camera; false: orthographic.
    bool perspective = false;
};

/// The light a pixel gets: ambient plus diffuse from the viewer's side.
inline constexpr float kAmbientLight = 0.35f;
inline constexpr float kDiffuseLight = 0.65f;
/// The colour of an untextured mesh before lighting.
inline constexpr std::uint8_t kNeutralGrey = 200;
/// The pixels one frame may look at, per pixel of the picture: a real body
/// needs a few; triangles that each cover the picture would need millions.
inline constexpr std::size_t kPixelVisitsPerPixel = 32;

/// Told where the pixel cap left triangles out.
inline constexpr const char* kPixelCapNote =
    "The picture is not complete: its triangles cover it too many times over to draw them all.";

/// What the last frame came to.
struct FrameStats {
    std::size_t pixelsDrawn = 0;  // pixels some triangle covers
    bool cutShort = false;        // triangles were left out when the pixel cap was reached
    bool cancelled = false;       // the cancel flag stopped the frame
};

class MeshRenderer {
public:
    /// Draws mesh into a width x height picture: background pixels have
    /// alpha 0, every pixel a triangle covers alpha 255. texture may be null
    /// or empty: the mesh is then shaded grey. The picture stays valid until
    /// the next call.
    const core::resources::RgbaImage& render(const DrawMesh& mesh, const core::resources::RgbaImage* texture,
                                             int width, int height, const View& view);
    /// Rows firstRow .. firstRow + rowCount - 1 of that picture, as a picture
    /// width x rowCount: a large picture is drawn band by band.
    const core::resources::RgbaImage& renderRows(const DrawMesh& mesh, const core::resources::RgbaImage* texture,
                                                 int width, int height, const View& view, int firstRow, int rowCount);
    const FrameStats& stats() const { return m_stats; }
    /// While cancel is set and true, a frame stops within a few hundred
    /// triangles (another thread may set it). nullptr: never.
    void setCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }

private:
    core::resources::RgbaImage m_image;
    std::vector<float> m_depth;
    std::vector<float> m_screen;  // x, y, depth, light per corner
    FrameStats m_stats;
    const std::atomic<bool>* m_cancel = nullptr;
};

} // namespace core::render
