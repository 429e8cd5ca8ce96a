#pragma once
// Reads the skins' kept thumbnails from the skin index on a worker thread
// and hands each picture to the window's thread as it is read, so a grid of
// thousands of skins fills in without holding the window up. Thumbnails the
// index does not hold yet are reported as missing, to be made by the caller.
#include <atomic>
#include <memory>
#include <string>

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QThread>

namespace app::skin_index {
class SkinIndex;
}

namespace app::builder {

/// Lives on the worker thread; talks to the window only through signals.
class ThumbnailReader : public QObject {
    Q_OBJECT
public:
    ThumbnailReader(std::string indexFile, std::string dataPath, std::shared_ptr<std::atomic<int>> current);
    ~ThumbnailReader() override;

public slots:
    /// Reads the thumbnails of paths (relative to the data folder) for
    /// request number generation; stops early once a newer request is made.
    void read(int generation, const QStringList& paths);

signals:
    /// picture is null when the skin has no picture to show.
    void thumbnailRead(int generation, const QString& path, const QImage& picture);
    void thumbnailMissing(int generation, const QString& path);

private:
    std::string m_indexFile;
    std::string m_dataPath;
    std::shared_ptr<std::atomic<int>> m_current;
    std::unique_ptr<app::skin_index::SkinIndex> m_index;  // opened on the worker thread
};

/// The window's side: owns the worker thread and numbers the requests.
class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    ThumbnailLoader(const std::string& indexFile, const std::string& dataPath, QObject* parent);
    ~ThumbnailLoader() override;
    /// Asks for the thumbnails of paths; earlier requests are dropped.
    void request(const QStringList& paths);
    /// Drops every request made so far.
    void cancel();

signals:
    void thumbnailRead(const QString& path, const QImage& picture);
    void thumbnailMissing(const QString& path);
    void readRequested(int generation, const QStringList& paths);  // to the worker

private:
    QThread m_thread;
    std::shared_ptr<std::atomic<int>> m_current = std::make_shared<std::atomic<int>>(0);
};

} // namespace app::builder
