#include "singleinstance.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "k3.instance", QtWarningMsg)

const char kRaise[] = "raise";
constexpr int kConnectMs = 500;
constexpr int kAnswerMs = 1000;
constexpr int kRetryMs = 100;
constexpr qint64 kMaxRequest = 64;

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_lock(name)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();   // removes the socket file before the lock goes
}

SingleInstance::Start SingleInstance::claim(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (m_lock.tryLock())
            return takeLock();
        if (!m_lock.isHeldElsewhere()) {
            if (m_lock.tryLock())   // the holder has just gone
                return takeLock();
            // Neither held nor ours: the lock folder is unusable. Better run
            // without the guard than not at all.
            qCWarning(lcInstance).noquote() << "cannot take" << m_lock.path()
                                            << "- running without the one-instance guard";
            return Start::First;
        }
        // The holder may still be starting: its socket comes right after its lock.
        if (askHolder(int(qMin<qint64>(kConnectMs, qMax<qint64>(deadline.remainingTime(), 1)))))
            return Start::OtherRaised;
        if (deadline.hasExpired())
            return Start::OtherUnreachable;
        QThread::msleep(kRetryMs);
    }
}

SingleInstance::Start SingleInstance::takeLock()
{
    const QString path = m_lock.socketPath();
    // We hold the lock, so a socket file still there is one a killed copy left.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qCWarning(lcInstance).noquote() << "later starts cannot reach this one:" << m_server->errorString();
        return Start::First;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return Start::First;
}

bool SingleInstance::askHolder(int connectMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_lock.socketPath());
    if (!socket.waitForConnected(connectMs))
        return false;
    socket.write(kRaise);
    socket.write("\n");
    if (!socket.waitForBytesWritten(kConnectMs))
        return false;
    // The request is delivered once written; the answer only says the holder's
    // event loop has seen it (it may be busy with the keyboard for a while).
    if (socket.waitForReadyRead(kAnswerMs))
        qCInfo(lcInstance) << "the running copy answered" << socket.readLine().trimmed();
    return true;
}

void SingleInstance::onConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto handle = [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequest)
                    socket->abort();   // not one of ours
                return;
            }
            if (socket->readLine(kMaxRequest).trimmed() == kRaise) {
                qCInfo(lcInstance) << "raise requested by a later start";
                emit raiseRequested();
                socket->write("ok\n");
                socket->flush();
            }
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        if (socket->bytesAvailable() > 0)
            handle();
    }
}
