/*
 * Writes 24-bit bitmap files. writeBitmap24 checks that the pixel buffer matches the size, then
 * hands each row to writeBitmap24Rows. That function builds the 54-byte header in a buffer and
 * asks rowOf for rows from the bottom up. It appends each piece to the buffer, flushing it to a
 * PendingFile once it reaches kWriteChunk, and pads every row. It commits only after the last row.
 */
#include "platform/bitmap_file.hpp"

#include "platform/error_trap.hpp"
#include "platform/pending_file.hpp"

namespace platform {
namespace {
// Rows are handed to the file in pieces of about this size.
constexpr std::size_t kWriteChunk = 1 << 20;

// Low byte first, the order every BMP header field uses.
void putLong(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void putShort(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}
} // namespace

void writeBitmap24(const std::string& path, std::int32_t width, std::int32_t height, const std::string& pixels)
{
    // The product is taken in 64 bits so that a large width times height cannot wrap before the
    // comparison.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3)
        throwRunError(kInvalidCall, "Bitmap pixels do not match " + std::to_string(width) + " x " +
                                        std::to_string(height));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // Top-down row y starts at y * rowBytes in pixels and is handed over as one piece.
    writeBitmap24Rows(path, width, height, [&](std::int32_t y, const RowPieceSink& put) {
        put(std::string_view(pixels).substr(static_cast<std::size_t>(y) * rowBytes, rowBytes));
    });
}

void writeBitmap24Rows(const std::string& path, std::int32_t width, std::int32_t height,
                       const std::function<void(std::int32_t y, const RowPieceSink& put)>& rowOf)
{
    if (width <= 0 || height <= 0)
        throwRunError(kInvalidCall, "No bitmap of " + std::to_string(width) + " x " + std::to_string(height));
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * 3;
    // Rows are padded to a multiple of four bytes: width 5 gives rowBytes 15 and stride 16.
    const std::uint64_t stride = (rowBytes + 3) / 4 * 4;
    const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(height);
    // The file size field holds 32 bits; 54 is the file header (14) plus the info header (40).
    if (imageSize + 54 > UINT32_MAX)
        throwRunError(kOverflow, "Overflow");

    std::string out;
    out += "BM";
    putLong(out, static_cast<std::uint32_t>(imageSize + 54));
    putShort(out, 0);
    putShort(out, 0);
    putLong(out, 54);
    putLong(out, 40);
    putLong(out, static_cast<std::uint32_t>(width));
    putLong(out, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
    putShort(out, 1);
    putShort(out, 24);
    putLong(out, 0);
    putLong(out, static_cast<std::uint32_t>(imageSize));
    for (int i = 0; i < 4; ++i)
        putLong(out, 0);

    PendingFile file(path);
    const std::string padding(static_cast<std::size_t>(stride - rowBytes), '\0');
    std::uint64_t rowDone = 0;
    const RowPieceSink put = [&](std::string_view piece) {
        rowDone += piece.size();
        // Bytes past the row's length are dropped, and rowDone stays too large, so the check after
        // rowOf throws.
        if (rowDone > rowBytes)
            return;  // refused below, once the row is over
        out.append(piece);
        if (out.size() >= kWriteChunk) {
            file.write(out);
            out.clear();
        }
    };
    for (std::int32_t y = height - 1; y >= 0; --y) {
        rowDone = 0;
        rowOf(y, put);
        if (rowDone != rowBytes)
            throwRunError(kInvalidCall, "Bitmap row " + std::to_string(y) + " does not match the width");
        out += padding;
    }
    // Whatever is left below kWriteChunk is written before the file is committed.
    file.write(out);
    file.commit();
}
} // namespace platform
