#include "hookcallbacks.h"
#include "inputhook.h"
#include "itemstates.h"
#include "k3paths.h"
#include "myqquickview.h"
#include "quitonsignal.h"
#include "rendererchoice.h"
#include "singleinstance.h"
#include "widget.h"
#ifdef Q_OS_LINUX
#include "waylandseat.h"
#endif

#include <QApplication>
#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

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

// The command line; exits for --help, --version and a wrong option.
static InputHook::Capture parseCommandLine(const QApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Configuration program of the K3 USB gaming keyboard: lighting effects with a live\n"
        "preview, key assignments, macros, profiles and the program's own look."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption capture(QStringLiteral("capture"), QStringLiteral(
        "Which key presses the program sees, for macro recording and the lighting preview: "
        "auto (the default: on X11 the whole desktop, on Wayland this program's window), "
        "window (only keys typed into this program's window) or global (the whole desktop; "
        "on Wayland it reads /dev/input and needs membership of the input group)."),
        QStringLiteral("mode"), QStringLiteral("auto"));
    parser.addOption(capture);
    // Wrong usage exits with 2, as k3ctl's does.
    InputHook::Capture choice = InputHook::Capture::Auto;
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "%s: %s\n", kInstanceName, qPrintable(parser.errorText()));
        std::exit(2);
    }
    if (parser.isSet(QStringLiteral("help-all")))
        parser.process(app);   // shows the help with Qt's own options and exits
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();
    if (!InputHook::parseCapture(parser.value(capture), &choice)) {
        std::fprintf(stderr, "%s: --capture takes auto, window or global\n", kInstanceName);
        std::exit(2);
    }
    return choice;
}

// The UI documents are compiled into the program, and Qt's QML disk cache tells
// compiled copies apart only by the documents' names. Each build of the program
// therefore keeps its own cache, so copies compiled from another build (an older
// version, another build tree) are never run in place of the documents this
// program carries.
static void useOwnQmlCache()
{
    if (qEnvironmentVariableIsSet("QML_DISK_CACHE_PATH") || qEnvironmentVariableIsSet("QML_DISABLE_DISK_CACHE"))
        return;
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QByteArray build = program.canonicalFilePath().toUtf8() + '\n' + QByteArray::number(program.size())
        + '\n' + QByteArray::number(program.lastModified().toMSecsSinceEpoch());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/qmlcache/")
        + QString::fromLatin1(QCryptographicHash::hash(build, QCryptographicHash::Sha1).toHex().left(16))
        + QLatin1Char('/');
    qputenv("QML_DISK_CACHE_PATH", folder.toUtf8());
}

int main(int argc, char *argv[])
{
#ifdef Q_OS_LINUX
    waylandseat::avoidSeatlessCrash(argc, argv);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(K3_VERSION));
    // The app id (Wayland) that the desktop matches to the desktop entry for its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("k3config"));
    const InputHook::Capture capture = parseCommandLine(app);
    // Two copies on one keyboard would interleave their transactions: a later
    // start shows the running copy's window instead.
    SingleInstance instance(QString::fromLatin1(kInstanceName));
    switch (instance.claim()) {
    case SingleInstance::Start::First:
        break;
    case SingleInstance::Start::OtherRaised:
        std::fprintf(stderr, "%s is already running; its window was brought to the front.\n", kInstanceName);
        return 0;
    case SingleInstance::Start::OtherRunning:
        // The desktop refused to hand the running copy the focus, or gave no
        // means to (no activation token): say only what is known.
        std::fprintf(stderr, "%s is already running; switch to its window.\n", kInstanceName);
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
    useOwnQmlCache();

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
        hook.capture = capture;
        hook.install(widget.view()->kbLayoutType == 0);
        hook.setKeyboardCallback(keyboardHookCallback, &widget);
        hook.setMouseCallback(mouseHookCallback, &widget);
        widget.showNormal();
        widget.beginUi();
        // Profiles that follow the application in front (after the UI's start-up).
        widget.view()->startAutoProfile();
        exitCode = app.exec();
        hook.uninstall();
#ifdef K3_SIMULATED_KEYBOARD
        k3sim::setPlugListener(nullptr, nullptr);
#endif
    }
    return exitCode;
}
