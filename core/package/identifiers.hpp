#pragma once
// Identifiers: text form (8 hex digits, most significant first) to stored
// form (4 bytes, least significant first), and the resource type constants.
#include <cstdint>
#include <string>

std::string gfstr4HexToSimsID(const std::string& text);
std::int16_t gfintHexToByte(const std::string& text);

extern std::string gstrTypeGZPS, gstrTypeGMND, gstrTypeTXMT, gstrTypeTXTR, gstrTypeSHPE, gstrTypeCRES,
    gstrTypeGMDC, gstrTypeMMAT, gstrType3IDR, gstrTypeVERS, gstrTypeOBJD, gstrTypeBHAV, gstrTypeTTAB,
    gstrTypeTTAs, gstrTypeBCON, gstrTypeCTSS;

void gsLoadTypeIDs();

namespace core::package {
/// Stored form to text form: 8 upper-case hex digits.
std::string idToText(const std::string& stored);
}
