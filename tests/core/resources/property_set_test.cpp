/*
 * Checks the property-set readers against bodies made by the resource writers: the binary reader,
 * the XML reader in each layout, the reference list read into a SkinDefinition with its lookup by
 * type, and the streaming reader that hands each property to a callback. Damaged inputs run inside
 * a TrapRecorder, which collects the readers' reports so tests can count errors and check
 * procedure names. Streamed results are compared field by field with gsReadPropertySet on the same
 * body.
 */
#include <gtest/gtest.h>

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/refpack_compressor.hpp"
#include "core/resources/property_set.hpp"
#include "core/resources/property_stream.hpp"
#include "core/resources/resource_writers.hpp"
#include "tests/support/trap_recorder.hpp"

namespace {
using namespace core::resources;
using Kind = PropertySpec::Kind;

// Turns eight hex digits into the 4-byte identifier string the binary readers store, so results
// compare byte for byte.
std::string id(const char* text) { return gfstr4HexToSimsID(text); }

// Reference set written by both the binary and the XML writer; only the String entry carries its
// value in the text field.
const std::vector<PropertySpec> kSkinProperties{
    {Kind::Uint32, "age", "", 72},
    {Kind::String, "name", "hello", 0},
    {Kind::Boolean, "flag", "", 1},
    {Kind::Uint32, "gender", "", 2},
    {Kind::Uint32, "outfit", "", 8},
};

// Returns the first property with the name, or nullptr when none has it.
const Property* find(const PropertySet& set, const std::string& name)
{
    for (const Property& p : set.Properties)
        if (p.Name == name)
            return &p;
    return nullptr;
}

TEST(BinaryPropertySet, ReadsEachKindAndContinuesAfterIt)
{
    PropertySet set;
    // The same entry point gets XML bodies below, so it picks the form from the data itself.
    gsReadPropertySet(writeBinaryPropertySet(kSkinProperties), set);
    EXPECT_EQ(set.PropertyCount, 5);
    ASSERT_EQ(set.Properties.size(), 5u);
    // Uint32 and Boolean values arrive in Number with empty Text; the String value arrives in Text
    // with Number 0.
    const struct {
        const char* name;
        const char* type;
        const char* text;
        double number;
    } expected[] = {{"age", "EB61E4F7", "", 72},     {"name", "0B8BEA18", "hello", 0}, {"flag", "CBA908E1", "", 1},
                    {"gender", "EB61E4F7", "", 2}, {"outfit", "EB61E4F7", "", 8}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(set.Properties[i].Name, expected[i].name);
        EXPECT_EQ(set.Properties[i].DataType, id(expected[i].type));
        EXPECT_EQ(set.Properties[i].Text, expected[i].text);
        EXPECT_EQ(set.Properties[i].Number, expected[i].number);
    }
}

// 40000 is past 32767, so a 16-bit counter would overflow; each stored 0xFFFFFFFE must come back
// as the signed -2.
TEST(BinaryPropertySet, IntegersAreSignedAndCountsNeedNoSixteenBitLimit)
{
    std::vector<PropertySpec> many(40000, PropertySpec{Kind::Uint32, "p", "", 0xFFFFFFFE});
    many.back().name = "last";
    test_support::TrapRecorder trap;
    PropertySet set;
    gsReadBinPropertySet(writeBinaryPropertySet(many), set);
    EXPECT_TRUE(trap.empty());
    ASSERT_EQ(set.PropertyCount, 40000);
    EXPECT_EQ(set.Properties.back().Name, "last");
    EXPECT_EQ(set.Properties.back().Number, -2);
}

TEST(BinaryPropertySet, DamagedDataStaysInBoundsOrReachesTheTrap)
{
    std::string data = writeBinaryPropertySet(kSkinProperties);
    PropertySet set;
    {
        // Cut inside the string property: what exists is read, nothing past the end.
        test_support::TrapRecorder trap;
        // 40 bytes end inside the "name" property: age and the partial string property are kept,
        // with no trap.
        gsReadBinPropertySet(data.substr(0, 40), set);
        EXPECT_TRUE(trap.empty());
        EXPECT_EQ(set.Properties.size(), 2u);
        EXPECT_EQ(set.Properties[0].Number, 72);
    }
    {
        // A count far beyond the data allocates nothing for the missing ones.
        std::string huge = data;
        // Bytes 6 to 9 hold the property count; claiming 0x7FFFFFFF must not build entries the
        // data cannot hold.
        huge.replace(6, 4, gfstrLongToBytes(0x7FFFFFFF));
        gsReadBinPropertySet(huge, set);
        EXPECT_LT(set.Properties.size(), 16u);
    }
    {
        // A negative string length is a damaged resource: trap, earlier properties kept.
        std::string negative = data;
        // The string's 4-byte length sits just before its text.
        const std::size_t lengthAt = negative.find("hello") - 4;
        negative.replace(lengthAt, 4, gfstrLongToBytes(-1));
        test_support::TrapRecorder trap;
        gsReadBinPropertySet(negative, set);
        ASSERT_EQ(trap.errors().size(), 1u);
        EXPECT_EQ(trap.errors()[0].procedure, "gsReadBinPropertySet");
        // Only age, read before the bad length, remains; set still held earlier results, so the
        // reader clears its list first.
        EXPECT_EQ(set.Properties.size(), 1u);
    }
}

TEST(XmlPropertySet, AllLayoutsGiveTheLinePerPropertyResult)
{
    const struct {
        XmlLayout layout;
        bool crlf;
    } layouts[] = {{XmlLayout::LinePerProperty, false},
                   {XmlLayout::LinePerProperty, true},
                   {XmlLayout::OneLine, false},
                   {XmlLayout::TwoLines, true}};
    for (const auto& l : layouts) {
        // Packs the layout into the tens and the CR LF flag into the ones, so a failure names its
        // case.
        SCOPED_TRACE(static_cast<int>(l.layout) * 10 + l.crlf);
        PropertySet set;
        gsReadPropertySet(writeXmlPropertySet(kSkinProperties, l.layout, l.crlf), set);
        ASSERT_EQ(set.PropertyCount, 5);
        const Property* age = find(set, "age");
        ASSERT_TRUE(age);
        // XML keeps the type attribute as hex text, not the 4 raw bytes the binary reader stores;
        // Booleans come back as "True" with Number 1.
        EXPECT_EQ(age->DataType, "eb61e4f7");
        EXPECT_EQ(age->Text, "72");
        EXPECT_EQ(age->Number, 72);
        EXPECT_EQ(find(set, "name")->Text, "hello");
        EXPECT_EQ(find(set, "name")->Number, 0);
        EXPECT_EQ(find(set, "flag")->Text, "True");
        EXPECT_EQ(find(set, "flag")->Number, 1);
        EXPECT_EQ(find(set, "outfit")->Number, 8);
    }
}

TEST(XmlPropertySet, ValuesAttributesAndTheClosingElement)
{
    // Attributes in either order, leading spaces, a 0x prefix, a string opening with digits, an
    // exponent, "false" and a non-number; the comment after the root must be ignored.
    const std::string xml = "<?xml version=\"1.0\"?>\n<cGZPropertySetUint32>\n"
                            "<AnyUint32 type=\"0x0C264712\" key=\"age\">  8</AnyUint32>\n"
                            "<AnyUint32 key=\"hex\" type=\"0xEB61E4F7\">0x20</AnyUint32>\n"
                            "<AnyString key=\"text\" type=\"0x0B8BEA18\">12 monkeys</AnyString>\n"
                            "<AnyFloat32 key=\"scale\" type=\"0xABC86CF9\">-1.5e2</AnyFloat32>\n"
                            "<AnyBoolean key=\"off\" type=\"0xCBA908E1\">false</AnyBoolean>\n"
                            "<AnyUint32 key=\"junk\" type=\"0xEB61E4F7\">x9</AnyUint32>\n"
                            "</cGZPropertySetUint32>\n"
                            "<!-- after the list: ignored -->\n";
    PropertySet set;
    gsReadPropertySet(xml, set);
    ASSERT_EQ(set.PropertyCount, 6);
    // "0x0C264712" gives "0C264712": the prefix goes, the digits keep their case.
    EXPECT_EQ(find(set, "age")->DataType, "0C264712");
    EXPECT_EQ(find(set, "age")->Number, 8);
    // 0x20 is read as hex, so 32.
    EXPECT_EQ(find(set, "hex")->Number, 32);
    // A String keeps Number 0 even when its text starts with digits.
    EXPECT_EQ(find(set, "text")->Number, 0);
    EXPECT_EQ(find(set, "scale")->Number, -150);
    EXPECT_EQ(find(set, "off")->Number, 0);
    EXPECT_EQ(find(set, "junk")->Number, 0);
}

TEST(XmlPropertySet, BrokenXmlGoesToTheTrapAndKeepsTheCount)
{
    // One input stops inside an element, the other has a wrong root name; each must give exactly
    // one error from gsReadXMLPropertySet.
    for (const char* xml : {"<?xml version=\"1.0\"?>\n<cGZPropertySetString>\n<AnyUint32 key=\"age\"",
                            "<?xml version=\"1.0\"?><Other><AnyUint32 key=\"age\">1</AnyUint32></Other>"}) {
        SCOPED_TRACE(xml);
        test_support::TrapRecorder trap;
        PropertySet set;
        // Preset so the test shows a failed XML read leaves the count untouched.
        set.PropertyCount = 7;
        gsReadPropertySet(xml, set);
        ASSERT_EQ(trap.errors().size(), 1u);
        EXPECT_EQ(trap.errors()[0].procedure, "gsReadXMLPropertySet");
        EXPECT_EQ(set.PropertyCount, 7);
    }
}

TEST(SkinDefinition, ReferencesFollowTheIndexType)
{
    const ResourceKey shape{id("FC6EB1F7"), id("1C0532FA"), id("00000010"), id("00000020")};
    const ResourceKey material{id("49596978"), id("1C0532FA"), id("00000011"), id("00000021")};

    SkinDefinition skin;
    // Index type 1 writes 12-byte references without a resource ID, so ResourceID reads as four
    // zero bytes.
    gsReadSKIN(writeReferenceList({material, shape}, 1), skin);  // 12 + 24 = 36 bytes
    EXPECT_EQ(skin.IndexType, 1);
    ASSERT_EQ(skin.References.size(), 2u);
    EXPECT_EQ(skin.References[1].InstanceID, shape.InstanceID);
    EXPECT_EQ(skin.References[1].ResourceID, std::string(4, '\0'));

    gsReadSKIN(writeReferenceList({material, shape}, 2), skin);
    ASSERT_EQ(skin.References.size(), 2u);
    EXPECT_EQ(skin.References[1].ResourceID, shape.ResourceID);

    // Cut short: the last identifier is padded with spaces; the empty list still has one reference.
    gsReadSKIN(writeReferenceList({material}, 1).substr(0, 22), skin);
    ASSERT_EQ(skin.References.size(), 1u);
    EXPECT_EQ(skin.References[0].GroupID, material.GroupID);
    EXPECT_EQ(skin.References[0].InstanceID, std::string("\x11\0", 2) + "  ");
    gsReadSKIN("", skin);
    EXPECT_EQ(skin.References.size(), 1u);
}

TEST(SkinDefinition, FileRefFindsTheFirstOfAType)
{
    const ResourceKey first{id("FC6EB1F7"), id("00000001"), id("00000002"), id("00000003")};
    const ResourceKey second{id("FC6EB1F7"), id("00000004"), id("00000005"), id("00000006")};
    SkinDefinition skin;
    // Entries are second, first, second; overwriting entry 2 with first shows the lookup returns
    // the earliest match, index 0.
    gsReadSKIN(writeReferenceList({second, first, second}, 2), skin);
    skin.References[2] = first;
    const ResourceKey found = gfudtGetSKINFileRef(skin, id("FC6EB1F7"));
    EXPECT_EQ(found.GroupID, second.GroupID);
    EXPECT_EQ(found.ResourceID, second.ResourceID);

    const ResourceKey missing = gfudtGetSKINFileRef(skin, id("49596978"));
    EXPECT_EQ(missing.TypeID, "    ");
    EXPECT_EQ(missing.GroupID, std::string(4, '\0'));
}
} // namespace

namespace {
/// The properties forEachStreamedProperty hands on, as a PropertySet.
PropertySet streamedSet(const std::string& stored, std::size_t maxBytes = 4096)
{
    // Gathers each property handed to the callback, sets PropertyCount to how many arrived;
    // maxBytes caps each stored name and text.
    PropertySet set;
    core::resources::forEachStreamedProperty(stored, maxBytes, [&](const core::resources::StreamedProperty& p) {
        set.Properties.push_back({p.DataType, p.Name, p.Text, p.Number});
    });
    set.PropertyCount = static_cast<std::int32_t>(set.Properties.size());
    return set;
}

void expectSameProperties(const PropertySet& streamed, const PropertySet& whole)
{
    ASSERT_EQ(streamed.Properties.size(), whole.Properties.size());
    for (std::size_t k = 0; k < whole.Properties.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(streamed.Properties[k].DataType, whole.Properties[k].DataType);
        EXPECT_EQ(streamed.Properties[k].Name, whole.Properties[k].Name);
        EXPECT_EQ(streamed.Properties[k].Text, whole.Properties[k].Text);
        EXPECT_EQ(streamed.Properties[k].Number, whole.Properties[k].Number);
    }
}
} // namespace

TEST(StreamedPropertySet, ReadsWhatTheWholeReaderReadsInEveryForm)
{
    // Enough properties to take an XML set past the size its tree is built for.
    std::vector<PropertySpec> many = kSkinProperties;
    // 16000 string properties with entity references push the one-line XML past 1 MiB; the
    // trailing second "age" checks both readers treat a repeated name alike.
    for (int i = 0; i < 16000; ++i)
        many.push_back({Kind::String, "creator" + std::to_string(i), "a &amp; b &lt;" + std::to_string(i) + "&#62;", 0});
    many.push_back({Kind::Uint32, "age", "", 16});  // a later one of the same name
    const std::string largeXml = writeXmlPropertySet(many, XmlLayout::OneLine);
    ASSERT_GT(largeXml.size(), 1u << 20);
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"binary", writeBinaryPropertySet(kSkinProperties)},
        {"binary, many", writeBinaryPropertySet(many)},
        {"XML", writeXmlPropertySet(kSkinProperties)},
        {"XML on two lines with CR LF", writeXmlPropertySet(kSkinProperties, XmlLayout::TwoLines, true)},
        {"XML past the tree's size", largeXml},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PropertySet whole;
        gsReadPropertySet(c.body, whole);
        ASSERT_FALSE(whole.Properties.empty());
        expectSameProperties(streamedSet(c.body), whole);
        // The whole reader sees only the plain body; the streamed reader must give the same list
        // from plain and compressed bodies.
        expectSameProperties(streamedSet(core::package::compressResource(c.body)), whole);
    }
}

TEST(StreamedPropertySet, LongValuesAreCutAndDamageReachesTheTrap)
{
    const std::string longText(10000, 'x');
    const std::string body =
        writeBinaryPropertySet({{Kind::String, std::string(5000, 'n'), longText, 0}, {Kind::Uint32, "age", "", 72}});
    std::vector<core::resources::StreamedProperty> read;
    // With maxBytes 100 the 5000-byte name and 10000-byte text keep their first 100 bytes, while
    // nameLength and textLength keep the full sizes.
    core::resources::forEachStreamedProperty(body, 100, [&](const auto& p) { read.push_back(p); });
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Name, std::string(100, 'n'));
    EXPECT_EQ(read[0].nameLength, 5000u);
    EXPECT_EQ(read[0].Text, std::string(100, 'x'));
    EXPECT_EQ(read[0].textLength, 10000u);
    EXPECT_EQ(read[1].Name, "age");  // read on after the cut values
    EXPECT_EQ(read[1].Number, 72);

    std::string negative = writeBinaryPropertySet(kSkinProperties);
    negative.replace(negative.find("hello") - 4, 4, gfstrLongToBytes(-1));
    std::string brokenXml = writeXmlPropertySet(kSkinProperties);
    // Dropping the last ten characters leaves the root unclosed.
    brokenXml.resize(brokenXml.size() - 10);
    // The first 38 characters of an empty set's XML, an opened root, 2 MiB of spaces and one
    // element, with no closing root.
    std::string brokenLargeXml = std::string(writeXmlPropertySet({}).substr(0, 38)) + "<cGZPropertySetString>" +
                                 std::string(1 << 21, ' ') + "<AnyUint32 key=\"age\" type=\"0xeb61e4f7\">8</AnyUint32>";
    for (const auto& [what, damaged] : {std::pair{"negative length", negative}, {"XML cut short", brokenXml},
                                        {"large XML never closed", brokenLargeXml}}) {
        SCOPED_TRACE(what);
        test_support::TrapRecorder trap;
        streamedSet(damaged);
        // Each damaged body must give exactly one error.
        EXPECT_EQ(trap.errors().size(), 1u);
    }
}
