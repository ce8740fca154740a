#pragma once

#include <QObject>
#include <QUrl>

class QWidget;
class Hid_Thread;
class myQQuickView;

// Published to the UI as ui_Ctl: moves, closes and input-locks the main window.
class Ui_Controler : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Prepares the frameless translucent window and creates the view in it.
    // `hid` is published to the documents as "hid".
    void setupWindow(QWidget *widget, Hid_Thread *hid = nullptr);

    // The root document; tests load a recording document in its place.
    static QUrl rootDocument;

    QWidget *widget = nullptr;      // not owned
    myQQuickView *view = nullptr;   // child of widget

protected:
    // Watches the view's presses: each press may start a new move.
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void onMinimize();
    void onXChanged(int x);
    void onYChanged(int y);
    void setBusy(int busyTime);
    void setBusy();

private:
    // The drag of one press: the compositor or window manager moves the window
    // (the only way on Wayland, where a window cannot place itself), or, where
    // it cannot (X11 without such a window manager), the offsets move it.
    enum class Drag { Undecided, System, Offsets };
    bool systemMoves();
    Drag drag = Drag::Undecided;
};
