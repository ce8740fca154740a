// CPU cost of the lighting preview in a real window: the preview's documents
// hosted the way the lighting page hosts them, in the program's view class
// on a frameless translucent top-level widget, each effect at its fastest
// speed for a while, with key presses at typing speed. One line per phase:
//   phase=<name> interval=<ms> ticks=<n> nominal=<n> frames=<n> cpu_ms=<n> wall_ms=<n>
// Usage: bench_preview preview <harness.qml> <seconds> <phase,...> [frame period ms]
//        bench_preview bare <bare.qml> <seconds>
//        bench_preview scripts <harness.qml> <ticks>   (the scripts alone, per effect)
//        bench_preview frames <harness.qml> <frames> <code,...>   (CPU per frame, without the clock)
//        bench_preview program <frames> <code,...>   (the same in the real program's window)
// Phases: "idle" (preview stopped) or an effect code 0 to 11.
#include "myqquickview.h"
#include "widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>

namespace {

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The program's window: a frameless, translucent top-level widget with the view inside.
QWidget *makeWindow(QQuickWidget *view, QWidget *top)
{
    top->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    top->setAttribute(Qt::WA_TranslucentBackground, true);
    top->setStyleSheet(QStringLiteral("background:transparent;"));
    view->setParent(top);
    view->setResizeMode(QQuickWidget::SizeViewToRootObject);
    view->setClearColor(Qt::transparent);
    return top;
}

// Runs the event loop for ms milliseconds.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Counter {
    int frames = 0;
};

// The preview's documents in the program's view class, in the program's
// window, loaded with the shipped layout and the colour loop (the slot
// colours change the most).
struct Harness {
    QWidget top;
    myQQuickView *view = new myQQuickView;
    QQuickItem *root = nullptr;
    QObject *ctrl = nullptr;

    bool open(const QString &document)
    {
        makeWindow(view, &top);
        view->setSource(QUrl::fromLocalFile(document));
        root = view->rootObject();
        if (!root) {
            std::fprintf(stderr, "cannot load %s\n", qPrintable(document));
            return false;
        }
        ctrl = root->property("ctrl").value<QObject *>();
        QMetaObject::invokeMethod(root, "load", Q_ARG(QVariant, QVariant(view->loadHWDef())));
        root->setProperty("slotIndex", 7);
        return true;
    }
};

int runBare(const QString &document, int seconds)
{
    QWidget top;
    auto *view = new QQuickWidget;
    makeWindow(view, &top);
    view->setSource(QUrl::fromLocalFile(document));
    top.resize(view->size());
    top.show();
    spin(1000);
    const double c0 = cpuMs();
    QElapsedTimer wall;
    wall.start();
    spin(seconds * 1000);
    std::printf("phase=bare interval=0 ticks=0 nominal=0 frames=0 cpu_ms=%.0f wall_ms=%lld\n", cpuMs() - c0,
                static_cast<long long>(wall.elapsed()));
    return 0;
}

int runPreview(const QString &harness, int seconds, const QStringList &phases, int framePeriod)
{
    Harness h;
    if (!h.open(harness))
        return 1;
    QWidget &top = h.top;
    myQQuickView *view = h.view;
    QQuickItem *root = h.root;
    QObject *ctrl = h.ctrl;
    root->setProperty("speed", 1);  // the fastest
    if (framePeriod >= 0)
        ctrl->setProperty("framePeriod", framePeriod);
    top.resize(view->size());
    top.show();

    Counter counter;
    QObject::connect(view->quickWindow(), &QQuickWindow::afterRendering, view,
                     [&counter] { ++counter.frames; }, Qt::DirectConnection);

    // Key presses at typing speed, through the keys of the layout in turn.
    const QVariantList hw = view->loadHWDef();
    QList<int> codes;
    for (int i = 0; 6 * i + 7 < hw.size(); ++i)
        codes << hw.at(6 * i + 7).toInt();
    int next = 0;
    QTimer typing;
    typing.setInterval(100);
    QObject::connect(&typing, &QTimer::timeout, [&] {
        if (codes.isEmpty())
            return;
        QMetaObject::invokeMethod(ctrl, "detectKeyboard", Q_ARG(QVariant, true), Q_ARG(QVariant, codes.at(next)));
        next = (next + 7) % codes.size();
    });

    spin(1000);
    for (const QString &phase : phases) {
        const bool idle = phase == QLatin1String("idle");
        const int code = idle ? -1 : phase.toInt();
        root->setProperty("effect", code);
        QMetaObject::invokeMethod(ctrl, "play", Q_ARG(QVariant, code));
        typing.start();
        const QObject *timer = ctrl->property("curTimer").value<QObject *>();
        const int interval = idle || !timer ? 0 : timer->property("interval").toInt();
        counter.frames = 0;
        const double c0 = cpuMs();
        QElapsedTimer wall;
        wall.start();
        spin(seconds * 1000);
        const double cpu = cpuMs() - c0;
        const qint64 ms = wall.elapsed();
        const int ticks = ctrl->property("ticksDone").toInt();
        typing.stop();
        QMetaObject::invokeMethod(ctrl, "play", Q_ARG(QVariant, -1));
        std::printf("phase=%s interval=%d ticks=%d nominal=%lld frames=%d cpu_ms=%.0f wall_ms=%lld\n",
                    qPrintable(phase), interval, ticks, interval > 0 ? static_cast<long long>(ms / interval) : 0LL,
                    counter.frames, cpu, static_cast<long long>(ms));
        std::fflush(stdout);
        spin(300);
    }
    return 0;
}

// The scripts alone: ticks of each effect run back to back without drawing,
// one tick per call and in batches of five, in microseconds of CPU per tick.
int runScripts(const QString &harness, int ticks)
{
    Harness h;
    if (!h.open(harness))
        return 1;
    QQuickItem *root = h.root;
    QObject *ctrl = h.ctrl;
    QMetaObject::invokeMethod(root, "useSeededRandom");
    for (int code = 0; code <= 11; ++code) {
        double perTick[2] = {};
        const int batches[2] = {1, 5};
        for (int b = 0; b < 2; ++b) {
            root->setProperty("effect", code);
            QMetaObject::invokeMethod(ctrl, "play", Q_ARG(QVariant, code));
            ctrl->property("curTimer").value<QObject *>()->setProperty("running", false);
            const double c0 = cpuMs();
            for (int t = 0; t < ticks; t += batches[b]) {
                if (t % 100 == 0)  // a key press now and then, for the reactive effects
                    QMetaObject::invokeMethod(ctrl, "detectKeyboard", Q_ARG(QVariant, true), Q_ARG(QVariant, 10));
                QMetaObject::invokeMethod(ctrl, "runTicks", Q_ARG(QVariant, batches[b]));
            }
            perTick[b] = (cpuMs() - c0) * 1000 / ticks;
        }
        std::printf("scripts effect=%d us_per_tick=%.1f us_per_tick_in_batches_of_5=%.1f\n", code, perTick[0], perTick[1]);
    }
    QMetaObject::invokeMethod(ctrl, "play", Q_ARG(QVariant, -1));
    return 0;
}

// Frame by frame, without the clock: each frame runs the ticks that the
// running effect's speed gives one frame period (framePeriod), with a key press
// every third frame, then waits for the picture. CPU time per frame, for
// comparing two builds on a busy machine.
QString framesOf(QObject *ctrl, QQuickWindow *window, int frames)
{
    auto *timer = ctrl->property("curTimer").value<QObject *>();
    timer->setProperty("running", false);
    const int interval = timer->property("interval").toInt();
    const int period = ctrl->property("framePeriod").toInt();
    const int perFrame = interval > 0 ? qMax(1, period / interval) : 1;
    spin(200);
    const double c0 = cpuMs();
    for (int f = 0; f < frames; ++f) {
        if (f % 3 == 0)
            QMetaObject::invokeMethod(ctrl, "detectKeyboard", Q_ARG(QVariant, true), Q_ARG(QVariant, 10 + f % 20));
        QMetaObject::invokeMethod(ctrl, "runTicks", Q_ARG(QVariant, perFrame));
        // Until the picture is drawn (a tick that changes nothing draws none).
        QEventLoop wait;
        const auto drawn = QObject::connect(window, &QQuickWindow::afterRendering, &wait, &QEventLoop::quit,
                                            Qt::QueuedConnection);
        QTimer::singleShot(100, &wait, &QEventLoop::quit);
        wait.exec();
        QObject::disconnect(drawn);
    }
    return QStringLiteral("ticks_per_frame=%1 cpu_ms_per_frame=%2").arg(perFrame).arg((cpuMs() - c0) / frames, 0, 'f', 2);
}

int runFrames(const QString &harness, int frames, const QStringList &codes)
{
    Harness h;
    if (!h.open(harness))
        return 1;
    QWidget &top = h.top;
    myQQuickView *view = h.view;
    QQuickItem *root = h.root;
    QObject *ctrl = h.ctrl;
    root->setProperty("speed", 1);
    QMetaObject::invokeMethod(root, "useSeededRandom");
    top.resize(view->size());
    top.show();
    spin(1000);
    for (const QString &code : codes) {
        root->setProperty("effect", code.toInt());
        QMetaObject::invokeMethod(ctrl, "play", Q_ARG(QVariant, code.toInt()));
        std::printf("frames effect=%s %s\n", qPrintable(code), qPrintable(framesOf(ctrl, view->quickWindow(), frames)));
        std::fflush(stdout);
    }
    return 0;
}

// The same, frame by frame, in the real program's window: the program's
// Widget with its view, main document and simulated keyboard, in this
// process; the COLOR page is shown and each effect is picked on it.
int runProgramFrames(int frames, const QStringList &codes)
{
    Widget widget;
    widget.checkDevice();
    widget.showNormal();
    widget.beginUi();
    spin(3000);  // the start-up and the opening animation
    QQuickItem *root = widget.view()->rootObject();
    QObject *fn = root ? root->findChild<QObject *>(QStringLiteral("fnItem")) : nullptr;
    QObject *page = root ? root->findChild<QObject *>(QStringLiteral("_Page_Color")) : nullptr;
    QObject *ctrl = page ? page->findChild<QObject *>(QStringLiteral("_eft_Ctrl")) : nullptr;
    if (!fn || !ctrl) {
        std::fprintf(stderr, "the program's lighting page has no preview\n");
        return 1;
    }
    fn->setProperty("currentIndex", 2);
    QMetaObject::invokeMethod(fn, "indexChanged_btn", Q_ARG(int, 2));  // COLOR
    spin(1500);
    QMetaObject::invokeMethod(page->findChild<QObject *>(QStringLiteral("speed_Slider")), "setCurIndex",
                              Q_ARG(QVariant, 7));
    page->findChild<QObject *>(QStringLiteral("_PaletteIndex"))->setProperty("currentIndex", 7);
    QQuickWindow *window = widget.view()->quickWindow();
    for (const QString &code : codes) {
        QMetaObject::invokeMethod(page->findChild<QObject *>(QStringLiteral("_effect3")), "setCurIndex",
                                  Q_ARG(QVariant, code.toInt()));
        QMetaObject::invokeMethod(ctrl, "play", Q_ARG(QVariant, code.toInt()));
        std::printf("program effect=%s %s\n", qPrintable(code), qPrintable(framesOf(ctrl, window, frames)));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The skin images and the hardware definition are read from ./modules beside the program.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("bare"))
        return runBare(args[1], args[2].toInt());
    if (args.size() == 3 && args[0] == QLatin1String("program"))
        return runProgramFrames(args[1].toInt(), args[2].split(QLatin1Char(',')));
    if (args.size() == 4 && args[0] == QLatin1String("frames"))
        return runFrames(args[1], args[2].toInt(), args[3].split(QLatin1Char(',')));
    if (args.size() == 3 && args[0] == QLatin1String("scripts"))
        return runScripts(args[1], args[2].toInt());
    if ((args.size() == 4 || args.size() == 5) && args[0] == QLatin1String("preview"))
        return runPreview(args[1], args[2].toInt(), args[3].split(QLatin1Char(',')),
                          args.size() == 5 ? args[4].toInt() : -1);
    std::fprintf(stderr, "usage: bench_preview bare <bare.qml> <seconds>\n"
                         "       bench_preview scripts <harness.qml> <ticks>\n"
                         "       bench_preview frames <harness.qml> <frames> <code,...>\n"
                         "       bench_preview program <frames> <code,...>\n"
                         "       bench_preview preview <harness.qml> <seconds> <phase,...> [frame period ms]\n");
    return 2;
}
