#pragma once
// The custom mesh search (frmFindMesh's work): every package below a folder
// is opened index-only until one holds the skin's shape as a pure mesh
// package; only that one is read whole and its mesh data is written to
// programFolder()/temp/MeshTemp.Gladewick.
#include <functional>
#include <string>

namespace app::builder {

struct MeshSearchRequest {
    std::string meshPath;    // folder searched with its subfolders
    std::string groupId;     // the shape's identifiers, stored form (4 bytes)
    std::string instanceId;
    std::string resourceId;
};

/// Called about 25 times per search with done = i of total = n (the window
/// draws its red bar to width * done / total).
using SearchProgress = std::function<void(int done, int total)>;

/// Returns the full path of the matching package (the window hands it to the
/// builder as MeshPackageName), or empty text when none matched, or when the
/// match does not hold exactly one mesh data resource. A package whose index
/// cannot be read is skipped; all such are named in one message when the
/// search ends. Other errors go to the trap under "frmFindMesh" / "Form_Activate".
std::string findCustomMesh(const MeshSearchRequest& request, const SearchProgress& progress = {});

/// The uncompressed mesh data of a matching package; false when it does not
/// hold exactly one mesh data resource (no result for the search).
bool customMeshBody(const std::string& packagePath, std::string& body);

} // namespace app::builder
