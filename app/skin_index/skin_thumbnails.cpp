/*
 * Makes the skin grid's thumbnails, reusing the one kept in the skin index while its stamp still
 * holds. thumbnail() first learns the folders' digest through beginBatch, then asks the index for
 * the kept picture and checks its stamp with stillValid. Failing that, it draws the dressed
 * figure, encodes it as PNG and stores it with a new stamp. A mesh stamp stays valid while the
 * mesh package keeps its size and time; a sheet stamp stays valid while the folders' digest is the
 * one read at the batch's start.
 */
#include "app/skin_index/skin_thumbnails.hpp"

#include <sys/stat.h>

#include "app/builder/dressed_figure.hpp"
#include "core/render/png_writer.hpp"

namespace app::skin_index {

namespace {
// A stamp is lines: "mesh", the mesh package, its size and time; or
// "sheet", the folders' digest, and why no mesh resolved.
constexpr const char* kMeshStamp = "mesh";
constexpr const char* kSheetStamp = "sheet";

std::string fileStamp(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    // Nanoseconds since the epoch, so a rewrite within the same second still changes the stamp:
    // seconds 2 and nanoseconds 5 give 2000000005. The stamp is "size\nmodified", or "" when stat
    // fails.
    const std::int64_t modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return std::to_string(info.st_size) + "\n" + std::to_string(modified);
}

/// The text from line number `line` (0-based) on, or "" when it has fewer lines.
std::string restFrom(const std::string& text, std::size_t line)
{
    std::size_t start = 0;
    for (std::size_t k = 0; k < line; ++k) {
        start = text.find('\n', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    return text.substr(start);
}

std::string lineOf(const std::string& text, std::size_t line)
{
    const std::string rest = restFrom(text, line);
    return rest.substr(0, rest.find('\n'));
}
} // namespace

std::string sheetNote(const std::string& reason)
{
    return "Texture only: the mesh of this skin was not found (" + reason + ")";
}

ThumbnailMaker::ThumbnailMaker(SkinIndex& index, std::string dataPath,
                               std::shared_ptr<app::builder::SkinMeshResolver> meshes)
    : m_index(index), m_dataPath(std::move(dataPath)), m_meshes(std::move(meshes))
{
}

void ThumbnailMaker::beginBatch()
{
    const std::uint64_t digest = m_index.foldersDigest(m_dataPath);
    // The first call only records the digest; on later calls a changed digest makes the resolver
    // drop its custom meshes, because one may have arrived or gone.
    if (m_digestKnown && digest != m_digest)
        m_meshes->forgetCustomMeshes();
    m_digest = digest;
    m_digestKnown = true;
}

bool ThumbnailMaker::stillValid(const std::string& stamp) const
{
    const std::string kind = lineOf(stamp, 0);
    if (kind == kMeshStamp) {
        const std::string mesh = lineOf(stamp, 1);
        return !mesh.empty() && fileStamp(mesh) == restFrom(stamp, 2);
    }
    // A sheet is valid only while the digest equals the one from this batch; any other first line,
    // or no known digest, counts as invalid.
    return kind == kSheetStamp && m_digestKnown && lineOf(stamp, 1) == std::to_string(m_digest);
}

Thumbnail ThumbnailMaker::thumbnail(const std::string& path)
{
    if (!m_digestKnown)
        beginBatch();
    Thumbnail thumbnail;
    if (const auto kept = m_index.storedThumbnail(m_dataPath, path); kept && stillValid(kept->meshStamp)) {
        thumbnail.png = kept->picture;
        thumbnail.dressed = lineOf(kept->meshStamp, 0) == kMeshStamp;
        if (!thumbnail.dressed)
            thumbnail.note = sheetNote(restFrom(kept->meshStamp, 2));
        return thumbnail;
    }
    const app::builder::DressedFigure figure =
        app::builder::drawDressedFigure(m_dataPath + "/" + path, *m_meshes, kThumbnailSize);
    // Counted even when the figure yields no picture.
    ++m_made;
    if (!figure.picture.empty())
        thumbnail.png = core::render::encodePng(figure.picture);
    thumbnail.dressed = figure.dressed;
    std::string stamp;
    if (figure.dressed) {
        stamp = std::string(kMeshStamp) + "\n" + figure.meshPackage + "\n" + fileStamp(figure.meshPackage);
    } else {
        stamp = std::string(kSheetStamp) + "\n" + std::to_string(m_digest) + "\n" + figure.stop.text;
        thumbnail.note = sheetNote(figure.stop.text);
    }
    // Stored even with empty PNG bytes, so a skin with nothing to show is not drawn again until
    // its stamp fails.
    m_index.storeThumbnail(m_dataPath, path, thumbnail.png, stamp);
    return thumbnail;
}

} // namespace app::skin_index
