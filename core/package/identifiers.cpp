// Identifiers in their two forms and the resource type constants.
#include "identifiers.hpp"

#include "binary_support.hpp"

// These stay empty until gsLoadTypeIDs runs. After that, each holds four bytes in stored order.
std::string gstrTypeGZPS, gstrTypeGMND, gstrTypeTXMT, gstrTypeTXTR, gstrTypeSHPE, gstrTypeCRES, gstrTypeGMDC,
    gstrTypeMMAT, gstrType3IDR, gstrTypeVERS, gstrTypeOBJD, gstrTypeBHAV, gstrTypeTTAB, gstrTypeTTAs,
    gstrTypeBCON, gstrTypeCTSS;

namespace {
int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // A character that is not a hex digit counts as 0 without failure, so "G1" reads as 1; "eb"
    // reads the same as "EB", as 235.
    return 0;  // any other character counts as 0, without failure
}
} // namespace

std::int16_t gfintHexToByte(const std::string& text)
{
    // Returns -1 for empty text or text longer than two characters.
    if (text.empty() || text.size() > 2)
        return -1;
    if (text.size() == 1)
        return static_cast<std::int16_t>(hexDigitValue(text[0]));
    return static_cast<std::int16_t>(hexDigitValue(text[0]) * 16 + hexDigitValue(text[1]));
}

std::string gfstr4HexToSimsID(const std::string& text)
{
    // Text shorter than eight characters gives an empty id, and characters after the eighth are
    // ignored.
    if (text.size() < 8)
        return {};
    std::string stored(4, '\0');
    for (std::size_t pair = 0; pair < 4; ++pair)
        stored[3 - pair] = static_cast<char>(gfintHexToByte(text.substr(pair * 2, 2)));
    return stored;
}

void gsLoadTypeIDs()
{
    // This must run before any stored type is compared with these globals, since they are empty
    // until then.
    gstrTypeGZPS = gfstr4HexToSimsID("EBCF3E27");
    gstrTypeGMND = gfstr4HexToSimsID("7BA3838C");
    gstrTypeTXMT = gfstr4HexToSimsID("49596978");
    gstrTypeTXTR = gfstr4HexToSimsID("1C4A276C");
    gstrTypeSHPE = gfstr4HexToSimsID("FC6EB1F7");
    gstrTypeCRES = gfstr4HexToSimsID("E519C933");
    gstrTypeGMDC = gfstr4HexToSimsID("AC4F8687");
    gstrTypeMMAT = gfstr4HexToSimsID("4C697E5A");
    gstrType3IDR = gfstr4HexToSimsID("AC506764");
    gstrTypeVERS = gfstr4HexToSimsID("EBFEE342");
    gstrTypeOBJD = gfstr4HexToSimsID("4F424A44");
    gstrTypeBHAV = gfstr4HexToSimsID("42484156");
    gstrTypeTTAB = gfstr4HexToSimsID("54544142");
    gstrTypeTTAs = gfstr4HexToSimsID("54544173");
    gstrTypeBCON = gfstr4HexToSimsID("42434F4E");
    gstrTypeCTSS = gfstr4HexToSimsID("43545353");
}

namespace core::package {
std::string idToText(const std::string& stored)
{
    // Only the first four bytes are used; a shorter id gives fewer hex digits.
    return gfstrBytesToHex(bytesAt(stored, 0, 4));
}
} // namespace core::package
