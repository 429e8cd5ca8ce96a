#pragma once
#include <string>
#include <string_view>

/// The resource body uncompressed: expanded when bytes 4-5 are 10 FB,
/// otherwise returned unchanged. Leaves programFolder()/DecompError.log only
/// while the expansion runs (see DecompressionMarkerScope); a marker that
/// cannot be written does not stop the read.
std::string gfstrDecompressFile(const std::string& data);

namespace core::package {
/// The one rule for whether stored bytes are compressed: bytes 4 and 5 are
/// 10 FB. Shorter data is never compressed.
bool isCompressedResource(std::string_view data);

/// While one lives, the expansions of one command share a single marker:
/// written at the first expansion, removed when the scope ends unless an
/// expansion failed (then it stays, as it does after a single failed call).
class DecompressionMarkerScope {
public:
    DecompressionMarkerScope();
    ~DecompressionMarkerScope();
    DecompressionMarkerScope(const DecompressionMarkerScope&) = delete;
    DecompressionMarkerScope& operator=(const DecompressionMarkerScope&) = delete;
};
} // namespace core::package
