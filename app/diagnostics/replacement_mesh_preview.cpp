#include "app/diagnostics/replacement_mesh_preview.hpp"

#include <filesystem>

#include "app/diagnostics/replacement_reading.hpp"

namespace app::diagnostics {

ReplacementPreview replacementMeshPreview(const std::string& packagePath, const std::string& skinPackagePath)
{
    ReplacementPreview preview;
    PackageFile package;
    gsOpenPackageFile(packagePath, package);
    const RecordLookup lookup = readReplacementRecord(package);
    preview.npcName = lookup.count == 1 ? firstRecordValue(lookup.record, "NPC Type") : std::string();
    if (preview.npcName.empty())
        preview.npcName = std::filesystem::path(packagePath).filename().string();
    preview.mesh = app::builder::previewMeshFromPackage(package, packagePath);
    if (preview.mesh.mesh && !skinPackagePath.empty()) {
        PackageFile skin;
        gsOpenPackageFile(skinPackagePath, skin);
        preview.texture = app::builder::skinTexture(skin);
    }
    return preview;
}

} // namespace app::diagnostics
