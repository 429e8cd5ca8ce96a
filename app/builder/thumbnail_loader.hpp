#pragma once
// Gives the skins' thumbnails (the figure dressed in each skin) from a
// worker thread: the ones the skin index keeps are read, the others are
// drawn there and kept, and each picture is handed to the window's thread
// as it is ready, so a grid of thousands of skins fills in while the player
// types and scrolls.
#include <atomic>
#include <memory>
#include <string>

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QThread>

namespace app::skin_index {
class SkinIndex;
class ThumbnailMaker;
} // namespace app::skin_index

namespace app::builder {

class SkinMeshResolver;

/// Lives on the worker thread; talks to the window only through signals.
class ThumbnailReader : public QObject {
    Q_OBJECT
public:
    ThumbnailReader(std::string indexFile, std::string dataPath, std::shared_ptr<SkinMeshResolver> meshes,
                    std::shared_ptr<std::atomic<int>> current);
    ~ThumbnailReader() override;

public slots:
    /// The thumbnails of paths (relative to the data folder) for request
    /// number generation; stops early once a newer request is made.
    void read(int generation, const QStringList& paths);

signals:
    /// picture is null when the skin has no picture to show; note says why
    /// only the texture sheet is shown, or is empty.
    void thumbnailRead(int generation, const QString& path, const QImage& picture, const QString& note);

private:
    std::string m_indexFile;
    std::string m_dataPath;
    std::shared_ptr<SkinMeshResolver> m_meshes;
    std::shared_ptr<std::atomic<int>> m_current;
    // Opened on the worker thread.
    std::unique_ptr<app::skin_index::SkinIndex> m_index;
    std::unique_ptr<app::skin_index::ThumbnailMaker> m_maker;
};

/// The window's side: owns the worker thread and numbers the requests.
class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    ThumbnailLoader(const std::string& indexFile, const std::string& dataPath, std::shared_ptr<SkinMeshResolver> meshes,
                    QObject* parent);
    ~ThumbnailLoader() override;
    /// Asks for the thumbnails of paths; earlier requests are dropped.
    void request(const QStringList& paths);
    /// Drops every request made so far.
    void cancel();

signals:
    void thumbnailRead(const QString& path, const QImage& picture, const QString& note);
    void readRequested(int generation, const QStringList& paths);  // to the worker

private:
    QThread m_thread;
    std::shared_ptr<std::atomic<int>> m_current = std::make_shared<std::atomic<int>>(0);
};

} // namespace app::builder
