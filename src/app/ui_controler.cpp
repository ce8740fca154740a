#include "ui_controler.h"

#include "hid_thread.h"
#include "myqquickview.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QSettings>
#include <QWidget>
#include <QWindow>

QUrl Ui_Controler::rootDocument(QStringLiteral("qrc:modules/qml/main.qml"));

void Ui_Controler::setupWindow(QWidget *w, Hid_Thread *hid)
{
    if (w->objectName().isEmpty())
        w->setObjectName(QStringLiteral("Widget"));
    widget = w;
    w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    w->setWindowOpacity(1.0);
    w->setAttribute(Qt::WA_TranslucentBackground, true);
    view = new myQQuickView(w);
    view->setObjectName(QStringLiteral("ui_View"));
    // The window and the view are see-through, for the skin's rounded corners.
    // A style sheet cascades to every widget below, the file dialogs the view
    // opens included (they drew black on black), so it names just these two.
    w->setStyleSheet(QStringLiteral("#%1, #ui_View { background: transparent; }").arg(w->objectName()));
    view->installEventFilter(this);
    view->setSource(rootDocument);
    // The documents use these only in functions that run after loading.
    QQmlContext *context = view->rootContext();
    context->setContextProperty(QStringLiteral("ui_View"), view);
    context->setContextProperty(QStringLiteral("hid"), hid);
    context->setContextProperty(QStringLiteral("ui_Ctl"), this);
    // Fixed, so that a tiling compositor floats the window instead of stretching it.
    w->setFixedSize(view->size());

    const QSettings apConfig(QStringLiteral("./modules/setting/apConfig.bin"), QSettings::IniFormat);
    w->setWindowTitle(apConfig.value(QStringLiteral("common/name")).toString());
}

void Ui_Controler::onMinimize()
{
    if (widget)
        widget->close();
}

bool Ui_Controler::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        drag = Drag::Undecided;
    return false;
}

bool Ui_Controler::systemMoves()
{
    if (drag == Drag::Undecided) {
        QWindow *window = widget->windowHandle();
        drag = window && window->startSystemMove() ? Drag::System : Drag::Offsets;
    }
    return drag == Drag::System;
}

void Ui_Controler::onXChanged(int x)
{
    if (widget && !systemMoves())
        widget->move(widget->x() + x, widget->y());
}

void Ui_Controler::onYChanged(int y)
{
    if (widget && !systemMoves())
        widget->move(widget->x(), widget->y() + y);
}

void Ui_Controler::setBusy(int busyTime)
{
    if (view && view->rootObject())
        QMetaObject::invokeMethod(view->rootObject(), "setProtectUI", Qt::DirectConnection,
                                  Q_ARG(QVariant, QVariant(busyTime)));
}

void Ui_Controler::setBusy()
{
    setBusy(0);
}
