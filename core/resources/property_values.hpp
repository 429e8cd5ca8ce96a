#pragma once
// The binary property layout shared by property sets and the replacement
// record: data type code, name, then a value whose width the code decides.
#include <string>
#include <string_view>

#include "core/package/identifiers.hpp"
#include "core/resources/byte_cursor.hpp"

namespace core::resources {
// Data type codes, text form.
inline constexpr const char* kTypeString = "0B8BEA18";
inline constexpr const char* kTypeBoolean = "CBA908E1";
inline constexpr const char* kTypeUint32 = "EB61E4F7";

/// An XML property's content as a number: decimal (leading blanks skipped,
/// up to the first character that cannot continue it, 0 when there is
/// none), "0x" hexadecimal, or True / False.
double xmlPropertyNumber(std::string_view text);

struct RawProperty {
    std::string dataType;  // 4 bytes, stored form
    std::string name;
    std::string value;     // string: its bytes without the length; boolean: 1 byte; other: 4 bytes
    bool isString = false;
    bool isBoolean = false;
};

/// Reads one property at the cursor. A negative name or string length is a
/// damaged resource (RunError, invalid call).
inline RawProperty readRawProperty(ByteCursor& in)
{
    static const std::string stringType = gfstr4HexToSimsID(kTypeString);
    static const std::string booleanType = gfstr4HexToSimsID(kTypeBoolean);
    RawProperty property;
    property.dataType = in.bytes(4);
    property.name = in.bytesOfLength(in.long32());
    if (property.dataType == stringType) {
        property.isString = true;
        property.value = in.bytesOfLength(in.long32());
    } else {
        property.isBoolean = property.dataType == booleanType;
        property.value = in.bytes(property.isBoolean ? 1 : 4);
    }
    return property;
}
} // namespace core::resources
