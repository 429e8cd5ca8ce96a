#pragma once
// Reads from packages shared by the builder, the skin index and the 3D
// preview: the resource types they look for, first and stored bodies, and a
// searched package's index.
#include <string>
#include <vector>

#include "core/package/package.hpp"
#include "platform/message_service.hpp"

namespace app::shell {

/// Stored (4-byte) forms of the resource types the builder and the skin finder look for.
struct ResourceTypes {
    std::string skinDefinition;  // AC506764
    std::string texture;         // 1C4A276C
    std::string propertySet;     // EBCF3E27
    std::string notSkin;         // 8C1580B5
    std::string shape;           // FC6EB1F7
    std::string nameMap;         // 4E6D6150
    std::string geometricNode;   // 7BA3838C
    std::string meshData;        // AC4F8687
    std::string material;        // 49596978
    std::string record;          // EBFEE342
};
const ResourceTypes& types();

/// Uncompressed body of the first resource of package matching filter, or
/// nothing; count gets the number of matches.
bool firstBody(const PackageFile& package, const Filter& filter, std::string& body, int* count = nullptr);
/// The bytes of a resource as stored (maybe compressed), read now; they are
/// not kept in resource, so a list of matches stays small.
std::string storedBody(const PackageResource& resource);
/// The index of a package met in a search over the player's folders. A
/// package whose header or index cannot be read (a failed download, a cut
/// copy) is added to damaged and false returned, so the search goes on;
/// the search names them all at its end (platform::messages().damagedFiles).
bool readSearchedIndex(const std::string& path, std::vector<IndexEntry>& index,
                       std::vector<platform::DamagedFile>& damaged);

} // namespace app::shell
