#pragma once
// The builder window's skin resolution (msOpenSkinFile) and the age/gender
// check run at save time (mfblnSkinValid), without the window. The window
// copies boxes() into its text boxes after each call and shows cmdReload when
// reloadVisible(). Messages go through platform::messages().
#include <cstdint>
#include <functional>
#include <string>

#include "app/builder/custom_mesh_search.hpp"

namespace app::builder {

/// The information boxes the resolution fills.
struct ResolutionBoxes {
    std::string txtMeshPackage;
    std::string txtMeshType;
    std::string txtMeshName;
    std::string txtTextureFile;
    std::string txtBUMPfile;
};

inline constexpr const char* kMeshNotFoundText = "*** ERROR MESH NOT FOUND ***";

/// The temporary files of a resolution, under programFolder()/temp.
std::string meshTempPath();  // MeshTemp.Gladewick
std::string txmtTempPath();  // TXMTTemp.Gladewick

/// The mesh name inside a mesh data body (after the first "SGResource").
std::string meshNameFromBody(const std::string& meshBody);

class SkinResolver {
public:
    /// Runs the custom mesh search and returns MeshPackageName (empty when
    /// nothing was found). The GUI shows frmFindMesh around findCustomMesh;
    /// by default findCustomMesh runs without progress.
    using MeshSearchRunner = std::function<std::string(const MeshSearchRequest&)>;

    explicit SkinResolver(MeshSearchRunner runner = {});

    /// Resolves the skin package at path (txtTexturePackage becomes path).
    /// On a stop the five boxes are cleared ("*** ERROR MESH NOT FOUND ***"
    /// stays when that was the stop) and the temporary mesh and material
    /// files are deleted; succeeded() tells whether they belong to this skin.
    void msOpenSkinFile(const std::string& path);

    /// Checks the skin's age and gender against the NPC; shows the refusal
    /// and returns false when it does not fit.
    bool mfblnSkinValid(std::int32_t npcCode);

    const ResolutionBoxes& boxes() const { return m_boxes; }
    /// txtTexturePackage: the skin last given to msOpenSkinFile.
    const std::string& skinPath() const { return m_skinPath; }
    bool reloadVisible() const { return m_reloadVisible; }
    /// True only after a resolution of skinPath() ran to its end.
    bool succeeded() const { return m_succeeded; }

    /// After a save: clears txtTexturePackage and the five boxes, and the
    /// success mark, so the next save needs a new resolution.
    void clearAfterSave();
    /// Sets cmdReload's visibility (the window hides it on a new skin).
    void setReloadVisible(bool visible) { m_reloadVisible = visible; }

private:
    void resolve(const std::string& path);
    void forgetResolution();

    MeshSearchRunner m_runner;
    ResolutionBoxes m_boxes;
    std::string m_skinPath;
    bool m_reloadVisible = false;
    bool m_succeeded = false;
};

} // namespace app::builder
