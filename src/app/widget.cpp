#include "widget.h"

#include "devicechangemonitor.h"
#include "devinfo.h"
#include "myqquickview.h"
#include "ui_controler.h"
#include "userevent.h"

#include <QGuiApplication>
#include <QSettings>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Widget::Widget(QWidget *parent)
    : QWidget(parent)
{
    hid.owner = this;
    ctl = new Ui_Controler;
    ctl->setupWindow(this, &hid);
    ctl->view->hid = &hid;
    checkTimer.setInterval(kRecheckMs);
    checkTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the re-check is 2048 ms after the last change.
    checkTimer.setTimerType(Qt::PreciseTimer);
    connect(&checkTimer, &QTimer::timeout, this, &Widget::checkDevice);

    monitor = new DeviceChangeMonitor(this);
    connect(monitor, &DeviceChangeMonitor::changed, this, &Widget::deviceChanged);
}

Widget::~Widget()
{
    // The listener reaches the view through us: stop it before anything goes.
    hid.stopListener();
    // The view outlives the device link (it is one of our children): whatever
    // the documents still call while they are torn down must not reach it.
    if (myQQuickView *v = view())
        v->hid = nullptr;
    // The event loop has ended, so a deferred deletion would never run.
    delete ctl;
    ctl = nullptr;
}

myQQuickView *Widget::view() const
{
    return ctl ? ctl->view : nullptr;
}

void Widget::beginUi()
{
    ctl->setBusy(1);
    ctl->view->initUI();
    QCoreApplication::postEvent(this, new UserEvent(UserEvent::StartUi));
}

void Widget::checkDevice()
{
    myQQuickView *v = view();
    QStringList names;
    if (v && v->apConfig)
        names = v->apConfig->value(QStringLiteral("common/product_name")).toStringList();
    hid.rescan(readDeviceCatalogue(kDeviceCataloguePath, names));
    hid.swichCurDevice(hid.currentDevice());
    if (v)
        v->syncFW();
}

void Widget::deviceChanged()
{
    checkTimer.start();
}

QSettings *Widget::currentProfileSettings()
{
    myQQuickView *v = view();
    return v ? v->currentProfileSettings() : nullptr;
}

void Widget::lightingChanged()
{
    if (myQQuickView *v = view())
        v->zzzMorvel();
}

void Widget::keyboardAccessDenied()
{
    if (accessNotice != AccessNotice::None)
        return;
    accessNotice = AccessNotice::Due;
    if (uiStarted)
        QTimer::singleShot(0, this, &Widget::showAccessNotice);
}

void Widget::showAccessNotice()
{
    if (accessNotice != AccessNotice::Due)
        return;
    accessNotice = AccessNotice::Shown;
    if (myQQuickView *v = view())
        v->warnKeyboardAccessDenied();
}

void Widget::bringToFront(const QByteArray &activationToken)
{
    // Qt's xdg-shell integration activates with the token it finds here.
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (wayland && !activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    // Used once: a stale token must not be offered with a later request.
    if (wayland)
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

void Widget::customEvent(QEvent *event)
{
    const auto *user = dynamic_cast<UserEvent *>(event);
    if (event->type() != QEvent::User || !user || user->code() != UserEvent::StartUi)
        return;
    ctl->setBusy(0);
    ctl->view->runUI();
    // The root's initUI has run by now and loaded the language of the notice,
    // which waits until the opening animation has begun.
    uiStarted = true;
    if (accessNotice == AccessNotice::Due)
        QTimer::singleShot(0, this, &Widget::showAccessNotice);
}

#ifdef Q_OS_WIN
bool Widget::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(result);
    if (eventType == "windows_generic_MSG" && static_cast<MSG *>(message)->message == WM_DEVICECHANGE)
        deviceChanged();
    return false;  // never consumed
}
#endif
