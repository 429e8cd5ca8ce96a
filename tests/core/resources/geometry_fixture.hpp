#pragma once
// Small mesh data for the reader's and the renderer's tests.
#include <bit>
#include <string>

#include "app/builder/builder_files.hpp"
#include "core/package/decompress_file.hpp"
#include "core/resources/geometry_data.hpp"

namespace geometry_test {
using namespace core::resources;

inline std::vector<std::uint32_t> floats(std::initializer_list<float> values)
{
    std::vector<std::uint32_t> words;
    for (const float v : values)
        words.push_back(std::bit_cast<std::uint32_t>(v));
    return words;
}

inline GeometryElement element(ElementKind kind, ValueFormat format, std::vector<std::uint32_t> words)
{
    GeometryElement e;
    e.identity = static_cast<std::uint32_t>(kind);
    e.format = static_cast<std::uint32_t>(format);
    e.words = std::move(words);
    e.referenceCount = static_cast<std::uint32_t>(e.valueCount());
    return e;
}

/// A 1 x 2 quad standing in the XZ plane (corners 0 bottom left, 1 bottom
/// right, 2 top right, 3 top left), facing -Y, with UVs reached through an
/// alias list so that v = 0 is its top; a skipped element of another kind;
/// and a shadow group after the body group.
inline GeometryData quadWithShadow(std::uint32_t version)
{
    GeometryData data;
    data.version = version;
    data.resourceName = "quad_tslocator_gmdc";
    data.elements = {
        element(ElementKind::Position, ValueFormat::ThreeFloats, floats({0, 0, 0, 1, 0, 0, 1, 0, 2, 0, 0, 2})),
        element(ElementKind::Normal, ValueFormat::ThreeFloats, floats({0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0})),
        element(ElementKind::TextureCoordinate, ValueFormat::TwoFloats,
                floats({0.5f, 0.5f, 1, 1, 1, 0, 0, 1, 0, 0})),
        element(static_cast<ElementKind>(0x1C4AFC56), ValueFormat::OneWord, {0, 0, 0, 0}),
    };
    data.elements[3].items = {0};
    GeometryLinkage linkage;
    linkage.elements = {0, 1, 2, 3};
    linkage.referencedSize = 4;
    linkage.activeElements = 4;
    linkage.aliases[2] = {3, 1, 2, 4};
    data.linkages = {linkage};
    data.groups = {
        {kPrimitiveTriangles, 0, "body", {0, 1, 2, 0, 2, 3}, 0xFFFFFFFF, {0}},
        {kPrimitiveTriangles, 0, "body_shadow", {0, 1, 2}, kOpacityShadow, {}},
    };
    return data;
}

/// The uncompressed body of a package resource.
inline std::string bodyOf(const PackageResource& resource)
{
    return gfstrDecompressFile(app::builder::storedBody(resource));
}

} // namespace geometry_test
