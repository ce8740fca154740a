#include "singleinstance.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "k3.instance", QtWarningMsg)

const char kRaise[] = "raise";
const char kShown[] = "shown";
const char kNotShown[] = "not-shown";
constexpr int kConnectMs = 500;
constexpr int kAnswerMs = SingleInstance::kConfirmMs + 1500;
constexpr int kRetryMs = 100;
constexpr int kConfirmStepMs = 50;
constexpr int kMaxToken = 256;
constexpr qint64 kMaxRequest = kMaxToken + 16;

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , isActive([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; })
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
        switch (askHolder(int(qMin<qint64>(kConnectMs, qMax<qint64>(deadline.remainingTime(), 1))))) {
        case Answer::Shown:
            return Start::OtherRaised;
        case Answer::Asked:
            return Start::OtherRunning;
        case Answer::None:
            break;
        }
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

QByteArray SingleInstance::ownActivationToken()
{
    QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty())
        token = qgetenv("DESKTOP_STARTUP_ID");
    return isValidToken(token) ? token : QByteArray();
}

bool SingleInstance::isValidToken(const QByteArray &token)
{
    if (token.isEmpty() || token.size() > kMaxToken)
        return false;
    for (char c : token) {
        if (c <= ' ' || c > '~')
            return false;
    }
    return true;
}

SingleInstance::Answer SingleInstance::askHolder(int connectMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_lock.socketPath());
    if (!socket.waitForConnected(connectMs))
        return Answer::None;
    QByteArray request(kRaise);
    const QByteArray token = ownActivationToken();
    if (!token.isEmpty())
        request += ' ' + token;
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(kConnectMs))
        return Answer::None;
    // The request is delivered once written. The answer says whether the
    // holder's window became the active one; a holder busy with the keyboard
    // may answer late or not at all, and then nothing is claimed.
    QByteArray answer;
    const QDeadlineTimer answerDeadline(kAnswerMs);
    while (!socket.canReadLine() && socket.waitForReadyRead(int(qMax<qint64>(answerDeadline.remainingTime(), 1))))
        ;
    if (socket.canReadLine())
        answer = socket.readLine(kMaxRequest).trimmed();
    qCInfo(lcInstance) << "the running copy answered" << answer;
    return answer == kShown ? Answer::Shown : Answer::Asked;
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
            disconnect(socket, &QLocalSocket::readyRead, this, nullptr);   // one request per connection
            const QList<QByteArray> words = socket->readLine(kMaxRequest).trimmed().split(' ');
            if (words.size() > 2 || words.first() != kRaise) {
                socket->disconnectFromServer();
                return;
            }
            const QByteArray token = words.size() == 2 && isValidToken(words[1]) ? words[1] : QByteArray();
            qCInfo(lcInstance) << "raise requested by a later start"
                               << (token.isEmpty() ? "without an activation token" : "with an activation token");
            emit raiseRequested(token);
            confirmActive(socket);
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        if (socket->bytesAvailable() > 0)
            handle();
    }
}

void SingleInstance::confirmActive(QLocalSocket *socket)
{
    // The window manager or compositor grants the focus asynchronously, or
    // refuses it (a Wayland compositor without a valid token): watch for a while.
    auto *timer = new QTimer(socket);
    timer->setInterval(kConfirmStepMs);
    const QDeadlineTimer deadline(kConfirmMs);
    auto reply = [this, socket, timer, deadline] {
        const bool shown = isActive();
        if (!shown && !deadline.hasExpired())
            return;
        timer->stop();
        qCInfo(lcInstance) << (shown ? "the window is active" : "the window did not become active");
        socket->write(shown ? kShown : kNotShown);
        socket->write("\n");
        socket->flush();
        socket->disconnectFromServer();
    };
    connect(timer, &QTimer::timeout, socket, reply);
    timer->start();
}
