// Time per paint action on the lighting page's user picture, against a single
// key colour change as the effects make it, in the real program's window over
// the simulated keyboard. Each action is timed twice: the script alone (the
// page's function with the bindings it sets off) and the script with the
// frame that shows it (a synchronous render of the view). Cases alternate,
// one round at a time; the figures are medians. One line per case:
//   case=<name> script_us=<median> frame_us=<median> runs=<n>
// Usage: bench_paint [runs]   (or RUNS in the environment; default 200)
#include "myqquickview.h"
#include "widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

qint64 median(std::vector<qint64> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Case {
    const char *name;
    std::function<void(int round)> act;
    std::vector<qint64> script, frame;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int runs = qEnvironmentVariableIntValue("RUNS");
    if (argc > 1)
        runs = QString::fromLocal8Bit(argv[1]).toInt();
    if (runs <= 0)
        runs = 200;
    // A copy of the program's data folder, so the run leaves the build tree as it was.
    QTemporaryDir dir;
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QCoreApplication::applicationDirPath()
                                                                       + QStringLiteral("/modules"), dir.path()});
    QDir::setCurrent(dir.path());

    Widget widget;
    widget.checkDevice();
    widget.showNormal();
    widget.beginUi();
    spin(3000);  // the start-up and the opening animation
    QQuickItem *root = widget.view()->rootObject();
    QObject *fn = root ? root->findChild<QObject *>(QStringLiteral("fnItem")) : nullptr;
    QObject *page = root ? root->findChild<QObject *>(QStringLiteral("_Page_Color")) : nullptr;
    QObject *model = page ? page->findChild<QObject *>(QStringLiteral("_model")) : nullptr;
    QObject *picker = page ? page->findChild<QObject *>(QStringLiteral("_Palette")) : nullptr;
    if (!fn || !model || !picker) {
        std::fprintf(stderr, "the program has no lighting page\n");
        return 1;
    }
    QMetaObject::invokeMethod(fn, "indexChanged_btn", Q_ARG(int, 2));  // COLOR
    spin(1500);
    QMetaObject::invokeMethod(page, "showCode", Q_ARG(QVariant, 0x33));
    spin(200);
    const QVariantList keys = model->property("keys").toList();
    QObject *esc = keys.isEmpty() ? nullptr : keys.first().value<QObject *>();
    if (!esc) {
        std::fprintf(stderr, "the lighting page has no keys\n");
        return 1;
    }
    std::printf("keys=%lld runs=%d\n", qlonglong(keys.size()), runs);

    const auto colour = [&](int round) {
        QMetaObject::invokeMethod(picker, "setRGB", Q_ARG(QVariant, 0), Q_ARG(QVariant, round % 256),
                                  Q_ARG(QVariant, 255 - round % 256), Q_ARG(QVariant, 40));
    };
    const auto paintOne = [&](QObject *key) {
        QMetaObject::invokeMethod(page, "paintKeys", Q_ARG(QVariant, QVariantList{QVariant::fromValue(key)}),
                                  Q_ARG(QVariant, picker->property("_R")), Q_ARG(QVariant, picker->property("_G")),
                                  Q_ARG(QVariant, picker->property("_B")));
    };
    std::vector<Case> cases = {
        // What an effect's step does to one key: its own colour, no picture.
        {"one key's colour (baseline)", [&](int round) {
             QMetaObject::invokeMethod(esc, "paint", Q_ARG(QVariant, round % 256), Q_ARG(QVariant, 10),
                                       Q_ARG(QVariant, 20));
         }, {}, {}},
        {"click: one key painted", [&](int) { paintOne(esc); }, {}, {}},
        {"rectangle over every key", [&](int) { QMetaObject::invokeMethod(page, "fillAll"); }, {}, {}},
        {"undo of the rectangle", [&](int) { QMetaObject::invokeMethod(page, "undo"); }, {}, {}},
        // For comparison: the same rectangle as one picture update per key.
        {"every key, one update each", [&](int) {
             for (const QVariant &k : keys)
                 paintOne(k.value<QObject *>());
         }, {}, {}},
    };
    QQuickWidget *view = widget.view();
    view->grabFramebuffer();
    QElapsedTimer t;
    for (int round = 0; round < runs; ++round) {
        for (size_t c = 0; c < cases.size(); ++c) {
            // A new colour first, so every action changes the picture (the
            // undo takes back the rectangle painted just before it).
            if (c != 3)
                colour(round * 7 + int(c));
            view->grabFramebuffer();
            t.start();
            cases[c].act(round);
            const qint64 script = t.nsecsElapsed();
            view->grabFramebuffer();
            cases[c].script.push_back(script / 1000);
            cases[c].frame.push_back(t.nsecsElapsed() / 1000);
        }
    }
    // A frame with nothing changed, for reference.
    std::vector<qint64> idle;
    for (int round = 0; round < runs; ++round) {
        t.start();
        view->grabFramebuffer();
        idle.push_back(t.nsecsElapsed() / 1000);
    }
    std::printf("case=\"frame alone\" script_us=0 frame_us=%lld runs=%d\n", median(idle), runs);
    for (const Case &c : cases)
        std::printf("case=\"%s\" script_us=%lld frame_us=%lld runs=%d\n", c.name, median(c.script), median(c.frame),
                    runs);
    return 0;
}
