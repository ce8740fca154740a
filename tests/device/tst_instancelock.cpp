// The per-user lock that keeps two programs off one keyboard.
#include "instancelock.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestInstanceLock : public QObject
{
    Q_OBJECT
    QTemporaryDir runtime;

    // A second process of this test binary that takes the lock and waits.
    bool startHolder(QProcess &holder, const QString &name)
    {
        holder.setProgram(QCoreApplication::applicationFilePath());
        holder.setArguments({QStringLiteral("--hold"), name});
        holder.start();
        return holder.waitForReadyRead(5000) && holder.readAll().startsWith("locked");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }

    void heldByAnotherProcess()
    {
        QProcess holder;
        QVERIFY(startHolder(holder, QStringLiteral("k3test")));
        InstanceLock lock(QStringLiteral("k3test"));
        QVERIFY(lock.path().startsWith(runtime.path()));
        QVERIFY(lock.isHeldElsewhere());
        QCOMPARE(lock.holderPid(), holder.processId());
        QVERIFY(!lock.tryLock());
        // Another name (the simulated keyboard's program) is not in the way.
        InstanceLock other(QStringLiteral("k3test-sim"));
        QVERIFY(other.tryLock());
        holder.kill();
        holder.waitForFinished();
    }

    // Guards against a crashed copy blocking every later start.
    void staleAfterKill()
    {
        QProcess holder;
        QVERIFY(startHolder(holder, QStringLiteral("k3stale")));
        ::kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished());
        InstanceLock lock(QStringLiteral("k3stale"));
        QVERIFY(!lock.isHeldElsewhere());
        QVERIFY(lock.tryLock());
        QVERIFY(lock.isLocked());
        QVERIFY(lock.tryLock()); // taking it again while held is fine
        lock.unlock();
        QVERIFY(!lock.isLocked());
    }

    // A copy that died right after creating the lock left it empty: it names
    // no process. Taken over once it is clearly abandoned, never while fresh.
    void unnamedLock_data()
    {
        QTest::addColumn<int>("ageMs");
        QTest::addColumn<bool>("taken");
        QTest::newRow("just created") << 0 << false;
        QTest::newRow("abandoned") << 60000 << true;
    }
    void unnamedLock()
    {
        QFETCH(int, ageMs);
        QFETCH(bool, taken);
        InstanceLock lock(QStringLiteral("k3unnamed"));
        QFile file(lock.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addMSecs(-ageMs), QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(lock.isHeldElsewhere(), !taken);   // what the command-line tool asks
        QCOMPARE(lock.tryLock(), taken);
        QCOMPARE(lock.holderPid(), taken ? QCoreApplication::applicationPid() : 0);
        lock.unlock();
        QFile::remove(lock.path());
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0) {
        QCoreApplication app(argc, argv);
        InstanceLock lock(QString::fromLocal8Bit(argv[2]));
        fputs(lock.tryLock() ? "locked\n" : "busy\n", stdout);
        fflush(stdout);
        QThread::sleep(60);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestInstanceLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instancelock.moc"
