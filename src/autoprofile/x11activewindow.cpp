#include "x11activewindow.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>

Q_DECLARE_LOGGING_CATEGORY(lcAutoProfile)

namespace {

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

} // namespace

X11ActiveWindow::X11ActiveWindow(QObject *parent) : ActiveWindowSource(parent) {}

X11ActiveWindow::~X11ActiveWindow()
{
    disconnect();
}

void X11ActiveWindow::disconnect()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
}

bool X11ActiveWindow::start(QString *error)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        *error = QStringLiteral("no X display (DISPLAY is not set)");
        return false;
    }
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        *error = QStringLiteral("cannot connect to the X display %1").arg(qEnvironmentVariable("DISPLAY"));
        disconnect();
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    m_root = it.data->root;
    m_activeAtom = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
    // Only property changes of the root window: the window manager rewrites
    // _NET_ACTIVE_WINDOW whenever the focus moves.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11ActiveWindow::readEvents);
    return true;
}

void X11ActiveWindow::readEvents()
{
    // Looking at the new window waits for replies, and xcb queues the events
    // that arrive meanwhile without the socket signalling again: go round until
    // a pass finds no change, or a quick second focus change would be lost.
    for (;;) {
        bool changed = false;
        for (xcb_generic_event_t *ev = xcb_poll_for_event(m_connection); ev;
             ev = xcb_poll_for_queued_event(m_connection)) {
            if ((ev->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto *pn = reinterpret_cast<xcb_property_notify_event_t *>(ev);
                changed = changed || (pn->window == m_root && pn->atom == m_activeAtom);
            }
            std::free(ev);
        }
        if (xcb_connection_has_error(m_connection)) {
            qCWarning(lcAutoProfile) << "the X display closed; the active window is no longer followed";
            disconnect();
            return;
        }
        if (!changed)
            return;
        const QStringList names = readActive();
        if (!names.isEmpty())
            emit activated(names);
    }
}

QStringList X11ActiveWindow::current()
{
    const QStringList names = readActive();
    // Events that came with the replies wait in xcb's queue: look at them soon.
    if (m_connection)
        QMetaObject::invokeMethod(this, &X11ActiveWindow::readEvents, Qt::QueuedConnection);
    return names;
}

QStringList X11ActiveWindow::readActive()
{
    if (!m_connection)
        return {};
    xcb_get_property_reply_t *active = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, m_activeAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
    xcb_window_t window = XCB_WINDOW_NONE;
    // EWMH types it WINDOW; any 32-bit value is read, as tools that set it by hand give CARDINAL.
    if (active && active->format == 32 && xcb_get_property_value_length(active) >= 4)
        window = *static_cast<xcb_window_t *>(xcb_get_property_value(active));
    std::free(active);
    if (window == XCB_WINDOW_NONE)
        return {};
    // WM_CLASS: instance and class, each ending in a zero byte.
    xcb_get_property_reply_t *cls = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 128), nullptr);
    QStringList names;
    if (cls && cls->type == XCB_ATOM_STRING) {
        const QByteArray raw(static_cast<const char *>(xcb_get_property_value(cls)), xcb_get_property_value_length(cls));
        for (const QByteArray &part : raw.split('\0'))
            if (!part.isEmpty())
                names << QString::fromLocal8Bit(part);
    }
    std::free(cls);
    return names;
}
