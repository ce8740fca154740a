// The view's macro slots against the simulated keyboard: what reaches the
// keyboard's macro slots, when a save re-sends, and the dialogs they show.
#include "devinfo.h"
#include "hid_thread.h"
#include "k3sim.h"
#include "macroencoding.h"
#include "macrostore.h"
#include "myqquickview.h"

#include <QtTest>

#include "simulatedk3.h"

using Bytes = std::vector<uint8_t>;

namespace {

// What a keyboard slot holds after receiving `stream`.
Bytes slotWith(const Bytes &stream)
{
    Bytes slot(kMacroSlotBytes, 0);
    std::copy(stream.begin(), stream.end(), slot.begin());
    return slot;
}

QStringList pressAndRelease(int steps)
{
    QStringList list;
    for (int i = 0; i < steps; ++i)
        list << (i % 2 ? QStringLiteral("A") + kStepUp : QStringLiteral("A") + kStepDown);
    return list;
}

int macroRequests()
{
    int n = 0;
    for (const auto &e : k3sim::log())
        if (e.call == "hid_send_feature_report" && e.bytes.size() > 1 && e.bytes[1] == 0x10)
            ++n;
    return n;
}

class FakeDialogs : public MacroDialogs
{
public:
    QString openFileName(QWidget *, const QString &caption, const QString &, const QString &filter) override
    {
        shown << caption + QLatin1Char('|') + filter;
        return answer;
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &, const QString &filter) override
    {
        shown << caption + QLatin1Char('|') + filter;
        return answer;
    }
    void warning(QWidget *parent, const QString &title, const QString &text) override
    {
        QVERIFY(!parent);
        warnings << title + QLatin1Char('|') + text;
    }
    QString answer;
    QStringList shown;
    QStringList warnings;
};

} // namespace

class TestViewMacros : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sendToSlot_data();
    void sendToSlot();
    void tooLongIsNotSent_data();
    void tooLongIsNotSent();
    void saveResends_data();
    void saveResends();
    void slotUsage_data();
    void slotUsage();
    void configRecordsDevice();
    void importExportDialogs();
    void defaultFolder();
    void slotRule_data();
    void slotRule();
    void importKeepsSlot();
    void keyMacroName();

private:
    void writeMacro(const QString &name, int index, const QStringList &steps);
    int indexOf(const QString &name) const;
    // Two profiles (the current one is 0) and the configuration, as the view opens them.
    void openProfiles();
    bool waitFree(int ms = 3000);

    QTemporaryDir tmp;
    QString folder;
    Hid_Thread *hid = nullptr;
    myQQuickView *view = nullptr;
    FakeDialogs *dialogs = nullptr;
};

void TestViewMacros::initTestCase()
{
    QVERIFY(tmp.isValid());
    // The view opens its files below the working directory.
    QVERIFY(QDir::setCurrent(tmp.path()));
}

void TestViewMacros::init()
{
    folder = tmp.path() + "/modules/macro/";
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    k3sim::reset();
    hid = new Hid_Thread;
    hid->scanDevices({simulatedK3Entry()});
    view = new myQQuickView;
    view->hid = hid;
    view->usbCodeMap = {{QStringLiteral("A"), 0x04}, {QStringLiteral("B"), 0x05}};
    dialogs = new FakeDialogs;
    view->macroStore = new MacroStore(folder, view);
    view->macroStore->setDialogs(dialogs);
    k3sim::clearLog();
}

void TestViewMacros::cleanup()
{
    QVERIFY(waitFree());
    QCOMPARE(k3sim::errorCount(), 0);
    delete view;
    delete hid;
    delete dialogs;
}

bool TestViewMacros::waitFree(int ms)
{
    QElapsedTimer t;
    t.start();
    while (!hid->isTokenFree() && t.elapsed() < ms)
        QTest::qWait(1);
    return hid->isTokenFree();
}

void TestViewMacros::writeMacro(const QString &name, int index, const QStringList &steps)
{
    QSettings s(folder + name + ".bin", QSettings::IniFormat);
    s.setValue("config/index", index);
    s.setValue("config/total", steps.size());
    s.setValue("config/repeat", 1);
    s.setValue("config/did", -1);
    for (int i = 0; i < steps.size(); ++i)
        s.setValue("macro/" + QString::number(i), steps[i]);
}

void TestViewMacros::sendToSlot_data()
{
    QTest::addColumn<QVariant>("macroId");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Bytes>("stream");

    const QStringList ab{"A" + kStepDown, "B" + kStepDown, "1000" + kStepDelay, "B" + kStepUp, "A" + kStepUp};
    const Bytes abBytes{0x00, 0x01, 0x01, 0x04, 0x01, 0x05, 0x7F, 0x00, 0x00, 0x64, 0x81, 0x05, 0x81, 0x04, 0x00, 0x00};
    QTest::newRow("slot 3") << QVariant(3) << 3 << ab << abBytes;
    QTest::newRow("260 is slot 4") << QVariant(260) << 4 << ab << abBytes;
    QTest::newRow("number as text") << QVariant("16") << 16 << ab << abBytes;
    QTest::newRow("number from a script") << QVariant(2.0) << 2 << ab << abBytes;
    QTest::newRow("empty macro") << QVariant(1) << 1 << QStringList{} << Bytes{0x00, 0x01, 0x00, 0x00};

    Bytes full{0x00, 0x01};
    for (int i = 0; i < 62; ++i)
        full.insert(full.end(), {uint8_t(i % 2 ? 0x81 : 0x01), 0x04});
    full.insert(full.end(), {0x00, 0x00});
    QTest::newRow("62 steps fill all 128 bytes") << QVariant(0) << 0 << pressAndRelease(62) << full;
}

void TestViewMacros::sendToSlot()
{
    QFETCH(QVariant, macroId);
    QFETCH(int, slot);
    QFETCH(QStringList, steps);
    QFETCH(Bytes, stream);

    writeMacro("m", -1, steps);
    view->ui_10H_SetMacroKey(macroId, "m");
    QVERIFY(waitFree());
    QCOMPARE(macroRequests(), 1);
    QCOMPARE(k3sim::macro(slot), slotWith(stream));
    QVERIFY(dialogs->warnings.isEmpty());
}

void TestViewMacros::tooLongIsNotSent_data()
{
    QTest::addColumn<QStringList>("msgStrings");
    QTest::addColumn<QString>("shown");

    const MacroWarningText builtIn = macroTooLongWarning({});
    QTest::newRow("no language yet") << QStringList{} << builtIn.title + "|" + builtIn.text;
    QTest::newRow("language loaded") << QStringList{"Too long", "Shorten it", "x", "y"}
                                     << QStringLiteral("Too long|Shorten it");
}

void TestViewMacros::tooLongIsNotSent()
{
    QFETCH(QStringList, msgStrings);
    QFETCH(QString, shown);

    view->msgStrings = msgStrings;
    const Bytes before = k3sim::macro(5);
    writeMacro("long", 5, pressAndRelease(63));
    view->ui_10H_SetMacroKey(5, "long");
    QCOMPARE(dialogs->warnings, QStringList{shown});
    QVERIFY(waitFree());
    QCOMPARE(macroRequests(), 0);
    QCOMPARE(k3sim::macro(5), before);

    // Saving it shows the warning again and still sends nothing.
    QCOMPARE(view->saveMacroIni("long", pressAndRelease(64)), QVariant(true));
    QCOMPARE(dialogs->warnings.size(), 2);
    QCOMPARE(macroRequests(), 0);
}

void TestViewMacros::saveResends_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("sent");
    QTest::newRow("slot 16") << 16 << true;
    QTest::newRow("slot 0") << 0 << true;
    QTest::newRow("slot 17") << 17 << false;
    QTest::newRow("no slot") << -1 << false;
}

void TestViewMacros::saveResends()
{
    QFETCH(int, index);
    QFETCH(bool, sent);

    writeMacro("m", index, {"B" + kStepDown});
    const QStringList steps{"A" + kStepDown, "A" + kStepUp};
    QCOMPARE(view->saveMacroIni("m", steps), QVariant(true));
    QVERIFY(waitFree());
    QCOMPARE(macroRequests(), sent ? 1 : 0);
    // The keyboard receives the steps just saved, not the old ones.
    if (sent)
        QCOMPARE(k3sim::macro(index), slotWith({0x00, 0x01, 0x01, 0x04, 0x81, 0x04, 0x00, 0x00}));

    QCOMPARE(view->saveMacroIni("gone", steps), QVariant(false));
    QCOMPARE(view->saveMacroIni("../m", steps), QVariant(false));
}

void TestViewMacros::slotUsage_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("bytes");

    QTest::newRow("empty") << QStringList{} << 4;
    QTest::newRow("press and release") << QStringList{"A" + kStepDown, "A" + kStepUp} << 8;
    QTest::newRow("pause") << QStringList{"1000" + kStepDelay} << 8;
    // Steps the keyboard never receives take no room.
    QTest::newRow("unknown name, zero pause, bad command")
        << QStringList{"Q" + kStepDown, "0" + kStepDelay, "A   [down]", "A"} << 4;
    QTest::newRow("62 steps fit") << pressAndRelease(62) << 128;
    QTest::newRow("63 steps do not") << pressAndRelease(63) << 130;
}

// The figure the macro page shows is the length of the stream that is sent.
void TestViewMacros::slotUsage()
{
    QFETCH(QStringList, steps);
    QFETCH(int, bytes);

    QCOMPARE(view->getMacroSlotUsage(steps), (QVariantList{bytes, kMacroSlotBytes}));
}

void TestViewMacros::configRecordsDevice()
{
    writeMacro("m", -1, {});
    view->setMacroIniConfig("m", {7, 2});
    QCOMPARE(view->loadMacroIniConfig("m"), (QVariantList{7, 2}));
    QCOMPARE(QSettings(folder + "m.bin", QSettings::IniFormat).value("config/did").toUInt(),
             hid->currentDevice());
}

void TestViewMacros::importExportDialogs()
{
    writeMacro("m", 2, {"A" + kStepDown});
    const QString mc = tmp.path() + "/exchange.mc";

    // Export: a cancelled dialog writes nothing; a chosen path gets the file.
    view->saveMacroIniToFile("m");
    QCOMPARE(dialogs->shown, QStringList{"Save File|Macro(*.mc)"});
    QVERIFY(!QFile::exists(mc));
    dialogs->answer = mc;
    view->saveMacroIniToFile("m");
    QVERIFY(QFile::exists(mc));

    // No dialog for a macro that does not exist.
    dialogs->shown.clear();
    view->saveMacroIniToFile("gone");
    QVERIFY(dialogs->shown.isEmpty());

    // Import the exported file into another macro: the steps come along, the
    // slot stays the macro's own and receives them.
    writeMacro("n", 3, {});
    view->loadMacroIniFromFile("n");
    QCOMPARE(dialogs->shown, QStringList{"Open File|Macro(*.mc)"});
    QCOMPARE(view->loadMacroIni("n"), QStringList{"A" + kStepDown});
    QCOMPARE(view->loadMacroIniConfig("n"), (QVariantList{3, 1}));
    QVERIFY(waitFree());
    QCOMPARE(macroRequests(), 1);
    QCOMPARE(k3sim::macro(3), slotWith({0x00, 0x01, 0x01, 0x04, 0x00, 0x00}));

    // The dialogs speak the language loaded: the title and the type's name, while
    // the pattern stays; a name cannot add patterns or filters of its own.
    dialogs->answer.clear();
    dialogs->shown.clear();
    QStringList messages(19);
    messages[14] = QStringLiteral("Datei öffnen");
    messages[15] = QStringLiteral("Datei speichern");
    messages[16] = QStringLiteral("Makro");
    view->msgStrings = messages;
    view->loadMacroIniFromFile("n");
    messages[16] = QStringLiteral("Ma;;kro (*)\n");
    view->msgStrings = messages;
    view->saveMacroIniToFile("n");
    QCOMPARE(dialogs->shown, (QStringList{QStringLiteral("Datei öffnen|Makro(*.mc)"),
                                          QStringLiteral("Datei speichern|Makro *(*.mc)")}));
}

void TestViewMacros::defaultFolder()
{
    // Without a store set, the view uses ./modules/macro/ below the working directory.
    auto *plain = new myQQuickView;
    writeMacro("b", 0, {});
    writeMacro("A", 1, {});
    QCOMPARE(plain->getMacroIniNames(), (QStringList{"A.bin", "b.bin"}));
    QVERIFY(plain->macroStore);
    QCOMPARE(plain->createMacroIni(), QVariant("Macro. 001"));
    QCOMPARE(plain->deleteMacroIni("Macro. 001"), QVariant(true));
    plain->renameMacroIniFile("b", "c");
    QCOMPARE(plain->getMacroIniNames(), (QStringList{"A.bin", "c.bin"}));
    delete plain;
}

int TestViewMacros::indexOf(const QString &name) const
{
    return QSettings(folder + name + ".bin", QSettings::IniFormat).value("config/index", -1).toInt();
}

void TestViewMacros::openProfiles()
{
    const QString setting = tmp.path() + "/modules/setting/";
    QDir(setting).removeRecursively();
    QVERIFY(QDir().mkpath(setting));
    view->kbLayoutType = 1;
    view->maxMacro = 8;
    for (int n = 1; n <= 2; ++n)
        view->profiles << new QSettings(setting + "p" + QString::number(n) + ".bin", QSettings::IniFormat, view);
    view->apConfig = new QSettings(setting + "apConfig.bin", QSettings::IniFormat, view);
    view->curProfile = 0;
}

using KeyCodes = QList<QPair<int, int>>;   // matrix position, key code
using Indexes = QMap<QString, int>;         // macro name -> config/index

// Macro slots belong to the keyboard: the macro's own slot unless another
// macro holds it, else the lowest slot no key of any profile plays. A binding
// makes the slot the macro's own and sends the macro there.
void TestViewMacros::slotRule_data()
{
    QTest::addColumn<Indexes>("macros");     // name -> config/index
    QTest::addColumn<KeyCodes>("otherProfile");           // stored in profile 1's file
    QTest::addColumn<KeyCodes>("page");                   // the key page's codes (profile 0)
    QTest::addColumn<int>("slot");
    QTest::addColumn<Indexes>("after");

    QTest::newRow("own slot, played by no key")
        << Indexes{{"M", 5}, {"X", 0}} << KeyCodes{} << KeyCodes{} << 5
        << Indexes{{"M", 5}, {"X", 0}};
    QTest::newRow("own slot, played by its keys in another profile")
        << Indexes{{"M", 5}} << KeyCodes{{16, 0x4105}} << KeyCodes{{17, 0x4005}} << 5
        << Indexes{{"M", 5}};
    QTest::newRow("no slot: the lowest no key plays; its file lets go")
        << Indexes{{"M", -1}, {"X", 0}, {"Y", 1}, {"Z", 2}} << KeyCodes{} << KeyCodes{{16, 0x4100}}
        << 1 << Indexes{{"M", 1}, {"X", 0}, {"Y", -1}, {"Z", 2}};
    QTest::newRow("another profile's slot is taken")
        << Indexes{{"M", -1}, {"X", 0}} << KeyCodes{{16, 0x4100}, {40, 0x4F02}} << KeyCodes{}
        << 1 << Indexes{{"M", 1}, {"X", 0}};
    QTest::newRow("own slot named by another file and played: moves")
        << Indexes{{"M", 3}, {"X", 3}} << KeyCodes{} << KeyCodes{{20, 0x4003}} << 0
        << Indexes{{"M", 0}, {"X", 3}};
    QTest::newRow("own slot named by another file, not played: kept")
        << Indexes{{"M", 3}, {"X", 3}} << KeyCodes{} << KeyCodes{} << 3
        << Indexes{{"M", 3}, {"X", -1}};
    QTest::newRow("own index beyond the keyboard's slots")
        << Indexes{{"M", 9}} << KeyCodes{} << KeyCodes{} << 0 << Indexes{{"M", 0}};
    KeyCodes all;
    for (int t = 0; t < 8; ++t)
        all << qMakePair(16 + t, 0x4000 | t);
    QTest::newRow("every slot played: none")
        << Indexes{{"M", -1}} << all.mid(0, 4) << all.mid(4) << -1 << Indexes{{"M", -1}};
    QTest::newRow("media and standard codes play no slot")
        << Indexes{{"M", -1}} << KeyCodes{{16, 0x3000}, {17, 0x0004}} << KeyCodes{{18, 0x30B5}} << 0
        << Indexes{{"M", 0}};
}

void TestViewMacros::slotRule()
{
    QFETCH(Indexes, macros);
    QFETCH(KeyCodes, otherProfile);
    QFETCH(KeyCodes, page);
    QFETCH(int, slot);
    QFETCH(Indexes, after);

    openProfiles();
    for (auto it = macros.cbegin(); it != macros.cend(); ++it)
        writeMacro(it.key(), it.value(), {it.key() == "M" ? "A" + kStepDown : "B" + kStepDown});
    for (const auto &[matrix, code] : otherProfile)
        view->profiles.at(1)->setValue("keydefine1/" + QString::number(matrix),
                                       QVariantList{code & 0xFF, code >> 8});
    // The current profile's file holds a macro code the page has changed since.
    view->profiles.at(0)->setValue("keydefine1/30", QVariantList{7, 0x40});
    QVariantList codes(128, 0);
    for (const auto &[matrix, code] : page)
        codes[matrix] = code;

    QCOMPARE(view->findMacroSlot("M", codes), slot);
    if (slot < 0)
        return;
    view->bindMacroSlot("M", slot);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        QCOMPARE(indexOf(it.key()), it.value());
    QVERIFY(waitFree());
    QCOMPARE(macroRequests(), 1);
    QCOMPARE(k3sim::macro(slot), slotWith({0x00, 0x01, 0x01, 0x04, 0x00, 0x00}));
    // Every later save of the macro reaches the slot its keys play.
    QCOMPARE(view->saveMacroIni("M", {"B" + kStepDown}), QVariant(true));
    QVERIFY(waitFree());
    QCOMPARE(k3sim::macro(slot), slotWith({0x00, 0x01, 0x01, 0x05, 0x00, 0x00}));
}

// An imported file names a slot of its own; the macro keeps the one its keys play.
void TestViewMacros::importKeepsSlot()
{
    writeMacro("source", 1, {"B" + kStepDown, "B" + kStepUp});
    writeMacro("m", 4, {"A" + kStepDown});
    writeMacro("unbound", -1, {});
    const Bytes slot1 = k3sim::macro(1);
    dialogs->answer = folder + "source.bin";
    view->loadMacroIniFromFile("m");
    view->loadMacroIniFromFile("unbound");
    QCOMPARE(indexOf("m"), 4);
    QCOMPARE(indexOf("unbound"), -1);
    QCOMPARE(view->loadMacroIni("m"), (QStringList{"B" + kStepDown, "B" + kStepUp}));
    QVERIFY(waitFree());
    QCOMPARE(macroRequests(), 1);
    QCOMPARE(k3sim::macro(4), slotWith({0x00, 0x01, 0x01, 0x05, 0x81, 0x05, 0x00, 0x00}));
    QCOMPARE(k3sim::macro(1), slot1);
}

// The macro shown for a key: the one whose file names the key's slot; else the
// name remembered for the position, which follows renames; positions stored
// by earlier versions still read.
void TestViewMacros::keyMacroName()
{
    openProfiles();
    for (const char *name : {"a", "b", "c"})
        writeMacro(name, -1, {});
    writeMacro("slot6", 6, {});
    view->setKeyMacroName(16, "b");
    QCOMPARE(view->getKeyMacroName(16, 0x4102), QVariant("b"));
    QCOMPARE(view->apConfig->value("macro/16").toInt(), 1);   // what earlier versions read
    QCOMPARE(view->getKeyMacroName(16, 0x4106), QVariant("slot6"));

    // An earlier version's position: read as the name it shows now, and kept.
    view->apConfig->setValue("macro/17", 2);
    QCOMPARE(view->getKeyMacroName(17, 0x4000), QVariant("c"));

    // A rename that changes the order: both keys keep their macros.
    view->renameMacroIniFile("c", "0 first");
    view->renameMacroIniFile("b", "z last");
    QCOMPARE(view->getKeyMacroName(16, 0x4102), QVariant("z last"));
    QCOMPARE(view->getKeyMacroName(17, 0x4000), QVariant("0 first"));
    // A refused rename changes nothing.
    view->renameMacroIniFile("a", "z last");
    QCOMPARE(view->getKeyMacroName(16, 0x4102), QVariant("z last"));
}

QTEST_MAIN(TestViewMacros)
#include "tst_viewmacros.moc"
