#include "platform/dds_convert.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <squish.h>

#include "platform/bitmap_file.hpp"
#include "platform/error_trap.hpp"
#include "platform/pending_file.hpp"
#include "platform/winfs.hpp"

namespace {
constexpr std::size_t kDdsHeaderBytes = 128;

std::uint32_t longAt(const std::string& data, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && offset + i < data.size(); ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[offset + i])) << (8 * i);
    return value;
}

/// DXT1/3/5 blocks of a picture, checked to hold every block it claims.
struct DdsImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int flags = 0;
    std::uint64_t blockBytes = 16;
    const unsigned char* blocks = nullptr;
};

/// The blocks of a picture of the given DXT type (1, 3 or 5), or false when
/// the type is not one we decode or data is too short for the picture: this
/// also bounds every decoded picture by the size of its data.
bool dxtBlocks(std::int32_t compressionType, std::uint64_t width, std::uint64_t height, std::string_view data,
               DdsImage& image)
{
    switch (compressionType) {
    case 1: image.flags = squish::kDxt1, image.blockBytes = 8; break;
    case 3: image.flags = squish::kDxt3; break;
    case 5: image.flags = squish::kDxt5; break;
    default: return false;
    }
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return false;
    const std::uint64_t blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
    if (blocksWide * blocksHigh > data.size() / image.blockBytes)
        return false;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.blocks = reinterpret_cast<const unsigned char*>(data.data());
    return true;
}

/// The image of a DDS file, or nothing when the file is not one we can decode.
bool readDds(const std::string& dds, DdsImage& image)
{
    if (dds.size() < kDdsHeaderBytes || dds.compare(0, 4, "DDS ") != 0 || longAt(dds, 4) != 124)
        return false;
    const std::string fourCC = dds.substr(84, 4);
    const std::int32_t type = fourCC == "DXT1" ? 1 : fourCC == "DXT3" ? 3 : fourCC == "DXT5" ? 5 : 0;
    return dxtBlocks(type, longAt(dds, 16), longAt(dds, 12), std::string_view(dds).substr(kDdsHeaderBytes), image);
}

/// The red-green-blue-alpha pixels of the blocks [first, first + count) of
/// one row of blocks: four pixel rows (fewer at the bottom edge) of
/// count * 4 pixels (fewer at the right edge), the rows one after another.
void decodeBlocks(const DdsImage& image, std::uint64_t blockRow, std::uint64_t first, std::uint64_t count,
                  std::string& pixels)
{
    const std::uint64_t w = std::min<std::uint64_t>(count * 4, image.width - first * 4);
    const std::uint64_t blocksWide = (std::uint64_t{image.width} + 3) / 4;
    const std::uint64_t rows = std::min<std::uint64_t>(4, image.height - blockRow * 4);
    pixels.assign(static_cast<std::size_t>(w * rows * 4), '\0');
    const unsigned char* block = image.blocks + (blockRow * blocksWide + first) * image.blockBytes;
    unsigned char rgba[16 * 4];
    for (std::uint64_t bx = 0; bx < count; ++bx, block += image.blockBytes) {
        squish::Decompress(rgba, block, image.flags);
        for (std::uint64_t py = 0; py < rows; ++py) {
            const std::uint64_t pixelsInBlock = std::min<std::uint64_t>(4, w - bx * 4);
            std::memcpy(pixels.data() + (py * w + bx * 4) * 4, rgba + py * 16, pixelsInBlock * 4);
        }
    }
}

void decodeBlockRow(const DdsImage& image, std::uint64_t blockRow, std::string& pixels)
{
    decodeBlocks(image, blockRow, 0, (std::uint64_t{image.width} + 3) / 4, pixels);
}

// Blocks decoded at once for a bitmap: a row of blocks up to 65,536 pixels
// wide is decoded once for its four pixel rows; a wider one is decoded in
// pieces again for each pixel row, so a texture of any shape costs at most
// this many blocks' pixels (1 MB) beside its data.
constexpr std::uint64_t kPieceBlocks = 16384;

/// Hands over the blue-green-red bytes of one bitmap row, decoding the
/// blocks it needs a piece at a time; the last piece decoded is kept for
/// the rows after it.
class BitmapRows {
public:
    explicit BitmapRows(const DdsImage& image) : m_image(image) {}

    void row(std::uint64_t y, const platform::RowPieceSink& put)
    {
        const std::uint64_t blocksWide = (std::uint64_t{m_image.width} + 3) / 4;
        for (std::uint64_t first = 0; first < blocksWide; first += kPieceBlocks) {
            const std::uint64_t count = std::min(kPieceBlocks, blocksWide - first);
            if (y / 4 != m_blockRow || first != m_first) {
                decodeBlocks(m_image, y / 4, first, count, m_rgba);
                m_blockRow = y / 4;
                m_first = first;
            }
            const std::uint64_t w = std::min<std::uint64_t>(count * 4, m_image.width - first * 4);
            const char* rgba = m_rgba.data() + (y % 4) * w * 4;
            m_bgr.resize(static_cast<std::size_t>(w * 3));
            for (std::size_t x = 0; x < w; ++x) {  // bitmaps hold blue-green-red
                m_bgr[x * 3] = rgba[x * 4 + 2];
                m_bgr[x * 3 + 1] = rgba[x * 4 + 1];
                m_bgr[x * 3 + 2] = rgba[x * 4];
            }
            put(m_bgr);
        }
    }

private:
    const DdsImage& m_image;
    std::uint64_t m_blockRow = UINT64_MAX;
    std::uint64_t m_first = UINT64_MAX;
    std::string m_rgba;  // the piece last decoded
    std::string m_bgr;
};
} // namespace

void gsConvertDDStoBMP(void* /*pictureControl*/, const std::string& ddsPath, const std::string& bmpPath)
{
    const std::string dds = platform::readFileBytes(ddsPath).value_or(std::string());
    DdsImage image;
    if (!readDds(dds, image)) {
        std::remove(bmpPath.c_str());  // no bitmap rather than a stale one
        return;
    }
    // Decoded a piece at a time as the bitmap asks for its rows (bottom
    // first): neither the picture nor one of its rows is ever held whole.
    BitmapRows rows(image);
    try {
        platform::writeBitmap24Rows(bmpPath, static_cast<std::int32_t>(image.width),
                                    static_cast<std::int32_t>(image.height),
                                    [&](std::int32_t y, const platform::RowPieceSink& put) {
                                        rows.row(static_cast<std::uint64_t>(y), put);
                                    });
    } catch (const platform::RunError& e) {
        std::remove(bmpPath.c_str());
        // A picture that cannot be decoded is no preview; a full disk is a
        // failure for the caller to report.
        if (e.number() == platform::kDiskFull)
            throw;
    }
}

namespace platform {
bool decodeDxtImage(std::int32_t compressionType, std::int32_t width, std::int32_t height, const std::string& blocks,
                    std::vector<std::uint8_t>& rgba)
{
    DdsImage image;
    if (width <= 0 || height <= 0 || !dxtBlocks(compressionType, static_cast<std::uint64_t>(width),
                                                static_cast<std::uint64_t>(height), blocks, image))
        return false;
    rgba.clear();
    rgba.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
    std::string rowPixels;
    for (std::uint64_t blockRow = 0; blockRow * 4 < image.height; ++blockRow) {
        decodeBlockRow(image, blockRow, rowPixels);
        rgba.insert(rgba.end(), rowPixels.begin(), rowPixels.end());
    }
    return true;
}

bool decodeDxtImageSampled(std::int32_t compressionType, std::int32_t width, std::int32_t height,
                           const std::string& blocks, std::int32_t stepX, std::int32_t stepY,
                           std::vector<std::uint8_t>& rgba)
{
    DdsImage image;
    if (width <= 0 || height <= 0 || stepX <= 0 || stepY <= 0 ||
        !dxtBlocks(compressionType, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), blocks,
                   image))
        return false;
    const std::uint64_t blocksWide = (std::uint64_t{image.width} + 3) / 4;
    rgba.clear();
    const std::size_t wide = (image.width + static_cast<std::uint32_t>(stepX) - 1) / static_cast<std::uint32_t>(stepX);
    const std::size_t high = (image.height + static_cast<std::uint32_t>(stepY) - 1) / static_cast<std::uint32_t>(stepY);
    rgba.reserve(wide * high * 4);
    unsigned char block[16 * 4];
    std::uint64_t decoded = UINT64_MAX;
    for (std::uint64_t y = 0; y < image.height; y += static_cast<std::uint64_t>(stepY)) {
        for (std::uint64_t x = 0; x < image.width; x += static_cast<std::uint64_t>(stepX)) {
            const std::uint64_t at = y / 4 * blocksWide + x / 4;
            if (at != decoded) {
                squish::Decompress(block, image.blocks + at * image.blockBytes, image.flags);
                decoded = at;
            }
            const unsigned char* pixel = block + ((y % 4) * 4 + x % 4) * 4;
            rgba.insert(rgba.end(), pixel, pixel + 4);
        }
    }
    return true;
}
} // namespace platform
