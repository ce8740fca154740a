#include "instancelock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

InstanceLock::InstanceLock(const QString &name)
    : m_name(name)
{
    QString file = name;
#ifdef Q_OS_UNIX
    // The temporary folder may be shared by every user; the lock is per user.
    file += QLatin1Char('-') + QString::number(::getuid());
#endif
    m_path = QDir(lockFolder()).filePath(file + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // The lock is held for the program's whole life: never judge it stale by
    // age, only by its holder being gone.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

QString InstanceLock::socketPath() const
{
    QString socket = m_path;
    socket.chop(int(qstrlen(".lock")));
    return socket + QStringLiteral(".socket");
}

bool InstanceLock::tryLock()
{
    if (m_lock->isLocked())
        return true;
    if (m_lock->tryLock(0))
        return true;
    // A copy that died between creating the lock and writing its process into
    // it leaves a lock that names nobody, which QLockFile never judges stale.
    // Once it is clearly not being written any more, remove it: the removal
    // takes the file's own lock first, so it fails while a live holder has it.
    if (m_lock->error() != QLockFile::LockFailedError || holderPid() != 0)
        return false;
    const QDateTime written = QFileInfo(m_path).lastModified();
    if (!written.isValid() || written.msecsTo(QDateTime::currentDateTime()) < kUnnamedLockAgeMs)
        return false;
    return m_lock->removeStaleLockFile() && m_lock->tryLock(0);
}

void InstanceLock::unlock()
{
    m_lock->unlock();
}

bool InstanceLock::isLocked() const
{
    return m_lock->isLocked();
}

bool InstanceLock::isHeldElsewhere()
{
    if (m_lock->isLocked())
        return false;
    if (tryLock()) {
        m_lock->unlock();
        return false;
    }
    // Another error than "held" (an unwritable folder, say) is not a holder.
    return m_lock->error() == QLockFile::LockFailedError;
}

qint64 InstanceLock::holderPid() const
{
    qint64 pid = 0;
    QString host, app;
    if (!m_lock->getLockInfo(&pid, &host, &app))
        return 0;
    return pid;
}

QString InstanceLock::lockFolder()
{
#ifdef Q_OS_UNIX
    // Asking QStandardPaths without XDG_RUNTIME_DIR (a cron job, a su shell)
    // prints a warning and invents a folder; the lock name carries the user id,
    // so the temporary folder serves as well then.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    return QDir::tempPath();
#else
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
    return dir;
#endif
}
