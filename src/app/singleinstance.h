#pragma once

#include "instancelock.h"

#include <QObject>

#include <functional>

class QLocalServer;
class QLocalSocket;

// One program per user on the keyboard. The first start holds the InstanceLock
// and answers "raise" requests on a local socket beside it; a later start asks
// the holder to show its window, handing over its activation token (Wayland
// compositors let a window take the focus only with one), and leaves. The
// holder answers whether its window did become active, so the later start
// never claims a raise that did not happen. A lock left by a crashed copy is
// stale (InstanceLock) and the socket it left is replaced.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Start {
        First,              // this process holds the lock (or no lock can be made at all)
        OtherRaised,        // another copy holds it and its window is now the active one
        OtherRunning,       // another copy holds it and was asked, but cannot confirm the raise
        OtherUnreachable,   // another process holds it but does not answer
    };
    // Takes the lock or asks its holder to raise its window, waiting at most
    // `waitMs` for a holder that is still starting to answer.
    Start claim(int waitMs = kRaiseWaitMs);

    const InstanceLock &lock() const { return m_lock; }

    // Whether this program's window is the active one (asked after a raise);
    // the application's state by default.
    std::function<bool()> isActive;

    static constexpr int kRaiseWaitMs = 5000;
    // How long the holder waits for its window to become active before it answers.
    static constexpr int kConfirmMs = 1500;

    // The token a later start hands over: XDG_ACTIVATION_TOKEN (Wayland) or
    // DESKTOP_STARTUP_ID (X11), empty when the launcher gave none.
    static QByteArray ownActivationToken();
    // A token fit to pass on: printable ASCII without spaces, at most 256 bytes.
    static bool isValidToken(const QByteArray &token);

signals:
    // A later start asked for the window (emitted on the GUI thread); `token`
    // is its activation token or empty.
    void raiseRequested(const QByteArray &token);

private:
    Start takeLock();
    enum class Answer { None, Asked, Shown };
    Answer askHolder(int connectMs);
    void onConnection();
    // Answers the later start once the window is active, or after kConfirmMs.
    void confirmActive(QLocalSocket *socket);

    InstanceLock m_lock;
    QLocalServer *m_server = nullptr;
};
