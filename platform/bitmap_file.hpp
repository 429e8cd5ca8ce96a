#pragma once
// Writing 24-bit Windows bitmap files.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
/// Writes a whole 24-bit bitmap file (any older file is replaced). pixels
/// holds width * height * 3 bytes, blue-green-red, rows top to bottom; the
/// file stores them bottom-up, each row padded to four bytes, so the
/// picture shows upright. Throws RunError when the file cannot be written or
/// the pixel count does not match.
void writeBitmap24(const std::string& path, std::int32_t width, std::int32_t height, const std::string& pixels);

/// Hands over a piece of a row's bytes.
using RowPieceSink = std::function<void(std::string_view piece)>;

/// The same file with the rows asked for one at a time, each handed over in
/// pieces: rowOf(y, put) calls put with the width * 3 bytes of row y (0 is
/// the top row) in order, in as many pieces as it likes. Rows are asked for
/// bottom row first, the order the file stores them, and written as they
/// come, so neither a large picture nor one of its rows is ever held whole.
void writeBitmap24Rows(const std::string& path, std::int32_t width, std::int32_t height,
                       const std::function<void(std::int32_t y, const RowPieceSink& put)>& rowOf);
} // namespace platform
