#pragma once
// Writing 24-bit Windows bitmap files.
#include <cstdint>
#include <string>

namespace platform {
/// Writes a whole 24-bit bitmap file (any older file is replaced). pixels
/// holds width * height * 3 bytes, blue-green-red, rows top to bottom; the
/// file stores them bottom-up, each row padded to four bytes, so the
/// picture shows upright. Throws RunError when the file cannot be written or
/// the pixel count does not match.
void writeBitmap24(const std::string& path, std::int32_t width, std::int32_t height, const std::string& pixels);
} // namespace platform
