#include "hookcallbacks.h"
#include "inputhook.h"
#include "itemstates.h"
#include "k3paths.h"
#include "myqquickview.h"
#include "quitonsignal.h"
#include "rendererchoice.h"
#include "singleinstance.h"
#include "widget.h"

#include <QApplication>

#include <cstdio>

#ifdef K3_SIMULATED_KEYBOARD
#include "k3sim.h"

// The simulated keyboard's plug and unplug stand in for the system's device-change notices.
static void simulatedDeviceChange(void *widget)
{
    QMetaObject::invokeMethod(static_cast<Widget *>(widget), &Widget::deviceChanged, Qt::QueuedConnection);
}
#endif

#ifdef K3_SIMULATED_KEYBOARD
static const char *const kInstanceName = InstanceLock::kSimProgramName;
#else
static const char *const kInstanceName = InstanceLock::kProgramName;
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Two copies on one keyboard would interleave their transactions: a later
    // start shows the running copy's window instead.
    SingleInstance instance(QString::fromLatin1(kInstanceName));
    switch (instance.claim()) {
    case SingleInstance::Start::First:
        break;
    case SingleInstance::Start::OtherRaised:
        std::fprintf(stderr, "%s is already running; its window was brought to the front.\n", kInstanceName);
        return 0;
    case SingleInstance::Start::OtherUnreachable:
        std::fprintf(stderr, "%s: the keyboard is in use by process %lld, which does not answer.\n",
                     kInstanceName, static_cast<long long>(instance.lock().holderPid()));
        return 1;
    }
    // Every data path is relative ("./modules/..."): the program's folder, or
    // the user's own folder when the program is installed.
    k3paths::enterRuntimeFolder();
    quitOnTerminationSignals();
    // Before the first Qt Quick window: the renderer is fixed once one exists,
    // and the accessibility factory must come before Qt Quick's.
    rendererchoice::chooseAndApply();
    itemstates::install();

    int exitCode = 0;
    {
        Widget widget;
#ifdef K3_SIMULATED_KEYBOARD
        k3sim::setPlugListener(simulatedDeviceChange, &widget);
#endif
        QObject::connect(&instance, &SingleInstance::raiseRequested, &widget, &Widget::bringToFront);
        widget.checkDevice();
        // Declared after the widget, so the capture is gone before the window is,
        // also when we leave by an exception.
        InputHook hook;
        hook.install(widget.view()->kbLayoutType == 0);
        hook.setKeyboardCallback(keyboardHookCallback, &widget);
        hook.setMouseCallback(mouseHookCallback, &widget);
        widget.showNormal();
        widget.beginUi();
        exitCode = app.exec();
        hook.uninstall();
#ifdef K3_SIMULATED_KEYBOARD
        k3sim::setPlugListener(nullptr, nullptr);
#endif
    }
    return exitCode;
}
