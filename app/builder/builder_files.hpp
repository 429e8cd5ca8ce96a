#pragma once
// Small helpers shared by the builder's steps: the resource types they look
// for, the temporary folder and whole-file reads and writes.
#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/package_reads.hpp"
#include "core/package/package.hpp"
#include "platform/message_service.hpp"

namespace app::builder {

using BuilderTypes = app::shell::ResourceTypes;
using app::shell::types;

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

using app::shell::firstBody;
using app::shell::storedBody;
/// Writes bmpPath, a bitmap of the package's first previewable texture (a
/// DXT texture goes through ddsPath); false when none can be shown. Each
/// texture is expanded only as far as its images are walked. A texture
/// reached on the way whose compressed stream is damaged refuses the
/// preview: false, with the whole expansion's message in damage when given.
bool exportPackagePreview(const PackageFile& package, const std::string& ddsPath, const std::string& bmpPath,
                          std::string* damage = nullptr);

using app::shell::readSearchedIndex;

} // namespace app::builder
