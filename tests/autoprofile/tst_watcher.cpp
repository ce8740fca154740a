// The watcher between a source's activations and a switch: one switch per
// settled focus, ignored windows, and the rules file read at every switch.
#include "rules.h"
#include "watcher.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A source that activates what the test says.
class FakeSource : public ActiveWindowSource
{
public:
    bool start(QString *) override { return true; }
    QString name() const override { return QStringLiteral("test"); }
    QStringList current() override { return m_current; }
    void activate(const QStringList &names)
    {
        m_current = names;
        emit activated(names);
    }

private:
    QStringList m_current;
};

} // namespace

class TstWatcher : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path() const { return autoprofile::rulesPath(dir.path()); }
    void writeRules(const QString &text)
    {
        QVERIFY(autoprofile::save(path(), autoprofile::parse(text)));
    }

private slots:
    void settledFocusSwitchesOnce()
    {
        writeRules(QStringLiteral("rule=P03 alpha\nrule=P05 beta\n"));
        AutoProfileWatcher watcher(path());
        auto *source = new FakeSource;
        QVERIFY(watcher.addSource(source));
        QSignalSpy spy(&watcher, &AutoProfileWatcher::switchRequested);

        // Alt-tab through both, 50 ms apart: one switch, to where it ends, not before 300 ms.
        QElapsedTimer clock;
        clock.start();
        for (const char *w : {"alpha", "beta", "alpha", "beta"}) {
            source->activate({QLatin1String(w), QStringLiteral("Xmessage")});
            QTest::qWait(50);
        }
        QTRY_COMPARE(spy.size(), 1);
        QVERIFY(clock.elapsed() >= 150 + AutoProfileWatcher::kDebounceMs);
        QCOMPARE(spy.at(0).at(0).toInt(), 4);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("beta"));
        QTest::qWait(2 * AutoProfileWatcher::kDebounceMs);
        QCOMPARE(spy.size(), 1);

        // The file is read at every switch: a rule changed meanwhile counts.
        writeRules(QStringLiteral("rule=P02 alpha\n"));
        source->activate({QStringLiteral("ALPHA")});
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 1);

        // Switched off, or no rule and "stay": nothing.
        writeRules(QStringLiteral("rule=P02 alpha\nenabled=false\n"));
        source->activate({QStringLiteral("alpha")});
        source->activate({QStringLiteral("gamma")});
        QTest::qWait(2 * AutoProfileWatcher::kDebounceMs);
        QCOMPARE(spy.size(), 2);

        // The program's own window is ignored, also for the rules editor's "application in front".
        writeRules(QStringLiteral("nomatch=P01\n"));
        watcher.setIgnored({QStringLiteral("k3config")});
        source->activate({QStringLiteral("k3config"), QStringLiteral("K3config")});
        QTest::qWait(2 * AutoProfileWatcher::kDebounceMs);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(watcher.currentApplication(), QStringList());
        source->activate({QStringLiteral("gamma")});
        QCOMPARE(watcher.currentApplication(), QStringList{QStringLiteral("gamma")});
        QTRY_COMPARE(spy.size(), 3);
        QCOMPARE(spy.at(2).at(0).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TstWatcher)
#include "tst_watcher.moc"
