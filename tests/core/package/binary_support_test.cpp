/*
 * Pins the byte conversions used for package fields. Eight-hex-digit IDs become a four-byte stored
 * form with the lowest byte first. Signed 32- and 16-bit numbers convert to and from little-endian
 * bytes. The file also covers single-bit tests and slices that stop at the end of the data instead
 * of reading past it.
 */
#include <gtest/gtest.h>

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"

using std::string;

// The stored form reverses the digit pairs: "EBCF3E27" becomes bytes 27 3E CF EB. Letter case does
// not matter, and text shorter than eight characters gives an empty string.
TEST(Identifiers, textToStoredForm)
{
    const struct {
        string text, stored;
    } cases[] = {
        {"EBCF3E27", string("\x27\x3E\xCF\xEB", 4)},
        {"ebcf3e27", string("\x27\x3E\xCF\xEB", 4)},
        {"FFFFFFFF", string("\xFF\xFF\xFF\xFF", 4)},
        {"00000001", string("\x01\0\0\0", 4)},
        {"EBCF3E27xyz", string("\x27\x3E\xCF\xEB", 4)},  // characters after the eighth are ignored
        {"GHIJKLMN", string(4, '\0')},                    // non-digits count as 0
        {"1234567", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfstr4HexToSimsID(c.text), c.stored) << c.text;
    EXPECT_EQ(core::package::idToText(gfstr4HexToSimsID("7ba3838c")), "7BA3838C");
}

TEST(Identifiers, hexToByte)
{
    // One or two digits make a byte. "1z" is 16 because z counts as 0, while empty or three-digit
    // text gives −1.
    EXPECT_EQ(gfintHexToByte("FF"), 255);
    EXPECT_EQ(gfintHexToByte("a"), 10);
    EXPECT_EQ(gfintHexToByte("1z"), 16);
    EXPECT_EQ(gfintHexToByte(""), -1);
    EXPECT_EQ(gfintHexToByte("123"), -1);
}

TEST(Identifiers, typeConstantsSpellTheirNames)
{
    gsLoadTypeIDs();
    EXPECT_EQ(gstrTypeGZPS, gfstr4HexToSimsID("EBCF3E27"));
    EXPECT_EQ(gstrTypeVERS, gfstr4HexToSimsID("EBFEE342"));
    EXPECT_EQ(gstrTypeBHAV, "VAHB");  // stored form of "BHAV" spelled in hex
    EXPECT_EQ(gstrTypeTTAs, "sATT");
}

TEST(BinarySupport, numbersFromBytes)
{
    // The bytes are read lowest first as a signed value. 01 00 FF FF is 0xFFFF0001, which is
    // −65535.
    EXPECT_EQ(gflngBytesToLong(string("\x01\x00\xFF\xFF", 4)), -65535);
    EXPECT_EQ(gflngBytesToLong(string("\xFF\xFF\xFF\x7F", 4)), 2147483647);
    // Two bytes 34 12 read as 0x1234 = 4660, and no bytes read as 0.
    EXPECT_EQ(gflngStrToLong(string("\x34\x12", 2)), 4660);
    EXPECT_EQ(gflngStrToLong(""), 0);
    EXPECT_EQ(gflngHexBytesToLong(string("\xFE", 1)), 254);
    EXPECT_EQ(gflngHexBytesToLong(string("\x01\x00\xFF\xFF", 4)), -65535);
    EXPECT_EQ(gflngHexBytesToLong(""), 0);
}

TEST(BinarySupport, bytesFromNumbersAndHex)
{
    EXPECT_EQ(gfstrLongToBytes(-1), string(4, '\xFF'));
    EXPECT_EQ(gfstrLongToBytes(0x12345678), "\x78\x56\x34\x12");
    EXPECT_EQ(gfstrIntegerToBytes(2), string("\x02\x00", 2));
    EXPECT_EQ(gfstrIntegerToBytes(-2), string("\xFE\xFF", 2));
    EXPECT_EQ(gfstrByteToHex(0x0A), "0A");
    EXPECT_EQ(gfstrBytesToHex(string("\x27\x3E\xCF\xEB", 4)), "EBCF3E27");
    // Hex text is reversed into stored order too: "FB10" becomes bytes 10 FB.
    EXPECT_EQ(gfstrHexToBytes("FB10"), "\x10\xFB");
    EXPECT_EQ(gfstrHexToBytes(""), "");
}

TEST(BinarySupport, bitSetAcceptsOnlySingleBitMasks)
{
    const struct {
        unsigned char byte;
        int mask;
        bool set;
    } cases[] = {{72, 8, true}, {72, 16, false}, {72, 12, false}, {1, 1, true}, {0, 1, false}, {255, 128, true}};
    for (const auto& c : cases) {
        unsigned char copy = c.byte;
        EXPECT_EQ(gfblnBitSet(copy, c.mask), c.set) << int(c.byte) << " " << c.mask;
    }
}

TEST(BinarySupport, slicesStopAtTheEnd)
{
    // The first byte of a prefixed string gives its length.
    const string data("\x03" "abcXYZ" "\x09" "ab", 10);
    EXPECT_EQ(gfstrGetPrefixedString(data, 0), "abc");
    // The claimed length is cut to what remains, and an offset at the end gives an empty string.
    EXPECT_EQ(gfstrGetPrefixedString(data, 7), "ab");  // claims 9, only 2 remain
    EXPECT_EQ(gfstrGetPrefixedString(data, 10), "");
    EXPECT_EQ(core::package::bytesAt(data, 8, 5), "ab");
    // Fewer than four bytes are read as the low bytes, so 01 02 gives 0x0201. An offset past the
    // end gives 0.
    EXPECT_EQ(core::package::longAt(string("\x01\x02", 2), 0), 0x0201);
    EXPECT_EQ(core::package::longAt(data, 100), 0);
}
