// The application shell: start order, start event, busy lock, device re-check.
#include "hookcallbacks.h"
#include "k3sim.h"
#include "myqquickview.h"
#include "rendererchoice.h"
#include "singleinstance.h"
#include "ui_controler.h"
#include "userevent.h"
#include "waylandseat.h"
#include "viewfiles.h"
#include "widget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// Reads the "calls" list kept by the root object loaded from RECORDING_ROOT; tests compare it to
// learn which root functions the widget invoked, in what order and with which arguments.
QStringList rootCalls(Widget &w)
{
    return w.view()->rootObject()->property("calls").toStringList();
}

// The comparison yields a bool that adds as 0 or 1; the log starts empty after k3sim::reset in
// init() or after k3sim::clearLog.
int countCalls(const std::string &name)
{
    int n = 0;
    for (const auto &e : k3sim::log())
        n += e.call == name;
    return n;
}

// Collects the second byte of each feature report in send order; reports of one byte or less are
// left out so bytes[1] is always in range.
std::vector<int> requestCodes()
{
    std::vector<int> codes;
    for (const auto &e : k3sim::log())
        if (e.call == "hid_send_feature_report" && e.bytes.size() > 1)
            codes.push_back(e.bytes[1]);
    return codes;
}

// Stands in for the warning box and counts what it was asked to show.
struct Warnings
{
    // Static so the lambda below needs no capture: only a capture-free lambda converts to the
    // plain function pointer WarnFn.
    static inline QStringList shown;   // title, text, title, text, ...
    // Must be built before the Widget so a notice raised during its start lands here; each
    // instance empties the list left by the previous data row.
    Warnings()
    {
        shown.clear();
        viewfiles::Dialogs::warning = [](const QString &title, const QString &text) { shown << title << text; };
    }
};

} // namespace

class TestApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each test function and each data row, so a fault set by one row (a denied open,
    // an unplugged keyboard) does not reach the next.
    void init() { k3sim::reset(); }
    void startOrder();
    void dialogsKeepTheirBackground();
    void saveDialogAddsSuffix_data();
    void saveDialogAddsSuffix();
    void otherEventsIgnored_data();
    void otherEventsIgnored();
    void setBusyWithoutArgumentIsZero();
    void hookCallbacksReachRoot();
    void recheckDebounced();
    void lightingReportReachesProfileAndRoot();
    void accessNotice_data();
    void accessNotice();
    void bringToFrontRestores();
    void secondStart_data();
    void secondStart();
    void rendererChoice_data();
    void rendererChoice();
    void seatlessWorkaround_data();
    void seatlessWorkaround();

private:
    // Holds the copied modules tree; it lives as long as the test object because the working
    // directory points into it for the whole run.
    QTemporaryDir workDir;
};

void TestApp::initTestCase()
{
    // The widget reads ./modules relative to the working directory, as the program
    // does; work on a copy so the staged files stay as shipped.
    QVERIFY(workDir.isValid());
    // Only the plain files of these three folders are copied, not their subfolders.
    for (const char *sub : {"setting", "i18n", "macro"}) {
        const QDir from(QStringLiteral(MODULES_DIR "/") + QLatin1String(sub));
        const QString to = workDir.filePath(QStringLiteral("modules/") + QLatin1String(sub));
        QVERIFY(QDir().mkpath(to));
        for (const QString &name : from.entryList(QDir::Files))
            QFile::copy(from.filePath(name), to + QLatin1Char('/') + name);
    }
    // The working directory changes only after the copy, so every ./modules path the widget opens
    // resolves into the copy.
    QVERIFY(QDir::setCurrent(workDir.path()));
    // Set before any Widget is built, so each widget loads the recording root whose calls
    // rootCalls reads.
    Ui_Controler::rootDocument = QUrl::fromLocalFile(QStringLiteral(RECORDING_ROOT));
}

void TestApp::startOrder()
{
    Widget w;
    // Window shape and the idle re-check timer are checked before any device work; the 2048 ms
    // interval is the delay recheckDebounced measures.
    QCOMPARE(w.size(), QSize(1000, 600));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!w.recheckTimer().isActive());
    QCOMPARE(w.recheckTimer().interval(), 2048);

    w.checkDevice();
    // The first check sends exactly two feature reports with these request codes in this order; a
    // third report or a swapped order fails.
    QCOMPARE(requestCodes(), (std::vector<int>{0x80, 0xA1}));
    QVERIFY(!w.device().deviceList().at(0).path.isEmpty());
    QVERIFY(w.device().isListenerRunning());

    w.beginUi();
    // Straight after beginUi only the busy lock is on; initUI runs once the event loop turns,
    // which QTRY_COMPARE allows, and the lock is released before run.
    QCOMPARE(rootCalls(w), QStringList({"setProtectUI:1"}));  // initUI is queued, not run
    QTRY_COMPARE(rootCalls(w), QStringList({"setProtectUI:1", "initUI", "setProtectUI:0", "run"}));
}

// The window is see-through for the skin's corners; the dialogs the view opens
// (file dialogs, warnings) paint their own background, so their text shows.
void TestApp::dialogsKeepTheirBackground()
{
    Widget w;
    // The Qt::Dialog flag makes the label its own top-level window with the view as parent, as a
    // file dialog or warning box would be.
    QLabel label(QStringLiteral("Dateiname:"), w.view(), Qt::Dialog);
    label.resize(120, 30);
    const QImage shot = label.grab().toImage();
    // Alpha 255 at a corner pixel means the dialog painted an opaque background instead of
    // inheriting the window's translucency.
    QCOMPARE(shot.pixelColor(2, 2).alpha(), 255);
}

// A name typed without a suffix is saved with the filter's.
void TestApp::saveDialogAddsSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // With filter "Macro(*.mc)", filterSuffix gives "mc" and the dialog appends it: "mine" becomes
    // "mine.mc".
    QTest::newRow("no suffix") << "mine" << "mine.mc";
    // A name that already has a suffix keeps it, since Qt's default suffix applies only to a name
    // without one.
    QTest::newRow("own suffix") << "mine.bak" << "mine.bak";
}
void TestApp::saveDialogAddsSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    // The dialog answers as a user typing the name and pressing Enter would.
    std::function<void()> answer = [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return QTimer::singleShot(10, answer);
        dialog->selectFile(typed);
        // Invoking accept by name answers as Enter would, without synthesising key events.
        QMetaObject::invokeMethod(dialog, "accept");
    };
    QTimer::singleShot(0, answer);
    // No dialog is replaced in this test, so Dialogs::saveFile is the real saveFileDialog.
    QCOMPARE(viewfiles::Dialogs::saveFile(nullptr, QStringLiteral("Save File"), dir.path(),
                                          QStringLiteral("Macro(*.mc)")),
             dir.filePath(saved));
}

void TestApp::otherEventsIgnored_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("plain user event") << 0;
    QTest::newRow("code 2176") << 1;
}

void TestApp::otherEventsIgnored()
{
    QFETCH(int, kind);
    Widget w;
    // Kind 0 posts a bare QEvent::User, kind 1 a UserEvent carrying 2176; neither may lead to a
    // root call.
    QCoreApplication::postEvent(&w, kind == 0 ? new QEvent(QEvent::User) : new UserEvent(2176));
    QCoreApplication::processEvents();
    // The extra wait lets any follow-up queued by the event run before the check.
    QTest::qWait(20);
    QVERIFY(rootCalls(w).isEmpty());
}

void TestApp::setBusyWithoutArgumentIsZero()
{
    Widget w;
    // The call without an argument must send 0; the explicit value passes through unchanged.
    w.controller()->setBusy();
    w.controller()->setBusy(1600);
    QCOMPARE(rootCalls(w), QStringList({"setProtectUI:0", "setProtectUI:1600"}));
}

void TestApp::hookCallbacksReachRoot()
{
    Widget w;
    // Key 0x04 and mouse code 0xF0 show up in decimal in the recorded calls, as "key:true:4" and
    // "mouse:false:240"; the mouse coordinates do not show up at all.
    keyboardHookCallback(0x04, true, &w);
    mouseHookCallback(0xF0, false, -5, 10, &w);
    keyboardHookCallback(0x05, true, nullptr);  // no context: nothing
    QVERIFY(rootCalls(w).isEmpty());            // queued, not direct
    QTRY_COMPARE(rootCalls(w), QStringList({"key:true:4", "mouse:false:240"}));
}

// Changes less than 2048 ms apart lead to one re-check, 2048 ms after the last.
void TestApp::recheckDebounced()
{
    Widget w;
    w.checkDevice();
    // Clearing after the first check means only enumerations caused by the device changes below
    // are counted.
    k3sim::clearLog();
    k3sim::unplug();
    w.deviceChanged();
    // 600 ms after the first change, well under 2048, no re-check may have run yet.
    QTest::qWait(600);
    QCOMPARE(countCalls("hid_enumerate"), 0);
    k3sim::plug();
    QElapsedTimer sinceLast;
    sinceLast.start();
    // This second change comes about 600 ms after the first; the re-check must follow 2048 ms
    // after this one, not after the first.
    w.deviceChanged();
    QVERIFY(w.recheckTimer().remainingTime() > 2000);  // restarted, not left running
    QTRY_COMPARE_WITH_TIMEOUT(countCalls("hid_enumerate"), 1, 5000);
    // 2045 rather than 2048 leaves a few milliseconds for timer slack; the message prints the
    // elapsed time when it fires early.
    QVERIFY2(sinceLast.elapsed() >= 2045, qPrintable(QString::number(sinceLast.elapsed())));
    QVERIFY(!w.device().deviceList().at(0).path.isEmpty());
    QVERIFY(w.device().isListenerRunning());
    // Waiting past another full interval shows the first change left no second re-check pending.
    QTest::qWait(2200);
    QCOMPARE(countCalls("hid_enumerate"), 1);
}

void TestApp::lightingReportReachesProfileAndRoot()
{
    Widget w;
    w.checkDevice();
    QSettings *profile = w.currentProfileSettings();
    if (!profile)
        QSKIP("no profile files in the staged modules folder");
    // The keyboard keeps no report for a listener that is not there yet.
    QTRY_VERIFY(k3sim::eventInterfaceOpen());
    // Seven values, in the order they must come back in the profile's color/ledType list.
    const uint8_t values[7] = {2, 3, 1, 0, 4, 0, 1};
    k3sim::injectLightingReport(values);
    // The root's "zzzMorvel" call marks that the report reached the UI; only after it is the
    // profile read.
    QTRY_VERIFY_WITH_TIMEOUT(rootCalls(w).contains(QStringLiteral("zzzMorvel")), 2000);
    QStringList stored;
    for (const QVariant &v : profile->value(QStringLiteral("color/ledType")).toList())
        stored << v.toString();
    QCOMPARE(stored, QStringList({"2", "3", "1", "0", "4", "0", "1"}));
}

// A keyboard this user may not open is said so once, in the user's language,
// after the UI has started, and never for a keyboard that is absent or broken.
void TestApp::accessNotice_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("notices");
    QTest::newRow("refused for permission") << "deny" << QString() << 1;
    QTest::newRow("refused, German loaded") << "deny" << "042000" << 1;
    QTest::newRow("keyboard works") << "" << QString() << 0;
    QTest::newRow("open fails otherwise") << "fail" << QString() << 0;
    QTest::newRow("no keyboard") << "unplug" << QString() << 0;
}

void TestApp::accessNotice()
{
    QFETCH(QString, fault);
    QFETCH(QString, language);
    QFETCH(int, notices);
    if (fault == QLatin1String("deny"))
        k3sim::setOpenDenied(true);
    else if (fault == QLatin1String("fail"))
        k3sim::failNextOpens(1000);
    else if (fault == QLatin1String("unplug"))
        k3sim::unplug();
    // Built before the Widget so no warning from its start reaches a real message box.
    Warnings warnings;
    Widget w;
    if (!language.isEmpty())
        w.view()->getGlobalStrings(language);   // what the root's initUI does
    w.checkDevice();
    QTest::qWait(50);
    // The device check has already run, yet the notice must wait for beginUi.
    QVERIFY(Warnings::shown.isEmpty());   // not before the UI has started
    w.beginUi();
    QTRY_VERIFY(rootCalls(w).contains(QStringLiteral("run")));
    QTest::qWait(100);
    // Each notice adds two entries, title and text, so one notice means a size of 2.
    QCOMPARE(Warnings::shown.size(), 2 * notices);
    // Re-checks after device changes find the same refusal: no second notice.
    w.checkDevice();
    w.checkDevice();
    QTest::qWait(100);
    QCOMPARE(Warnings::shown.size(), 2 * notices);
    if (notices == 0)
        return;
    // Whatever the language, the text must name the udev rules file and udevadm.
    const QString text = Warnings::shown.at(1);
    QVERIFY2(text.contains(QLatin1String("70-k3-keyboard.rules")) && text.contains(QLatin1String("udevadm")),
             qPrintable(text));
    if (!language.isEmpty()) {
        const QSettings file(QStringLiteral("./modules/i18n/lang_") + language + QStringLiteral(".ini"),
                             QSettings::IniFormat);
        // Title and text are entries 4 and 5 of the msg group in the loaded language file.
        QCOMPARE(Warnings::shown.at(0), file.value(QStringLiteral("msg/4")).toString());
        QCOMPARE(text, file.value(QStringLiteral("msg/5")).toString());
    }
}

void TestApp::bringToFrontRestores()
{
    Widget w;
    w.showMinimized();
    // Minimising may complete later in the window system, so the test waits before restoring.
    QTRY_VERIFY(w.isMinimized());
    w.bringToFront();
    QVERIFY(!w.isMinimized());
    QVERIFY(w.isVisible());
}

// A later start finds the lock held: the running copy is asked to raise its
// window, with the later start's activation token, and answers whether its
// window became active; only then does the later start claim a raise. A holder
// that does not answer is reported, not taken for one that did.
void TestApp::secondStart_data()
{
    QTest::addColumn<bool>("holderListens");
    QTest::addColumn<bool>("windowActive");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QByteArray>("tokenReceived");
    QTest::addColumn<SingleInstance::Start>("start");
    // 257 bytes: a token too long to be passed on.
    const QByteArray longToken(257, 'x');
    // This token reaches the holder unchanged; in the rows with a space or an over-long token the
    // holder gets an empty token but still raises.
    QTest::newRow("window active, token passed on") << true << true << QByteArray("k3-token_1:42")
                                                    << QByteArray("k3-token_1:42") << SingleInstance::Start::OtherRaised;
    QTest::newRow("window stays inactive: no raise claimed") << true << false << QByteArray()
                                                             << QByteArray() << SingleInstance::Start::OtherRunning;
    QTest::newRow("token with a space is not passed on") << true << true << QByteArray("a b")
                                                         << QByteArray() << SingleInstance::Start::OtherRaised;
    QTest::newRow("token too long is not passed on") << true << true << longToken
                                                     << QByteArray() << SingleInstance::Start::OtherRaised;
    // Only the bare lock is held and nothing answers, so the later claim must report
    // OtherUnreachable.
    QTest::newRow("holder does not answer") << false << false << QByteArray()
                                            << QByteArray() << SingleInstance::Start::OtherUnreachable;
}

void TestApp::secondStart()
{
    QFETCH(bool, holderListens);
    QFETCH(bool, windowActive);
    QFETCH(QByteArray, token);
    QFETCH(QByteArray, tokenReceived);
    QFETCH(SingleInstance::Start, start);
    // A private runtime folder keeps this lock apart from any real running copy; the old value is
    // put back at the end.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // An empty row value sets the variable to empty rather than leaving an earlier token.
    qputenv("XDG_ACTIVATION_TOKEN", token);
    {
        const QString name = QStringLiteral("k3test");
        // The running copy answers from its own event loop while this thread
        // waits in the later start's claim, as two processes would.
        QThread holderThread;
        // Allocated with new because it may move to the holder thread and must then be deleted
        // there, not on this thread's stack.
        auto *first = new SingleInstance(name);
        // Replaces the window-activity query so the row decides whether a raise made the window
        // active.
        first->isActive = [windowActive] { return windowActive; };
        // A lock held by no listener; only the non-listening row takes it.
        InstanceLock bareLock(name);
        int raised = 0;
        QByteArray received;
        // A direct connection runs the slot in the holder thread; raised and received are read
        // only after the later claim has returned.
        connect(first, &SingleInstance::raiseRequested, first, [&](const QByteArray &t) {
            ++raised;
            received = t;
        }, Qt::DirectConnection);
        // Also when a check below fails: the holder goes in its own thread.
        const auto stopHolder = qScopeGuard([&] {
            if (!holderThread.isRunning())
                return delete first;
            // Deleting inside the holder's thread while its event loop still runs, and only then
            // stopping the loop, keeps the QObject from being deleted by a foreign thread.
            QMetaObject::invokeMethod(first, [first] { delete first; }, Qt::BlockingQueuedConnection);
            holderThread.quit();
            holderThread.wait();
        });
        if (holderListens) {
            first->moveToThread(&holderThread);
            holderThread.start();
            SingleInstance::Start firstStart {};
            // The claim runs in the holder thread while this one waits, so the holder is listening
            // before the later start tries.
            QMetaObject::invokeMethod(first, [&] { firstStart = first->claim(); }, Qt::BlockingQueuedConnection);
            QCOMPARE(firstStart, SingleInstance::Start::First);
        } else {
            QVERIFY(bareLock.tryLock());
        }

        SingleInstance second(name);
        // With a non-answering holder this claim, given 300, must still return, with
        // OtherUnreachable.
        QCOMPARE(second.claim(300), start);
        // Both copies live in this process, so the pid the lock records for its holder is this
        // process's own.
        QCOMPARE(second.lock().holderPid(), QCoreApplication::applicationPid());
        if (holderListens) {
            // Exactly one raise request, whatever the token; received shows what survived the
            // token check.
            QCOMPARE(raised, 1);
            QCOMPARE(received, tokenReceived);
        }
    }
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

void TestApp::rendererChoice_data()
{
    using rendererchoice::Renderer;
    QTest::addColumn<QByteArray>("quick");
    QTest::addColumn<QByteArray>("rhi");
    QTest::addColumn<bool>("noGpuNode");
    QTest::addColumn<bool>("probed");
    QTest::addColumn<QString>("glRenderer");
    QTest::addColumn<Renderer>("expected");
    const QString llvmpipe = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
    const QString gpu = QStringLiteral("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)");
    // Either environment override leaves the choice to Qt, even with no GPU node or with a real
    // GPU.
    QTest::newRow("QT_QUICK_BACKEND wins over everything") << QByteArray("rhi") << QByteArray() << true << false << QString() << Renderer::LeftToQt;
    QTest::newRow("QSG_RHI_BACKEND wins over a GPU") << QByteArray() << QByteArray("opengl") << false << true << gpu << Renderer::LeftToQt;
    // Without a GPU device node no probe is made and software rendering is chosen.
    QTest::newRow("no GPU device, no probe") << QByteArray() << QByteArray() << true << false << QString() << Renderer::Software;
    QTest::newRow("emulated OpenGL") << QByteArray() << QByteArray() << false << true << llvmpipe << Renderer::Software;
    QTest::newRow("Windows without a driver") << QByteArray() << QByteArray() << false << true << QStringLiteral("GDI Generic") << Renderer::Software;
    // A probe that found no OpenGL context leaves the renderer string empty, which also falls back
    // to software.
    QTest::newRow("no OpenGL context") << QByteArray() << QByteArray() << false << true << QString() << Renderer::Software;
    QTest::newRow("a real GPU") << QByteArray() << QByteArray() << false << true << gpu << Renderer::Hardware;
}

void TestApp::rendererChoice()
{
    QFETCH(QByteArray, quick);
    QFETCH(QByteArray, rhi);
    QFETCH(bool, noGpuNode);
    QFETCH(bool, probed);
    QFETCH(QString, glRenderer);
    QFETCH(rendererchoice::Renderer, expected);
    // Fields in column order: the two environment values, the GPU-node flag, whether a probe ran,
    // and the renderer string it read.
    rendererchoice::Facts facts{quick, rhi, noGpuNode, probed, glRenderer};
    const rendererchoice::Decision decision = rendererchoice::decide(facts);
    QCOMPARE(decision.renderer, expected);
    // Every decision carries a reason, whichever renderer it picks.
    QVERIFY(!decision.reason.isEmpty());
}

// QTEST_MAIN builds a QApplication, which widgets, dialogs and the quick view need; the member
// definitions after it still belong to TestApp.
QTEST_MAIN(TestApp)
// The compose input method is chosen only for a Wayland display without a
// seat, and never over an input method the user chose. The display here is
// one that cannot be reached: Qt would not start on it, and it has no seat.
void TestApp::seatlessWorkaround_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("imModule");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QByteArray>("imAfter");
    // An unreachable display path: Qt is never started on Wayland, yet WAYLAND_DISPLAY is seen as
    // set.
    const QByteArray nowhere("/nonexistent/wayland-k3");
    QTest::newRow("WAYLAND_DISPLAY set") << QByteArray() << nowhere << QByteArray() << QByteArray() << true << QByteArray("compose");
    QTest::newRow("no Wayland display") << QByteArray() << QByteArray() << QByteArray() << QByteArray() << false << QByteArray();
    QTest::newRow("QT_QPA_PLATFORM=xcb wins") << QByteArray("xcb") << nowhere << QByteArray() << QByteArray() << false << QByteArray();
    QTest::newRow("QT_QPA_PLATFORM=wayland-egl") << QByteArray("wayland-egl") << nowhere << QByteArray() << QByteArray() << true << QByteArray("compose");
    // QT_QPA_PLATFORM says wayland, but the command-line -platform xcb overrides it.
    QTest::newRow("-platform xcb wins") << QByteArray("wayland") << nowhere << QByteArray("xcb") << QByteArray() << false << QByteArray();
    QTest::newRow("the user's input method stays") << QByteArray() << nowhere << QByteArray() << QByteArray("ibus") << true << QByteArray("ibus");
    // A QT_IM_MODULE of "wayland" does not count as the user's choice and is replaced with
    // compose.
    QTest::newRow("Qt's Wayland input method replaced") << QByteArray() << nowhere << QByteArray() << QByteArray("wayland") << true << QByteArray("compose");
}

void TestApp::seatlessWorkaround()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, imModule);
    QFETCH(bool, wayland);
    QFETCH(QByteArray, imAfter);
    const QByteArray oldPlatform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray oldDisplay = qgetenv("WAYLAND_DISPLAY");
    const QByteArray oldIm = qgetenv("QT_IM_MODULE");
    // Restores all three variables on every exit, including a failed QCOMPARE that returns early,
    // so later tests see the original environment.
    const auto restore = qScopeGuard([&] {
        for (auto [name, value] : {std::pair{"QT_QPA_PLATFORM", oldPlatform}, std::pair{"WAYLAND_DISPLAY", oldDisplay},
                                   std::pair{"QT_IM_MODULE", oldIm}}) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    });
    // An empty value unsets the variable instead of setting it empty, so a row can say "not set".
    auto set = [](const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("QT_QPA_PLATFORM", platform);
    set("WAYLAND_DISPLAY", waylandDisplay);
    set("QT_IM_MODULE", imModule);
    // These QByteArrays own the bytes argv points to and outlive both calls that read it.
    QByteArray program("k3config"), option("-platform");
    std::vector<char *> argv{program.data()};
    if (!argument.isEmpty()) {
        argv.push_back(option.data());
        argv.push_back(argument.data());
    }
    QCOMPARE(waylandseat::waylandPlatformLikely(int(argv.size()), argv.data()), wayland);
    // The unreachable display must never report a seat.
    if (!waylandDisplay.isEmpty())
        QVERIFY(!waylandseat::displayHasSeat());
    // True only when the call actually switches the input method to compose, not when the user
    // already had compose.
    QCOMPARE(waylandseat::avoidSeatlessCrash(int(argv.size()), argv.data()), imAfter == "compose" && imModule != "compose");
    // Afterwards: compose when switched, otherwise what the row set, with empty meaning unset.
    QCOMPARE(qgetenv("QT_IM_MODULE"), imAfter);
}

#include "tst_app.moc"
