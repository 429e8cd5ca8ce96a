#pragma once
// RefPack compression, for test fixtures and the demo game: a correct
// compressor with real back-references.
#include <string>

namespace core::package {
/// The stored form of a compressed resource: 4-byte size field (equal to
/// the stored size), 10 FB, 3-byte big-endian uncompressed size, stream.
std::string compressResource(const std::string& raw);
}
