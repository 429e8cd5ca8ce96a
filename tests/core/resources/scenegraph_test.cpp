/*
 * Tests the scenegraph readers on data from the resource writers or built by hand: the RCOL header
 * with its links and block types, the shape block, the name map, and the index search for a skin
 * shape. Counts beyond the data and negative lengths check that reads stop at the end of the bytes
 * or report to the trap; RecordingMessages captures the message shown for unsupported versions.
 */
#include <gtest/gtest.h>

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/resources/resource_writers.hpp"
#include "core/resources/scenegraph.hpp"
#include "tests/core/resources/recording_messages.hpp"
#include "tests/support/trap_recorder.hpp"

namespace {
using namespace core::resources;
using resources_test::RecordingMessages;

std::string id(const char* text) { return gfstr4HexToSimsID(text); }
// Concatenates each value as 4 bytes, as gfstrLongToBytes writes them.
std::string longs(std::initializer_list<std::int32_t> values)
{
    std::string out;
    for (std::int32_t v : values)
        out += gfstrLongToBytes(v);
    return out;
}

TEST(RcolHeader, LinkLayoutFollowsTheVersionMark)
{
    const ResourceKey a{id("AC4F8687"), id("1C0532FA"), id("00000011"), id("00000022")};
    const ResourceKey b{id("49596978"), id("1C0532FA"), id("00000033"), id("00000044")};
    const std::vector<std::string> types{id("FC6EB1F7"), id("7BA3838C")};

    for (bool withResourceIds : {true, false}) {
        SCOPED_TRACE(withResourceIds);
        RcolHeader header;
        gsReadRCOLHeader(writeRcol({a, b}, types, "BLOCKS", withResourceIds), header);
        // With resource IDs the header opens with the mark -65535; without, the first value read
        // is the link count itself, 2 here, and ResourceID stays empty.
        EXPECT_EQ(header.VersionMark, withResourceIds ? -65535 : 2);
        EXPECT_EQ(header.LinkCount, 2);
        ASSERT_EQ(header.Links.size(), 2u);
        EXPECT_EQ(header.Links[1].TypeID, b.TypeID);
        EXPECT_EQ(header.Links[1].GroupID, b.GroupID);
        EXPECT_EQ(header.Links[1].InstanceID, b.InstanceID);
        EXPECT_EQ(header.Links[1].ResourceID, withResourceIds ? b.ResourceID : "");
        EXPECT_EQ(header.BlockTypes, types);
        EXPECT_EQ(header.Blocks, "BLOCKS");
    }
}

TEST(RcolHeader, NoBlocksMeansBlocksStartRightAfterTheCount)
{
    RcolHeader header;
    // Two zeros mean no links and no block types, so all that follows is block data.
    gsReadRCOLHeader(longs({0, 0}) + "rest", header);
    EXPECT_TRUE(header.BlockTypes.empty());
    EXPECT_EQ(header.Blocks, "rest");
}

TEST(RcolHeader, LargeHeadersReadWithoutOverflow)
{
    // 3000 links of 16 bytes reach far beyond byte 32767.
    std::vector<ResourceKey> links(3000, ResourceKey{id("AC4F8687"), id("00000001"), id("00000002"), id("00000003")});
    // Marks the last link so its read can be checked after 47984 bytes of others.
    links.back().InstanceID = id("0000BEEF");
    test_support::TrapRecorder trap;
    RcolHeader header;
    gsReadRCOLHeader(writeRcol(links, {id("AC4F8687")}, "tail"), header);
    EXPECT_TRUE(trap.empty());
    ASSERT_EQ(header.Links.size(), 3000u);
    EXPECT_EQ(header.Links.back().InstanceID, id("0000BEEF"));
    EXPECT_EQ(header.Blocks, "tail");
}

TEST(RcolHeader, CountsBeyondTheDataReadOnlyWhatExists)
{
    for (std::int32_t count : {0x7FFFFFFF, -5}) {
        SCOPED_TRACE(count);
        RcolHeader header;
        // Only 8 bytes follow, half a 16-byte link, so neither the huge nor the negative count may
        // yield more than one entry or any block data.
        gsReadRCOLHeader(longs({-65535, count}) + "abcdefgh", header);
        EXPECT_LE(header.Links.size(), 1u);
        EXPECT_LE(header.BlockTypes.size(), 1u);
        EXPECT_TRUE(header.Blocks.empty());

        // With a first value of 0 there are no links, so the count is taken for block types.
        gsReadRCOLHeader(longs({0, count}) + "abcd", header);
        EXPECT_LE(header.BlockTypes.size(), 1u);
    }
}

TEST(ShapeBlock, ReadsItemNamesOfDifferentLengths)
{
    RcolHeader header;
    // The writer's name fills both ResourceName and GraphName; item names of 15 and 1 characters
    // must both be read.
    gsReadRCOLHeader(writeShapeResource("afBodyMaid_shpe", {"afBodyMaid_cres", "x"}), header);
    ShapeBlock shape;
    gsReadRCOLSHPE(header.Blocks, shape);
    EXPECT_EQ(shape.Version, 8);
    EXPECT_EQ(shape.ResourceName, "afBodyMaid_shpe");
    EXPECT_EQ(shape.GraphName, "afBodyMaid_shpe");
    ASSERT_EQ(shape.Items.size(), 2u);
    EXPECT_EQ(shape.Items[0].Name, "afBodyMaid_cres");
    EXPECT_EQ(shape.Items[1].Name, "x");
}

TEST(ShapeBlock, ExtensionsAndLevelsAreSkippedByTheirCounts)
{
    // A shape with graph version 3 (no graph name), two extensions and three levels.
    std::string block = std::string(11, '\0') + longs({8}) + std::string(20, '\0');
    // A one-byte length of 3 precedes the name, then 43 zero bytes.
    block += std::string(1, '\3') + "shp" + std::string(43, '\0');
    // Two extensions of two bytes and a 4-byte value each, so the second's value is 9.
    block += longs({3, 2}) + std::string("\1\2") + longs({7}) + std::string("\3\4") + longs({9});
    block += longs({3, 10, 20, 30});
    // One item: value 5, a byte of 1, then a one-byte name length of 4.
    block += longs({1, 5}) + std::string("\x01\x04node", 6);
    ShapeBlock shape;
    gsReadRCOLSHPE(block, shape);
    ASSERT_EQ(shape.Extensions.size(), 2u);
    EXPECT_EQ(shape.Extensions[1].Value, 9);
    EXPECT_EQ(shape.Lods, (std::vector<std::int32_t>{10, 20, 30}));
    ASSERT_EQ(shape.Items.size(), 1u);
    EXPECT_EQ(shape.Items[0].Value, 5);
    EXPECT_EQ(shape.Items[0].Name, "node");
}

TEST(ShapeBlock, OtherVersionsShowTheMessageAndYieldNoItems)
{
    RecordingMessages messages;
    std::string block = writeShapeBlock("shp", {"node"});
    // Overwrites the version at byte 11 with 7.
    block.replace(11, 4, longs({7}));
    ShapeBlock shape;
    gsReadRCOLSHPE(block, shape);
    EXPECT_EQ(shape.Version, 7);
    EXPECT_TRUE(shape.Items.empty());
    EXPECT_TRUE(shape.ResourceName.empty());
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Gladewick: vesion not 8!"}));
}

TEST(NameMap, ReadsEntriesAndStopsAtTheEnd)
{
    const std::vector<NameMapEntry> entries{{id("1C0532FA"), id("FF123456"), "afBodyMaid_cres"},
                                            {id("1C0532FA"), id("00000002"), ""},
                                            {id("00000000"), id("00000003"), "n"}};
    NameMap map;
    gsReadNMAP(writeNameMap(entries), map);
    ASSERT_EQ(map.Entries.size(), 3u);
    EXPECT_EQ(map.Entries[0].InstanceID, id("FF123456"));
    EXPECT_EQ(map.Entries[0].Name, "afBodyMaid_cres");
    EXPECT_EQ(map.Entries[2].Name, "n");

    gsReadNMAP(longs({0}), map);
    EXPECT_TRUE(map.Entries.empty());

    // The claimed billion entries shrink to the one present: 8 ID bytes, length 3, "abc".
    gsReadNMAP(longs({1000000000}) + "12345678" + longs({3}) + "abc", map);
    ASSERT_EQ(map.Entries.size(), 1u);
    EXPECT_EQ(map.Entries[0].Name, "abc");
}

TEST(NameMap, NegativeNameLengthGoesToTheTrap)
{
    test_support::TrapRecorder trap;
    NameMap map;
    // The second entry's length is -3; the first, read before it, is kept and one error is
    // reported under gsReadNMAP.
    gsReadNMAP(longs({2}) + "12345678" + longs({1}) + "a" + "12345678" + longs({-3}) + "abc", map);
    ASSERT_EQ(trap.errors().size(), 1u);
    EXPECT_EQ(trap.errors()[0].procedure, "gsReadNMAP");
    EXPECT_EQ(trap.errors()[0].module, "modSimsPackage");
    EXPECT_EQ(map.Entries.size(), 1u);  // what was read before the failure stays
}

TEST(FindSkinShape, OnlyAPureMeshPackageWithTheShapeMatches)
{
    gsLoadTypeIDs();
    const std::string group = id("1C0532FA"), instance = id("00000010"), resource = id("00000020");
    const IndexEntry shape{gstrTypeSHPE, group, instance, resource, 0, 0};
    const IndexEntry texture{gstrTypeTXTR, group, instance, resource, 0, 0};
    const IndexEntry mesh{gstrTypeGMDC, group, instance, resource, 0, 0};
    IndexEntry otherShape = shape;
    otherShape.ResourceID = id("00000021");

    const struct {
        const char* what;
        std::vector<IndexEntry> index;
        bool expected;
    } cases[] = {
        {"empty", {}, false},
        {"shape after other mesh parts", {mesh, shape}, true},
        {"shape before a texture", {shape, texture}, true},
        {"texture before the shape", {texture, shape}, false},
        {"different resource id", {mesh, otherShape}, false},
    };
    // True only when the shape with the same group, instance and resource ID is reached before any
    // texture entry; mesh entries before it do not matter.
    for (const auto& c : cases)
        EXPECT_EQ(gfblnFindSkinSHPE(c.index, group, instance, resource), c.expected) << c.what;
}
} // namespace
