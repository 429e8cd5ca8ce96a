/*
 * Checks the geometry data reader and the step that turns its result into a drawable mesh. Most
 * tests write a small known model with writeGeometryDataResource, then read it back, damage it or
 * cut it short. readError folds reading and the mesh conversion into one call that returns the
 * error text, so a case can check that the message names the faulty value. A final test reads a
 * real public sample package, when one is present, through the package reader.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>

#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/render/draw_mesh.hpp"
#include "core/resources/geometry_data.hpp"
#include "tests/core/resources/geometry_fixture.hpp"
#include "tests/support/package_builder.hpp"

namespace {
using namespace core::resources;
using core::render::drawableMesh;
using geometry_test::quadWithShadow;

/// The error reading body gives, or "" when it reads.
std::string readError(const std::string& body)
{
    // Both steps run, because some faults, such as face indices past the data, may surface only
    // while building the mesh.
    try {
        drawableMesh(readGeometryData(body));
        return {};
    } catch (const GeometryDataError& e) {
        return e.what();
    }
}

TEST(GeometryData, ReadsBackWhatTheWriterWroteInEveryVersion)
{
    // Versions 1 to 4 are all written and read back; fields a version does not store come back
    // empty or zero.
    for (std::uint32_t version = 1; version <= 4; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        const GeometryData written = quadWithShadow(version);
        const GeometryData read = readGeometryData(writeGeometryDataResource(written));
        EXPECT_EQ(read.version, version);
        EXPECT_EQ(read.resourceName, "quad_tslocator_gmdc");
        ASSERT_EQ(read.elements.size(), written.elements.size());
        for (std::size_t i = 0; i < read.elements.size(); ++i) {
            EXPECT_EQ(read.elements[i].identity, written.elements[i].identity);
            EXPECT_EQ(read.elements[i].format, written.elements[i].format);
            EXPECT_EQ(read.elements[i].words, written.elements[i].words);
            EXPECT_EQ(read.elements[i].items, written.elements[i].items);
        }
        ASSERT_EQ(read.linkages.size(), 1u);
        EXPECT_EQ(read.linkages[0].elements, written.linkages[0].elements);
        EXPECT_EQ(read.linkages[0].aliases, written.linkages[0].aliases);
        ASSERT_EQ(read.groups.size(), 2u);
        EXPECT_EQ(read.groups[0].name, "body");
        EXPECT_EQ(read.groups[0].faces, written.groups[0].faces);
        // Version 3 stores no group flag, version 1 no joint list.
        EXPECT_EQ(read.groups[1].opacity, version == 3 ? 0u : kOpacityShadow);
        EXPECT_EQ(read.groups[0].joints.size(), version == 1 ? 0u : 1u);
    }
}

TEST(GeometryData, DrawsTheTrianglesThroughAliasesAndLeavesShadowsOut)
{
    // The same model in version 4 has a body group and a shadow group; only the first becomes
    // triangles.
    const core::render::DrawMesh mesh = drawableMesh(readGeometryData(writeGeometryDataResource(quadWithShadow(4))));
    EXPECT_EQ(mesh.drawnGroups, std::vector<std::string>{"body"});
    EXPECT_EQ(mesh.leftOutGroups, std::vector<std::string>{"body_shadow"});
    ASSERT_EQ(mesh.triangleCount(), 2u);
    // Corner 0 is vertex 0: position (0, 0, 0); its UV comes through the alias list (value 3).
    EXPECT_EQ(mesh.positions[0].z, 0.0f);
    EXPECT_EQ(mesh.uvs[0].u, 0.0f);
    EXPECT_EQ(mesh.uvs[0].v, 1.0f);
    // Corner 2 is vertex 2: the top right, (1, 0, 2), UV (1, 0).
    EXPECT_EQ(mesh.positions[2].x, 1.0f);
    EXPECT_EQ(mesh.positions[2].z, 2.0f);
    EXPECT_EQ(mesh.uvs[2].u, 1.0f);
    EXPECT_EQ(mesh.uvs[2].v, 0.0f);
}

TEST(GeometryData, RefusesOtherVersionsWithAClearMessage)
{
    // 0 and 5 sit just outside the supported range, and the larger value checks that the number
    // appears in the message exactly as stored.
    for (const std::uint32_t version : {0u, 5u, 0x10004u}) {
        GeometryData data = quadWithShadow(4);
        data.version = version;
        try {
            readGeometryData(writeGeometryDataResource(data));
            ADD_FAILURE() << "version " << version << " was read";
        } catch (const GeometryDataError& e) {
            EXPECT_TRUE(e.unsupportedVersion());
            EXPECT_NE(std::string(e.what()).find("version " + std::to_string(version)), std::string::npos) << e.what();
        }
    }
}

TEST(GeometryData, DamagedBodiesEndInAnError)
{
    using Damage = void (*)(GeometryData&);
    const struct {
        const char* name;
        Damage damage;
        const char* expected;
    } cases[] = {
        {"linkage names a missing element", [](GeometryData& d) { d.linkages[0].elements.push_back(9); },
         "names element 9"},
        {"group names a missing linkage", [](GeometryData& d) { d.groups[0].linkage = 3; }, "names linkage 3"},
        {"negative linkage", [](GeometryData& d) { d.groups[0].linkage = -1; }, "names linkage -1"},
        {"face index past the positions", [](GeometryData& d) { d.groups[0].faces[1] = 4; }, "names value 4"},
        {"face index past the alias list", [](GeometryData& d) { d.linkages[0].aliases[2].pop_back(); }, "alias list"},
        {"alias value past the UVs", [](GeometryData& d) { d.linkages[0].aliases[2][0] = 40; }, "names value 40"},
        {"faces not whole triangles", [](GeometryData& d) { d.groups[0].faces.pop_back(); }, "not whole triangles"},
        {"no positions", [](GeometryData& d) { d.elements[0].identity = 0x12345678; }, "no vertex positions"},
        {"unknown value format", [](GeometryData& d) { d.elements[1].format = 3; }, "value format 3"},
    };
    // Each case damages a fresh copy, so one case's damage cannot hide another's.
    for (const auto& c : cases) {
        GeometryData data = quadWithShadow(4);
        c.damage(data);
        const std::string error = readError(writeGeometryDataResource(data));
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST(GeometryData, CountsPastTheEndAreRefusedBeforeAnythingIsSized)
{
    // A million groups claimed by a body that ends right after the count:
    // refused rather than room reserved for a million records.
    GeometryData noGroups = quadWithShadow(4);
    noGroups.groups.clear();
    std::string body = writeGeometryDataResource(noGroups);
    // Removing these 24 bytes leaves the body ending exactly where the group count would begin.
    body.resize(body.size() - 24);  // the group count and the model
    // Read little-endian, these bytes are 1,000,000, the count the expected message quotes.
    body += std::string("\x40\x42\x0F\x00", 4);
    EXPECT_NE(readError(body).find("group count 1000000"), std::string::npos) << readError(body);

    // An element whose data claims nearly 2 GB.
    std::string element = writeGeometryDataResource(quadWithShadow(4));
    // The resource name is 19 characters long, so this points just past it, at the element count.
    const std::size_t elementCountAt = element.find("quad_tslocator_gmdc") + 19;
    // Overwrites the long 24 bytes past the name, inside the first element's header, with a value
    // near 2^31. The expected "bytes" message shows that the reader compares that size against
    // what is left of the body.
    test_support::putLong(element, elementCountAt + 4 + 5 * 4, 0x7FFFFFF8);
    EXPECT_NE(readError(element).find("bytes"), std::string::npos) << readError(element);
}

TEST(GeometryData, EveryCutOfAWholeBodyEndsInAnError)
{
    const std::string whole = writeGeometryDataResource(quadWithShadow(4));
    const std::size_t groupsEnd = whole.size() - 20;  // the model and subsets are not read
    // Every prefix shorter than the end of the groups is tried, from the empty body upward, and
    // each must fail with a message rather than read.
    for (std::size_t length = 0; length < groupsEnd; ++length)
        EXPECT_FALSE(readError(whole.substr(0, length)).empty()) << "cut at " << length;
}

TEST(GeometryData, ReadsThePublicSample)
{
    const std::filesystem::path sample = std::filesystem::path(GLADEWICK_SAMPLE_DIR) / "teapot_model.package";
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << "no public sample at " << sample;
    PackageFile package;
    gsOpenPackageFile(sample.string(), package);
    std::vector<PackageResource> meshes;
    // This is the same type identifier the package writer test uses for its resources.
    gflngGetPackageFilesOfType(package, meshes, {gfstr4HexToSimsID("AC4F8687")});
    ASSERT_EQ(meshes.size(), 1u);
    const std::string body = geometry_test::bodyOf(meshes[0]);
    const GeometryData data = readGeometryData(body);
    EXPECT_EQ(data.version, 4u);
    EXPECT_EQ(data.resourceName, "teapot_tslocator_gmdc");
    ASSERT_EQ(data.elements.size(), 4u);
    EXPECT_EQ(data.elements[0].valueCount(), 13248u);
    const core::render::DrawMesh mesh = drawableMesh(data);
    EXPECT_EQ(mesh.triangleCount(), 6320u);
    EXPECT_EQ(mesh.drawnGroups, std::vector<std::string>{"teapot"});
    // Cuts of the real body end in errors too (a sample of lengths, to stay quick).
    for (std::size_t length = 0; length < 621104; length += 4999)
        EXPECT_FALSE(readError(body.substr(0, length)).empty()) << "cut at " << length;
}

} // namespace
