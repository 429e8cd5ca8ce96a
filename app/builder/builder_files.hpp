#pragma once
// Small helpers shared by the builder's steps: the resource types they look
// for, the temporary folder and whole-file reads and writes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/package/package.hpp"
#include "platform/message_service.hpp"

namespace app::builder {

/// Stored (4-byte) forms of the resource types the builder looks for.
struct BuilderTypes {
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
const BuilderTypes& types();

/// The run's temporary folder (programFolder()/temp unless another running
/// Gladewick holds it), created when missing.
std::string tempFolder();
/// tempFolder() + "/" + name.
std::string tempFile(const std::string& name);

/// gstrDataPath/SavedSims/ + the NPC's installed file name: where the game
/// takes the NPC's replacement package from.
std::string installedPath(std::int32_t npcCode);

/// The whole file; throws RunError(kFileNotFound) when it cannot be read.
std::string readWholeFile(const std::string& path);
/// Writes bytes as the whole file, through a temporary renamed over it
/// (platform::replaceFileWith); throws RunError on failure, the file then
/// as it was.
void writeWholeFile(const std::string& path, const std::string& bytes);

/// Uncompressed body of the first resource of package matching filter, or
/// nothing; count gets the number of matches.
bool firstBody(const PackageFile& package, const Filter& filter, std::string& body, int* count = nullptr);
/// The bytes of a resource as stored (maybe compressed), read now; they are
/// not kept in resource, so a list of matches stays small.
std::string storedBody(const PackageResource& resource);
/// Writes bmpPath, a bitmap of the package's first previewable texture (a
/// DXT texture goes through ddsPath); false when none can be shown. Each
/// texture is expanded only as far as its images are walked. A texture
/// reached on the way whose compressed stream is damaged refuses the
/// preview: false, with the whole expansion's message in damage when given.
bool exportPackagePreview(const PackageFile& package, const std::string& ddsPath, const std::string& bmpPath,
                          std::string* damage = nullptr);

/// The index of a package met in a search over the player's folders. A
/// package whose header or index cannot be read (a failed download, a cut
/// copy) is added to damaged and false returned, so the search goes on;
/// the search names them all at its end (platform::messages().damagedFiles).
bool readSearchedIndex(const std::string& path, std::vector<IndexEntry>& index,
                       std::vector<platform::DamagedFile>& damaged);

} // namespace app::builder
