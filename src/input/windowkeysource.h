#pragma once

#include "inputsource.h"
#include "linuxkeymap.h"

#include <QObject>

#include <set>

// The program's own key and mouse-button events, while one of its windows has
// the focus. The source of choice on Wayland, where no client sees another
// client's input: macro recording and the preview's key reactions work in the
// program's window, needing no rights. Qt's native scan code there (and on
// X11) is the Linux key code + 8.
class WindowKeySource : public QObject, public InputSource
{
    Q_OBJECT
public:
    WindowKeySource() = default;
    ~WindowKeySource() override;

    bool start() override;
    void stop() override;
    const char *name() const override { return "window"; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Keys still down when the focus leaves: their releases go elsewhere, so
    // report them released here, as a desktop-wide capture would see them.
    void releaseHeldKeys();

    linuxkeys::KeyFeeder feeder;
    std::set<unsigned> held;
    bool running = false;
};
