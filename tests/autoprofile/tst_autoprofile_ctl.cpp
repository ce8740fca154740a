// k3ctl auto-profile: the rules commands edit the shared file; every wrong
// argument exits 2 and leaves the file as it was.
#include "ctl.h"
#include "instancelock.h"
#include "rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

// Exit code and the text written to standard output and standard error by one k3ctl::run call;
// code stays -1 if run never set it.
struct Outcome
{
    int code = -1;
    QString out;
    QString err;
};

// A missing file reads as a marker that equals no written content, so a deleted file fails the
// comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TstAutoProfileCtl : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Shared by run(); init() refills it before each test so every command acts on the rules file
    // in the temporary folder.
    k3ctl::Environment env;

    // Runs k3ctl in process with its streams writing into the Outcome's strings, so output is
    // checked without a child process.
    Outcome run(const QStringList &args)
    {
        Outcome o;
        QTextStream out(&o.out), err(&o.err);
        o.code = k3ctl::run(args, env, out, err);
        return o;
    }
    // Splits at single spaces, so an application name that contains a space must be given as an
    // explicit list.
    static QStringList words(const char *line) { return QString::fromUtf8(line).split(QLatin1Char(' ')); }

private slots:
    void init()
    {
        env.dataFolder = QStringLiteral(K3_DATA_SOURCE_DIR);
        env.lockName = QString::fromLatin1(InstanceLock::kSimProgramName);
        // The rules file lives under the temporary folder and is removed first, so each test
        // starts without one.
        env.rulesFile = autoprofile::rulesPath(dir.path());
        QFile::remove(env.rulesFile);
    }

    // The commands one after another, as a user would type them.
    void editing()
    {
        // With no file the defaults show: enabled, stay on no match, no rules.
        QCOMPARE(run(words("auto-profile list")).out, QStringLiteral("auto-profile: on\nno match: stay\nno rules\n"));
        QCOMPARE(run(words("auto-profile add firefox P03")).code, 0);
        QCOMPARE(run(words("auto-profile add xterm 0")).code, 0);
        QCOMPARE(run({"auto-profile", "add", "Google Chrome", "p10"}).code, 0);
        // Matches firefox ignoring case: its profile becomes P04 and the stored spelling stays
        // "firefox".
        QCOMPARE(run(words("auto-profile add FIREFOX P04")).code, 0);   // the same rule, a new profile
        QCOMPARE(run(words("auto-profile remove XTERM")).code, 0);
        QCOMPARE(run(words("auto-profile default P02")).code, 0);
        QCOMPARE(run(words("auto-profile off")).code, 0);

        const Outcome list = run(words("auto-profile list --json"));
        QCOMPARE(list.code, 0);
        const QJsonObject json = QJsonDocument::fromJson(list.out.toUtf8()).object();
        // Defaulting to true makes a missing key fail the comparison.
        QCOMPARE(json.value("enabled").toBool(true), false);
        QCOMPARE(json.value("noMatch").toString(), QStringLiteral("P02"));
        const QJsonArray rules = json.value("rules").toArray();
        QCOMPARE(rules.size(), 2);
        QCOMPARE(rules.at(0).toObject().value("application").toString(), QStringLiteral("firefox"));
        QCOMPARE(rules.at(0).toObject().value("profile").toString(), QStringLiteral("P04"));
        // profileIndex is zero-based, so P04 gives 3.
        QCOMPARE(rules.at(0).toObject().value("profileIndex").toInt(), 3);
        QCOMPARE(rules.at(1).toObject().value("application").toString(), QStringLiteral("Google Chrome"));
        // "p10" as typed comes back as P10.
        QCOMPARE(rules.at(1).toObject().value("profile").toString(), QStringLiteral("P10"));

        QCOMPARE(run(words("auto-profile on")).code, 0);
        QCOMPARE(run(words("auto-profile default stay")).code, 0);
        // Rules are listed in the order they were added, each as profile then application.
        QCOMPARE(run(words("auto-profile list")).out,
                 QStringLiteral("auto-profile: on\nno match: stay\nP04 firefox\nP10 Google Chrome\n"));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no action") << words("auto-profile");
        QTest::newRow("unknown action") << words("auto-profile enable");
        QTest::newRow("add without profile") << words("auto-profile add firefox");
        QTest::newRow("add, extra word") << words("auto-profile add firefox P02 P03");
        QTest::newRow("add P11") << words("auto-profile add firefox P11");
        QTest::newRow("add P00") << words("auto-profile add firefox P00");
        QTest::newRow("add 10") << words("auto-profile add firefox 10");
        QTest::newRow("add profile text") << words("auto-profile add firefox two");
        QTest::newRow("add empty name") << QStringList{"auto-profile", "add", "", "P02"};
        // A line break in a name could put a second rule line into the file.
        QTest::newRow("add name with a line break") << QStringList{"auto-profile", "add", "a\nrule=P09 b", "P02"};
        QTest::newRow("add name with blanks around") << QStringList{"auto-profile", "add", " a", "P02"};
        // 256 characters, one more than the longest name the rules tests accept.
        QTest::newRow("add name too long") << QStringList{"auto-profile", "add", QString(256, 'a'), "P02"};
        QTest::newRow("remove unknown") << words("auto-profile remove nothing");
        QTest::newRow("remove without name") << words("auto-profile remove");
        QTest::newRow("default without value") << words("auto-profile default");
        QTest::newRow("default P12") << words("auto-profile default P12");
        QTest::newRow("default STAY word") << words("auto-profile default stays");
        QTest::newRow("on with a word") << words("auto-profile on now");
        QTest::newRow("off with a word") << words("auto-profile off 1");
        QTest::newRow("list with a word") << words("auto-profile list all");
        QTest::newRow("--json with add") << words("--json auto-profile add a P01");
        QTest::newRow("run with a word") << words("auto-profile run now");
        QTest::newRow("an option it does not take") << words("auto-profile on --yes");
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        // A file with a rule, an unknown line and a comment of the user's: kept byte for byte.
        const QByteArray before = "# mine\nrule=P02 xterm\nnomatch=P03\n";
        {
            QDir().mkpath(QFileInfo(env.rulesFile).absolutePath());
            QFile f(env.rulesFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        const Outcome o = run(args);
        // Every bad argument exits 2 with an error prefixed "k3ctl: ", and the file's bytes stay
        // exactly as written.
        QCOMPARE(o.code, 2);
        QVERIFY2(o.err.startsWith(QLatin1String("k3ctl: ")), qPrintable(o.err));
        QCOMPARE(readAll(env.rulesFile), before);
    }
};

QTEST_GUILESS_MAIN(TstAutoProfileCtl)
#include "tst_autoprofile_ctl.moc"
