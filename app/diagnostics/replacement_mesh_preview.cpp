#include "app/diagnostics/replacement_mesh_preview.hpp"

#include <utility>

#include "app/diagnostics/failure_capture.hpp"
#include "app/diagnostics/replacement_reading.hpp"
#include "platform/winfs.hpp"

namespace app::diagnostics {

ReplacementPreview replacementMeshPreview(const std::string& packagePath, const std::string& skinPackagePath)
{
    ReplacementPreview preview;
    preview.npcName = gfstrFileFromPath(packagePath);  // until the record names the NPC
    // A package or skin that cannot be read is said so in the preview's own
    // message, never through the error report.
    FailureCapture failures;
    PackageFile package;
    if (const auto failure = failures.capture([&] { gsOpenPackageFile(packagePath, package); })) {
        preview.mesh.problem = "The package " + packagePath + " cannot be read: " + *failure;
        return preview;
    }
    if (const RecordLookup lookup = readReplacementRecord(package); lookup.count == 1)
        if (std::string npcType = firstRecordValue(lookup.record, "NPC Type"); !npcType.empty())
            preview.npcName = std::move(npcType);
    preview.mesh = app::preview3d::previewMeshFromPackage(package, packagePath);
    if (preview.mesh.mesh && !skinPackagePath.empty()) {
        PackageFile skin;
        if (!failures.capture([&] { gsOpenPackageFile(skinPackagePath, skin); }))
            preview.texture = app::preview3d::skinTexture(skin);
    }
    return preview;
}

} // namespace app::diagnostics
