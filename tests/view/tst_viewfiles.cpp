// Profile files, application configuration, languages, hardware definition,
// key name table, sounds and the queued root calls.
#include "viewfixture.h"

#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QProcess>
#include <QQmlContext>
#include <QQuickItem>

using namespace viewtest;

namespace {

// Three profiles and two six-value lines in layout group 1. The second line's name is given as raw
// UTF-8 bytes, so the test can check that a non-ASCII name comes through loadHWDef intact.
const QByteArray kHwDef =
    "[common]\nkbLayoutType=1\nmaxProfile=3\nmaxMacro=8\n"
    "[1]\ntotal_HW=2\ntotal_FW=128\n"
    "1=10, 20, 1, Esc, 0, 41\n"
    "2=30, 20, 2, \xc3\x84\xe2\x82\xac\xe4\xb8\xad, 5, 58\n";

// 21 colours and 7 LED types. Reset copies this file, and loadDefaultProfile reads from it.
const QByteArray kDefaultProfile =
    "[color]\ncolor=255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 255, 0, 255, 0, 255, 255, 255, 255, 255\n"
    "ledType=1, 4, 2, 0, 0, 0, 0\n";

// [vendor]/extra is not a key the view uses; it shows that an import copies the whole file,
// unknown keys included.
const QByteArray kExported = "[color]\nledType=9, 9, 9, 9, 9, 9, 9\n[vendor]\nextra=kept\n";

} // namespace

class TestViewFiles : public QObject
{
    Q_OBJECT
private slots:
    // The view is not built here. Each test writes its own files first and then calls start(),
    // because the view reads them when it is made.
    void init()
    {
        modules = std::make_unique<ModulesDir>();
        modules->write(QStringLiteral("setting/HWDef.bin"), kHwDef);
        modules->write(QStringLiteral("setting/pD.bin"), kDefaultProfile);
    }
    void cleanup()
    {
        // The view goes before the folder, so flushes at destruction still land in it.
        t.reset();
        modules.reset();
    }

    // ---------------------------------------------------------- profiles

    void exportCopiesTheIndexedFile_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("profile 0 -> p1, new target") << 0 << false;
        QTest::newRow("profile 2 -> p3, replaces target") << 2 << true;
    }
    // Profile n is stored in p(n+1).bin. The content carries the index, so copying the wrong file
    // would show.
    void exportCopiesTheIndexedFile()
    {
        QFETCH(int, profile);
        QFETCH(bool, targetExists);
        const QByteArray content = "[color]\nledType=" + QByteArray::number(profile) + "\n";
        modules->write(QStringLiteral("setting/p%1.bin").arg(profile + 1), content);
        if (targetExists)
            modules->write(QStringLiteral("out.pf"), "old");
        start();
        FakeDialogs dialogs;
        // The next file dialog returns this path.
        FakeDialogs::nextPath = modules->path(QStringLiteral("out.pf"));
        t->view->saveProfile(profile);
        QCOMPARE(FakeDialogs::lastCaption, QStringLiteral("Save File"));
        QCOMPARE(FakeDialogs::lastFilter, QStringLiteral("Profile(*.pf)"));
        // The target must hold the profile file byte for byte, even where an older file stood.
        QCOMPARE(modules->read(QStringLiteral("out.pf")), content);
    }

    // The export copies the file on disk, so stores still pending reach it first.
    void exportIncludesPendingStores()
    {
        start();
        // 21 colours of 40 are stored but not yet synced to p1.bin.
        t->view->ui_30H_SetColor(QVariantList(21, 40));
        FakeDialogs dialogs;
        FakeDialogs::nextPath = modules->path(QStringLiteral("out.pf"));
        t->view->saveProfile(0);
        // "40, 40" appears only if the pending store was written to p1.bin before the copy.
        QVERIFY(modules->read(QStringLiteral("out.pf")).contains("40, 40"));
    }

    void exportCancelledOrMissingSourceKeepsTarget_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("profile file absent") << false;
    }
    void exportCancelledOrMissingSourceKeepsTarget()
    {
        QFETCH(bool, cancel);
        modules->write(QStringLiteral("out.pf"), "old");
        start();
        FakeDialogs dialogs;
        // An empty path stands for a cancelled dialog. In the other row, profile 1's p2.bin was
        // never written, because init writes only pD.bin.
        FakeDialogs::nextPath = cancel ? QString() : modules->path(QStringLiteral("out.pf"));
        t->view->saveProfile(1);
        // In both cases the earlier target stays as it was.
        QCOMPARE(modules->read(QStringLiteral("out.pf")), QByteArray("old"));
    }

    // Import and reset put a new settings object at the same position over the
    // same file; keys unknown to the program survive.
    void importAndReset_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("firstLed");
        QTest::newRow("import") << false << kExported << "9";
        QTest::newRow("reset") << true << kDefaultProfile << "1";
    }
    void importAndReset()
    {
        QFETCH(bool, reset);
        QFETCH(QByteArray, expected);
        QFETCH(QString, firstLed);
        // p2.bin starts with 5s, so both the import and the reset must replace them.
        modules->write(QStringLiteral("setting/p2.bin"), "[color]\nledType=5, 5, 5, 5, 5, 5, 5\n");
        modules->write(QStringLiteral("in.pf"), kExported);
        start();
        // A marker on the old object: a freshly made settings object has an empty objectName.
        t->view->profiles.at(1)->setObjectName(QStringLiteral("old"));
        FakeDialogs dialogs;
        FakeDialogs::nextPath = modules->path(QStringLiteral("in.pf"));
        if (reset)
            t->view->resetProfile(1);
        else
            t->view->loadProfile(1);
        QCOMPARE(t->view->profiles.size(), 3);
        QCOMPARE(t->view->profiles.at(1)->objectName(), QString());
        // The new object sits at the same position and uses the same file name, p2.bin.
        QCOMPARE(QFileInfo(t->view->profiles.at(1)->fileName()).fileName(), QStringLiteral("p2.bin"));
        // The file ends up as the import source or the default profile, byte for byte.
        QCOMPARE(modules->read(QStringLiteral("setting/p2.bin")), expected);
        // Pointing the current profile at position 1 makes the getter read the replaced object.
        t->view->curProfile = 1;
        QCOMPARE(t->view->ui_88H_GetLEDType().value(0).toString(), firstLed);
        // The unknown key can be read through the new object.
        if (!reset)
            QCOMPARE(t->view->profiles.at(1)->value(QStringLiteral("vendor/extra")).toString(), QStringLiteral("kept"));
    }

    // Stores made through the replaced object must not reach the new file,
    // not even when the view goes and its settings objects are flushed.
    void importDropsPendingStoresOfTheOldObject()
    {
        modules->write(QStringLiteral("in.pf"), kExported);
        start();
        t->view->ui_30H_SetColor(QVariantList(21, 40));    // pending in profile 0
        FakeDialogs dialogs;
        FakeDialogs::nextPath = modules->path(QStringLiteral("in.pf"));
        t->view->loadProfile(0);
        // Destroying the view flushes its settings objects; the old object's 40s must not land in
        // p1.bin.
        t.reset();
        QCOMPARE(modules->read(QStringLiteral("setting/p1.bin")), kExported);
    }

    // A pending store written just before the replacement leaves a file of the
    // same size within the same clock tick; the new object must read the new content.
    void sameSizeReplacementsAreSeen()
    {
        // The pending x has the same length as the default's 1, so the file written from the
        // pending value and the copied default have the same size. Sixty rounds give many chances
        // for both writes to fall in one timestamp tick.
        modules->write(QStringLiteral("setting/pD.bin"), "[color]\nledType=1\n");
        start();
        t->view->curProfile = 0;
        for (int i = 0; i < 60; ++i) {
            t->view->profiles.at(0)->setValue(QStringLiteral("color/ledType"), QStringLiteral("x"));
            t->view->resetProfile(0);
            // Every round must read the copied default's 1, never the stale x.
            QCOMPARE(t->view->ui_88H_GetLEDType().value(0).toString(), QStringLiteral("1"));
        }
    }

    void failedReplacementKeepsOldFile_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("reset");
        QTest::newRow("import of a missing file") << "nothere.pf" << false;
        QTest::newRow("import of a folder") << "setting" << false;
        QTest::newRow("reset without default profile") << "" << true;
        QTest::newRow("cancelled import") << "" << false;
    }
    void failedReplacementKeepsOldFile()
    {
        QFETCH(QString, source);
        QFETCH(bool, reset);
        const QByteArray old = "[color]\nledType=5, 5, 5, 5, 5, 5, 5\n";
        modules->write(QStringLiteral("setting/p1.bin"), old);
        if (reset)
            QFile::remove(modules->path(QStringLiteral("setting/pD.bin")));
        start();
        t->view->profiles.at(0)->setObjectName(QStringLiteral("old"));
        FakeDialogs dialogs;
        FakeDialogs::nextPath = source.isEmpty() ? QString() : modules->path(source);
        if (reset)
            t->view->resetProfile(0);
        else
            t->view->loadProfile(0);
        // The marker is still there, so the old object was kept.
        QCOMPARE(t->view->profiles.at(0)->objectName(), QStringLiteral("old"));
        QCOMPARE(modules->read(QStringLiteral("setting/p1.bin")), old);
        // The old file is still read: seven LED type values.
        QCOMPARE(t->view->ui_88H_GetLEDType().size(), 7);
    }

    void profileIndexOutOfRange_data()
    {
        QTest::addColumn<int>("profile");
        // 3 is one past the three profiles.
        QTest::newRow("negative") << -1;
        QTest::newRow("past the list") << 3;
        QTest::newRow("far past") << 255;
    }
    void profileIndexOutOfRange()
    {
        QFETCH(int, profile);
        modules->write(QStringLiteral("in.pf"), kExported);
        start();
        FakeDialogs dialogs;
        FakeDialogs::nextPath = modules->path(QStringLiteral("in.pf"));
        t->view->loadProfile(profile);
        t->view->resetProfile(profile);
        t->view->saveProfile(profile);
        QCOMPARE(t->view->profiles.size(), 3);
        // No caption was recorded, so none of the three calls opened a dialog.
        QCOMPARE(FakeDialogs::lastCaption, QString());
    }

    void loadDefaultProfile()
    {
        start();
        // A list value comes back as a QStringList of the default's 21 colours, beginning with
        // 255.
        const QVariant colours = t->view->loadDefaultProfile(QStringLiteral("color/color"));
        QCOMPARE(colours.typeId(), int(QMetaType::QStringList));
        QCOMPARE(colours.toStringList().size(), 21);
        QCOMPARE(colours.toStringList().at(0), QStringLiteral("255"));
        // A missing key and an empty key both give an invalid QVariant.
        QVERIFY(!t->view->loadDefaultProfile(QStringLiteral("color/none")).isValid());
        QVERIFY(!t->view->loadDefaultProfile(QString()).isValid());
    }

    // ---------------------------------------------------------- configuration

    void loadApConfigFillsMissingWithZero()
    {
        // total=2, but only key 0 is present.
        modules->write(QStringLiteral("setting/apConfig.bin"), "[common]\ntotal=2\n0=1\n");
        start();
        const QVariantList list = t->view->loadApConfig();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).toString(), QStringLiteral("1"));
        // The absent entry 1 is filled with 0.
        QCOMPARE(list.at(1).toInt(), 0);
    }

    void saveLongerThenShorter()
    {
        start();
        QVariantList values;
        // Thirty-two values, 0 to 62.
        for (int i = 0; i < 32; ++i)
            values.append(i * 2);
        t->view->saveApConfig(values);
        // The second save is shorter and mixes an int, a bool and a string.
        t->view->saveApConfig({7, true, QStringLiteral("file:/x.png")});
        const QVariantList list = t->view->loadApConfig();
        // total decides the length: three entries, not thirty-two.
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).toInt(), 7);
        t->view->apConfig->sync();
        const QByteArray file = modules->read(QStringLiteral("setting/apConfig.bin"));
        QVERIFY(file.contains("total=3"));
        // 31=62 from the first save stays on disk, but it lies beyond total=3 and is not read.
        QVERIFY(file.contains("31=62"));
    }

    void loadApConfigHugeOrBadTotal_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("size");
        // An absent file, a negative total and a non-number all give 0 entries; a huge total is
        // capped at datafiles::kMaxCount.
        QTest::newRow("absent file") << QByteArray() << 0;
        QTest::newRow("negative") << QByteArray("[common]\ntotal=-5\n") << 0;
        QTest::newRow("not a number") << QByteArray("[common]\ntotal=abc\n") << 0;
        QTest::newRow("huge") << QByteArray("[common]\ntotal=999999999\n") << datafiles::kMaxCount;
    }
    void loadApConfigHugeOrBadTotal()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, size);
        if (!content.isEmpty())
            modules->write(QStringLiteral("setting/apConfig.bin"), content);
        start();
        QCOMPARE(t->view->loadApConfig().size(), size);
    }

    void resetApconfig_data()
    {
        QTest::addColumn<bool>("haveDefault");
        QTest::newRow("default present") << true;
        QTest::newRow("default missing keeps the old file") << false;
    }
    void resetApconfig()
    {
        QFETCH(bool, haveDefault);
        modules->write(QStringLiteral("setting/apConfig.bin"), "[common]\ntotal=1\n0=old\n");
        if (haveDefault)
            modules->write(QStringLiteral("setting/apConfigD.bin"), "[common]\ntotal=1\n0=default\n");
        start();
        // A pending store that is not yet synced, made before the reset.
        t->view->saveApConfig({QStringLiteral("pending")});
        t->view->resetApconfig();
        const QString expected = haveDefault ? "default" : "pending";
        QCOMPARE(t->view->loadApConfig().value(0).toString(), expected);
        // Destroying the view flushes. With a default present, the file holds the default and the
        // pending store is dropped; without one, the pending value is written out.
        t.reset();
        QVERIFY(modules->read(QStringLiteral("setting/apConfig.bin")).contains(expected.toLatin1()));
    }

    void globalData()
    {
        start();
        // An unset key gives an invalid value. Storing under an empty key leaves nothing that can
        // be read back.
        QVERIFY(!t->view->getGlobalData(QStringLiteral("macro/5")).isValid());
        t->view->setGlobalInt(QStringLiteral("macro/5"), 3);
        QCOMPARE(t->view->getGlobalData(QStringLiteral("macro/5")).toInt(), 3);
        t->view->setGlobalInt(QString(), 3);
        QVERIFY(!t->view->getGlobalData(QString()).isValid());
    }

    void skinShow_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("shown");
        // The skin choice shows only with two or more folders under img. Files there do not count,
        // and a missing img folder gives false.
        QTest::newRow("one skin") << QStringList{"skin1"} << false;
        QTest::newRow("two skins") << QStringList{"skin1", "skin2"} << true;
        QTest::newRow("no img folder") << QStringList{"-"} << false;
    }
    void skinShow()
    {
        QFETCH(QStringList, folders);
        QFETCH(bool, shown);
        for (const QString &f : folders) {
            // "-" stands for removing the img folder entirely.
            if (f == "-")
                QDir(modules->path(QStringLiteral("img"))).removeRecursively();
            else
                QDir().mkpath(modules->path(QStringLiteral("img/") + f));
        }
        modules->write(QStringLiteral("img/file.png"), "x");   // files do not count
        start();
        QCOMPARE(t->view->getIsSkinShow(), shown);
    }

    // ---------------------------------------------------------- languages

    void chkLanguages_data()
    {
        // Keys are display names. QVariantMap orders them by QString comparison, which puts Latin
        // before Cyrillic before the CJK scripts before Hangul. Values are the six digits from
        // each file name.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("codes");
        // Each language in its own tongue and script, sorted by that name.
        QTest::newRow("the twelve shipped")
            << QStringList{"lang_025044.ini", "lang_025208.ini", "lang_031000.ini", "lang_037000.ini",
                           "lang_042000.ini", "lang_058000.ini", "lang_059000.ini", "lang_066000.ini",
                           "lang_090000.ini", "lang_091030.ini", "lang_096000.ini", "lang_111000.ini"}
            << QStringList{"Deutsch", "English", "Español", "Français", "Italiano", "Polski",
                           "Português (Brasil)", "Русский", "日本語", "简体中文", "繁體中文", "한국어"}
            << QStringList{"042000", "031000", "111000", "037000", "058000", "090000",
                           "091030", "096000", "059000", "025044", "025208", "066000"};
        // A country the language's name does not tell follows in brackets; a name of its own does.
        QTest::newRow("countries")
            << QStringList{"lang_031225.ini", "lang_031224.ini", "lang_091173.ini", "lang_025097.ini"}
            << QStringList{"American English", "British English", "Português europeu", "繁體中文 (中國香港特別行政區)"}
            << QStringList{"031225", "031224", "091173", "025097"};
        // Numbers without a name keep their number, so no two files share an entry.
        QTest::newRow("unknown numbers")
            << QStringList{"lang_900000.ini", "lang_066999.ini", "lang_901000.ini", "lang_066998.ini"}
            << QStringList{"UNKNOWN 900", "UNKNOWN 901", "한국어 (UNKNOWN 998)", "한국어 (UNKNOWN 999)"}
            << QStringList{"900000", "901000", "066998", "066999"};
        // Locale data without the language's or the country's own name: the English one.
        QTest::newRow("no native name")
            << QStringList{"lang_002000.ini", "lang_082044.ini", "lang_112101.ini"}
            << QStringList{"ABKHAZIAN", "Basa Sunda (INDONESIA)", "Монгол (CHINA)"}
            << QStringList{"002000", "112101", "082044"};
        // Only a lower-case lang_ prefix, exactly six digits and a lower-case .ini extension are
        // taken.
        QTest::newRow("malformed names skipped")
            << QStringList{"lang_31.ini", "lang_0310001.ini", "lang_abcdef.ini", "LANG_042000.INI", "lang_111000.ini"}
            << QStringList{"Español"} << QStringList{"111000"};
    }
    void chkLanguages()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, names);
        QFETCH(QStringList, codes);
        for (const QString &f : files)
            modules->write(QStringLiteral("i18n/") + f, "[font]\nfamily=x\n");
        start();
        const QVariantMap map = t->view->chkLanguages();
        // Keys and then values are compared in the map's own order.
        QCOMPARE(map.keys(), names);
        QStringList values;
        for (const QVariant &v : map.values())
            values.append(v.toString());
        QCOMPARE(values, codes);
    }

    // A configuration names its language by code; older ones hold the position in the
    // menu of their time (English names, sorted, without the languages added since), which
    // must still mean the same language with the new files and names installed.
    void languageCode_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("code");
        const QStringList shipped{"lang_025044.ini", "lang_025208.ini", "lang_031000.ini", "lang_037000.ini",
                                  "lang_042000.ini", "lang_058000.ini", "lang_059000.ini", "lang_066000.ini",
                                  "lang_090000.ini", "lang_091030.ini", "lang_096000.ini", "lang_111000.ini"};
        // A six-digit code comes back as given, even when no file for it is installed (031225).
        QTest::newRow("code") << shipped << "096000" << "096000";
        QTest::newRow("code not installed") << shipped << "031225" << "031225";
        // A lone number is an old menu position: 0, 1, 3 and 5 map as shown, 6 is past that menu,
        // and negatives give "".
        QTest::newRow("old position 0: CHINESE (Simp)") << shipped << "0" << "025044";
        QTest::newRow("old position 1: ENGLISH") << shipped << "1" << "031000";
        QTest::newRow("old position 3: GERMAN") << shipped << "3" << "042000";
        QTest::newRow("old position 5: SPANISH") << shipped << "5" << "111000";
        QTest::newRow("old position beyond") << shipped << "6" << "";
        QTest::newRow("negative") << shipped << "-1" << "";
        // Neither a code nor a position, and the empty string, both give "".
        QTest::newRow("neither") << shipped << "ENGLISH" << "";
        QTest::newRow("empty") << shipped << "" << "";
        // A file the user had added counted in the old menu too.
        QTest::newRow("user's own file counted")
            << (QStringList(shipped) << "lang_031225.ini") << "2" << "031225";
    }
    void languageCode()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, stored);
        QFETCH(QString, code);
        for (const QString &f : files)
            modules->write(QStringLiteral("i18n/") + f, "[font]\nfamily=x\n");
        start();
        QCOMPARE(t->view->languageCode(stored), code);
    }

    // msg/0 to msg/18, all absent.
    static QStringList noMessages() { return QStringList(19, QString()); }

    // The open and save dialogs take their titles (msg/14, msg/15) and the names
    // in their file-type filters (msg/17, msg/18) from the language, the built-in
    // English ones while it has none.
    void dialogCaptions_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("profiles");
        QTest::addColumn<QString>("images");
        QTest::newRow("from the language")
            << QByteArray("[msg]\n14=Ouvrir un fichier\n15=Enregistrer le fichier\n17=Profil\n18=Fichiers image\n")
            << "Ouvrir un fichier" << "Enregistrer le fichier" << "Profil(*.pf)" << "Fichiers image(*.png)";
        QTest::newRow("none in the language")
            << QByteArray("[msg]\n0=x\n") << "Open File" << "Save File" << "Profile(*.pf)" << "Image Files(*.png)";
    }
    void dialogCaptions()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, open);
        QFETCH(QString, save);
        QFETCH(QString, profiles);
        QFETCH(QString, images);
        // The language file is loaded through getGlobalStrings before the dialogs open.
        modules->write(QStringLiteral("i18n/lang_037000.ini"), language);
        start();
        FakeDialogs dialogs;
        t->view->getGlobalStrings(QStringLiteral("037000"));
        // Each filter is the language's name followed by the fixed pattern, such as "(*.pf)".
        t->view->loadProfile(0);
        QCOMPARE(FakeDialogs::lastCaption, open);
        QCOMPARE(FakeDialogs::lastFilter, profiles);
        t->view->saveProfile(0);
        QCOMPARE(FakeDialogs::lastCaption, save);
        QCOMPARE(FakeDialogs::lastFilter, profiles);
        // The background picture dialog uses the open caption and the image filter.
        t->view->getCustomFilePath();
        QCOMPARE(FakeDialogs::lastCaption, open);
        QCOMPARE(FakeDialogs::lastFilter, images);
    }

    // The dialogs open in the desktop (profiles) or pictures (background)
    // folder, or in the home folder where that folder does not exist: a missing
    // one would stand in the file name field, where a save would write it.
    void dialogFolders()
    {
        // A temporary home, so that the desktop and pictures folders are known not to exist at
        // first.
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // The configuration folder is moved into the temporary home, so the user's own folder
        // settings are not read.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config"));
        start();
        FakeDialogs dialogs;
        // Neither folder exists yet, so both dialogs open in the home folder.
        t->view->saveProfile(0);
        const QString saveFolder = FakeDialogs::lastFolder;
        t->view->getCustomFilePath();
        const QString pictureFolder = FakeDialogs::lastFolder;
        // Once the folders exist, the next two dialogs open in them.
        QDir(home.path()).mkpath("Desktop");
        QDir(home.path()).mkpath("Pictures");
        t->view->loadProfile(0);
        const QString loadFolder = FakeDialogs::lastFolder;
        t->view->getCustomFilePath();
        // The environment is restored before any QCOMPARE, because a failing QCOMPARE returns at
        // once and would leave it changed for later tests; a null value means the variable was
        // unset.
        for (const auto &[name, value] : {std::pair{"HOME", oldHome}, std::pair{"XDG_CONFIG_HOME", oldConfig}})
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        QCOMPARE(saveFolder, home.path());
        QCOMPARE(pictureFolder, home.path());
        QCOMPARE(loadFolder, home.path() + "/Desktop");
        QCOMPARE(FakeDialogs::lastFolder, home.path() + "/Pictures");
    }

    void getGlobalStrings_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<QStringList>("messages");
        // result[0] is font/family, followed by strings 1 to total, with a missing string 2 as "".
        // A quoted value keeps its comma. msgStrings holds msg/0 to msg/18, and the quoted message
        // keeps its trailing space.
        QTest::newRow("three strings")
            << "031000"
            << QByteArray("[font]\nfamily=Sans\ntotal=3\n[strings]\n1=One\n3=\"Three, with comma\"\n"
                          "[msg]\n0=Too long\n1=Macro\n2=Picture\n3=\"Cannot open \"\n")
            << QStringList{"Sans", "One", "", "Three, with comma"}
            << (QStringList{"Too long", "Macro", "Picture", "Cannot open "} << noMessages().mid(4));
        // Unquoted, QSettings reads "a, b" as a list; the view joins it back with ", ".
        QTest::newRow("unquoted comma joined")
            << "031000" << QByteArray("[font]\ntotal=1\n[strings]\n1=a, b\n")
            << QStringList{"", "a, b"} << noMessages();
        // With no file, the result is one empty family entry and all messages are empty.
        QTest::newRow("missing file") << "025044" << QByteArray() << QStringList{""}
                                      << noMessages();
        // A code holding a path gives only the empty family; the total=2 written to
        // lang_031000.ini is never seen.
        QTest::newRow("path in the code") << "../setting/HWDef" << QByteArray("[font]\ntotal=2\n")
                                          << QStringList{""} << noMessages();
    }
    void getGlobalStrings()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, result);
        QFETCH(QStringList, messages);
        if (!content.isEmpty())
            modules->write(QStringLiteral("i18n/lang_031000.ini"), content);
        start();
        QCOMPARE(t->view->getGlobalStrings(code), result);
        QCOMPARE(t->view->msgStrings, messages);
    }

    // Qt's own texts (the warning's buttons, the file dialogs) switch with the language;
    // English removes the translation again.
    void qtTextsFollowTheLanguage()
    {
        // Minimal language files: the test is about Qt's own translation, not the program's
        // strings.
        for (const char *code : {"096000", "066000", "025208", "031000"})
            modules->write(QStringLiteral("i18n/lang_%1.ini").arg(QLatin1String(code)), "[font]\ntotal=0\n");
        start();
        // Qt's own text for the platform theme's Cancel button, which shows which translation is
        // installed.
        const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        t->view->getGlobalStrings(QStringLiteral("096000"));
        QCOMPARE(cancel(), QStringLiteral("Отмена"));
        t->view->getGlobalStrings(QStringLiteral("066000"));
        QCOMPARE(cancel(), QStringLiteral("취소"));
        t->view->getGlobalStrings(QStringLiteral("025208"));
        QCOMPARE(cancel(), QStringLiteral("取消"));
        t->view->getGlobalStrings(QStringLiteral("031000"));
        // English removes the translation, so the untranslated text is back.
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }

    void getGlobalStringsHugeTotal()
    {
        modules->write(QStringLiteral("i18n/lang_031000.ini"), "[font]\ntotal=999999999\n");
        start();
        // kMaxCount strings plus the font family entry.
        QCOMPARE(t->view->getGlobalStrings(QStringLiteral("031000")).size(), datafiles::kMaxCount + 1);
    }

    void customFilePath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("languageLoaded");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("warnings");
        // warnings holds a title and then a text. With the language loaded they come from msg/2
        // and from msg/3 followed by the path; before any language, built-in English texts are
        // used.
        QTest::newRow("readable") << "pic.png" << true << "pic.png" << QStringList();
        QTest::newRow("cancelled") << "" << true << "" << QStringList();
        QTest::newRow("unreadable") << "gone.png" << true << ""
                                    << QStringList{"Picture", "Cannot open gone.png"};
        QTest::newRow("unreadable before any language") << "gone.png" << false << ""
                                    << QStringList{"Background picture", "The picture cannot be opened: gone.png"};
    }
    void customFilePath()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, languageLoaded);
        QFETCH(QString, result);
        QFETCH(QStringList, warnings);
        // pic.png exists; gone.png is never written, so it cannot be opened.
        modules->write(QStringLiteral("pic.png"), "png");
        modules->write(QStringLiteral("i18n/lang_031000.ini"), "[msg]\n2=Picture\n3=\"Cannot open \"\n");
        start();
        if (languageLoaded)
            t->view->getGlobalStrings(QStringLiteral("031000"));
        FakeDialogs dialogs;
        // Relative to the program folder, so the texts stay short.
        const QString prefix = QStringLiteral("./modules/");
        FakeDialogs::nextPath = chosen.isEmpty() ? QString() : prefix + chosen;
        const QString got = t->view->getCustomFilePath();
        QCOMPARE(got, result.isEmpty() ? QString() : prefix + result);
        // The expected texts name the file with the same relative path the dialog returned.
        for (QString &w : warnings)
            w.replace(QStringLiteral("gone.png"), prefix + QStringLiteral("gone.png"));
        QCOMPARE(FakeDialogs::warnings, warnings);
        QCOMPARE(FakeDialogs::lastCaption, QStringLiteral("Open File"));
        QCOMPARE(FakeDialogs::lastFilter, QStringLiteral("Image Files(*.png)"));
    }

    // The notice for a keyboard that may not be opened: in the language loaded
    // last, in English before any, always with the fix.
    void keyboardAccessNotice_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The \n written in the ini becomes a real line break in the text.
        QTest::newRow("language loaded")
            << QByteArray("[msg]\n4=NO ACCESS\n5=\"Install the rule,\\nthen reload it.\"\n")
            << "NO ACCESS" << "Install the rule,\nthen reload it.";
        // Without msg/4 and msg/5, the built-in English notice is used, and it names udevadm.
        QTest::newRow("language without the notice")
            << QByteArray("[msg]\n0=Too long\n") << "Keyboard access denied" << "udevadm";
        QTest::newRow("no language loaded") << QByteArray() << "Keyboard access denied" << "udevadm";
    }
    void keyboardAccessNotice()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        if (!language.isEmpty())
            modules->write(QStringLiteral("i18n/lang_031000.ini"), language);
        start();
        if (!language.isEmpty())
            t->view->getGlobalStrings(QStringLiteral("031000"));
        FakeDialogs dialogs;
        t->view->warnKeyboardAccessDenied();
        // Exactly one warning: its title followed by its text.
        QCOMPARE(FakeDialogs::warnings.size(), 2);
        QCOMPARE(FakeDialogs::warnings.at(0), title);
        QVERIFY2(FakeDialogs::warnings.at(1).contains(text), qPrintable(FakeDialogs::warnings.at(1)));
        // The English fallback also names the rule file.
        if (text == QLatin1String("udevadm"))
            QVERIFY(FakeDialogs::warnings.at(1).contains(QLatin1String("70-k3-keyboard.rules")));
    }

    // ---------------------------------------------------------- hardware definition

    void hardwareCommonClamps_data()
    {
        QTest::addColumn<QByteArray>("common");
        QTest::addColumn<int>("profiles");
        QTest::addColumn<int>("macros");
        QTest::addColumn<int>("layout");
        // maxProfile is capped at 10 and maxMacro at 255. kbLayoutType keeps its low byte, so 258
        // gives 2. Negatives and garbage give 0, huge numbers hit the caps, and an absent layout
        // type gives 0.
        QTest::newRow("12 profiles -> 10") << QByteArray("maxProfile=12\nmaxMacro=300\nkbLayoutType=258") << 10 << 255 << 2;
        QTest::newRow("10 stays") << QByteArray("maxProfile=10\nmaxMacro=254\nkbLayoutType=1") << 10 << 254 << 1;
        QTest::newRow("3 stays") << QByteArray("maxProfile=3\nmaxMacro=8") << 3 << 8 << 0;
        QTest::newRow("absent") << QByteArray() << 0 << 0 << 0;
        QTest::newRow("negative and garbage") << QByteArray("maxProfile=-1\nmaxMacro=x\nkbLayoutType=-3") << 0 << 0 << 0;
        QTest::newRow("huge") << QByteArray("maxProfile=99999999999999\nmaxMacro=99999999999") << 10 << 255 << 0;
    }
    void hardwareCommonClamps()
    {
        QFETCH(QByteArray, common);
        QFETCH(int, profiles);
        QFETCH(int, macros);
        QFETCH(int, layout);
        modules->write(QStringLiteral("setting/HWDef.bin"), "[common]\n" + common + "\n");
        start();
        QCOMPARE(int(t->view->getMaxProfile()), profiles);
        // There is one settings object per profile.
        QCOMPARE(t->view->profiles.size(), profiles);
        QCOMPARE(int(t->view->maxMacro), macros);
        QCOMPARE(int(t->view->kbLayoutType), layout);
        // The last profile's file is numbered p<count>.bin.
        if (profiles > 0)
            QCOMPARE(QFileInfo(t->view->profiles.last()->fileName()).fileName(),
                     QStringLiteral("p%1.bin").arg(profiles));
    }

    void loadHWDef()
    {
        start();
        // The head holds total_HW and total_FW, followed by six values per line, so value j of
        // line i is at 2 + 6i + j. Two lines give 14 values: the name "Esc" at 5, code 41 (a UInt)
        // at 7, the second name at 11 and its position 5 at 12.
        const QVariantList def = t->view->loadHWDef();
        QCOMPARE(def.size(), 14);
        QCOMPARE(def.at(0).toInt(), 2);
        QCOMPARE(def.at(1).toInt(), 128);
        QCOMPARE(def.at(2).typeId(), int(QMetaType::Int));
        QCOMPARE(def.at(5).toString(), QStringLiteral("Esc"));
        QCOMPARE(def.at(7).typeId(), int(QMetaType::UInt));
        QCOMPARE(def.at(7).toUInt(), 41u);
        QCOMPARE(def.at(11).toString(), QString::fromUtf8("\xc3\x84\xe2\x82\xac\xe4\xb8\xad"));
        QCOMPARE(def.at(12).toInt(), 5);
    }

    // The count at position 0 always matches the keys that follow.
    void loadHWDefMalformed_data()
    {
        // The size is always 2 + 6 × count. A line with fewer than six values is not counted, a
        // total beyond the lines counts only the lines present, and total_FW is capped at 128,
        // with negatives and garbage giving 0.
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<QList<int>>("head");
        QTest::addColumn<int>("size");
        QTest::newRow("absent group") << QByteArray() << QList<int>{0, 0} << 2;
        QTest::newRow("total larger than entries")
            << QByteArray("total_HW=5\ntotal_FW=128\n1=1, 2, 3, A, 4, 5\n") << QList<int>{1, 128} << 8;
        QTest::newRow("entry with fewer than six values")
            << QByteArray("total_HW=2\ntotal_FW=16\n1=1, 2, 3\n2=1, 2, 3, B, 4, 5\n") << QList<int>{1, 16} << 8;
        QTest::newRow("huge counts")
            << QByteArray("total_HW=999999999\ntotal_FW=999999999\n1=1, 2, 3, A, 4, 5\n") << QList<int>{1, 128} << 8;
        QTest::newRow("garbage counts") << QByteArray("total_HW=x\ntotal_FW=-4\n") << QList<int>{0, 0} << 2;
    }
    void loadHWDefMalformed()
    {
        QFETCH(QByteArray, layout);
        QFETCH(QList<int>, head);
        QFETCH(int, size);
        // maxProfile=1 and layout 1, so group [1] is the one read.
        modules->write(QStringLiteral("setting/HWDef.bin"),
                       "[common]\nkbLayoutType=1\nmaxProfile=1\n[1]\n" + layout);
        start();
        const QVariantList def = t->view->loadHWDef();
        QCOMPARE(def.size(), size);
        QCOMPARE(QList<int>({def.at(0).toInt(), def.at(1).toInt()}), head);
    }

    void usbCodeMapPairs_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("codes");
        // Names and codes are paired up to the shorter list. For a repeated name the later code
        // wins. A code keeps its low 8 bits (260 → 4), and a non-number gives 0.
        QTest::newRow("shorter code list") << QByteArray("usbStr=Q, W, E\nusbCode=20, 26\n")
                                           << QStringList{"Q", "W"} << QList<int>{20, 26};
        QTest::newRow("later pair wins") << QByteArray("usbStr=X, X\nusbCode=1, 2\n")
                                         << QStringList{"X"} << QList<int>{2};
        QTest::newRow("one element each") << QByteArray("usbStr=A\nusbCode=4\n")
                                          << QStringList{"A"} << QList<int>{4};
        QTest::newRow("low 8 bits") << QByteArray("usbStr=A, B\nusbCode=260, x\n")
                                    << QStringList{"A", "B"} << QList<int>{4, 0};
        QTest::newRow("absent") << QByteArray() << QStringList() << QList<int>();
    }
    void usbCodeMapPairs()
    {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, codes);
        if (!table.isEmpty())
            modules->write(QStringLiteral("setting/KeyCodeDef.bin"), "[common]\n" + table);
        start();
        // The name-to-code map is filled during syncFW, so it is read only after this call.
        t->view->syncFW();
        QCOMPARE(t->view->usbCodeMap.keys(), names);
        QList<int> got;
        for (uchar c : t->view->usbCodeMap.values())
            got.append(c);
        QCOMPARE(got, codes);
        // With no table, both raw lists come back empty as well.
        if (table.isEmpty())
            QVERIFY(t->view->loadUsbStr().isEmpty() && t->view->loadUsbCode().isEmpty());
    }

    // ---------------------------------------------------------- sounds, lifecycle

    void sounds_data()
    {
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("player");    // the player that must have a file afterwards, -1 none
        // Index 5 plays nothing. With the sound off, index plays are ignored, but the background
        // still plays. The end of sound 1 or of the music starts the music on player 0; the end of
        // sound 2 does nothing.
        QTest::newRow("index 5 ignored") << true << "5" << -1;
        QTest::newRow("index 0 with sound off ignored") << false << "0" << -1;
        QTest::newRow("index 3 with sound off ignored") << false << "3" << -1;
        QTest::newRow("index 0 plays the music") << true << "0" << 0;
        QTest::newRow("index 4 on its player") << true << "4" << 4;
        QTest::newRow("background regardless of sound off") << false << "background" << 0;
        QTest::newRow("end of the start-up sound starts the music") << false << "end1" << 0;
        QTest::newRow("end of the music starts it again") << false << "end0" << 0;
        QTest::newRow("end of another sound does nothing") << true << "end2" << -1;
    }
    void sounds()
    {
        QFETCH(bool, audio);
        QFETCH(QString, action);
        QFETCH(int, player);
        start();
        myQQuickView &v = *t->view;
        // No player, hence no multimedia back end, before a sound is needed.
        for (QMediaPlayer *p : v.media)
            QVERIFY(!p);
        v.setEnableAudio(audio);
        if (action == "background")
            v.playMedia_Background();
        else if (action.startsWith("end"))
            emit v.player(action.mid(3).toInt())->mediaStatusChanged(QMediaPlayer::EndOfMedia);
        else
            v.playMedia_Index(uchar(action.toInt()));
        // Player 0 plays 00.mp3, player n plays 0n.wav; every other player must have no file.
        for (int i = 0; i < myQQuickView::kMediaCount; ++i) {
            const QString file = v.media[i] ? v.media[i]->source().fileName() : QString();
            QCOMPARE(file, i == player ? (i == 0 ? QStringLiteral("00.mp3") : QStringLiteral("0%1.wav").arg(i)) : QString());
        }
        // clearAllMedia leaves each player that exists with an empty source.
        v.clearAllMedia();
        for (QMediaPlayer *p : v.media)
            QVERIFY(!p || p->source().isEmpty());
    }

    // Made once the window has opened, the players wait for no sound; with the
    // sound off none is made, so the multimedia back end is never loaded.
    void prepareMediaOnlyWithSound()
    {
        // Both settings are tested in one run, with a fresh view for each.
        for (bool audio : {false, true}) {
            start();
            myQQuickView &v = *t->view;
            v.setEnableAudio(audio);
            v.prepareMedia();
            for (QMediaPlayer *p : v.media)
                QCOMPARE(p != nullptr, audio);
        }
    }

    // Guards a hang: replacing the source of a player whose last load is still
    // in flight can deadlock the GStreamer backend, so a sound played again
    // (quick clicks) keeps its loaded file and only restarts.
    void soundReplayKeepsItsFile()
    {
        start();
        myQQuickView &v = *t->view;
        v.setEnableAudio(true);
        for (int index : {0, 2}) {
            // One spy per player counts its source loads.
            QSignalSpy loads(v.player(index), &QMediaPlayer::sourceChanged);
            for (int i = 0; i < 5; ++i) {
                v.playMedia_Index(uchar(index));
                // Events are handled between plays, as between quick clicks.
                QCoreApplication::processEvents();
            }
            // Five plays, but only one source load: later plays only restart the player.
            QCOMPARE(loads.count(), 1);
            QCOMPARE(v.media[index]->playbackState(), QMediaPlayer::PlayingState);
        }
        v.clearAllMedia();
    }

    // Players are made when a sound is first needed: the opening animation's
    // chime and a first click still play to their end, and the chime's end
    // starts the music.
    void soundsPlayToTheirEnd()
    {
        // Real media files are copied from the build's modules folder, so the players have
        // something decodable that actually ends.
        for (const char *file : {"00.mp3", "01.wav", "04.wav"}) {
            const QString name = QStringLiteral("media/") + QLatin1String(file);
            QVERIFY(QFile::copy(QStringLiteral(K3_MODULES_DIR "/") + name, modules->path(name)));
        }
        start();
        myQQuickView &v = *t->view;
        v.setEnableAudio(true);
        QList<int> ended;
        v.playMedia_Index(1);
        v.playMedia_Index(4);
        // The connections are made after playMedia_Index, which is when the players exist.
        for (int index : {1, 4}) {
            connect(v.media[index], &QMediaPlayer::mediaStatusChanged, this,
                    [&ended, index](QMediaPlayer::MediaStatus status) {
                        if (status == QMediaPlayer::EndOfMedia)
                            ended.append(index);
                    });
        }
        QTRY_VERIFY_WITH_TIMEOUT(ended.contains(4), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(ended.contains(1), 10000);
        // The music player exists only because the chime's end started it.
        QVERIFY(v.media[0]);
        QTRY_COMPARE(v.media[0]->playbackState(), QMediaPlayer::PlayingState);
        // A position past 0 shows the music is actually playing, not just set to play.
        QTRY_VERIFY(v.media[0]->position() > 0);
        v.clearAllMedia();
    }

    // The root's function runs from the event loop, after the slot returned.
    void rootCallsAreQueued()
    {
        // The root records each function called on it, in order.
        modules->write(QStringLiteral("root.qml"),
                       "import QtQuick\nItem { property var calls: []\n"
                       "function initUI() { calls.push('initUI') }\n"
                       "function run() { calls.push('run') }\n"
                       "function zzzMorvel() { calls.push('zzzMorvel') }\n"
                       "function detectKeyboard(d, c) { calls.push('key ' + d + ' ' + c) } }\n");
        start();
        t->view->setSource(QUrl::fromLocalFile(modules->path(QStringLiteral("root.qml"))));
        QObject *root = t->view->rootObject();
        QVERIFY(root);
        t->view->initUI();
        t->view->runUI();
        t->view->lightingChanged();
        t->view->forwardKeyboardEvent(true, 4);
        // The list is empty right after the four calls, so none of them ran synchronously.
        QVERIFY(root->property("calls").toStringList().isEmpty());
        // The order matches the order of the slots: initUI, runUI, lightingChanged,
        // forwardKeyboardEvent.
        QTRY_COMPARE(root->property("calls").toStringList(),
                     QStringList({"initUI", "run", "zzzMorvel", "key true 4"}));
        // The wait lets the queued call to the missing function run inside this test.
        t->view->forwardMouseEvent(true, 1, 2, 3);  // the root has no detectMouse: nothing happens
        QTest::qWait(10);
    }

    void updaterStartsBesideTheProgram()
    {
        // The script writes its marker relative to the working directory, the folder that holds
        // modules.
        modules->write(QStringLiteral("update/UX318.exe"), "#!/bin/sh\necho started > ./modules/update/ran\n");
        QFile::setPermissions(modules->path(QStringLiteral("update/UX318.exe")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        start();
        // Switching to device 0 starts the listener, which the updater run must stop.
        t->hid.swichCurDevice(0);   // the updater needs the keyboard to itself
        QVERIFY(t->hid.isListenerRunning());
        QElapsedTimer timer;
        timer.start();
        t->view->openUpdateExe();
        // openUpdateExe takes at least half a second before it returns.
        QVERIFY(timer.elapsed() >= 500);
        // The listener is stopped, so the updater has the keyboard to itself.
        QVERIFY(!t->hid.isListenerRunning());
        QTRY_VERIFY(modules->exists(QStringLiteral("update/ran")));
        // A finished updater leaves no process object behind.
        QTRY_VERIFY(t->view->findChildren<QProcess *>().isEmpty());
    }

    void updaterMissingDoesNothing()
    {
        start();
        // Without an updater file, no process object is left behind.
        t->view->openUpdateExe();
        QTRY_VERIFY(t->view->findChildren<QProcess *>().isEmpty());
    }

    // The documents reach the view only through the context property.
    void slotsReachableFromDocuments()
    {
        modules->write(QStringLiteral("root.qml"),
                       "import QtQuick\nItem { function go() {\n"
                       "  ui_View.setEnabled(false)\n"
                       "  return [ui_View.getMaxProfile(), ui_View.ui_80H_GetHWMode(), ui_View.ui_92H_GetUserPicture(0).length]\n"
                       "} }\n");
        start();
        // The context property is set before setSource, so the document can resolve ui_View when
        // it loads.
        t->view->rootContext()->setContextProperty(QStringLiteral("ui_View"), t->view.get());
        t->view->setSource(QUrl::fromLocalFile(modules->path(QStringLiteral("root.qml"))));
        QVERIFY(t->view->rootObject());
        QVariant result;
        QVERIFY(QMetaObject::invokeMethod(t->view->rootObject(), "go", Q_RETURN_ARG(QVariant, result)));
        QVERIFY(!t->view->isEnabled());
        // Three profiles, HW mode 1 and a 512-value picture, all reached through the document.
        QCOMPARE(result.toList(), QVariantList({3, 1, 512}));
    }

    // The files the program ships read completely through the view's readers.
    void shippedDataReadsCompletely()
    {
        // The source tree's data folder; the test is skipped when it lacks the hardware
        // definition.
        const QDir data(QStringLiteral(K3_DATA_SOURCE_DIR));
        if (!data.exists(QStringLiteral("setting/HWDef.bin")))
            QSKIP("no shipped data in this checkout");
        for (const QString &sub : {QStringLiteral("setting"), QStringLiteral("i18n")})
            for (const QString &f : QDir(data.filePath(sub)).entryList(QDir::Files)) {
                const QString target = modules->path(sub + QLatin1Char('/') + f);
                // The copy in the program folder is removed first, because QFile::copy does not
                // overwrite.
                QFile::remove(target);
                QVERIFY(QFile::copy(data.filePath(sub + QLatin1Char('/') + f), target));
            }
        start();
        myQQuickView &v = *t->view;
        QCOMPARE(v.profiles.size(), int(v.getMaxProfile()));
        const QSettings raw(modules->path(QStringLiteral("setting/HWDef.bin")), QSettings::IniFormat);
        // Both layout groups are read by switching kbLayoutType before each loadHWDef.
        for (uchar layout : {0, 1}) {
            v.kbLayoutType = layout;
            const QVariantList def = v.loadHWDef();
            QVERIFY(def.at(0).toInt() > 0);
            // Each line's position sits at 2 + 6i + 4 = 6 + 6i and must lie in 0 to 127.
            QCOMPARE(def.at(0).toInt(), raw.value(QStringLiteral("%1/total_HW").arg(layout)).toInt());
            for (int i = 0; i < def.at(0).toInt(); ++i)
                QVERIFY(def.at(6 + 6 * i).toInt() >= 0 && def.at(6 + 6 * i).toInt() < 128);
        }
        v.syncFW();
        QVERIFY(!v.usbCodeMap.isEmpty());
        // Equal list lengths and an equal map size mean the shipped table has no repeated names.
        QCOMPARE(v.loadUsbStr().size(), v.loadUsbCode().size());
        QCOMPARE(v.usbCodeMap.size(), v.loadUsbStr().size());
        const QVariantMap languages = v.chkLanguages();
        QVERIFY(languages.contains(QStringLiteral("English")));
        v.getGlobalStrings(QStringLiteral("031000"));
        const QStringList english = v.msgStrings;
        // Every installed language has more than 100 strings and a text for each message the
        // English file has.
        for (const QVariant &code : languages) {
            QVERIFY(v.getGlobalStrings(code.toString()).size() > 100);
            // Every message the English file has.
            for (int m = 0; m < english.size(); ++m)
                QVERIFY2(english[m].isEmpty() || !v.msgStrings.value(m).isEmpty(),
                         qPrintable(code.toString() + " msg/" + QString::number(m)));
        }
        // The shipped default profile holds the full 21 colours and 7 LED types.
        QCOMPARE(v.loadDefaultProfile(QStringLiteral("color/color")).toStringList().size(), 21);
        QCOMPARE(v.loadDefaultProfile(QStringLiteral("color/ledType")).toStringList().size(), 7);
    }

private:
    // Builds the view after the test has written its files.
    void start() { t = std::make_unique<ViewUnderTest>(); }

    std::unique_ptr<ModulesDir> modules;
    std::unique_ptr<ViewUnderTest> t;
};

QTEST_MAIN(TestViewFiles)
#include "tst_viewfiles.moc"
