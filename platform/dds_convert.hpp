#pragma once
// DDS (DXT1/DXT3/DXT5) to 24-bit bitmap, with libsquish.
#include <cstdint>
#include <string>
#include <vector>

/// Writes a 24-bit bitmap of the DDS file's image at bmpPath; writes no file
/// when the DDS cannot be decoded. pictureControl is unused (kept for the
/// callers' signature).
void gsConvertDDStoBMP(void* pictureControl, const std::string& ddsPath, const std::string& bmpPath);

namespace platform {
/// Decodes DXT blocks (compressionType 1, 3 or 5 as in the DDS FourCC
/// "DXTn") of a width x height image into rgba: four bytes per pixel, red,
/// green, blue, alpha, rows from the top. False, with rgba untouched, when
/// the type is not one of those or blocks is too short for the image.
bool decodeDxtImage(std::int32_t compressionType, std::int32_t width, std::int32_t height, const std::string& blocks,
                    std::vector<std::uint8_t>& rgba);
/// The same image sampled down: every stepX-th pixel of every stepY-th row
/// from the first, ceil(width / stepX) x ceil(height / stepY) pixels, with
/// only the blocks those pixels lie in decoded.
bool decodeDxtImageSampled(std::int32_t compressionType, std::int32_t width, std::int32_t height,
                           const std::string& blocks, std::int32_t stepX, std::int32_t stepY,
                           std::vector<std::uint8_t>& rgba);
} // namespace platform
