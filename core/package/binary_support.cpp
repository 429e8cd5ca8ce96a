// Conversions between bytes, hexadecimal text and little-endian numbers.
#include "binary_support.hpp"

#include "identifiers.hpp"

namespace {
std::uint32_t byteValue(const std::string& bytes, std::size_t i)
{
    // Positions past the end read as 0, so a single byte 01 gives the value 1.
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
}
} // namespace

std::int32_t gflngBytesToLong(const std::string& bytes)
{
    // Example: bytes 78 56 34 12 give 0x12345678, and FF FF FF FF gives -1.
    const std::uint32_t value = byteValue(bytes, 0) | byteValue(bytes, 1) << 8 | byteValue(bytes, 2) << 16 |
                                byteValue(bytes, 3) << 24;
    return static_cast<std::int32_t>(value);  // two's complement reading
}

std::int32_t gflngStrToLong(const std::string& bytes)
{
    // Only the first four bytes count; any later bytes are ignored.
    return gflngBytesToLong(bytes.substr(0, 4));
}

std::int32_t gflngHexBytesToLong(const std::string& bytes)
{
    // Writing the bytes as hex last byte first and evaluating it is the
    // little-endian value of the bytes.
    return gflngStrToLong(bytes);
}

std::string gfstrIntegerToBytes(std::int16_t value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    // The low byte comes first, so -2 becomes FE FF.
    return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

std::string gfstrLongToBytes(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
            static_cast<char>((bits >> 16) & 0xFF), static_cast<char>(bits >> 24)};
}

std::string gfstrByteToHex(unsigned char byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

std::string gfstrBytesToHex(const std::string& bytes)
{
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // The bytes are read from last to first, so the hex text is the number written
    // most-significant first. Example: bytes 27 3E CF EB give "EBCF3E27".
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it)
        hex += gfstrByteToHex(static_cast<unsigned char>(*it));
    return hex;
}

std::string gfstrHexToBytes(const std::string& hex)
{
    std::string bytes;
    // Each pair is inserted at the front, which reverses gfstrBytesToHex. A lone trailing digit is
    // dropped, so "ABC" gives the single byte AB.
    for (std::size_t pos = 0; pos + 1 < hex.size(); pos += 2)
        bytes.insert(bytes.begin(), static_cast<char>(gfintHexToByte(hex.substr(pos, 2))));
    return bytes;
}

bool gfblnBitSet(unsigned char& byte, int mask)
{
    // Set bits are subtracted from the top down until the mask's bit is reached. The caller's byte
    // is changed: bits above the mask are cleared when the mask's bit is found, and otherwise only
    // bit 0 survives. Example: byte 5 with mask 2 returns false and leaves 1. The mask must be a
    // single bit from 1 to 128.
    for (int bit = 128; bit >= 2; bit /= 2) {
        if (byte >= bit) {
            if (mask == bit)
                return true;
            byte = static_cast<unsigned char>(byte - bit);
        }
    }
    return byte == 1 && mask == 1;
}

std::string gfstrGetPrefixedString(const std::string& data, std::size_t offset)
{
    // A length byte may ask for more than remains; bytesAt then returns only the bytes that exist.
    if (offset >= data.size())
        return {};
    const auto length = static_cast<unsigned char>(data[offset]);
    return core::package::bytesAt(data, offset + 1, length);
}

namespace core::package {
std::string bytesAt(const std::string& data, std::size_t offset, std::size_t count)
{
    // This check keeps substr from throwing when the offset lies past the end. substr already
    // limits count to the bytes that remain.
    if (offset >= data.size())
        return {};
    return data.substr(offset, count);
}

std::int32_t longAt(const std::string& data, std::size_t offset)
{
    // With fewer than four bytes left, the missing high bytes count as 0, so 34 12 at the end
    // reads as 0x1234.
    return gflngBytesToLong(bytesAt(data, offset, 4));
}
} // namespace core::package
