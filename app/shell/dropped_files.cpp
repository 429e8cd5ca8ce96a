/*
 * Keeps only the local-file URLs of a drop and turns each path into the bytes that
 * QFile::encodeName gives.
 */
#include "app/shell/dropped_files.hpp"

#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace app::shell {

std::vector<std::string> droppedFiles(const QMimeData& data)
{
    std::vector<std::string> files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return files;
}

} // namespace app::shell
