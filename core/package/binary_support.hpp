#pragma once
// Byte-string and number conversions used by the resource readers. Numbers
// inside byte strings are little-endian; 32-bit fields are signed.
#include <cstdint>
#include <string>

std::int32_t gflngBytesToLong(const std::string& bytes);
std::int32_t gflngStrToLong(const std::string& bytes);
std::int32_t gflngHexBytesToLong(const std::string& bytes);
std::string gfstrIntegerToBytes(std::int16_t value);
std::string gfstrLongToBytes(std::int32_t value);
std::string gfstrByteToHex(unsigned char byte);
std::string gfstrBytesToHex(const std::string& bytes);
std::string gfstrHexToBytes(const std::string& hex);
bool gfblnBitSet(unsigned char& byte, int mask);
std::string gfstrGetPrefixedString(const std::string& data, std::size_t offset);

namespace core::package {
/// Bounds-checked slices: past the end yields the bytes that exist (maybe none).
std::string bytesAt(const std::string& data, std::size_t offset, std::size_t count);
/// 32-bit little-endian signed value at offset; bytes past the end count as absent (0).
std::int32_t longAt(const std::string& data, std::size_t offset);
}
