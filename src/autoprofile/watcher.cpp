/*
 * Turns active-window reports into profile requests. Each source's activated signal replaces
 * m_pending and restarts the single-shot debounce timer, so only the last report of a burst
 * reaches onSettled. onSettled skips ignored names, rereads the rules file, and emits
 * switchRequested with the profile and the first name.
 */
#include "watcher.h"

#include "rules.h"
#ifdef K3_HAVE_XCB
#include "x11activewindow.h"
#endif

#include <QLoggingCategory>

// With QtWarningMsg as default, info and debug lines stay off until enabled by logging rules.
Q_LOGGING_CATEGORY(lcAutoProfile, "k3.autoprofile", QtWarningMsg)

AutoProfileWatcher::AutoProfileWatcher(const QString &rulesPath, QObject *parent)
    : QObject(parent), m_rulesPath(rulesPath)
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kDebounceMs);
    connect(&m_debounce, &QTimer::timeout, this, &AutoProfileWatcher::onSettled);
}

bool AutoProfileWatcher::addSource(ActiveWindowSource *source)
{
    // The watcher owns each source from here; one that fails to start is deleted at once.
    source->setParent(this);
    QString error;
    if (!source->start(&error)) {
        qCWarning(lcAutoProfile).noquote() << source->name() << "active-window source not available:" << error;
        delete source;
        return false;
    }
    connect(source, &ActiveWindowSource::activated, this, &AutoProfileWatcher::onActivated);
    m_sources << source;
    qCInfo(lcAutoProfile).noquote() << "following the active window through" << source->name();
    return true;
}

int AutoProfileWatcher::addDefaultSources(DBusActiveWindow::Role role)
{
    int working = 0;
#ifdef K3_HAVE_XCB
    // The X11 source is tried only when DISPLAY is set, while D-Bus is always tried. The count
    // returned runs from 0 to 2.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        working += addSource(new X11ActiveWindow) ? 1 : 0;
#endif
    working += addSource(new DBusActiveWindow(role)) ? 1 : 0;
    return working;
}

QStringList AutoProfileWatcher::currentApplication() const
{
    // Sources are asked in the order added. The first non-empty answer decides, even when it is
    // ignored, in which case empty is returned without asking the rest.
    for (ActiveWindowSource *s : m_sources) {
        const QStringList names = s->current();
        if (!names.isEmpty())
            return isIgnored(names) ? QStringList() : names;
    }
    return {};
}

bool AutoProfileWatcher::isIgnored(const QStringList &names) const
{
    for (const QString &n : names)
        if (m_ignored.contains(n, Qt::CaseInsensitive))
            return true;
    return false;
}

void AutoProfileWatcher::onActivated(const QStringList &names)
{
    qCDebug(lcAutoProfile) << "active:" << names;
    m_pending = names;
    m_debounce.start();
}

void AutoProfileWatcher::onSettled()
{
    if (m_pending.isEmpty() || isIgnored(m_pending))
        return;
    // Read at every switch: k3ctl and the rules editor change the file while
    // the watcher runs, and it is a few lines.
    QStringList warnings;
    const autoprofile::Rules rules = autoprofile::load(m_rulesPath, &warnings);
    // Said once per damage, not at every focus change.
    if (warnings != m_lastWarnings)
        for (const QString &w : warnings)
            qCWarning(lcAutoProfile).noquote() << m_rulesPath << w;
    m_lastWarnings = warnings;
    const std::optional<int> profile = rules.profileFor(m_pending);
    // Empty when the rules are off, the file is missing, or nothing matches and nomatch is "stay".
    if (!profile)
        return;
    qCInfo(lcAutoProfile).noquote() << "application" << m_pending.join(QLatin1Char('/')) << "-> profile"
                                    << autoprofile::profileLabel(*profile);
    emit switchRequested(*profile, m_pending.value(0));
}
