/*
 * Draws the uniform picture pixel by pixel, shrinks it into a mipmap chain, and encodes each level
 * either as DXT3 blocks or as raw b, g, r, a bytes. drawUniform chooses each pixel's colour from
 * the stripes, the panel and the initials. The glyphs for the initials come from the 5 x 7 letter
 * table through letterPixel. put and Picture::at use the same row-major byte index. halfSize
 * averages 2 x 2 squares, and mipmapChain repeats it down to 1 x 1.
 */
#include "demo/uniform_picture.hpp"

#include <algorithm>
#include <array>

#include <squish.h>

namespace demo {
namespace {

// 5 x 7 capital letters, one row per byte, bit 4 the leftmost pixel.
using Glyph = std::array<std::uint8_t, 7>;
constexpr std::array<Glyph, 26> kLetters = {{
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}, // B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, // C
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}, // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}, // F
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, // G
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // H
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, // I
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}, // J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, // K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}, // L
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, // M
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}, // N
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // O
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}, // P
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, // Q
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}, // R
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, // S
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}, // V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, // W
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}, // X
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, // Y
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}, // Z
}};

// Characters outside 'A' to 'Z', spaces included, draw no pixels; column must lie in 0..4 and row
// in 0..6.
bool letterPixel(char letter, int column, int row)
{
    if (letter < 'A' || letter > 'Z')
        return false;
    return (kLetters[static_cast<std::size_t>(letter - 'A')][static_cast<std::size_t>(row)] >> (4 - column)) & 1;
}

// Pixel (x, y) starts at byte (y * width + x) * 4; x and y must lie inside the picture, because no
// bounds are checked.
void put(Picture& picture, int x, int y, Rgba colour)
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                            static_cast<std::size_t>(x)) * 4;
    picture.rgba[at] = colour.r;
    picture.rgba[at + 1] = colour.g;
    picture.rgba[at + 2] = colour.b;
    picture.rgba[at + 3] = colour.a;
}

} // namespace

Rgba Picture::at(int x, int y) const
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Picture drawUniform(const UniformStyle& style, int size)
{
    Picture picture{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    // Stripe sizes scale from a 256-pixel picture and never fall below 1, which also keeps the
    // modulo below from dividing by zero; at size 64 the defaults give a period of 8 and a width
    // of 2.
    const int period = style.stripePeriod * size / 256 > 0 ? style.stripePeriod * size / 256 : 1;
    const int stripe = style.stripeWidth * size / 256 > 0 ? style.stripeWidth * size / 256 : 1;
    // At size 256 the panel covers x 64..191 and y 88..167.
    const int panelLeft = size / 4, panelRight = size * 3 / 4;
    const int panelTop = size * 11 / 32, panelBottom = size * 21 / 32;
    // Letters of 5 x 7 cells with one cell between them, centred on the panel.
    const int cell = size / 32;
    const int count = static_cast<int>(style.initials.size());
    // Each letter takes 6 cells, and the gap after the last letter is dropped: two initials at
    // size 256 give a cell of 8 pixels, text 88 pixels wide starting at x 84, and 56 pixels tall
    // starting at y 100.
    const int textLeft = (size - (count * 6 - 1) * cell) / 2;
    const int textTop = (size - 7 * cell) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba colour = ((style.verticalStripes ? x : y) % period) < stripe ? style.stripe : style.cloth;
            if (x >= panelLeft && x < panelRight && y >= panelTop && y < panelBottom) {
                colour = style.panel;
                const int gx = (x - textLeft) / cell, gy = (y - textTop) / cell;
                // The x and y tests are needed because integer division truncates towards zero, so
                // pixels just left of or above the text would otherwise fall in cell 0; gx % 6 < 5
                // leaves the gap column blank, and gx / 6 picks the initial.
                if (x >= textLeft && y >= textTop && gx < count * 6 && gy < 7 && gx % 6 < 5 &&
                    letterPixel(style.initials[static_cast<std::size_t>(gx / 6)], gx % 6, gy))
                    colour = style.letters;
            }
            put(picture, x, y, colour);
        }
    }
    return picture;
}

Picture halfSize(const Picture& picture)
{
    // Odd sizes round down and no side falls below 1, so a 5 x 1 picture becomes 2 x 1.
    const int width = picture.width > 1 ? picture.width / 2 : 1;
    const int height = picture.height > 1 ? picture.height / 2 : 1;
    Picture half{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // Clamping to the last row and column lets a side of 1 pixel average the same
                    // pixel twice.
                    const Rgba p = picture.at(std::min(2 * x + dx, picture.width - 1),
                                              std::min(2 * y + dy, picture.height - 1));
                    sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
                }
            }
            // Adding 2 rounds the mean to the nearest value: 0, 0, 255 and 255 sum to 510, which
            // gives 128.
            put(half, x, y,
                {static_cast<std::uint8_t>((sum[0] + 2) / 4), static_cast<std::uint8_t>((sum[1] + 2) / 4),
                 static_cast<std::uint8_t>((sum[2] + 2) / 4), static_cast<std::uint8_t>((sum[3] + 2) / 4)});
        }
    }
    return half;
}

std::vector<Picture> mipmapChain(const Picture& picture)
{
    std::vector<Picture> chain{picture};
    // The loop runs until both sides are 1, so a 256 x 256 picture yields 9 levels.
    while (chain.back().width > 1 || chain.back().height > 1)
        chain.push_back(halfSize(chain.back()));
    return chain;
}

std::string encodeDxt3(const Picture& picture)
{
    // DXT3 stores each 4 x 4 block in 16 bytes, and libsquish rounds partial blocks up: 256 x 256
    // takes 65536 bytes, and a 1 x 1 level still takes 16.
    std::string blocks(static_cast<std::size_t>(
                           squish::GetStorageRequirements(picture.width, picture.height, squish::kDxt3)),
                       '\0');
    squish::CompressImage(picture.rgba.data(), picture.width, picture.height, blocks.data(),
                          squish::kDxt3 | squish::kColourRangeFit);  // fast, and good enough for flat colours
    return blocks;
}

std::string encodeRaw32(const Picture& picture)
{
    std::string raw(picture.rgba.size(), '\0');
    // Bytes 0 and 2 of each pixel swap places; a final partial pixel, if there is one, stays zero.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        raw[i] = static_cast<char>(picture.rgba[i + 2]);
        raw[i + 1] = static_cast<char>(picture.rgba[i + 1]);
        raw[i + 2] = static_cast<char>(picture.rgba[i]);
        raw[i + 3] = static_cast<char>(picture.rgba[i + 3]);
    }
    return raw;
}

} // namespace demo
