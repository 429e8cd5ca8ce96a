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

struct PngStream::Deflate {
    z_stream stream{};
    std::string packed;

    Deflate()
    {
        if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
            platform::throwRunError(platform::kOutOfMemory, "Out of memory compressing the picture");
    }
    ~Deflate() { deflateEnd(&stream); }
    Deflate(const Deflate&) = delete;
    Deflate& operator=(const Deflate&) = delete;

    void take(const std::string& input, int flush)
    {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream.avail_in = static_cast<uInt>(input.size());
        char chunk[1 << 16];
        int status = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(chunk);
            stream.avail_out = sizeof chunk;
            status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR)
                platform::throwRunError(platform::kOutOfMemory, "Out of memory compressing the picture");
            packed.append(chunk, sizeof chunk - stream.avail_out);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
};

PngStream::PngStream(int width, int height) : m_deflate(std::make_unique<Deflate>()), m_width(width), m_height(height)
{
}

PngStream::~PngStream() = default;

void PngStream::addRows(const core::resources::RgbaImage& band)
{
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 4;
    // Each row is led by filter 1 (each byte less the byte of the pixel to
    // its left), which shrinks the flat areas of a preview a good deal.
    m_rows.clear();
    for (std::size_t y = 0; y < static_cast<std::size_t>(band.height); ++y) {
        m_rows += '\1';
        const std::uint8_t* row = band.rgba.data() + y * rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i)
            m_rows += static_cast<char>(i < 4 ? row[i] : static_cast<std::uint8_t>(row[i] - row[i - 4]));
    }
    m_deflate->take(m_rows, Z_NO_FLUSH);
}

std::string PngStream::finish()
{
    m_deflate->take({}, Z_FINISH);
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(m_width));
    putBigEndian(header, static_cast<std::uint32_t>(m_height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // depth 8, RGBA, deflate, adaptive filters, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", m_deflate->packed);
    putChunk(png, "IEND", {});
    return png;
}

std::string encodePng(const core::resources::RgbaImage& image)
{
    PngStream png(image.width, image.height);
    png.addRows(image);
    return png.finish();
}

} // namespace core::render
