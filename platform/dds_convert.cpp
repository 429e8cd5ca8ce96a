#include "platform/dds_convert.hpp"

#include <cstdio>
#include <cstring>

#include <squish.h>

#include "platform/bitmap_file.hpp"
#include "platform/error_trap.hpp"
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

/// The bitmap pixels (blue-green-red, top row first) of a DXT1/3/5 DDS file,
/// or nothing when the file is not one we can decode.
bool decodeDds(const std::string& dds, std::int32_t& width, std::int32_t& height, std::string& pixels)
{
    if (dds.size() < kDdsHeaderBytes || dds.compare(0, 4, "DDS ") != 0 || longAt(dds, 4) != 124)
        return false;
    const std::string fourCC = dds.substr(84, 4);
    std::int32_t type = 0;
    if (fourCC == "DXT1")
        type = 1;
    else if (fourCC == "DXT3")
        type = 3;
    else if (fourCC == "DXT5")
        type = 5;
    else
        return false;
    const std::uint32_t h = longAt(dds, 12), w = longAt(dds, 16);
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX)
        return false;
    std::vector<std::uint8_t> rgba;
    if (!platform::decodeDxtImage(type, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h),
                                  dds.substr(kDdsHeaderBytes), rgba))
        return false;
    width = static_cast<std::int32_t>(w);
    height = static_cast<std::int32_t>(h);
    pixels.assign(rgba.size() / 4 * 3, '\0');
    for (std::size_t i = 0, n = rgba.size() / 4; i < n; ++i) {
        pixels[i * 3] = static_cast<char>(rgba[i * 4 + 2]);
        pixels[i * 3 + 1] = static_cast<char>(rgba[i * 4 + 1]);
        pixels[i * 3 + 2] = static_cast<char>(rgba[i * 4]);
    }
    return true;
}
} // namespace

void gsConvertDDStoBMP(void* /*pictureControl*/, const std::string& ddsPath, const std::string& bmpPath)
{
    const std::string dds = platform::readFileBytes(ddsPath).value_or(std::string());
    std::int32_t width = 0, height = 0;
    std::string pixels;
    if (!decodeDds(dds, width, height, pixels)) {
        std::remove(bmpPath.c_str());  // no bitmap rather than a stale one
        return;
    }
    try {
        platform::writeBitmap24(bmpPath, width, height, pixels);
    } catch (const platform::RunError&) {
        std::remove(bmpPath.c_str());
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
