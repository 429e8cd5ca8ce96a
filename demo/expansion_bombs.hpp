#pragma once
// Packages whose compressed resources expand far beyond the file's size, for
// the tests and benchmarks that bound what reading them may cost.
#include <cstddef>
#include <cstdint>
#include <string>

struct PackageFile;

namespace demo {

/// The stored form of a compressed resource (size field, 10 FB, 3-byte size,
/// stream) that expands to head, then expandedSize - head.size() -
/// tail.size() copies of head's last byte, then tail. Each 4-byte command
/// repeats 1028 bytes, so 16 MB are stored in about 65 KB. head must not be
/// empty; expandedSize is at most 16,777,215.
std::string expansionBomb(const std::string& head, std::size_t expandedSize, const std::string& tail = {});

/// A texture (TXTR) resource named name that claims 4096 x 4096 DXT5 and
/// holds one image of nearly 16 MB of zeros, stored as an expansion bomb.
/// 4096 x 4096 DXT5 takes 16 MB, one byte more than a compressed resource
/// can hold, so no preview can use it.
std::string unusableLargeTexture(const std::string& name);

/// Copies the package at sourcePath (a skin or a replacement) to path with
/// count unusable large textures added before its own resources.
void writeWithLargeTextures(const std::string& sourcePath, const std::string& path, int count);

/// Makes the package's replacement record (EBFEE342) claim entries entries
/// in 16 MB of zeros, stored as an expansion bomb (about 65 KB); false when
/// the package holds no record.
bool claimRecordEntries(PackageFile& package, std::int32_t entries);

/// Copies the skin package at sourcePath to path with its property set
/// (EBCF3E27) holding a full-body skin's own properties, name among them, and
/// then claiming two billion more: 16 MB of zeros, about 1.4 million empty
/// properties of 12 bytes, stored in about 65 KB. Returns the bytes the
/// skin's own properties take, before the zeros.
std::size_t writeWithPropertySetBomb(const std::string& sourcePath, const std::string& path, const std::string& name);

} // namespace demo
