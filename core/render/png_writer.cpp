// PNG layout: the 8-byte signature, then chunks of u32 length (big-endian),
// 4-byte type, data and a CRC-32 of type and data: IHDR (size, bit depth 8,
// colour type 6 = RGBA), IDAT (zlib stream of the rows, each led by its
// filter byte) and IEND.
#include "core/render/png_writer.hpp"

#include <zlib.h>

#include "platform/error_trap.hpp"

namespace core::render {
namespace {
void putBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    const uLong crc = crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(typed.data()),
                            static_cast<uInt>(typed.size()));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}
} // namespace

std::string encodePng(const core::resources::RgbaImage& image)
{
    const auto width = static_cast<std::size_t>(image.width), height = static_cast<std::size_t>(image.height);
    const std::size_t rowBytes = width * 4;
    // Each row is led by filter 1 (each byte less the byte of the pixel to
    // its left), which shrinks the flat areas of a preview a good deal.
    std::string rows;
    rows.reserve((rowBytes + 1) * height);
    for (std::size_t y = 0; y < height; ++y) {
        rows += '\1';
        const std::uint8_t* row = image.rgba.data() + y * rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i)
            rows += static_cast<char>(i < 4 ? row[i] : static_cast<std::uint8_t>(row[i] - row[i - 4]));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
                  static_cast<uLong>(rows.size()), Z_BEST_SPEED) != Z_OK)
        platform::throwRunError(platform::kOutOfMemory, "Out of memory compressing the picture");
    packed.resize(packedSize);

    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // depth 8, RGBA, deflate, adaptive filters, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

} // namespace core::render
