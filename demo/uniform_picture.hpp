#pragma once
// The demo skins' textures: a work uniform drawn as cloth with stripes and
// a panel carrying the NPC's initials, so a preview shows at a glance which
// skin it is and whether it came out upright and in the right colours.
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

/// Pixels in rows from the top, four bytes each in the order r, g, b, a.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    Rgba at(int x, int y) const;
};

struct UniformStyle {
    Rgba cloth;
    Rgba stripe;
    int stripePeriod = 32;  // in pixels of a 256-pixel picture
    int stripeWidth = 8;
    bool verticalStripes = false;
    Rgba panel;
    Rgba letters;
    std::string initials;  // upper-case letters and spaces
};

/// A square picture of the uniform, size a power of two from 32 up.
Picture drawUniform(const UniformStyle& style, int size);
/// The next mipmap level: each pixel the mean of a 2 x 2 square.
Picture halfSize(const Picture& picture);
/// The picture and its smaller levels down to 1 x 1, largest first.
std::vector<Picture> mipmapChain(const Picture& picture);

/// DXT3 (BC2) blocks of the picture, through libsquish.
std::string encodeDxt3(const Picture& picture);
/// The game's uncompressed 32-bit layout: b, g, r, a per pixel, rows from the top.
std::string encodeRaw32(const Picture& picture);

} // namespace demo
