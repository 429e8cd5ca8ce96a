#pragma once
// Writing 24-bit Windows bitmap files.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {
/// Writes a whole 24-bit bitmap file (any older file is replaced). pixels
/// holds width * height * 3 bytes, blue-green-red, rows top to bottom; the
/// file stores them bottom-up, each row padded to four bytes, so the
/// picture shows upright. Throws RunError when the file cannot be written or
/// the pixel count does not match.
void writeBitmap24(const std::string& path, std::int32_t width, std::int32_t height, const std::string& pixels);

/// The same file with the rows asked for one at a time: rowOf(y, row) puts
/// the width * 3 bytes of row y (0 is the top row) into row. Rows are asked
/// for bottom row first, the order the file stores them, so a large picture
/// is never held whole.
void writeBitmap24Rows(const std::string& path, std::int32_t width, std::int32_t height,
                       const std::function<void(std::int32_t y, std::string& row)>& rowOf);
} // namespace platform
