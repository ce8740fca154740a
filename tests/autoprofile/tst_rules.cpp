// The rules file: how a window finds its profile, and what a damaged file gives.
#include "rules.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using autoprofile::Rules;

// Lets std::optional<int> serve as a test data column and be compared by QCOMPARE.
Q_DECLARE_METATYPE(std::optional<int>)

class TstRules : public QObject
{
    Q_OBJECT

    static std::optional<int> none() { return std::nullopt; }

private slots:
    // Which profile a window leads to, through parse() as a file is read.
    void profileFor_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("window");
        QTest::addColumn<std::optional<int>>("profile");
        // The number of warnings parse() reports for the file.
        QTest::addColumn<int>("warnings");

        const QString two = QStringLiteral("rule=P03 firefox\nrule=P05 Navigator\n");
        // The window gives instance, then class; either matching a rule's name selects it.
        // Profiles are zero-based: P03 gives 2.
        QTest::newRow("instance matches") << two << QStringList{"firefox", "Firefox"} << std::optional<int>(2) << 0;
        QTest::newRow("class matches") << two << QStringList{"Navigator", "Firefox"} << std::optional<int>(2) << 0;
        QTest::newRow("any case") << two << QStringList{"FIREFOX"} << std::optional<int>(2) << 0;
        // The first rule in the file wins, even when a later one names the instance.
        QTest::newRow("order: first rule wins") << two << QStringList{"navigator", "firefox"} << std::optional<int>(2) << 0;
        QTest::newRow("second rule") << two << QStringList{"navigator", "Other"} << std::optional<int>(4) << 0;
        QTest::newRow("no match stays") << two << QStringList{"xterm", "XTerm"} << none() << 0;
        // With nomatch=P01 an unmatched window goes to profile 0 instead of staying.
        QTest::newRow("no match goes to P01") << two + "nomatch=P01\n" << QStringList{"xterm"} << std::optional<int>(0) << 0;
        // The later nomatch line overrides the earlier one.
        QTest::newRow("nomatch=stay after a profile") << "nomatch=P04\nnomatch=stay\n" << QStringList{"a"} << none() << 0;
        // enabled=false stops all switching, the no-match profile included.
        QTest::newRow("off: nothing switches") << two + "nomatch=P01\nenabled=false\n" << QStringList{"firefox"} << none() << 0;
        QTest::newRow("P10 and spaces in a name") << "rule=p10 Google Chrome\n" << QStringList{"google chrome"} << std::optional<int>(9) << 0;
        // Lines starting with '#' or ';' and blank lines are skipped; blanks around the key, the
        // '=' and the name are trimmed.
        QTest::newRow("comments and blank lines") << "# x\n\n; y\n  rule = P02 a  \n" << QStringList{"a"} << std::optional<int>(1) << 0;
        // An empty window name matches no rule and falls through to nomatch: P02 gives 1.
        QTest::newRow("an empty name never matches") << two + "nomatch=P02\n" << QStringList{QString()} << std::optional<int>(1) << 0;
        QTest::newRow("CRLF line ends") << "rule=P03 firefox\r\nnomatch=P02\r\n" << QStringList{"firefox"} << std::optional<int>(2) << 0;
        // Malformed entries are skipped, one warning each; the good ones stay.
        QTest::newRow("malformed lines") << "rule=P11 big\nrule=P00 zero\nrule=P03\nrule=firefox\nrule=12 a\n"
                                            "nonsense\nenabled=maybe\nnomatch=P99\ncolour=red\nrule=P04 ok\n"
                                         << QStringList{"ok"} << std::optional<int>(3) << 9;
        // The second rule for the same name, compared ignoring case, is skipped with one warning;
        // the first, P02, keeps index 1.
        QTest::newRow("second rule for one application") << "rule=P02 a\nrule=P07 A\n" << QStringList{"a"}
                                                         << std::optional<int>(1) << 1;
        // Two warnings, one for the first line and one for the rule whose name holds a control
        // character, so "x" matches nothing.
        QTest::newRow("binary garbage") << QString::fromLatin1("\x01\x02=\xff\nrule=P01 \x07x\n") << QStringList{"x"}
                                        << none() << 2;
    }
    void profileFor()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, window);
        QFETCH(std::optional<int>, profile);
        QFETCH(int, warnings);
        QStringList got;
        // parse puts each warning it raises into got.
        const Rules rules = autoprofile::parse(file, &got);
        QCOMPARE(rules.profileFor(window), profile);
        QCOMPARE(got.size(), warnings);
    }

    void profileNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        // count is the number of profiles; the result is the zero-based index.
        QTest::addColumn<std::optional<int>>("profile");
        QTest::newRow("P01") << "P01" << 10 << std::optional<int>(0);
        QTest::newRow("p10") << "p10" << 10 << std::optional<int>(9);
        // Bare digits are zero-based indexes, accepted only up to 9; "10" is refused.
        QTest::newRow("0") << "0" << 10 << std::optional<int>(0);
        QTest::newRow("9") << "9" << 10 << std::optional<int>(9);
        QTest::newRow("P11") << "P11" << 10 << none();
        QTest::newRow("P00") << "P00" << 10 << none();
        // The P form needs exactly two digits.
        QTest::newRow("P1") << "P1" << 10 << none();
        QTest::newRow("10") << "10" << 10 << none();
        QTest::newRow("-1") << "-1" << 10 << none();
        // P05 needs five profiles, so with four it is refused.
        QTest::newRow("P05 of 4 profiles") << "P05" << 4 << none();
        QTest::newRow("P+1") << "P+1" << 10 << none();
        QTest::newRow("empty") << "" << 10 << none();
    }
    void profileNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(std::optional<int>, profile);
        QCOMPARE(autoprofile::parseProfile(text, count), profile);
    }

    // What save() writes, load() reads back the same; a missing file is no rules.
    void fileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = autoprofile::rulesPath(dir.path());
        QStringList warnings;
        // A missing file gives the defaults, enabled with no no-match profile, and no warning.
        const Rules missing = autoprofile::load(path, &warnings);
        QVERIFY(missing.rules.isEmpty());
        QVERIFY(missing.enabled);
        QVERIFY(!missing.noMatch);
        QVERIFY(warnings.isEmpty());

        Rules rules;
        rules.enabled = false;
        rules.noMatch = 6;
        rules.set(QStringLiteral("Google Chrome"), 2);
        rules.set(QStringLiteral("steam"), 9);
        rules.set(QStringLiteral("STEAM"), 4);   // the same application: its rule changes in place
        QCOMPARE(rules.rules.size(), 2);
        QVERIFY(autoprofile::save(path, rules));   // makes modules/setting/
        const Rules back = autoprofile::load(path, &warnings);
        QVERIFY(warnings.isEmpty());
        QVERIFY(back == rules);
        // The STEAM update kept the rule at steam's first position, now with profile 4.
        QCOMPARE(back.rules.at(1).profile, 4);
    }

    // Names that a line of the file could not give back unchanged are refused.
    void applicationNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "firefox" << true;
        QTest::newRow("inner space") << "Google Chrome" << true;
        QTest::newRow("app id") << "org.kde.konsole" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading space") << " a" << false;
        QTest::newRow("trailing tab") << "a\t" << false;
        QTest::newRow("line feed") << "a\nb" << false;
        QTest::newRow("carriage return") << "a\rb" << false;
        QTest::newRow("line separator at the end") << QStringLiteral("a\u2028") << false;
        QTest::newRow("paragraph separator inside") << QStringLiteral("a\u2029b") << false;
        QTest::newRow("no-break space at the end") << QStringLiteral("a\u00a0") << false;
        // 255 characters is the longest name accepted.
        QTest::newRow("255 characters") << QString(255, 'x') << true;
        QTest::newRow("256 characters") << QString(256, 'x') << false;
    }
    void applicationNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(autoprofile::isValidApplication(name), valid);
        if (valid) {
            Rules rules;
            rules.set(name, 1);
            // Each valid name survives toText followed by parse unchanged.
            QVERIFY(autoprofile::parse(rules.toText()) == rules);
        }
    }

    // A file too large to be rules is not read into memory.
    void oversizedFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rules.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("rule=P02 a\n");
        // 2 << 20 is 2,097,152 bytes, appended after a valid rule.
        f.write(QByteArray(2 << 20, 'x'));
        f.close();
        QStringList warnings;
        // Even the valid first line is not taken: the whole file is refused, with one warning.
        QVERIFY(autoprofile::load(path, &warnings).rules.isEmpty());
        QCOMPARE(warnings.size(), 1);
    }
};

// No QApplication is created, since rules parsing needs none.
QTEST_APPLESS_MAIN(TstRules)
#include "tst_rules.moc"
