#include "app/builder/thumbnail_loader.hpp"

#include "app/skin_index/skin_index.hpp"

namespace app::builder {

ThumbnailReader::ThumbnailReader(std::string indexFile, std::string dataPath,
                                 std::shared_ptr<std::atomic<int>> current)
    : m_indexFile(std::move(indexFile)), m_dataPath(std::move(dataPath)), m_current(std::move(current))
{
}

ThumbnailReader::~ThumbnailReader() = default;

void ThumbnailReader::read(int generation, const QStringList& paths)
{
    try {
        if (!m_index)
            m_index = std::make_unique<app::skin_index::SkinIndex>(m_indexFile);
        for (const QString& path : paths) {
            if (generation != m_current->load())
                return;
            const auto bytes = m_index->thumbnail(m_dataPath, path.toStdString());
            if (!bytes) {
                emit thumbnailMissing(generation, path);
                continue;
            }
            QImage picture;
            if (!bytes->empty())
                picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()),
                                     "PNG");
            emit thumbnailRead(generation, path, picture);
        }
    } catch (const std::exception&) {
        // An index this thread cannot read: the window makes them all.
        for (const QString& path : paths)
            emit thumbnailMissing(generation, path);
    }
}

ThumbnailLoader::ThumbnailLoader(const std::string& indexFile, const std::string& dataPath, QObject* parent)
    : QObject(parent)
{
    auto* reader = new ThumbnailReader(indexFile, dataPath, m_current);
    reader->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, reader, &QObject::deleteLater);
    connect(this, &ThumbnailLoader::readRequested, reader, &ThumbnailReader::read);
    // Answers to an older request are dropped on arrival, on this thread.
    connect(reader, &ThumbnailReader::thumbnailRead, this, [this](int generation, const QString& path, const QImage& picture) {
        if (generation == m_current->load())
            emit thumbnailRead(path, picture);
    });
    connect(reader, &ThumbnailReader::thumbnailMissing, this, [this](int generation, const QString& path) {
        if (generation == m_current->load())
            emit thumbnailMissing(path);
    });
    m_thread.start();
}

ThumbnailLoader::~ThumbnailLoader()
{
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
