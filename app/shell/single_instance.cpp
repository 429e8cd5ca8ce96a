#include "app/shell/single_instance.hpp"

#include <filesystem>
#include <system_error>

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace app::shell {

namespace {

constexpr int kConnectMilliseconds = 1000;
// The running one answers from its event loop, which a modal window keeps
// turning; a start that waits longer than this goes on by itself.
constexpr int kAnswerMilliseconds = 5000;
constexpr int kLockMilliseconds = 3000;
// A later start names a handful of files; more than this is no Gladewick talking.
constexpr qint64 kMaxMessageBytes = 16 * 1024 * 1024;
const QByteArray kAnswer = QByteArrayLiteral("ok");

QString safeName(QString text)
{
    for (QChar& c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'_')
            c = u'_';
    return text;
}

} // namespace

QString displayKey(const QString& platformName, const QString& displayOption)
{
    if (platformName == u"xcb") {
        const QString display = displayOption.isEmpty() ? qEnvironmentVariable("DISPLAY") : displayOption;
        return safeName(QStringLiteral("x11") + display);
    }
    if (platformName.startsWith(u"wayland")) {
        const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
        return safeName(QStringLiteral("wayland-") + display);
    }
    return safeName(platformName);
}

QString instanceSocketPath(const QString& displayKey)
{
    // Qt makes the runtime folder the user's own (0700) where it has to fall back.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/gladewick-") + displayKey;
}

std::string absolutePathBytes(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return path;
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).native();
    return ec ? path : here + "/" + path;
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listening() const { return m_server && m_server->isListening(); }

bool SingleInstance::handOverOrListen(const std::vector<std::string>& files)
{
    // Two starts at once: the lock lets one of them listen and the other
    // hand over. A lock whose process is gone is taken over by QLockFile.
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(kLockMilliseconds);
    if (handOver(files))
        return true;
    if (locked)
        listen();
    return false;
}

bool SingleInstance::handOver(const std::vector<std::string>& files)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(kConnectMilliseconds))
        return false;
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        QList<QByteArray> paths;
        for (const std::string& file : files)
            paths.append(QByteArray::fromStdString(file));
        out << paths;
    }
    QByteArray framed;
    QDataStream(&framed, QIODevice::WriteOnly) << static_cast<quint32>(message.size());
    socket.write(framed + message);
    if (!socket.waitForBytesWritten(kAnswerMilliseconds))
        return false;
    QByteArray answer;
    while (answer.size() < kAnswer.size() && socket.waitForReadyRead(kAnswerMilliseconds))
        answer += socket.readAll();
    return answer == kAnswer;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nothing answered on the socket: whatever is at its path was left by
    // a run that was killed.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::receive);
}

void SingleInstance::receive()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QByteArray buffer = socket->peek(socket->bytesAvailable());
            if (buffer.size() < 4)
                return;
            quint32 size = 0;
            QDataStream(buffer) >> size;
            if (size > kMaxMessageBytes) {
                socket->abort();
                return;
            }
            if (buffer.size() < 4 + static_cast<qint64>(size))
                return;
            socket->read(4);
            QDataStream in(socket->read(size));
            QList<QByteArray> files;
            in >> files;
            if (in.status() != QDataStream::Ok) {
                socket->abort();
                return;
            }
            socket->write(kAnswer);
            socket->flush();
            emit filesReceived(files);
        });
    }
}

} // namespace app::shell
