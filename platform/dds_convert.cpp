#include "platform/dds_convert.hpp"

#include <cstdio>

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
    int flags = 0;
    std::uint64_t blockBytes = 16;
    if (fourCC == "DXT1")
        flags = squish::kDxt1, blockBytes = 8;
    else if (fourCC == "DXT3")
        flags = squish::kDxt3;
    else if (fourCC == "DXT5")
        flags = squish::kDxt5;
    else
        return false;
    const std::uint32_t h = longAt(dds, 12), w = longAt(dds, 16);
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX)
        return false;
    const std::uint64_t blocksWide = (w + 3ull) / 4, blocksHigh = (h + 3ull) / 4;
    // The data must hold every block: this also bounds the bitmap by the file size.
    if (blocksWide * blocksHigh > (dds.size() - kDdsHeaderBytes) / blockBytes)
        return false;

    width = static_cast<std::int32_t>(w);
    height = static_cast<std::int32_t>(h);
    pixels.assign(static_cast<std::size_t>(std::uint64_t{w} * h * 3), '\0');
    const auto* block = reinterpret_cast<const unsigned char*>(dds.data() + kDdsHeaderBytes);
    unsigned char rgba[16 * 4];
    for (std::uint64_t by = 0; by < blocksHigh; ++by) {
        for (std::uint64_t bx = 0; bx < blocksWide; ++bx, block += blockBytes) {
            squish::Decompress(rgba, block, flags);
            for (std::uint64_t py = 0; py < 4; ++py) {
                const std::uint64_t y = by * 4 + py;
                for (std::uint64_t px = 0; px < 4; ++px) {
                    const std::uint64_t x = bx * 4 + px;
                    if (x >= w || y >= h)
                        continue;
                    const unsigned char* source = rgba + (py * 4 + px) * 4;
                    char* target = pixels.data() + (y * w + x) * 3;
                    target[0] = static_cast<char>(source[2]);
                    target[1] = static_cast<char>(source[1]);
                    target[2] = static_cast<char>(source[0]);
                }
            }
        }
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
