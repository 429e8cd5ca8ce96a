#include "core/render/mesh_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace core::render {
namespace {
using core::resources::RgbaImage;

constexpr float kFill = 0.9f;  // share of the picture the fitted box spans
constexpr double kPi = 3.14159265358979323846;

struct Placement {
    float scale = 1;
    float centreX = 0, centreZ = 0;  // turned-model coordinates put at the picture's centre
};

Placement fit(const DrawMesh& mesh, float cosYaw, float sinYaw, int width, int height, const View& view)
{
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
    float minY = minX, maxY = -minX, minPlainX = minX, maxPlainX = -minX;
    for (const Vec3& p : mesh.positions) {
        const float x = p.x * cosYaw - p.y * sinYaw;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        minPlainX = std::min(minPlainX, p.x), maxPlainX = std::max(maxPlainX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    Placement placement;
    if (mesh.positions.empty())
        return placement;
    float boxWidth = maxX - minX;
    placement.centreX = (minX + maxX) / 2;
    if (view.steadyFit) {
        // The vertical cylinder about the plan's centre holds the model at every yaw.
        const float cx = (minPlainX + maxPlainX) / 2, cy = (minY + maxY) / 2;
        float radius = 0;
        for (const Vec3& p : mesh.positions)
            radius = std::max(radius, std::hypot(p.x - cx, p.y - cy));
        boxWidth = 2 * radius;
        placement.centreX = cx * cosYaw - cy * sinYaw;
    }
    placement.centreZ = (minZ + maxZ) / 2;
    const float larger = std::max(boxWidth / static_cast<float>(width), (maxZ - minZ) / static_cast<float>(height));
    placement.scale = larger > 0 ? kFill / larger : 1.0f;
    placement.scale *= static_cast<float>(view.zoom);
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
    width = std::max(width, 1);
    height = std::max(height, 1);
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    m_image.width = width;
    m_image.height = height;
    m_image.rgba.assign(pixels * 4, 0);
    m_depth.assign(pixels, std::numeric_limits<float>::max());
    if (texture && texture->empty())
        texture = nullptr;

    const double yaw = view.yawDegrees * kPi / 180.0;
    const auto cosYaw = static_cast<float>(std::cos(yaw)), sinYaw = static_cast<float>(std::sin(yaw));
    const Placement at = fit(mesh, cosYaw, sinYaw, width, height, view);

    // The light comes from the viewer's side, a little from the left and above.
    float light[3] = {-0.35f, -1.0f, 0.55f};
    const float lightLength = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
    for (float& l : light)
        l /= lightLength;

    // Corners to the picture: x right, y down; depth grows away from the viewer (+Y turned).
    const std::size_t corners = mesh.positions.size();
    m_screen.resize(corners * 4);
    for (std::size_t i = 0; i < corners; ++i) {
        const Vec3& p = mesh.positions[i];
        const float tx = p.x * cosYaw - p.y * sinYaw, ty = p.x * sinYaw + p.y * cosYaw;
        m_screen[i * 4] = static_cast<float>(width) / 2 + (tx - at.centreX) * at.scale;
        m_screen[i * 4 + 1] = static_cast<float>(height) / 2 - (p.z - at.centreZ) * at.scale;
        m_screen[i * 4 + 2] = ty;
        const Vec3& n = mesh.normals[i];
        const float nx = n.x * cosYaw - n.y * sinYaw, ny = n.x * sinYaw + n.y * cosYaw;
        const float length = std::sqrt(nx * nx + ny * ny + n.z * n.z);
        // Both sides of a face are lit alike: meshes are not always wound one way.
        float facing = length > 0 ? std::fabs(nx * light[0] + ny * light[1] + n.z * light[2]) / length : 1.0f;
        if (!std::isfinite(facing))
            facing = 1.0f;
        m_screen[i * 4 + 3] = kAmbientLight + kDiffuseLight * facing;
    }

    for (std::size_t t = 0; t + 2 < corners; t += 3) {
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
            maxX < 0 || maxY < 0 || minX >= static_cast<float>(width) || minY >= static_cast<float>(height))
            continue;
        const int x0 = static_cast<int>(std::max(0.0f, std::floor(minX)));
        const int x1 = static_cast<int>(std::min(static_cast<float>(width - 1), std::floor(maxX)));
        const int y0 = static_cast<int>(std::max(0.0f, std::floor(minY)));
        const int y1 = static_cast<int>(std::min(static_cast<float>(height - 1), std::floor(maxY)));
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
                for (int k = 0; k < 3; ++k)
                    out[k] = static_cast<std::uint8_t>(std::clamp(rgb[k] * lit, 0.0f, 255.0f));
                out[3] = 255;
            }
        }
    }
    return m_image;
}

} // namespace core::render
