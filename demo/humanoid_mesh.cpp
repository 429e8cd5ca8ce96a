// The figure is built from parts, each a tube of elliptic rings stacked
// along Z and closed at both ends. UVs: the torso wraps the whole picture
// once around (its front, facing -Y, in the middle, so the uniform's panel
// with the initials lands on the chest); legs and arms take the striped
// left edge of the picture; the head takes a plain strip of the panel, so
// it shows in the panel's colour.
#include "demo/humanoid_mesh.hpp"

#include <bit>
#include <cmath>

namespace demo {
namespace {
using core::resources::ElementKind;
using core::resources::GeometryData;
using core::resources::GeometryElement;
using core::resources::ValueFormat;

constexpr double kPi = 3.14159265358979323846;
constexpr int kSegments = 16;

struct Ring {
    double z, radiusX, radiusY;
};

/// Where a part's UVs go in the picture: u across the ring, v down the part.
struct UvBox {
    double left, top, right, bottom;
};

struct Part {
    double centreX, centreY;
    std::vector<Ring> rings;  // bottom to top
    UvBox uv;
};

struct Builder {
    std::vector<float> positions, normals, uvs;
    std::vector<std::uint32_t> faces;

    std::uint32_t vertex(double x, double y, double z, double nx, double ny, double nz, double u, double v)
    {
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (length > 0)
            nx /= length, ny /= length, nz /= length;
        for (const double value : {x, y, z})
            positions.push_back(static_cast<float>(value));
        for (const double value : {nx, ny, nz})
            normals.push_back(static_cast<float>(value));
        uvs.push_back(static_cast<float>(u));
        uvs.push_back(static_cast<float>(v));
        return static_cast<std::uint32_t>(positions.size() / 3 - 1);
    }

    void addPart(const Part& part)
    {
        // Rings of kSegments + 1 vertices (the seam repeats with u = 1), and a
        // centre vertex at each end for the caps.
        const std::size_t count = part.rings.size();
        std::vector<std::uint32_t> first(count);
        for (std::size_t r = 0; r < count; ++r) {
            const Ring& ring = part.rings[r];
            const double v = part.uv.bottom + (part.uv.top - part.uv.bottom) * static_cast<double>(r) /
                                                  static_cast<double>(count - 1);
            for (int s = 0; s <= kSegments; ++s) {
                // Segment 0 at the back (+Y); the front (-Y) half-way round.
                const double angle = 2 * kPi * s / kSegments + kPi / 2;
                const double cx = std::cos(angle), cy = std::sin(angle);
                const double u = part.uv.left + (part.uv.right - part.uv.left) * s / kSegments;
                const std::uint32_t index = vertex(part.centreX + ring.radiusX * cx, part.centreY + ring.radiusY * cy,
                                                   ring.z, cx * ring.radiusY, cy * ring.radiusX, 0, u, v);
                if (s == 0)
                    first[r] = index;
            }
        }
        for (std::size_t r = 0; r + 1 < count; ++r)
            for (std::uint32_t s = 0; s < kSegments; ++s) {
                const std::uint32_t a = first[r] + s, b = a + 1, c = first[r + 1] + s + 1, d = first[r + 1] + s;
                faces.insert(faces.end(), {a, b, c, a, c, d});
            }
        const std::uint32_t bottom = vertex(part.centreX, part.centreY, part.rings.front().z, 0, 0, -1,
                                            (part.uv.left + part.uv.right) / 2, part.uv.bottom);
        const std::uint32_t top = vertex(part.centreX, part.centreY, part.rings.back().z, 0, 0, 1,
                                         (part.uv.left + part.uv.right) / 2, part.uv.top);
        for (std::uint32_t s = 0; s < kSegments; ++s) {
            faces.insert(faces.end(), {bottom, first.front() + s + 1, first.front() + s});
            faces.insert(faces.end(), {top, first.back() + s, first.back() + s + 1});
        }
    }
};

std::vector<std::uint32_t> words(const std::vector<float>& values)
{
    std::vector<std::uint32_t> out;
    out.reserve(values.size());
    for (const float value : values)
        out.push_back(std::bit_cast<std::uint32_t>(value));
    return out;
}

GeometryElement element(ElementKind kind, ValueFormat format, const std::vector<float>& values, std::uint32_t count)
{
    GeometryElement e;
    e.referenceCount = count;
    e.identity = static_cast<std::uint32_t>(kind);
    e.format = static_cast<std::uint32_t>(format);
    e.setFormat = kind == ElementKind::Position ? 0 : kind == ElementKind::Normal ? 1 : 2;
    e.words = words(values);
    return e;
}

std::vector<Part> figure(double height, double shoulders)
{
    const double h = height / 1.7;  // the parts are drawn for a 1.7 tall figure
    const UvBox limbs{0.02, 0.05, 0.2, 0.95};
    std::vector<Part> parts;
    for (const double side : {-1.0, 1.0}) {
        parts.push_back({side * 0.1, 0.0,
                         {{0, 0.05, 0.07}, {0.06 * h, 0.055, 0.06}, {0.45 * h, 0.06, 0.06}, {0.55 * h, 0.07, 0.07},
                          {0.88 * h, 0.09, 0.085}},
                         limbs});
        parts.push_back({side * (0.15 + 0.09 * shoulders), 0.0,
                         {{0.78 * h, 0.035, 0.035}, {0.82 * h, 0.045, 0.04}, {1.1 * h, 0.04, 0.04},
                          {1.2 * h, 0.045, 0.045}, {1.42 * h, 0.055, 0.05}},
                         limbs});
    }
    parts.push_back({0.0, 0.0,
                     {{0.82 * h, 0.17, 0.1}, {0.95 * h, 0.16, 0.095}, {1.05 * h, 0.14, 0.09},
                      {1.3 * h, 0.15 + 0.04 * shoulders, 0.11}, {1.44 * h, 0.12 + 0.05 * shoulders, 0.1},
                      {1.48 * h, 0.06, 0.06}},
                     {0.0, 0.12, 1.0, 0.88}});
    std::vector<Ring> head;
    for (int i = 0; i <= 8; ++i) {
        const double t = kPi * i / 8;
        head.push_back({(1.5 + 0.2 * (1 - std::cos(t)) / 2) * h, 0.04 + 0.055 * std::sin(t), 0.05 + 0.06 * std::sin(t)});
    }
    parts.push_back({0.0, 0.0, {{1.44 * h, 0.045, 0.045}, {1.52 * h, 0.045, 0.045}}, limbs});
    parts.push_back({0.0, -0.01, head, {0.26, 0.35, 0.31, 0.65}});
    return parts;
}
} // namespace

GeometryData humanoidMesh(const std::string& meshName)
{
    const char age = meshName.empty() ? 'a' : meshName[0];
    const bool male = meshName.size() > 1 && meshName[1] == 'm';
    const double height = age == 't' ? 1.58 : age == 'e' ? 1.66 : 1.7;

    Builder body;
    for (const Part& part : figure(height, male ? 1.0 : 0.4))
        body.addPart(part);
    const auto vertices = static_cast<std::uint32_t>(body.positions.size() / 3);

    GeometryData data;
    data.version = 4;
    data.resourceName = meshName;
    data.elements = {element(ElementKind::Position, ValueFormat::ThreeFloats, body.positions, vertices),
                     element(ElementKind::Normal, ValueFormat::ThreeFloats, body.normals, vertices),
                     element(ElementKind::TextureCoordinate, ValueFormat::TwoFloats, body.uvs, vertices)};
    core::resources::GeometryLinkage linkage;
    linkage.elements = {0, 1, 2};
    linkage.referencedSize = vertices;
    linkage.activeElements = 3;
    data.linkages.push_back(linkage);

    // The shadow: a flat square on the floor, in its own elements and linkage.
    const float s = 0.35f;
    data.elements.push_back(element(ElementKind::Position, ValueFormat::ThreeFloats,
                                    {-s, -s, 0.002f, s, -s, 0.002f, s, s, 0.002f, -s, s, 0.002f}, 4));
    core::resources::GeometryLinkage shadowLinkage;
    shadowLinkage.elements = {3};
    shadowLinkage.referencedSize = 4;
    shadowLinkage.activeElements = 1;
    data.linkages.push_back(shadowLinkage);

    data.groups.push_back({core::resources::kPrimitiveTriangles, 0, "body", body.faces, 0xFFFFFFFF, {}});
    data.groups.push_back(
        {core::resources::kPrimitiveTriangles, 1, "shadow", {0, 1, 2, 0, 2, 3}, core::resources::kOpacityShadow, {}});
    return data;
}

} // namespace demo
