#include "recorder.h"

#include "hid_thread.h"
#include "k3sim.h"
#include "macrostore.h"
#include "myqquickview.h"
#include "programfolder.h"
#include "simprobe.h"
#include "simulatedk3.h"
#include "viewfiles.h"

#include <QApplication>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>
#include <memory>

// The macro slots' file dialogs and warning box, answered without a window:
// a file dialog returns `answer`, a warning is counted.
class MacroDialogStub : public QObject, public MacroDialogs
{
    Q_OBJECT
    Q_PROPERTY(QString answer MEMBER answer)
    Q_PROPERTY(int warnings MEMBER warnings)
public:
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return answer; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return answer; }
    void warning(QWidget *, const QString &, const QString &) override { ++warnings; }
    QString answer;
    int warnings = 0;
};

// Runs the documents against the real view over the simulated keyboard, in a
// copy of the shipped program folder, so the shipped data (languages,
// configuration, hardware definition) goes through the documents.
class ViewSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        folder = std::make_unique<k3test::ProgramFolder>();
        if (!folder->isValid())
            qFatal("cannot copy the pristine modules folder %s", K3_PRISTINE_MODULES_DIR);
        viewfiles::Dialogs::openFile = &noFile;
        viewfiles::Dialogs::saveFile = &noFile;
        viewfiles::Dialogs::warning = &noWarning;
        k3sim::reset();
        hid.rescan({simulatedK3Entry()});
        view = std::make_unique<myQQuickView>();
        view->hid = &hid;
        hid.owner = view.get();
        // What the program's device check does at start: firmware, profile, key names.
        view->syncFW();
        view->macroStore = new MacroStore(QStringLiteral("./modules/macro/"), view.get());
        view->macroStore->setDialogs(&macroDialogs);
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("ui_View"), view.get());
        engine->rootContext()->setContextProperty(QStringLiteral("ui_Ctl"), &ctl);
        engine->rootContext()->setContextProperty(QStringLiteral("programDir"), folder->path());
        engine->rootContext()->setContextProperty(QStringLiteral("sim"), &probe);
        engine->rootContext()->setContextProperty(QStringLiteral("macroDialogs"), &macroDialogs);
        // Where a document that takes screenshots puts them.
        engine->rootContext()->setContextProperty(QStringLiteral("shotFolder"), qEnvironmentVariable("K3_SHOT_DIR"));
    }
    void cleanupTestCase()
    {
        while (!hid.isTokenFree())
            QCoreApplication::processEvents();
        hid.owner = nullptr;
        view.reset();
    }

private:
    static QString noFile(QWidget *, const QString &, const QString &, const QString &) { return {}; }
    static void noWarning(const QString &, const QString &) {}

    std::unique_ptr<k3test::ProgramFolder> folder;
    Hid_Thread hid;
    std::unique_ptr<myQQuickView> view;
    Recorder ctl;
    SimProbe probe;
    MacroDialogStub macroDialogs;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ViewSetup setup;
    return quick_test_main_with_setup(argc, argv, "k3qml_view", QUICK_TEST_SOURCE_DIR "/realview", &setup);
}

#include "tst_qml_view.moc"
