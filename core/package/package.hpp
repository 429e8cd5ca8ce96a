#pragma once
// The game's package file (magic "DBPF") held in memory, its reader, its
// writer and the two lookups every other part of the program uses.
// Identifiers are 4-byte strings in file byte order. Lists are std::vector
// (0-based; "position k" of the original procedures is element k-1).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "package_list.hpp"
#include "resource_data.hpp"

struct PackageHeader {
    std::string Magic;  // 4 bytes
    std::int32_t MajorVersion = 0;
    std::int32_t MinorVersion = 0;
    std::int32_t Reserved1 = 0;
    std::int32_t Reserved2 = 0;
    std::int32_t Reserved3 = 0;
    std::int32_t DateCreated = 0;
    std::int32_t DateModified = 0;
    std::int32_t IndexMajorVersion = 0;
    std::int32_t IndexCount = 0;
    std::int32_t IndexOffset = 0;
    std::int32_t IndexSize = 0;
    std::int32_t HoleCount = 0;
    std::int32_t HoleOffset = 0;
    std::int32_t HoleSize = 0;
    std::int32_t IndexMinorVersion = 0;
    std::string Reserved;  // 32 bytes
};

struct IndexEntry {
    std::string TypeID;
    std::string GroupID;
    std::string InstanceID;
    std::string ResourceID;
    std::int32_t Offset = 0;
    std::int32_t Size = 0;
};

struct HoleEntry {
    std::int32_t Offset = 0;
    std::int32_t Size = 0;
};

struct PackageResource {
    std::string TypeID;
    std::string GroupID;
    std::string InstanceID;
    std::string ResourceID;
    ResourceData Data;  // read from the package file when first used
    std::int32_t Size = 0;
};

struct PackageFile {
    PackageHeader Header;
    PackageList<IndexEntry> Index;
    std::vector<HoleEntry> Holes;
    PackageList<PackageResource> Resources;
};

/// One to four identifiers in stored form, compared type, group, instance, resource.
using Filter = std::vector<std::string>;

void gsCreateDefaultPackageHeader(PackageHeader& header);
/// Opens the package (gsOpenPackageFile) unless path is empty.
void gsLoadPackage(const std::string& path, PackageFile& package);
/// Reads header, index and holes, and checks that every resource lies
/// inside the file; the lists are built from the index when first used
/// (PackageList), and each body is read when first used (ResourceData). A
/// missing, short or hostile file is an unexpected failure (error trap)
/// naming the file.
void gsOpenPackageFile(const std::string& path, PackageFile& package);
/// Reads only the header and the index; cost proportional to the index.
void gsLoadPackageIndexOnly(const std::string& path, std::vector<IndexEntry>& index);
/// Copies every resource matching filter into results; returns the count.
std::int32_t gflngGetPackageFilesOfType(const PackageFile& package, std::vector<PackageResource>& results,
                                        const Filter& filter);
bool gfblnFileInIndex(const std::vector<IndexEntry>& index, const Filter& filter);
/// Writes the package (truncating any older file) and updates its index and header.
void gsSavePackageFileNoCompB(const std::string& path, PackageFile& package);

namespace core::package {
/// gsLoadPackageIndexOnly without the error trap: a file that cannot be read
/// throws its RunError, so a search over many files can skip it and go on.
void readPackageIndex(const std::string& path, std::vector<IndexEntry>& index);
class InputFile;
/// The same from a file already open, which stays open for further reads.
void readPackageIndex(const InputFile& file, std::vector<IndexEntry>& index);

/// Whether the four identifiers match the filter (1 to 4 items; others never).
bool matchesFilter(std::string_view type, std::string_view group, std::string_view instance,
                   std::string_view resource, const Filter& filter);
}
