/*
 * Runs the inspect and preview commands against packages built in a temporary folder from the
 * resource writers, and compares their output field by field. Inspect's --json output is parsed
 * with nlohmann::json, and decoded() gathers each resource's "decoded" object by type text.
 * Besides the decoded values, the tests pin down four behaviours: the JSON text must be exactly
 * the dump(2) form of itself, the plain text form must print one compact object per resource, an
 * unreadable resource must get an "error" field while the rest are still decoded, and preview must
 * write only its output file.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/resources/geometry_data.hpp"
#include "core/resources/replacement_record.hpp"
#include "core/resources/resource_writers.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/core/resources/geometry_fixture.hpp"
#include "tests/platform/image_fixtures.hpp"
#include "tests/support/package_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
using namespace core::resources;
using nlohmann::json;
using test_support::PackageBuilder;
using test_support::readFile;

struct ResourcesCliTest : ::testing::Test {
    test_support::TempDir dir;

    using Result = test_support::CliResult;
    /// Runs gladewick-cli in the temp folder, with its program folder there too.
    Result cli(const std::string& arguments) { return test_support::runCliIn(dir.path(), arguments, dir.path()); }

    /// The "decoded" objects of an inspected package, by type text.
    std::map<std::string, json> decoded(const std::string& path)
    {
        // Status 0 is expected even when some resource cannot be decoded; only the command itself
        // failing breaks this.
        const Result run = cli("inspect " + path + " --decode --json");
        EXPECT_EQ(run.status, 0) << run.err;
        std::map<std::string, json> byType;
        const json report = json::parse(run.out);
        // Entries without "decoded" are skipped, and a later resource of the same type overwrites
        // an earlier one in the map.
        for (const json& entry : report["resources"])
            if (entry.contains("decoded"))
                byType[entry["type"].get<std::string>()] = entry["decoded"];
        return byType;
    }
};

// Turns eight hex digits into the identifier form that ResourceKey, the name map and the
// replacement record take.
std::string id(const char* text) { return gfstr4HexToSimsID(text); }

TEST_F(ResourcesCliTest, InspectDecodesEveryKnownKind)
{
    ReplacementRecord record;
    // The "Program" value is written as its length, 9, followed by the nine characters of
    // "Gladewick".
    record.Entries = {{id("0B8BEA18"), "Program", gfstrLongToBytes(9) + "Gladewick"},
                      {id("0C264712"), "NPC ID", gfstrLongToBytes(207)}};
    // PropertyCount is set by hand to match the two entries.
    record.PropertyCount = 2;
    std::string vers;
    gsWriteVERS(record, vers);
    // One shape key is shared by the reference lists, so their decoded references can be compared
    // with known fields.
    const ResourceKey shapeKey{id("FC6EB1F7"), id("1C0532FA"), id("00000010"), id("00000020")};

    const std::string path = dir.file("all.package");
    PackageBuilder()
        .add("EBCF3E27", "1C0532FA", "00000001", writeBinaryPropertySet({{PropertySpec::Kind::Uint32, "age", "", 32}}), true)
        .add("4C697E5A", "1C0532FA", "00000002", writeXmlPropertySet({{PropertySpec::Kind::String, "name", "x", 0}}))
        .add("AC506764", "1C0532FA", "00000003", writeReferenceList({shapeKey}, 2))
        .add("1C4A276C", "1C0532FA", "00000004", writeTextureResource("skin_txtr", 8, 8, 4, 1, {{{0, std::string(32, 'd'), ""}}}))
        .add("FC6EB1F7", "1C0532FA", "00000005", writeShapeResource("body_shpe", {"body_cres"}))
        .add("4E6D6150", "1C0532FA", "00000006", writeNameMap({{id("1C0532FA"), id("00000007"), "body_cres"}}))
        .add("EBFEE342", "FFFFFFFF", "00000001", vers)
        .add("AC4F8687", "1C0532FA", "00000008", writeGeometryDataResource(geometry_test::quadWithShadow(4)), true)
        .add("AC506764", "1C0532FA", "00000009", writeReferenceList({shapeKey}, 2).substr(0, 3))
        .writeTo(path);

    const auto byType = decoded(path);
    EXPECT_EQ(byType.at("EBCF3E27")["properties"][0],
              (json{{"name", "age"}, {"type", "EB61E4F7"}, {"text", ""}, {"number", 32}}));
    EXPECT_EQ(byType.at("4C697E5A")["properties"][0]["type"], "0B8BEA18");
    EXPECT_EQ(byType.at("4C697E5A")["properties"][0]["text"], "x");
    // The map keeps the last resource of this type, which is the list cut to three bytes.
    EXPECT_EQ(byType.at("AC506764")["references"].size(), 1u);  // the last reference list, cut short
    EXPECT_EQ(byType.at("1C4A276C"),
              (json{{"version", 9}, {"name", "skin_txtr"}, {"width", 8}, {"height", 8}, {"format", 4},
                    {"mipmaps", 1}, {"texture_count", 1}, {"images", {{{"kind", 0}, {"size", 32}}}}}));
    EXPECT_EQ(byType.at("FC6EB1F7"), (json{{"version", 8}, {"name", "body_shpe"}, {"items", {"body_cres"}}}));
    EXPECT_EQ(byType.at("4E6D6150")["entries"][0],
              (json{{"group", "1C0532FA"}, {"instance", "00000007"}, {"name", "body_cres"}}));
    EXPECT_EQ(byType.at("EBFEE342")["entries"],
              (json{{{"name", "Program"}, {"type", "0B8BEA18"}, {"value", "Gladewick"}},
                    {{"name", "NPC ID"}, {"type", "0C264712"}, {"value", 207}}}));
    EXPECT_EQ(byType.at("AC4F8687"),
              (json{{"mesh_name", "quad_tslocator_gmdc"}, {"triangles", 2}, {"flat_triangles", 0}}));
}

TEST_F(ResourcesCliTest, PropertySetsAreListedAsOneDumpOfTheWholeReportWouldWriteThem)
{
    // Property sets and reference lists are written one item at a time; the
    // document must still be exactly dump(2) of itself, and the text form
    // one compact object per set, for sets with several, one and no
    // properties, for a set that cannot be read, and for reference lists of
    // both index types and one cut short.
    const ResourceKey shapeKey{id("FC6EB1F7"), id("1C0532FA"), id("00000010"), id("00000020")};
    const ResourceKey textureKey{id("1C4A276C"), id("1C0532FA"), id("00000011"), id("00000021")};
    const std::string path = dir.file("sets.package");
    PackageBuilder()
        .add("AC506764", "1C0532FA", "00000006", writeReferenceList({shapeKey, textureKey}, 2), true)
        .add("AC506764", "1C0532FA", "00000007", writeReferenceList({shapeKey, textureKey, shapeKey}, 1))
        .add("AC506764", "1C0532FA", "00000008", writeReferenceList({shapeKey}, 2).substr(0, 17))
        .add("EBCF3E27", "1C0532FA", "00000001",
             writeBinaryPropertySet({{PropertySpec::Kind::Uint32, "age", "", 32}, {PropertySpec::Kind::String, "name", "x\x01", 0}}),
             true)
        .add("4C697E5A", "1C0532FA", "00000002", writeXmlPropertySet({{PropertySpec::Kind::String, "name", "y", 0}}))
        .add("EBCF3E27", "1C0532FA", "00000003", writeBinaryPropertySet({}))
        .add("4C697E5A", "1C0532FA", "00000004", "<?xml version=\"1.0\"?>\n<cGZPropertySetString>\n<AnyUint32 key=\"age\"")
        .add("49596978", "1C0532FA", "00000005", "material body")
        .writeTo(path);

    const Result run = cli("inspect " + path + " --verify --decode --json");
    ASSERT_EQ(run.status, 0) << run.err;
    // ordered_json keeps keys in the order they were written, so dumping it reproduces the text
    // only if the streamed output has exactly dump(2)'s layout, key order and trailing newline
    // included.
    EXPECT_EQ(run.out, nlohmann::ordered_json::parse(run.out).dump(2) + "\n");
    json report = json::parse(run.out);
    // The checks below assume resources are reported in the order they were added: indices 0 to 2
    // are the reference lists, 3 to 6 the property sets, and 7 the material.
    ASSERT_EQ(report["resources"].size(), 8u);
    EXPECT_EQ(report["resources"][0]["decoded"],
              (json{{"index_type", 2},
                    {"references",
                     {{{"type", "FC6EB1F7"}, {"group", "1C0532FA"}, {"instance", "00000010"}, {"resource", "00000020"}},
                      {{"type", "1C4A276C"}, {"group", "1C0532FA"}, {"instance", "00000011"}, {"resource", "00000021"}}}}}));
    EXPECT_EQ(report["resources"][1]["decoded"]["references"].size(), 3u);
    // Written with index type 1, the third reference reads back its resource as 00000000, not
    // shapeKey's 00000020.
    EXPECT_EQ(report["resources"][1]["decoded"]["references"][2]["resource"], "00000000");
    EXPECT_EQ(report["resources"][2]["decoded"]["references"][0]["group"], "202020FA");
    const Result lines = cli("inspect " + path + " --decode");
    ASSERT_EQ(lines.status, 0) << lines.err;
    // Only the first seven resources have a decoded object; each must appear on its own line,
    // indented four spaces, as a compact dump.
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_NE(lines.out.find("\n    " + report["resources"][k]["decoded"].dump() + "\n"), std::string::npos) << k;

    // Dropping the three reference lists leaves the binary set at index 0 and the material at
    // index 4.
    for (int k = 0; k < 3; ++k)
        report["resources"].erase(0);
    EXPECT_EQ(report["resources"][0]["decoded"]["properties"],
              (json{{{"name", "age"}, {"type", "EB61E4F7"}, {"text", ""}, {"number", 32}},
                    {{"name", "name"}, {"type", "0B8BEA18"}, {"text", "x\\x01"}, {"number", 0}}}));
    EXPECT_EQ(report["resources"][1]["decoded"]["properties"][0]["text"], "y");
    // A set with no properties gives an empty array, not a missing field.
    EXPECT_EQ(report["resources"][2]["decoded"], (json{{"properties", json::array()}}));
    // The cut XML set gets an "error" field, yet inspect still exits with status 0.
    EXPECT_TRUE(report["resources"][3]["decoded"].contains("error"));
    // A resource of a type inspect does not decode has no "decoded" field at all.
    EXPECT_FALSE(report["resources"][4].contains("decoded"));
}

TEST_F(ResourcesCliTest, UnreadableResourceGetsAnErrorAndInspectGoesOn)
{
    std::string nameMap = writeNameMap({{id("1C0532FA"), id("00000007"), "body_cres"}});
    // Overwriting the four bytes at offset 12 with -1 makes the name map unreadable.
    nameMap.replace(12, 4, gfstrLongToBytes(-1));
    const std::string path = dir.file("bad.package");
    PackageBuilder()
        .add("4E6D6150", "1C0532FA", "00000006", nameMap)
        .add("FC6EB1F7", "1C0532FA", "00000005", writeShapeResource("body_shpe", {"body_cres"}))
        .writeTo(path);
    const auto byType = decoded(path);
    EXPECT_TRUE(byType.at("4E6D6150").contains("error"));
    // The shape after the broken name map is still decoded, so one failure does not stop inspect.
    EXPECT_EQ(byType.at("FC6EB1F7")["name"], "body_shpe");
}

TEST_F(ResourcesCliTest, PreviewWritesTheFirstPreviewableTexture)
{
    using namespace image_test;
    const std::string path = dir.file("skin.package");
    PackageBuilder()
        .add("1C4A276C", "1C0532FA", "00000001", writeTextureResource("raw24", 8, 8, 2, 1, {{{0, std::string(192, 'x'), ""}}}))
        .add("1C4A276C", "1C0532FA", "00000002",
             writeTextureResource("dxt5", 8, 8, kTextureDxt5, 1, {{{0, dxtImage("DXT5", 2, 2, kRed565, kBlue565), ""}}}), true)
        .writeTo(path);
    // A file already sitting at out.bmp.dds checks that preview writes nothing beside the named
    // output.
    test_support::writeFile(dir.file("out.bmp.dds"), "the user's own file");
    const Result run = cli("preview " + path + " -o out.bmp");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(dir.file("out.bmp.dds")), "the user's own file");  // only OUT is written
    const std::string bmp = readFile(dir.file("out.bmp"));
    // The bitmap's row 0 is red and row 7 is blue, matching the DXT image's two colours.
    EXPECT_EQ(bitmapPixel(bmp, 0, 0), kRed);
    EXPECT_EQ(bitmapPixel(bmp, 0, 7), kBlue);

    const std::string none = dir.file("none.package");
    PackageBuilder().add("49596978", "1C0532FA", "00000001", "material").writeTo(none);
    // A package without a texture gives status 1 and leaves none.bmp empty; leaving out -o is a
    // usage error with status 2.
    EXPECT_EQ(cli("preview " + none + " -o none.bmp").status, 1);
    EXPECT_TRUE(readFile(dir.file("none.bmp")).empty());
    EXPECT_EQ(cli("preview " + none).status, 2);
}
} // namespace
