#pragma once
// A plain picture in memory: rows from the top, four bytes per pixel in the
// order red, green, blue, alpha.
#include <cstdint>
#include <vector>

namespace core::resources {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* pixel(int x, int y) const
    {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

} // namespace core::resources
