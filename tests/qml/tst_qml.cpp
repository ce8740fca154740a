#include "programfolder.h"
#include "recorder.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>
#include <memory>

// Publishes the recorders as ui_View and ui_Ctl before the test documents load;
// the documents draw the skins and read the data of ./modules, a copy of the
// shipped folder.
class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        folder = std::make_unique<k3test::ProgramFolder>();
        if (!folder->isValid())
            qFatal("cannot copy the pristine modules folder %s", K3_PRISTINE_MODULES_DIR);
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("ui_View"), &view);
        engine->rootContext()->setContextProperty(QStringLiteral("ui_Ctl"), &ctl);
    }

private:
    std::unique_ptr<k3test::ProgramFolder> folder;
    Recorder view;
    Recorder ctl;
};

QUICK_TEST_MAIN_WITH_SETUP(k3qml, Setup)

#include "tst_qml.moc"
