// One Gladewick per user and display: a later start hands its files to the
// running one (byte for byte, however the names are encoded) and ends; what
// a killed run left behind never stops a start; the files open one after
// the other over the main window.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/shell/package_queue.hpp"
#include "app/shell/single_instance.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using app::shell::SingleInstance;
using Files = std::vector<std::string>;

/// Hands files over from another thread, as a second process would: the
/// running one answers from this thread's event loop.
bool handOverFromAnotherStart(const QString& socketPath, const Files& files)
{
    std::atomic<int> result{-1};
    std::thread start([&] {
        SingleInstance second(socketPath);
        result = second.handOverOrListen(files) ? 1 : 0;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result >= 0; }, 20000));
    start.join();
    return result == 1;
}

void collectFiles(SingleInstance& instance, std::vector<Files>& into)
{
    QObject::connect(&instance, &SingleInstance::filesReceived, [&into](const QList<QByteArray>& files) {
        Files paths;
        for (const QByteArray& file : files)
            paths.push_back(file.toStdString());
        into.push_back(paths);
    });
}

TEST(SingleInstance, ALaterStartHandsItsFilesOverAndGarbageIsRefused)
{
    test_support::TempDir dir;
    const QString socketPath = QString::fromStdString(dir.path() + "/gladewick-x11_95");
    SingleInstance first(socketPath);
    ASSERT_FALSE(first.handOverOrListen({"/first.package"}));
    ASSERT_TRUE(first.listening());
    std::vector<Files> got;
    collectFiles(first, got);

    // Something else on the socket: a length past any sensible message, and
    // a message that is no list of names. Neither reaches the program.
    for (const QByteArray& garbage : {QByteArray("\xFF\xFF\xFF\xFF", 4), QByteArray("\0\0\0\x03xyz", 7)}) {
        std::thread stranger([&] {
            QLocalSocket socket;
            socket.connectToServer(socketPath);
            if (socket.waitForConnected(2000)) {
                socket.write(garbage);
                socket.waitForBytesWritten(2000);
                socket.waitForDisconnected(2000);
            }
        });
        QTest::qWait(200);
        stranger.join();
    }
    EXPECT_TRUE(got.empty());

    const Files files{"/home/p/My Skins/maid.package", "/home/p/caf\xE9.package"};
    EXPECT_TRUE(handOverFromAnotherStart(socketPath, files));
    EXPECT_TRUE(handOverFromAnotherStart(socketPath, {}));  // a plain start: the running one comes forward
    EXPECT_EQ(got, (std::vector<Files>{files, {}}));
}

TEST(SingleInstance, WhatAKilledRunLeftNeverStopsAStart)
{
    test_support::TempDir dir;
    const std::string path = dir.path() + "/gladewick-x11_95";
    const QString socketPath = QString::fromStdString(path);
    // A socket file nobody listens on, as a killed run leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    // And its lock, held by a process that has ended.
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QFile lock(socketPath + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(endedPid) + "\ngladewick\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    SingleInstance start(socketPath);
    EXPECT_FALSE(start.handOverOrListen({"/a.package"}));
    ASSERT_TRUE(start.listening());
    std::vector<Files> got;
    collectFiles(start, got);
    EXPECT_TRUE(handOverFromAnotherStart(socketPath, {"/b.package"}));
    EXPECT_EQ(got, (std::vector<Files>{{"/b.package"}}));
}

TEST(SingleInstance, SocketIsPerDisplay)
{
    using app::shell::displayKey;
    qputenv("DISPLAY", ":0");
    EXPECT_EQ(displayKey(QStringLiteral("xcb"), {}), QStringLiteral("x11_0"));
    EXPECT_EQ(displayKey(QStringLiteral("xcb"), QStringLiteral(":95")), QStringLiteral("x11_95"));
    EXPECT_EQ(displayKey(QStringLiteral("xcb"), QStringLiteral("../../etc/x")), QStringLiteral("x11.._.._etc_x"));
    EXPECT_NE(app::shell::instanceSocketPath(displayKey(QStringLiteral("xcb"), {})),
              app::shell::instanceSocketPath(displayKey(QStringLiteral("xcb"), QStringLiteral(":95"))));
}

TEST(PackageQueue, FilesOpenOneAfterTheOtherOnceTheMainWindowShows)
{
    std::vector<std::string> log;
    app::shell::PackageQueue* queuePointer = nullptr;
    app::shell::PackageQueue queue([&](QWidget*, const std::string& path) {
        log.push_back("open " + path);
        if (path == "a") {
            // A later start's file arrives while this one's window is open:
            // it waits for the window to close.
            queuePointer->add({"c"});
            QTest::qWait(50);
        }
        log.push_back("closed " + path);
    });
    queuePointer = &queue;
    queue.add({"a", "b"});
    QTest::qWait(30);
    EXPECT_TRUE(log.empty()) << "opened before the main window";

    QWidget mainWindow;
    queue.setOwner(&mainWindow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.size() == 6; }, 5000));
    EXPECT_EQ(log, (std::vector<std::string>{"open a", "closed a", "open b", "closed b", "open c", "closed c"}));
    EXPECT_FALSE(queue.opening());
    EXPECT_EQ(queue.waiting(), 0u);
}

} // namespace
