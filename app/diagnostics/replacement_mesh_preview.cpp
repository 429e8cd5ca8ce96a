#include "app/diagnostics/replacement_mesh_preview.hpp"

#include <filesystem>

#include "app/diagnostics/failure_capture.hpp"
#include "app/diagnostics/replacement_reading.hpp"

namespace app::diagnostics {

ReplacementPreview replacementMeshPreview(const std::string& packagePath, const std::string& skinPackagePath)
{
    ReplacementPreview preview;
    // A package or skin that cannot be read is said so in the preview's own
    // message, never through the error report.
    FailureCapture failures;
    PackageFile package;
    if (const auto failure = failures.capture([&] { gsOpenPackageFile(packagePath, package); })) {
        preview.npcName = std::filesystem::path(packagePath).filename().string();
        preview.mesh.problem = "The package " + packagePath + " cannot be read: " + *failure;
        return preview;
    }
    const RecordLookup lookup = readReplacementRecord(package);
    preview.npcName = lookup.count == 1 ? firstRecordValue(lookup.record, "NPC Type") : std::string();
    if (preview.npcName.empty())
        preview.npcName = std::filesystem::path(packagePath).filename().string();
    preview.mesh = app::builder::previewMeshFromPackage(package, packagePath);
    if (preview.mesh.mesh && !skinPackagePath.empty()) {
        PackageFile skin;
        if (!failures.capture([&] { gsOpenPackageFile(skinPackagePath, skin); }))
            preview.texture = app::builder::skinTexture(skin);
    }
    return preview;
}

} // namespace app::diagnostics
