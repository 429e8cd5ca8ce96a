#include "app/shell/desktop_open.hpp"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace app::shell {
namespace {

constexpr int kQueryMilliseconds = 3000;

/// Whether the desktop names a program for the scheme. xdg-open itself starts
/// happily and then fails quietly when none is set, so ask xdg-mime first;
/// where xdg-mime is missing, the opener's own answer has to do.
bool schemeHasHandler(const QString& scheme)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForFinished(kQueryMilliseconds) || query.exitCode() != 0)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool openWithDesktop(const QUrl& url)
{
    return schemeHasHandler(url.scheme()) && QDesktopServices::openUrl(url);
}

} // namespace app::shell
