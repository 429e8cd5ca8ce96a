#pragma once
// The support code: RefPack expansion, raw pixel conversion and its version.
#include <cstdint>
#include <string>

/// Expands a stored compressed resource (4-byte size field, 10 FB, 3-byte
/// big-endian uncompressed size, stream). Throws platform::RunError on a
/// damaged or truncated stream; never reads or writes out of bounds.
std::string Decompress(const std::string& data, std::int32_t length);
/// 4 bytes per pixel in, 3 bytes per pixel out, in input order, in the
/// channel order a 24-bit bitmap expects.
std::string RAWtoBMP(const std::string& data, std::int32_t length);
/// Version of the support code (at least 1.31).
double GetDLLversion();
