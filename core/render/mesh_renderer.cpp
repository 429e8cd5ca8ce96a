#include "core/render/mesh_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace core::render {
namespace {
using core::resources::RgbaImage;

constexpr float kFill = 0.9f;  // share of the picture the fitted box spans
constexpr double kPi = 3.14159265358979323846;
constexpr float kCameraDistance = 3;  // in perspective: the camera's distance in bounding-sphere radii
constexpr float kNearest = 0.1f;      // corners nearer than this share of it are behind the viewer
constexpr std::size_t kTrianglesBetweenCancelChecks = 256;

/// The turn of a view: yaw about Z, then pitch about the screen's horizontal axis.
struct Turn {
    float cosYaw = 1, sinYaw = 0, cosPitch = 1, sinPitch = 0;

    explicit Turn(const View& view)
    {
        // Reduced first: a huge angle in radians would overflow to infinity.
        const double yaw = std::fmod(view.yawDegrees, 360.0) * kPi / 180.0;
        const double pitch = std::fmod(view.pitchDegrees, 360.0) * kPi / 180.0;
        if (std::isfinite(yaw))
            cosYaw = static_cast<float>(std::cos(yaw)), sinYaw = static_cast<float>(std::sin(yaw));
        if (std::isfinite(pitch))
            cosPitch = static_cast<float>(std::cos(pitch)), sinPitch = static_cast<float>(std::sin(pitch));
    }
    /// Screen right, screen up, depth (grows away from the viewer).
    Vec3 apply(const Vec3& p) const
    {
        const float right = p.x * cosYaw - p.y * sinYaw, away = p.x * sinYaw + p.y * cosYaw;
        return {right, p.z * cosPitch + away * sinPitch, away * cosPitch - p.z * sinPitch};
    }
};

struct Placement {
    float scale = 1;
    Vec3 centre;               // turned-model point put at the picture's centre
    float cameraDistance = 0;  // perspective only
};

Placement fit(const DrawMesh& mesh, const Turn& turn, int width, int height, const View& view)
{
    constexpr float kBig = std::numeric_limits<float>::max();
    Vec3 low{kBig, kBig, kBig}, high{-kBig, -kBig, -kBig};  // the model's box
    Vec3 turnedLow = low, turnedHigh = high;                  // the turned model's box
    for (const Vec3& p : mesh.positions) {
        const Vec3 t = turn.apply(p);
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        turnedLow = {std::min(turnedLow.x, t.x), std::min(turnedLow.y, t.y), std::min(turnedLow.z, t.z)};
        turnedHigh = {std::max(turnedHigh.x, t.x), std::max(turnedHigh.y, t.y), std::max(turnedHigh.z, t.z)};
    }
    Placement placement;
    if (mesh.positions.empty() || !(low.x <= high.x))
        return placement;
    const Vec3 middle{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    // Squared distances, one root each at the end: this runs for every corner of every frame.
    float sphere = 0, radius = 0;
    for (const Vec3& p : mesh.positions) {
        const float dx = p.x - middle.x, dy = p.y - middle.y, dz = p.z - middle.z;
        radius = std::max(radius, dx * dx + dy * dy);
        sphere = std::max(sphere, dx * dx + dy * dy + dz * dz);
    }
    sphere = std::sqrt(sphere);
    radius = std::sqrt(radius);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    placement.centre = turn.apply(middle);
    if (view.steadyFit) {
        // Height to 90% of the picture's height, unless the vertical cylinder
        // about the plan's centre, which holds the model at every yaw, would
        // then be wider than the picture.
        const float tall = high.z - low.z;
        placement.scale = tall > 0 ? kFill * h / tall : 1.0f;
        if (radius > 0)
            placement.scale = std::min(placement.scale, w / (2 * radius));
    } else {
        placement.centre.x = (turnedLow.x + turnedHigh.x) / 2;
        placement.centre.y = (turnedLow.y + turnedHigh.y) / 2;
        const float larger = std::max((turnedHigh.x - turnedLow.x) / w, (turnedHigh.y - turnedLow.y) / h);
        placement.scale = larger > 0 ? kFill / larger : 1.0f;
    }
    if (!std::isfinite(placement.scale) || !(placement.scale > 0))
        placement.scale = 1;
    placement.scale *= static_cast<float>(view.zoom);
    placement.cameraDistance = kCameraDistance * (sphere > 0 && std::isfinite(sphere) ? sphere : 1.0f);
    return placement;
}

/// Bilinear sample with wrapping, into rgb.
void sample(const RgbaImage& texture, float u, float v, float rgb[3])
{
    if (!std::isfinite(u) || !std::isfinite(v))
        u = v = 0;
    // u and v wrap into [0, 1), so the texel left of (above) the sample is
    // -1 at most and the one right of (below) it the width (height) at most.
    const float x = (u - std::floor(u)) * static_cast<float>(texture.width) - 0.5f;
    const float y = (v - std::floor(v)) * static_cast<float>(texture.height) - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const float ax = x - fx, ay = y - fy;
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    int x1 = x0 + 1, y1 = y0 + 1;
    x0 = x0 < 0 ? texture.width - 1 : std::min(x0, texture.width - 1);
    y0 = y0 < 0 ? texture.height - 1 : std::min(y0, texture.height - 1);
    x1 = x1 >= texture.width ? 0 : x1;
    y1 = y1 >= texture.height ? 0 : y1;
    const std::uint8_t *p00 = texture.pixel(x0, y0), *p10 = texture.pixel(x1, y0);
    const std::uint8_t *p01 = texture.pixel(x0, y1), *p11 = texture.pixel(x1, y1);
    for (int c = 0; c < 3; ++c) {
        const float top = static_cast<float>(p00[c]) + (static_cast<float>(p10[c]) - static_cast<float>(p00[c])) * ax;
        const float bottom = static_cast<float>(p01[c]) + (static_cast<float>(p11[c]) - static_cast<float>(p01[c])) * ax;
        rgb[c] = top + (bottom - top) * ay;
    }
}
} // namespace

const RgbaImage& MeshRenderer::render(const DrawMesh& mesh, const RgbaImage* texture, int width, int height,
                                      const View& view)
{
    return renderRows(mesh, texture, width, height, view, 0, std::max(height, 1));
}

const RgbaImage& MeshRenderer::renderRows(const DrawMesh& mesh, const RgbaImage* texture, int width, int height,
                                          const View& view, int firstRow, int rowCount)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    rowCount = std::max(rowCount, 1);
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(rowCount);
    m_stats = {};
    m_image.width = width;
    m_image.height = rowCount;
    m_image.rgba.assign(pixels * 4, 0);
    m_depth.assign(pixels, std::numeric_limits<float>::max());
    if (texture && texture->empty())
        texture = nullptr;

    const Turn turn(view);
    const Placement at = fit(mesh, turn, width, height, view);
    const float originX = static_cast<float>(width) / 2 + static_cast<float>(view.panX);
    const float originY = static_cast<float>(height) / 2 + static_cast<float>(view.panY) - static_cast<float>(firstRow);

    // The light comes from the viewer's side, a little from the left and above.
    float light[3] = {-0.35f, -1.0f, 0.55f};
    const float lightLength = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
    for (float& l : light)
        l /= lightLength;

    // Corners to the band: x right, y down; depth grows away from the viewer.
    // A corner behind the viewer gets x NaN, which drops its triangle below.
    const std::size_t corners = mesh.positions.size();
    m_screen.resize(corners * 4);
    for (std::size_t i = 0; i < corners; ++i) {
        const Vec3 t = turn.apply(mesh.positions[i]);
        float factor = 1;
        if (view.perspective) {
            const float distance = at.cameraDistance + (t.z - at.centre.z);
            factor = distance > kNearest * at.cameraDistance ? at.cameraDistance / distance
                                                             : std::numeric_limits<float>::quiet_NaN();
        }
        m_screen[i * 4] = originX + (t.x - at.centre.x) * at.scale * factor;
        m_screen[i * 4 + 1] = originY - (t.y - at.centre.y) * at.scale * factor;
        m_screen[i * 4 + 2] = t.z;
        const Vec3 n = turn.apply(mesh.normals[i]);
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Both sides of a face are lit alike: meshes are not always wound one
        // way. In view space the light's depth component points into the screen.
        float facing = length > 0 ? std::fabs(n.x * light[0] + n.z * light[1] + n.y * light[2]) / length : 1.0f;
        if (!std::isfinite(facing))
            facing = 1.0f;
        m_screen[i * 4 + 3] = kAmbientLight + kDiffuseLight * facing;
    }

    const std::size_t visitBudget = kPixelVisitsPerPixel * pixels;
    std::size_t visits = 0;
    for (std::size_t t = 0; t + 2 < corners; t += 3) {
        if (m_cancel && t % (3 * kTrianglesBetweenCancelChecks) == 0 && m_cancel->load(std::memory_order_relaxed)) {
            m_stats.cancelled = true;
            break;
        }
        const float* a = &m_screen[t * 4];
        const float* b = &m_screen[(t + 1) * 4];
        const float* c = &m_screen[(t + 2) * 4];
        const float area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        if (!(std::fabs(area) > 1e-12f))  // also refuses NaN from damaged coordinates
            continue;
        const float minX = std::min({a[0], b[0], c[0]}), maxX = std::max({a[0], b[0], c[0]});
        const float minY = std::min({a[1], b[1], c[1]}), maxY = std::max({a[1], b[1], c[1]});
        // Damaged coordinates (infinite, or far outside) must not reach the integer casts.
        if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY) ||
            maxX < 0 || maxY < 0 || minX >= static_cast<float>(width) || minY >= static_cast<float>(rowCount))
            continue;
        const int x0 = static_cast<int>(std::max(0.0f, std::floor(minX)));
        const int x1 = static_cast<int>(std::min(static_cast<float>(width - 1), std::floor(maxX)));
        const int y0 = static_cast<int>(std::max(0.0f, std::floor(minY)));
        const int y1 = static_cast<int>(std::min(static_cast<float>(rowCount - 1), std::floor(maxY)));
        const std::size_t box = static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1);
        if (box > visitBudget - visits) {
            m_stats.cutShort = true;  // smaller triangles after it may still fit
            continue;
        }
        visits += box;
        const float invArea = 1.0f / area;
        const Vec2& uvA = mesh.uvs[t];
        const Vec2& uvB = mesh.uvs[t + 1];
        const Vec2& uvC = mesh.uvs[t + 2];
        // Barycentric weights of a and b are linear in the pixel's position:
        // w = dx * px + dy * py + w0, stepped along each row.
        const float aX = (b[1] - c[1]) * invArea, aY = (c[0] - b[0]) * invArea;
        const float a0 = (b[0] * c[1] - b[1] * c[0]) * invArea;
        const float bX = (c[1] - a[1]) * invArea, bY = (a[0] - c[0]) * invArea;
        const float b0 = (c[0] * a[1] - c[1] * a[0]) * invArea;
        for (int y = y0; y <= y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            const float firstX = static_cast<float>(x0) + 0.5f;
            float wa = aX * firstX + aY * py + a0;
            float wb = bX * firstX + bY * py + b0;
            for (int x = x0; x <= x1; ++x, wa += aX, wb += bX) {
                // All three weights of one sign inside the triangle.
                const float wc = 1.0f - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0)
                    continue;
                const std::size_t at2 = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(x);
                const float depth = wa * a[2] + wb * b[2] + wc * c[2];
                if (!(depth < m_depth[at2]))
                    continue;
                m_depth[at2] = depth;
                const float lit = wa * a[3] + wb * b[3] + wc * c[3];
                float rgb[3] = {kNeutralGrey, kNeutralGrey, kNeutralGrey};
                if (texture)
                    sample(*texture, wa * uvA.u + wb * uvB.u + wc * uvC.u, wa * uvA.v + wb * uvB.v + wc * uvC.v, rgb);
                std::uint8_t* out = m_image.rgba.data() + at2 * 4;
                m_stats.pixelsDrawn += out[3] == 0 ? 1 : 0;
                for (int k = 0; k < 3; ++k)
                    out[k] = static_cast<std::uint8_t>(std::clamp(rgb[k] * lit, 0.0f, 255.0f));
                out[3] = 255;
            }
        }
    }
    return m_image;
}

} // namespace core::render
