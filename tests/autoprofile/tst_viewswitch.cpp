// The program's side: an automatic switch goes to the profile menu (the
// click's path) only once no transfer is in progress, and never to the profile
// in force; the rules editor's slots keep only rules that can be read back.
#include "viewfixture.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QTemporaryDir>

using namespace viewtest;

namespace {

// A root document with a profile menu that records what it is asked.
const QByteArray kRoot = R"(import QtQuick
Item {
    objectName: "root"
    property var calls: []
    Item {
        objectName: "pfItem"
        function autoSelect(profile, application) { parent.calls = parent.calls.concat([profile + ":" + application]) }
    }
}
)";

} // namespace

class TstViewSwitch : public QObject
{
    Q_OBJECT

    QStringList calls(myQQuickView &view) { return QQmlProperty::read(view.rootObject(), "calls").toStringList(); }

private slots:
    void switchWaitsForTransfers()
    {
        ModulesDir modules;
        modules.write(QStringLiteral("root.qml"), kRoot);
        ViewUnderTest t;
        myQQuickView &view = *t.view;
        view.setSource(QUrl::fromLocalFile(modules.path(QStringLiteral("root.qml"))));
        QVERIFY(view.rootObject());
        view.maxProfile = 10;
        view.curProfile = 1;

        // Nothing in progress: at once.
        view.requestAutoProfile(3, QStringLiteral("firefox"));
        QCOMPARE(calls(view), QStringList{"3:firefox"});

        // The profile in force, and one the keyboard does not have: never.
        view.requestAutoProfile(1, QStringLiteral("firefox"));
        view.requestAutoProfile(10, QStringLiteral("firefox"));
        QTest::qWait(150);
        QCOMPARE(calls(view).size(), 1);

        // A page locked the UI while it sends: only once it is unlocked; a
        // later request while waiting replaces the earlier one.
        view.setEnabled(false);
        view.requestAutoProfile(4, QStringLiteral("a"));
        view.requestAutoProfile(5, QStringLiteral("b"));
        QTest::qWait(200);
        QCOMPARE(calls(view).size(), 1);
        view.setEnabled(true);
        QTRY_COMPARE(calls(view), (QStringList{"3:firefox", "5:b"}));

        // A colour write on the pool holds the device link: after it.
        QVariantList colours;
        for (int i = 0; i < 21; ++i)
            colours << i;
        view.ui_30H_SetColor(colours);
        QVERIFY(!t.hid.isTokenFree());
        view.requestAutoProfile(6, QStringLiteral("c"));
        QCOMPARE(calls(view).size(), 2);
        QTRY_COMPARE(calls(view).size(), 3);
        QCOMPARE(calls(view).last(), QStringLiteral("6:c"));
    }

    // What the editor hands over is checked as a file line would be: entries
    // no rule can hold are left out rather than written.
    void editorRules()
    {
        ModulesDir modules;
        ViewUnderTest t;
        myQQuickView &view = *t.view;
        view.maxProfile = 4;
        QVariantList rules;
        const auto rule = [](const QVariant &app, const QVariant &profile) {
            return QVariantMap{{QStringLiteral("application"), app}, {QStringLiteral("profile"), profile}};
        };
        rules << rule("firefox", 2) << rule("", 1) << rule("two\nlines", 1) << rule("big", 4) << rule("neg", -1)
              << rule("FIREFOX", 0) << rule("text", "x") << rule("steam", "3");
        view.setAutoProfileRules({{QStringLiteral("enabled"), false}, {QStringLiteral("noMatch"), 7},
                                  {QStringLiteral("rules"), rules}});
        QCOMPARE(modules.read(QStringLiteral("setting/autoprofile.ini")).split('\n').mid(2).join('\n'),
                 QByteArray("enabled=false\nnomatch=stay\nrule=P03 firefox\nrule=P04 steam\n"));
        const QVariantMap back = view.getAutoProfileRules();
        QCOMPARE(back.value(QStringLiteral("enabled")).toBool(), false);
        QCOMPARE(back.value(QStringLiteral("noMatch")).toInt(), -1);
        QCOMPARE(back.value(QStringLiteral("rules")).toList().size(), 2);
        QCOMPARE(back.value(QStringLiteral("rules")).toList().at(1).toMap().value(QStringLiteral("profile")).toInt(), 3);
        // No watcher running: no application in front to offer.
        QCOMPARE(view.getActiveApplication(), QString());
    }
};

QTEST_MAIN(TstViewSwitch)
#include "tst_viewswitch.moc"
