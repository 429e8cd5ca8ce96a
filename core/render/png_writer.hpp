#pragma once
// PNG files of RGBA pictures, compressed with zlib.
#include <memory>
#include <string>

#include "core/resources/rgba_image.hpp"

namespace core::render {

/// The bytes of a PNG file (8-bit RGBA, no interlace) holding image.
std::string encodePng(const core::resources::RgbaImage& image);

/// The same, built band by band, so that only one band of a large picture
/// and the compressed bytes are in memory at a time.
class PngStream {
public:
    PngStream(int width, int height);
    ~PngStream();
    PngStream(const PngStream&) = delete;
    PngStream& operator=(const PngStream&) = delete;
    /// The next rows, top first; band.width must be the picture's width.
    void addRows(const core::resources::RgbaImage& band);
    /// The whole file; call once, after every row was added.
    std::string finish();

private:
    struct Deflate;
    std::unique_ptr<Deflate> m_deflate;
    int m_width;
    int m_height;
    std::string m_rows;  // one band's filtered rows, reused
};

} // namespace core::render
