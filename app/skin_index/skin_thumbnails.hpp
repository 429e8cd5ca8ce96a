#pragma once
// The thumbnails of the skin grid: the figure dressed in each skin (the
// texture sheet where no mesh resolves), made once and kept in the skin
// index with a stamp of the mesh it was drawn on. A kept thumbnail is made
// again when its skin changes (the index drops it), when its mesh package
// changes, and, for a texture sheet, when anything below the two folders
// changed (a custom mesh may have arrived). No Qt: the window's worker
// thread and the benchmarks use it alike.
#include <cstdint>
#include <memory>
#include <string>

#include "app/builder/skin_mesh_resolver.hpp"
#include "app/skin_index/skin_index.hpp"

namespace app::skin_index {

/// Pixels on each side of a thumbnail; `render SKIN.package --size 128`
/// draws the same picture.
inline constexpr int kThumbnailSize = 128;

struct Thumbnail {
    std::string png;   // empty when the skin has nothing to show
    bool dressed = false;
    std::string note;  // why only the texture sheet is shown, or ""
};

class ThumbnailMaker {
public:
    /// dataPath: the folder the index's paths are relative to.
    ThumbnailMaker(SkinIndex& index, std::string dataPath, std::shared_ptr<app::builder::SkinMeshResolver> meshes);

    /// Looks at the folders again (call once per batch): when anything below
    /// them changed, texture-sheet thumbnails and custom meshes are found anew.
    void beginBatch();
    /// The skin's thumbnail (path relative to the data folder): the kept one
    /// while it is still valid, else made now and kept.
    Thumbnail thumbnail(const std::string& path);
    /// How many thumbnails this maker drew (not taken from the index).
    std::size_t made() const { return m_made; }

private:
    bool stillValid(const std::string& stamp) const;

    SkinIndex& m_index;
    std::string m_dataPath;
    std::shared_ptr<app::builder::SkinMeshResolver> m_meshes;
    std::uint64_t m_digest = 0;
    bool m_digestKnown = false;
    std::size_t m_made = 0;
};

/// The note of a texture-sheet thumbnail for the stop of its resolution.
std::string sheetNote(const std::string& reason);

} // namespace app::skin_index
