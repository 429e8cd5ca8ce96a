#pragma once
// PNG files of RGBA pictures, compressed with zlib.
#include <string>

#include "core/resources/rgba_image.hpp"

namespace core::render {

/// The bytes of a PNG file (8-bit RGBA, no interlace) holding image.
std::string encodePng(const core::resources::RgbaImage& image);

} // namespace core::render
