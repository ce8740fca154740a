// Profiles that follow the application in front: the watcher's switches and
// the rules editor's slots.
#include "myqquickview.h"

#include "hid_thread.h"
#include "rules.h"
#include "watcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcAutoProfile)

namespace {

// How often a switch that waits for a transfer looks again.
constexpr int kRetryMs = 50;

QString rulesFile() { return autoprofile::rulesPath(QStringLiteral(".")); }

} // namespace

void myQQuickView::startAutoProfile()
{
    if (m_autoProfile)
        return;
    m_autoProfile = new AutoProfileWatcher(rulesFile(), this);
    // The program's own window in front means the user came to edit, not to play.
    m_autoProfile->setIgnored({QCoreApplication::applicationName(),
                               QFileInfo(QCoreApplication::applicationFilePath()).fileName()});
    connect(m_autoProfile, &AutoProfileWatcher::switchRequested, this, &myQQuickView::requestAutoProfile);
    m_autoProfile->addDefaultSources(DBusActiveWindow::Role::Program);
}

void myQQuickView::requestAutoProfile(int profile, const QString &application)
{
    if (!m_autoProfileRetry) {
        m_autoProfileRetry = new QTimer(this);
        m_autoProfileRetry->setSingleShot(true);
        m_autoProfileRetry->setInterval(kRetryMs);
        connect(m_autoProfileRetry, &QTimer::timeout, this, &myQQuickView::runPendingAutoProfile);
    }
    m_pendingProfile = profile;
    m_pendingApplication = application;
    runPendingAutoProfile();
}

void myQQuickView::runPendingAutoProfile()
{
    if (m_pendingProfile < 0)
        return;
    // A page that sends locks the UI (setProtectUI disables the view) and a
    // transaction holds the token: switch once both are over.
    if (!isEnabled() || (hid && !hid->isTokenFree())) {
        m_autoProfileRetry->start();
        return;
    }
    const int profile = m_pendingProfile;
    m_pendingProfile = -1;
    if (profile == curProfile || profile >= maxProfile)
        return;
    QObject *menu = rootObject() ? rootObject()->findChild<QObject *>(QStringLiteral("pfItem")) : nullptr;
    if (!menu)
        return;
    qCInfo(lcAutoProfile).noquote() << "switching to" << autoprofile::profileLabel(profile) << "for"
                                    << m_pendingApplication;
    // The profile menu's own path: its row becomes current and every page reloads.
    QMetaObject::invokeMethod(menu, "autoSelect", Q_ARG(QVariant, profile), Q_ARG(QVariant, m_pendingApplication));
}

QVariantMap myQQuickView::getAutoProfileRules()
{
    const autoprofile::Rules rules = autoprofile::load(rulesFile());
    QVariantList list;
    for (const autoprofile::Rule &r : rules.rules)
        list << QVariantMap{{QStringLiteral("application"), r.application}, {QStringLiteral("profile"), r.profile}};
    return {{QStringLiteral("enabled"), rules.enabled},
            {QStringLiteral("noMatch"), rules.noMatch.value_or(-1)},
            {QStringLiteral("rules"), list}};
}

void myQQuickView::setAutoProfileRules(QVariantMap map)
{
    autoprofile::Rules rules;
    rules.enabled = map.value(QStringLiteral("enabled"), true).toBool();
    const int count = qMin<int>(maxProfile ? maxProfile : autoprofile::kMaxProfiles, autoprofile::kMaxProfiles);
    bool ok = false;
    const int noMatch = map.value(QStringLiteral("noMatch")).toInt(&ok);
    if (ok && noMatch >= 0 && noMatch < count)
        rules.noMatch = noMatch;
    const QVariantList list = map.value(QStringLiteral("rules")).toList();
    for (const QVariant &v : list) {
        const QVariantMap r = v.toMap();
        const QString app = r.value(QStringLiteral("application")).toString().trimmed();
        const int profile = r.value(QStringLiteral("profile")).toInt(&ok);
        if (ok && profile >= 0 && profile < count && autoprofile::isValidApplication(app) && rules.find(app) < 0)
            rules.rules.append({app, profile});
    }
    QString error;
    if (!autoprofile::save(rulesFile(), rules, &error))
        qCWarning(lcAutoProfile).noquote() << error;
}

QString myQQuickView::getActiveApplication()
{
    return m_autoProfile ? m_autoProfile->currentApplication().value(0) : QString();
}
