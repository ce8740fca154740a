#pragma once

#include "activewindowsource.h"
#include "dbusactivewindow.h"

#include <QList>
#include <QTimer>

// Turns focus changes into profile switches. Every source's activation
// restarts a 300 ms timer; when the focus has stayed put that long, the rules
// file is read and the window in front decides. Fast alt-tabbing therefore
// switches once, to where it ends. The owner carries out the switch (the
// program through its profile menu, the background watcher on the keyboard)
// and skips the profile already in force.
class AutoProfileWatcher : public QObject
{
    Q_OBJECT
public:
    explicit AutoProfileWatcher(const QString &rulesPath, QObject *parent = nullptr);

    static constexpr int kDebounceMs = 300;

    // Applications never acted on (the program's own window).
    void setIgnored(const QStringList &names) { m_ignored = names; }
    // Takes `source` over and starts it; false (with a warning logged) when it
    // cannot work here.
    bool addSource(ActiveWindowSource *source);
    // The X11 source where there is a display, and the D-Bus method. Returns
    // how many work.
    int addDefaultSources(DBusActiveWindow::Role role);
    // The application in front now, from the first source that knows it; empty
    // when none does, or when it is one of the ignored ones.
    QStringList currentApplication() const;

    QString rulesPath() const { return m_rulesPath; }

signals:
    void switchRequested(int profile, const QString &application);

private:
    void onActivated(const QStringList &names);
    void onSettled();
    bool isIgnored(const QStringList &names) const;

    QString m_rulesPath;
    QStringList m_ignored;
    QList<ActiveWindowSource *> m_sources;
    QStringList m_pending;
    QStringList m_lastWarnings;
    QTimer m_debounce;
};
