#pragma once
// One Gladewick per user and display: a later start hands the files it was
// given to the running one over a local socket in the user's runtime folder
// and ends. The socket's name holds the display, so a second display (or a
// second user, whose runtime folder is their own) gets a Gladewick of its own.
#include <string>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QLocalServer;

namespace app::shell {

/// The display this program shows on, as a name part: the X display (from
/// -display or $DISPLAY), the Wayland display, or the platform's name.
QString displayKey(const QString& platformName, const QString& displayOption);

/// The socket's path: the user's runtime folder, "gladewick-", the display key.
QString instanceSocketPath(const QString& displayKey);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// Hands files (absolute paths, as bytes) to a running Gladewick, or
    /// else listens for later starts. True when a running one took them and
    /// this start should end. A socket or lock left by a killed run is
    /// taken over; a running one that does not answer leaves this start to
    /// go on without listening. Nothing here ever stops a start.
    bool handOverOrListen(const std::vector<std::string>& files);

    /// Whether later starts reach this one.
    bool listening() const;

signals:
    /// A later start's files (possibly none: it wants this one in front).
    void filesReceived(const QList<QByteArray>& files);

private:
    bool handOver(const std::vector<std::string>& files);
    void listen();
    void receive();

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

/// path made absolute against the current folder, byte for byte (a name
/// that is no valid UTF-8 stays as it is).
std::string absolutePathBytes(const std::string& path);

} // namespace app::shell
