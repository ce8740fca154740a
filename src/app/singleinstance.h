#pragma once

#include "instancelock.h"

#include <QObject>

class QLocalServer;

// One program per user on the keyboard. The first start holds the InstanceLock
// and answers "raise" requests on a local socket beside it; a later start asks
// the holder to show its window and leaves. A lock left by a crashed copy is
// stale (InstanceLock) and the socket it left is replaced.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Start {
        First,              // this process holds the lock (or no lock can be made at all)
        OtherRaised,        // another copy holds it and was asked to show its window
        OtherUnreachable,   // another process holds it but does not answer
    };
    // Takes the lock or asks its holder to raise its window, waiting at most
    // `waitMs` for a holder that is still starting to answer.
    Start claim(int waitMs = kRaiseWaitMs);

    const InstanceLock &lock() const { return m_lock; }

    static constexpr int kRaiseWaitMs = 5000;

signals:
    // A later start asked for the window (emitted on the GUI thread).
    void raiseRequested();

private:
    Start takeLock();
    bool askHolder(int connectMs);
    void onConnection();

    InstanceLock m_lock;
    QLocalServer *m_server = nullptr;
};
