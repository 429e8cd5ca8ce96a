#pragma once
#include <string>

/// The resource body uncompressed: expanded when bytes 4-5 are 10 FB,
/// otherwise returned unchanged. Leaves programFolder()/DecompError.log only
/// while the expansion runs.
std::string gfstrDecompressFile(const std::string& data);
