#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One program at a time talks to the keyboard: two copies would interleave
// their transactions. The program holds this per-user lock while it runs;
// the command-line tool checks it before it opens the keyboard.
//
// A lock left behind by a copy that crashed (or was killed) is recognised as
// stale from the process it names and never blocks a new start.
class InstanceLock
{
public:
    // `name` tells apart the program on the real keyboard (kProgramName) from
    // the one on the simulated keyboard (kSimProgramName), so that the two never
    // stand in each other's way.
    explicit InstanceLock(const QString &name);
    ~InstanceLock();

    // Takes the lock without waiting. True when this process holds it now
    // (also when it already did).
    bool tryLock();
    void unlock();
    bool isLocked() const;

    // True when another live process holds the lock. Does not keep the lock.
    bool isHeldElsewhere();
    // The process that holds the lock, 0 when none or unknown.
    qint64 holderPid() const;

    QString path() const { return m_path; }
    QString name() const { return m_name; }
    // Local socket beside the lock on which the holder answers "raise your
    // window" requests; per user like the lock.
    QString socketPath() const;

    // A lock file that names no process (its writer died at once) is taken
    // over once it is this old.
    static constexpr int kUnnamedLockAgeMs = 2000;

    static constexpr const char *kProgramName = "k3config";
    static constexpr const char *kSimProgramName = "k3config-sim";
    // Per-user folder for the lock: $XDG_RUNTIME_DIR, else the temporary folder.
    static QString lockFolder();

private:
    QString m_name;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
