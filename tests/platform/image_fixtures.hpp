#pragma once
// Small DXT images and a 24-bit bitmap reader for the image tests.
#include <cstdint>
#include <string>
#include <vector>

#include "core/resources/texture.hpp"

namespace image_test {

inline constexpr std::uint16_t kRed565 = 0xF800;
inline constexpr std::uint16_t kBlue565 = 0x001F;
inline constexpr std::uint16_t kGreen565 = 0x07E0;

/// DXT data (FourCC "DXT1", "DXT3" or "DXT5") of blocksWide x blocksHigh
/// blocks, opaque; the top half of the block rows in `top`, the rest in
/// `bottom` (colours in 5:6:5).
inline std::string dxtImage(const std::string& fourCC, int blocksWide, int blocksHigh, std::uint16_t top,
                            std::uint16_t bottom)
{
    std::string out;
    for (int by = 0; by < blocksHigh; ++by) {
        for (int bx = 0; bx < blocksWide; ++bx) {
            if (fourCC == "DXT3")
                out += std::string(8, '\xFF');
            else if (fourCC == "DXT5")
                out += std::string("\xFF\x00", 2) + std::string(6, '\0');  // every index picks alpha 255
            const std::uint16_t colour = by < (blocksHigh + 1) / 2 ? top : bottom;
            out += static_cast<char>(colour & 0xFF);
            out += static_cast<char>(colour >> 8);
            out += std::string(2, '\0');  // colour 1: black, so colour 0 is index 0
            out += std::string(4, '\0');
        }
    }
    return out;
}

inline std::uint32_t fileLong(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

struct Rgb {
    int r = -1, g = -1, b = -1;
    bool operator==(const Rgb&) const = default;
};

/// The pixel at (x, y), y counted from the top of the picture, of a 24-bit
/// bottom-up bitmap file; -1s when outside the file.
inline Rgb bitmapPixel(const std::string& bmp, std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t width = fileLong(bmp, 18), height = fileLong(bmp, 22);
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    const std::size_t at = 54 + static_cast<std::size_t>(height - 1 - y) * stride + x * 3;
    if (x >= width || y >= height || at + 3 > bmp.size())
        return {};
    const auto byte = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(bmp[i])); };
    return {byte(at + 2), byte(at + 1), byte(at)};
}

inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};

/// One 8 x 8 picture, red over blue, in one texture format.
struct RedOverBlue {
    const char* what;
    std::int32_t format;
    std::string image;  // the full-size level's data
};

/// The picture in every format the preview shows: raw 32-bit, DXT1, 3 and 5.
inline std::vector<RedOverBlue> redOverBlueInEveryFormat()
{
    using namespace core::resources;
    std::string raw;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            raw += y < 4 ? std::string("\x00\x00\xFF\xFF", 4) : std::string("\xFF\x00\x00\xFF", 4);
    return {
        {"raw", kTextureRaw32, raw},
        {"DXT1", kTextureDxt1, dxtImage("DXT1", 2, 2, kRed565, kBlue565)},
        {"DXT3", kTextureDxt3, dxtImage("DXT3", 2, 2, kRed565, kBlue565)},
        {"DXT5", kTextureDxt5, dxtImage("DXT5", 2, 2, kRed565, kBlue565)},
    };
}

} // namespace image_test
