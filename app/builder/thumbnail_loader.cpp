/*
 * Reads thumbnails on a worker thread, tied together by a shared counter of request numbers.
 * request raises the counter and sends the new number with the paths by signal. The reader checks
 * the counter before each path and stops once it has moved on. The loader drops any answer whose
 * number no longer matches. cancel only raises the counter.
 */
#include "app/builder/thumbnail_loader.hpp"

#include "app/builder/skin_mesh_resolver.hpp"
#include "app/skin_index/skin_index.hpp"
#include "app/skin_index/skin_thumbnails.hpp"
#include "platform/quiet_thread.hpp"

namespace app::builder {

ThumbnailReader::ThumbnailReader(std::string indexFile, std::string dataPath, std::shared_ptr<SkinMeshResolver> meshes,
                                 std::shared_ptr<std::atomic<int>> current)
    : m_indexFile(std::move(indexFile)), m_dataPath(std::move(dataPath)), m_meshes(std::move(meshes)),
      m_current(std::move(current))
{
}

ThumbnailReader::~ThumbnailReader() = default;

void ThumbnailReader::read(int generation, const QStringList& paths)
{
    // Nothing on this thread may open a window or end the run.
    const platform::QuietThreadScope quiet;
    try {
        // Created on the first read, so they are built on the worker thread, and kept for later
        // reads.
        if (!m_index) {
            m_index = std::make_unique<app::skin_index::SkinIndex>(m_indexFile);
            m_maker = std::make_unique<app::skin_index::ThumbnailMaker>(*m_index, m_dataPath, m_meshes);
        }
        m_maker->beginBatch();
        for (const QString& path : paths) {
            // Example: request 3 is being read and the user types, so request 4 raises the counter
            // to 4. At the next path this read returns.
            if (generation != m_current->load())
                return;
            const app::skin_index::Thumbnail thumbnail = m_maker->thumbnail(path.toStdString());
            QImage picture;
            // An empty PNG leaves picture null, which the signal's receivers take as no picture.
            if (!thumbnail.png.empty())
                picture.loadFromData(reinterpret_cast<const uchar*>(thumbnail.png.data()),
                                     static_cast<int>(thumbnail.png.size()), "PNG");
            emit thumbnailRead(generation, path, picture, QString::fromStdString(thumbnail.note));
        }
    } catch (const std::exception&) {
        // An index this thread cannot use: the grid keeps its blank cells.
    }
}

ThumbnailLoader::ThumbnailLoader(const std::string& indexFile, const std::string& dataPath,
                                 std::shared_ptr<SkinMeshResolver> meshes, QObject* parent)
    : QObject(parent)
{
    // The reader has no Qt parent, because Qt cannot move an object with a parent to another
    // thread. The thread's finished signal deletes it.
    auto* reader = new ThumbnailReader(indexFile, dataPath, std::move(meshes), m_current);
    reader->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, reader, &QObject::deleteLater);
    // The reader lives on the worker thread, so this connection is queued and read runs there.
    connect(this, &ThumbnailLoader::readRequested, reader, &ThumbnailReader::read);
    // Answers to an older request are dropped on arrival, on this thread.
    connect(reader, &ThumbnailReader::thumbnailRead, this,
            [this](int generation, const QString& path, const QImage& picture, const QString& note) {
                // This check runs on the window's thread and catches answers already in the queue
                // when a newer request was made.
                if (generation == m_current->load())
                    emit thumbnailRead(path, picture, note);
            });
    m_thread.start(QThread::LowPriority);
}

ThumbnailLoader::~ThumbnailLoader()
{
    // cancel makes a running read stop at its next path. quit and wait then end the event loop and
    // block until the thread has stopped.
    cancel();
    m_thread.quit();
    m_thread.wait();
}

void ThumbnailLoader::request(const QStringList& paths)
{
    const int generation = ++*m_current;
    emit readRequested(generation, paths);
}

void ThumbnailLoader::cancel() { ++*m_current; }

} // namespace app::builder
