#pragma once

#include "activewindowsource.h"

// A session D-Bus method for desktops where X11 cannot see the active window
// (Wayland): a desktop helper (the KWin script, a GNOME extension, a shortcut)
// calls org.k3config.AutoProfile.ActiveApplication(appId) on
// org.k3config.AutoProfile /org/k3config/AutoProfile.
class DBusActiveWindow : public ActiveWindowSource
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.k3config.AutoProfile")
public:
    // Who holds the name: the program takes it over from the background
    // watcher, which waits in the queue and gets it back when the program quits.
    enum class Role { Program, Watcher };
    explicit DBusActiveWindow(Role role, QObject *parent = nullptr);
    ~DBusActiveWindow() override;

    bool start(QString *error) override;
    QString name() const override { return QStringLiteral("D-Bus"); }
    // The app id reported last.
    QStringList current() override;

    static constexpr const char *kService = "org.k3config.AutoProfile";
    static constexpr const char *kPath = "/org/k3config/AutoProfile";

public slots:
    Q_SCRIPTABLE void ActiveApplication(const QString &appId);

private:
    Role m_role;
    bool m_registered = false;
    QString m_last;
};
