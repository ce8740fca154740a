/*
 * Exports the ActiveApplication slot on the session bus, so a helper outside the program can
 * report the application in front. Each accepted report is kept for current() and emitted as
 * activated. start registers the object before claiming kService, and it withdraws the object if
 * the name cannot be had. The destructor releases both only after start succeeded.
 */
#include "dbusactivewindow.h"

#include "rules.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAutoProfile)

DBusActiveWindow::DBusActiveWindow(Role role, QObject *parent) : ActiveWindowSource(parent), m_role(role) {}

DBusActiveWindow::~DBusActiveWindow()
{
    if (m_registered) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QLatin1String(kPath));
        bus.unregisterService(QLatin1String(kService));
    }
}

bool DBusActiveWindow::start(QString *error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) {
        *error = QStringLiteral("no session D-Bus");
        return false;
    }
    if (!bus.registerObject(QLatin1String(kPath), this, QDBusConnection::ExportScriptableSlots)) {
        *error = QStringLiteral("cannot register %1 on the session D-Bus").arg(QLatin1String(kPath));
        return false;
    }
    const bool program = m_role == Role::Program;
    // Program replaces the current owner and refuses replacement. Watcher queues and allows
    // replacement. A starting program therefore takes the name from a running watcher, which gets
    // it back when the program releases it.
    const auto reply = bus.interface()->registerService(
        QLatin1String(kService),
        program ? QDBusConnectionInterface::ReplaceExistingService : QDBusConnectionInterface::QueueService,
        program ? QDBusConnectionInterface::DontAllowReplacement : QDBusConnectionInterface::AllowReplacement);
    // A queued reply counts as success: the object is exported and the name comes later.
    if (!reply.isValid() || reply.value() == QDBusConnectionInterface::ServiceNotRegistered) {
        bus.unregisterObject(QLatin1String(kPath));
        *error = QStringLiteral("cannot own the name %1 on the session D-Bus").arg(QLatin1String(kService));
        return false;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceQueued)
        qCInfo(lcAutoProfile) << "D-Bus name" << kService << "queued behind its owner";
    m_registered = true;
    return true;
}

QStringList DBusActiveWindow::current()
{
    // Empty before the first valid report, a one-element list after it.
    return m_last.isEmpty() ? QStringList() : QStringList{m_last};
}

void DBusActiveWindow::ActiveApplication(const QString &appId)
{
    // A caller outside the program: take only what a rule could name.
    if (!autoprofile::isValidApplication(appId)) {
        qCWarning(lcAutoProfile) << "D-Bus: ignored an application name that no rule can hold";
        return;
    }
    m_last = appId;
    emit activated({appId});
}
