#pragma once
// DDS (DXT1/DXT3/DXT5) to 24-bit bitmap, with libsquish.
#include <string>

/// Writes a 24-bit bitmap of the DDS file's image at bmpPath; writes no file
/// when the DDS cannot be decoded. pictureControl is unused (kept for the
/// callers' signature).
void gsConvertDDStoBMP(void* pictureControl, const std::string& ddsPath, const std::string& bmpPath);
