// The DDS and bitmap files a texture preview is made from.
#include <algorithm>

#include "core/package/binary_support.hpp"
#include "core/resources/texture.hpp"
#include "platform/bitmap_file.hpp"
#include "platform/error_trap.hpp"
#include "platform/pending_file.hpp"
#include "platform/support_library.hpp"

namespace {
constexpr const char* kModule = "modDDSsupport";
constexpr std::uint32_t kDdsHeaderSize = 124;
// 0x1 + 0x2 + 0x4 + 0x1000 + 0x80000 = 528391, the five flags named here.
constexpr std::uint32_t kDdsFlags = 528391;  // caps, height, width, pixel format, linear size
constexpr std::uint32_t kPixelFormatSize = 32;
constexpr std::uint32_t kPixelFormatFourCC = 4;
constexpr std::uint32_t kCapsTexture = 4096;
// 65536 pixels means 256 KiB of four-byte input converted per call.
constexpr std::size_t kPiecePixels = 65536;  // converted at once for a bitmap

void putLong(std::string& out, std::uint32_t value) { out += gfstrLongToBytes(static_cast<std::int32_t>(value)); }
} // namespace

// Writes the four-byte magic and a 124-byte header, 128 bytes in all, then imageData unchanged as
// the single surface. Failures go to the error trap.
void gsWriteDDSFile(const std::string& path, const std::string& imageData, std::int32_t compressionType,
                    std::int32_t height, std::int32_t width)
{
    platform::guardedVoid(kModule, "gsWriteDDSFile", [&] {
        glngErrLocation = 1000;
        std::string header = "DDS ";
        putLong(header, kDdsHeaderSize);
        putLong(header, kDdsFlags);
        putLong(header, static_cast<std::uint32_t>(height));
        putLong(header, static_cast<std::uint32_t>(width));
        // The linear-size field holds the whole byte length of imageData.
        putLong(header, static_cast<std::uint32_t>(imageData.size()));
        putLong(header, 0);  // depth
        putLong(header, 0);  // mipmap count
        // The eleven reserved header words, 44 bytes.
        header.append(44, '\0');
        putLong(header, kPixelFormatSize);
        putLong(header, kPixelFormatFourCC);
        // Types 1 to 5 give the FourCC codes "DXT1" to "DXT5". Any other type leaves four zero
        // bytes while the FourCC flag stays set.
        if (compressionType >= 1 && compressionType <= 5)
            header += "DXT" + std::to_string(compressionType);
        else
            header.append(4, '\0');
        header.append(20, '\0');  // bit count and the four channel masks
        putLong(header, kCapsTexture);
        // The remaining capability words and the final reserved word, which brings the header to
        // its 124 bytes.
        header.append(16, '\0');

        // Both writes go through one PendingFile, and commit is called only after the header and
        // the data are both written.
        platform::PendingFile file(path);
        file.write(header);
        file.write(imageData);
        file.commit();
    });
}

void gsWriteBMPfile(const std::string& imageData, std::int32_t height, std::int32_t width, const std::string& path)
{
    platform::guardedVoid(kModule, "gsWriteBMPfile", [&] {
        glngErrLocation = 1000;
        // The product is taken in 64 bits so a large width times height cannot overflow. A zero or
        // negative dimension gives 0, which the next check refuses.
        const std::uint64_t pixels = width > 0 && height > 0
                                         ? static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height)
                                         : 0;
        // The data needs four bytes per pixel: 2 x 3 needs 24 bytes. Dividing the size avoids
        // multiplying the pixel count.
        if (pixels == 0 || imageData.size() / 4 < pixels)
            platform::throwRunError(platform::kInvalidCall, "Image data does not hold " + std::to_string(width) +
                                                                " x " + std::to_string(height) + " pixels");
        // Converted a piece of a row at a time as the file is written: no copy
        // of the image is made, however wide it is.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        std::string piece;
        platform::writeBitmap24Rows(path, width, height, [&](std::int32_t y, const platform::RowPieceSink& put) {
            const std::size_t row = static_cast<std::size_t>(y) * rowBytes;
            // A row 100000 pixels wide (400000 bytes) goes out as pieces of 262144 and 137856
            // bytes.
            for (std::size_t at = 0; at < rowBytes; at += kPiecePixels * 4) {
                piece.assign(imageData, row + at, std::min(kPiecePixels * 4, rowBytes - at));
                // The piece buffer is reused for every piece of every row, so its storage is kept
                // between calls.
                put(RAWtoBMP(piece, static_cast<std::int32_t>(piece.size())));
            }
        });
    });
}
