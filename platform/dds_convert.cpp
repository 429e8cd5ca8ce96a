#include "platform/dds_convert.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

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

/// A DXT1/3/5 DDS file's image, checked to hold every block it claims.
struct DdsImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int flags = 0;
    std::uint64_t blockBytes = 16;
    const unsigned char* blocks = nullptr;
};

/// The image of a DDS file, or nothing when the file is not one we can decode.
bool readDds(const std::string& dds, DdsImage& image)
{
    if (dds.size() < kDdsHeaderBytes || dds.compare(0, 4, "DDS ") != 0 || longAt(dds, 4) != 124)
        return false;
    const std::string fourCC = dds.substr(84, 4);
    if (fourCC == "DXT1")
        image.flags = squish::kDxt1, image.blockBytes = 8;
    else if (fourCC == "DXT3")
        image.flags = squish::kDxt3;
    else if (fourCC == "DXT5")
        image.flags = squish::kDxt5;
    else
        return false;
    image.height = longAt(dds, 12);
    image.width = longAt(dds, 16);
    if (image.width == 0 || image.height == 0 || image.width > INT32_MAX || image.height > INT32_MAX)
        return false;
    const std::uint64_t blocksWide = (image.width + 3ull) / 4, blocksHigh = (image.height + 3ull) / 4;
    // The data must hold every block: this also bounds the bitmap by the file size.
    if (blocksWide * blocksHigh > (dds.size() - kDdsHeaderBytes) / image.blockBytes)
        return false;
    image.blocks = reinterpret_cast<const unsigned char*>(dds.data() + kDdsHeaderBytes);
    return true;
}

/// The bitmap pixels (blue-green-red) of one row of blocks: four pixel rows,
/// fewer at the bottom edge.
void decodeBlockRow(const DdsImage& image, std::uint64_t blockRow, std::string& pixels)
{
    const std::uint64_t w = image.width;
    const std::uint64_t blocksWide = (w + 3) / 4;
    const std::uint64_t rows = std::min<std::uint64_t>(4, image.height - blockRow * 4);
    pixels.assign(static_cast<std::size_t>(w * rows * 3), '\0');
    const unsigned char* block = image.blocks + blockRow * blocksWide * image.blockBytes;
    unsigned char rgba[16 * 4];
    for (std::uint64_t bx = 0; bx < blocksWide; ++bx, block += image.blockBytes) {
        squish::Decompress(rgba, block, image.flags);
        for (std::uint64_t py = 0; py < rows; ++py) {
            for (std::uint64_t px = 0; px < 4; ++px) {
                const std::uint64_t x = bx * 4 + px;
                if (x >= w)
                    continue;
                const unsigned char* source = rgba + (py * 4 + px) * 4;
                char* target = pixels.data() + (py * w + x) * 3;
                target[0] = static_cast<char>(source[2]);
                target[1] = static_cast<char>(source[1]);
                target[2] = static_cast<char>(source[0]);
            }
        }
    }
}
} // namespace

void gsConvertDDStoBMP(void* /*pictureControl*/, const std::string& ddsPath, const std::string& bmpPath)
{
    const std::string dds = platform::readFileBytes(ddsPath).value_or(std::string());
    DdsImage image;
    if (!readDds(dds, image)) {
        std::remove(bmpPath.c_str());  // no bitmap rather than a stale one
        return;
    }
    // Decoded one row of blocks at a time, as the bitmap asks for its rows
    // (bottom first): a wide texture is never held as a whole bitmap.
    std::string blockRowPixels;
    std::uint64_t decodedRow = UINT64_MAX;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    try {
        platform::writeBitmap24Rows(bmpPath, static_cast<std::int32_t>(image.width),
                                    static_cast<std::int32_t>(image.height),
                                    [&](std::int32_t y, std::string& row) {
                                        const auto at = static_cast<std::uint64_t>(y);
                                        if (at / 4 != decodedRow) {
                                            decodedRow = at / 4;
                                            decodeBlockRow(image, decodedRow, blockRowPixels);
                                        }
                                        row.assign(blockRowPixels, static_cast<std::size_t>(at % 4) * rowBytes,
                                                   rowBytes);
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
    int flags = 0;
    std::uint64_t blockBytes = 16;
    switch (compressionType) {
    case 1: flags = squish::kDxt1, blockBytes = 8; break;
    case 3: flags = squish::kDxt3; break;
    case 5: flags = squish::kDxt5; break;
    default: return false;
    }
    if (width <= 0 || height <= 0)
        return false;
    const std::uint64_t w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
    const std::uint64_t blocksWide = (w + 3) / 4, blocksHigh = (h + 3) / 4;
    // The data must hold every block: this also bounds the picture by the data's size.
    if (blocksWide * blocksHigh > blocks.size() / blockBytes)
        return false;

    rgba.assign(static_cast<std::size_t>(w * h * 4), 0);
    const auto* block = reinterpret_cast<const unsigned char*>(blocks.data());
    unsigned char decoded[16 * 4];
    for (std::uint64_t by = 0; by < blocksHigh; ++by) {
        for (std::uint64_t bx = 0; bx < blocksWide; ++bx, block += blockBytes) {
            squish::Decompress(decoded, block, flags);
            for (std::uint64_t py = 0; py < 4; ++py) {
                const std::uint64_t y = by * 4 + py;
                for (std::uint64_t px = 0; px < 4; ++px) {
                    const std::uint64_t x = bx * 4 + px;
                    if (x >= w || y >= h)
                        continue;
                    std::memcpy(rgba.data() + (y * w + x) * 4, decoded + (py * 4 + px) * 4, 4);
                }
            }
        }
    }
    return true;
}
} // namespace platform
