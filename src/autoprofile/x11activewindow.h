#pragma once

#include "activewindowsource.h"

#include <cstdint>

struct xcb_connection_t;
class QSocketNotifier;

// The active window of an EWMH window manager (which also covers XWayland
// windows): _NET_ACTIVE_WINDOW on the root window, followed through
// PropertyNotify events on an own xcb connection. Nothing runs between events.
class X11ActiveWindow : public ActiveWindowSource
{
    Q_OBJECT
public:
    explicit X11ActiveWindow(QObject *parent = nullptr);
    ~X11ActiveWindow() override;

    bool start(QString *error) override;
    QString name() const override { return QStringLiteral("X11"); }
    // WM_CLASS instance and class of the active window.
    QStringList current() override;

private:
    void readEvents();
    QStringList readActive();
    void disconnect();

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    uint32_t m_activeAtom = 0;
    QSocketNotifier *m_notifier = nullptr;
};
