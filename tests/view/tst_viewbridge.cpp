// The device bridge against the simulated keyboard, byte for byte.
#include "viewfixture.h"

#include <QSignalSpy>

using namespace viewtest;

namespace {

// Builds a list of `count` copies of `value`; the tests use it for full-length lists (21 colours,
// 256 matrix bytes, 512 picture values) and for deliberately short or long ones.
QVariantList filled(int count, int value)
{
    return QVariantList(count, value);
}

// Turns a getter's QVariantList into ints so it can be compared with QList<int> literals; a value
// that is not a number becomes 0 through QVariant::toInt.
QList<int> toInts(const QVariantList &list)
{
    QList<int> out;
    for (const QVariant &v : list)
        out.append(v.toInt());
    return out;
}

// Only the [common] group: maxProfile=3 gives the view three profiles. Tests that need key lines
// append a layout group themselves.
const QByteArray kThreeProfiles = "[common]\nkbLayoutType=1\nmaxProfile=3\nmaxMacro=8\n";

} // namespace

class TestViewBridge : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The hardware definition is written before the view is built, because the view takes its
        // profile count from it when it is made; the three profiles give positions 0 to 2 (p1.bin
        // to p3.bin).
        modules = std::make_unique<ModulesDir>();
        modules->write(QStringLiteral("setting/HWDef.bin"), kThreeProfiles);
        t = std::make_unique<ViewUnderTest>();
    }
    void cleanup()
    {
        // The view goes first so that its settings objects and device work end while the program
        // folder they use still exists.
        t.reset();
        modules.reset();
    }

    // The re-check asks for the current profile; while another transaction
    // keeps the idle token the view keeps the profile it has, while a keyboard
    // that does not answer gives 0.
    void recheckKeepsProfileWhileBusy()
    {
        // The simulated keyboard reports profile 2, and the first syncFW reads it while no one
        // else holds the device.
        k3sim::setCurrentProfile(2);
        t->view->syncFW();
        QCOMPARE(t->view->ui_A1H_GetCurrentProfile().toInt(), 2);

        // Taking the idle token here stands for another transaction in progress, so the second
        // re-check cannot ask, and the view must keep 2 rather than fall to 0.
        QVERIFY(t->hid.waitIdle());  // someone else's transaction
        t->view->syncFW();
        QCOMPARE(t->view->ui_A1H_GetCurrentProfile().toInt(), 2);
    }
    void recheckWithoutAnswerGivesProfileZero()
    {
        k3sim::setCurrentProfile(2);
        t->view->syncFW();
        // The failure is armed only after the first sync, so only the second re-check's profile
        // query goes unanswered.
        k3sim::failCall("hid_get_feature_report", 1);  // 80H answers, A1H does not
        t->view->syncFW();
        QCOMPARE(t->view->ui_A1H_GetCurrentProfile().toInt(), 0);
    }

    void firmwareVersionText_data()
    {
        // Each byte prints as two upper-case hex digits, high byte first, joined by a dot: 0x1A0B
        // gives 1A.0B and 0x0005 gives 00.05. A version of 0 means none was read and gives
        // unknown.
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0x0000 << "unknown";
        QTest::newRow("expected") << 0x0102 << "01.02";
        QTest::newRow("upper-case hex") << 0x1A0B << "1A.0B";
        QTest::newRow("padded") << 0x0005 << "00.05";
        QTest::newRow("max") << 0xFFFF << "FF.FF";
    }
    void firmwareVersionText()
    {
        QFETCH(int, version);
        QFETCH(QString, text);
        k3sim::setFirmware(uint16_t(version), 0);
        QCOMPARE(t->view->ui_80H_GetFWVersion(), text);
    }

    // 255 goes to the keyboard as 63 and stays 255 in the profile until the
    // keyboard's value is read back, which is then 252.
    void colourRoundTrip()
    {
        // Each value goes to the keyboard divided by four with the remainder dropped: 255 → 63,
        // 128 → 32, 7 → 1.
        QVariantList colours = filled(21, 0);
        colours[0] = 255;
        colours[1] = 128;
        colours[20] = 7;
        t->view->ui_30H_SetColor(colours);
        // Waiting for the queue lets the simulated keyboard hold the sent bytes before they are
        // checked.
        QVERIFY(t->waitIdle());
        const auto kb = k3sim::profile(k3sim::currentProfile());
        QCOMPARE(int(kb.colors[0]), 63);
        QCOMPARE(int(kb.colors[1]), 32);
        QCOMPARE(int(kb.colors[20]), 1);
        // Before any read-back, the getter still answers from the profile, so the UI's 255 is
        // unchanged.
        QCOMPARE(t->view->ui_B0H_GetColor().value(0).toInt(), 255);

        // syncLed replaces the profile's colours with the keyboard's values times four: 63 → 252,
        // 32 → 128, 1 → 4, so the rounding shows only after this read.
        t->view->syncLed();
        const QList<int> back = toInts(t->view->ui_B0H_GetColor());
        QCOMPARE(back.size(), 21);
        QCOMPARE(back.at(0), 252);
        QCOMPARE(back.at(1), 128);
        QCOMPARE(back.at(20), 4);
    }

    void ledTypeStoredThenSent()
    {
        // The seven LED type values go both to the profile and to the keyboard; the getter must
        // return them in the order given.
        t->view->ui_08H_SetLEDType(3, 4, 2, 1, 6, 0, 1);
        QVERIFY(t->waitIdle());
        QCOMPARE(toInts(t->view->ui_88H_GetLEDType()), QList<int>({3, 4, 2, 1, 6, 0, 1}));
        const auto kb = k3sim::profile(k3sim::currentProfile());
        QCOMPARE(int(kb.ledType[0]), 3);
        QCOMPARE(int(kb.ledType[6]), 1);
    }

    void userPicture_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("sent");
        QTest::newRow("255 keeps it in the profile only") << 255 << false;
        QTest::newRow("0 sends the four planes") << 0 << true;
        QTest::newRow("any other option sends") << 7 << true;
    }
    void userPicture()
    {
        QFETCH(int, option);
        QFETCH(bool, sent);
        // The picture is 128 groups of four values: a mode byte followed by three values that the
        // keyboard stores in quarters.
        QVariantList picture = filled(512, 0);
        for (int k = 0; k < 128; ++k) {
            picture[4 * k] = k % 3;          // mode byte, unchanged
            picture[4 * k + 1] = 255;        // red
            // 4 * (k % 64) + 3 reaches the keyboard as k % 64, because the +3 is lost by the
            // division; the fourth value, 1, becomes 0.
            picture[4 * k + 2] = 4 * (k % 64) + 3;
            picture[4 * k + 3] = 1;
        }
        // Clearing the log first means only the reports sent for this picture are counted.
        k3sim::clearLog();
        t->view->ui_12H_SetUserPicture(2, uchar(option), picture);
        QVERIFY(t->waitIdle());
        // The profile keeps the exact list for every option, 255 included.
        QCOMPARE(t->view->ui_92H_GetUserPicture(2), picture);

        QList<int> planesSent;
        // A picture report carries 0x12 at byte 1 and the plane number at byte 4; collecting those
        // shows which of the four planes were sent.
        for (const auto &e : k3sim::log())
            if (e.call == "hid_send_feature_report" && e.bytes.size() > 4 && e.bytes[1] == 0x12)
                planesSent.append(e.bytes[4]);  // 00 12 00 index plane ...
        // With option 255 no plane is sent; with any other option, planes 0 to 3 are sent in
        // order.
        QCOMPARE(planesSent, sent ? QList<int>({0, 1, 2, 3}) : QList<int>());
        if (!sent)
            return;
        const auto kb = k3sim::profile(k3sim::currentProfile());
        for (int k = 0; k < 128; ++k) {
            // Plane 0 keeps the mode byte as it was; plane 1 holds 255 / 4 = 63, plane 2 holds k %
            // 64, and plane 3 holds 1 / 4 = 0.
            QCOMPARE(int(kb.userPicture[2][0][k]), k % 3);
            QCOMPARE(int(kb.userPicture[2][1][k]), 63);
            QCOMPARE(int(kb.userPicture[2][2][k]), k % 64);
            QCOMPARE(int(kb.userPicture[2][3][k]), 0);
        }
    }

    void userPictureFallback_data()
    {
        QTest::addColumn<int>("storedLength");
        QTest::newRow("never stored") << -1;
        QTest::newRow("384 values") << 384;
        QTest::newRow("513 values") << 513;
    }
    void userPictureFallback()
    {
        QFETCH(int, storedLength);
        // The "never stored" row skips the store. The other rows store lengths other than 512 with
        // option 255, so only the profile sees them.
        if (storedLength >= 0)
            t->view->ui_12H_SetUserPicture(1, 255, filled(storedLength, 9));
        // Any stored length other than 512 is answered with 512 zeros, the same as no picture at
        // all.
        QCOMPARE(t->view->ui_92H_GetUserPicture(1), filled(512, 0));
    }

    // Positions 61 and 76 (bytes 122/123 and 152/153) always get the codes of
    // 60 and 75 on the keyboard, while the profile keeps what the UI gave.
    void keyMatrixCopies()
    {
        QVariantList matrix;
        // Each byte's value equals its index, so a copied byte shows up as its source's index.
        for (int i = 0; i < 256; ++i)
            matrix.append(i);
        t->view->ui_0C0DH_SetKeyMatrix(matrix);
        QVERIFY(t->waitIdle());
        const auto kb = k3sim::profile(k3sim::currentProfile());
        for (int i = 0; i < 256; ++i) {
            int expected = i;
            // Each position has two bytes: position 61 is bytes 122/123 and receives 120/121
            // (position 60's bytes); position 76 is bytes 152/153 and receives 150/151.
            if (i == 122 || i == 123 || i == 152 || i == 153)
                expected = i - 2;
            QCOMPARE(int(kb.keyMatrix[i]), expected);
        }
        // getKeydefine reads the profile, so position 61 keeps the UI's 122/123. The string "5" is
        // taken as position 5, which gives bytes 10/11.
        QCOMPARE(toInts(t->view->getKeydefine(61)), QList<int>({122, 123}));
        QCOMPARE(toInts(t->view->getKeydefine(QStringLiteral("5"))), QList<int>({10, 11}));
        // Unlike getKeydefine, the matrix getter shows the copied value 150 at byte 152.
        QCOMPARE(toInts(t->view->ui_8C8DH_GetKeyMatrix()).at(152), 150);
    }

    // A key without a stored definition is a key at its factory code, never code 0.
    void getKeydefineFallsBackToDefault_data()
    {
        QTest::addColumn<QString>("stored");    // the profile's line for position 5, "" for none
        QTest::addColumn<QVariant>("matrix");
        QTest::addColumn<QList<int>>("expect");
        QTest::newRow("stored") << "5=7, 0" << QVariant(5) << QList<int>{7, 0};
        QTest::newRow("stored 0: no function") << "5=0, 0" << QVariant(5) << QList<int>{0, 0};
        QTest::newRow("absent") << "" << QVariant(5) << QList<int>{0x30, 0x00};
        QTest::newRow("absent, code with a high byte") << "" << QVariant(89) << QList<int>{0xB5, 0x30};
        QTest::newRow("one value") << "5=7" << QVariant(5) << QList<int>{0x30, 0x00};
        QTest::newRow("not numbers") << "5=x, y" << QVariant(5) << QList<int>{0x30, 0x00};
        QTest::newRow("position without a key") << "" << QVariant(6) << QList<int>{0, 0};
        QTest::newRow("outside the matrix") << "" << QVariant(128) << QList<int>{0, 0};
        QTest::newRow("not a position") << "" << QVariant("x") << QList<int>{0, 0};
    }
    void getKeydefineFallsBackToDefault()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, matrix);
        QFETCH(QList<int>, expect);
        // The view is dropped and rebuilt so that the new hardware definition and profile file are
        // read from scratch.
        t.reset();
        // Lines are x, y, ?, name, position, code. Position 5 is listed twice, and the expected
        // code is 48 = 0x30. Position 89 has code 12469 = 0x30B5, returned low byte first as
        // {0xB5, 0x30}. Position 6 and position 128 have no line, so they give {0, 0}.
        modules->write(QStringLiteral("setting/HWDef.bin"),
                       kThreeProfiles + "[1]\ntotal_HW=3\ntotal_FW=128\n"
                       "1=0, 0, 1, A, 5, 4\n2=30, 0, 1, B, 5, 48\n3=60, 0, 1, Fn, 89, 12469\n");
        // An empty `stored` row leaves only the group header, so there is no line for position 5.
        modules->write(QStringLiteral("setting/p1.bin"), "[keydefine1]\n" + stored.toUtf8() + "\n");
        t = std::make_unique<ViewUnderTest>();
        QCOMPARE(toInts(t->view->getKeydefine(matrix)), expect);
        // If p1.bin gained a color group, that would show a read had started the file from the
        // default profile.
        QVERIFY(!modules->read(QStringLiteral("setting/p1.bin")).contains("color"));   // reading writes nothing
    }

    // The first store into a missing profile file starts from a copy of the
    // default profile, so the file is complete; an existing file is not touched.
    void firstStoreCopiesDefaultProfile()
    {
        // The default profile holds colours and key definitions; the test checks whether the whole
        // file is copied, not only the group being stored.
        const QByteArray defaults = "[color]\ncolor=1, 2, 3\n[keydefine1]\n0=41, 0\n5=30, 0\n";
        modules->write(QStringLiteral("setting/pD.bin"), defaults);
        modules->write(QStringLiteral("setting/p2.bin"), "[keydefine1]\n0=9, 0\n");
        // This first store targets profile 0, whose p1.bin does not exist yet.
        t->view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        // Profile 1's file, p2.bin, already exists; the second store must go into it without
        // copying the default.
        t->view->ui_21H_SetCurrentProfile(1);
        t->view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        QVERIFY(t->waitIdle());
        // Syncing writes pending values to disk, so the separate QSettings readers below see them.
        for (QSettings *p : t->view->profiles)
            p->sync();
        const QSettings first(modules->path(QStringLiteral("setting/p1.bin")), QSettings::IniFormat);
        QCOMPARE(first.value(QStringLiteral("color/ledType")).toStringList(),
                 QStringList({"1", "2", "3", "4", "5", "6", "7"}));
        QCOMPARE(first.value(QStringLiteral("color/color")).toStringList(), QStringList({"1", "2", "3"}));
        // keydefine1/5 comes only from the default, which shows the whole default was copied into
        // p1.bin before the LED types.
        QCOMPARE(first.value(QStringLiteral("keydefine1/5")).toStringList(), QStringList({"30", "0"}));
        const QSettings second(modules->path(QStringLiteral("setting/p2.bin")), QSettings::IniFormat);
        QVERIFY(!second.contains(QStringLiteral("color/color")));
        // Profile 2 was never written, so p3.bin must still not exist.
        QVERIFY(!modules->exists(QStringLiteral("setting/p3.bin")));
    }

    // A short list would otherwise send zeros for every missing key.
    void shortListsIgnored()
    {
        k3sim::clearLog();
        // 100 of the 256 matrix bytes and 20 of the 21 colours: both lists are short.
        t->view->ui_0C0DH_SetKeyMatrix(filled(100, 4));
        t->view->ui_30H_SetColor(filled(20, 4));
        QVERIFY(t->waitIdle());
        // Neither list reaches the keyboard or the profile.
        QVERIFY(k3sim::log().empty());
        QVERIFY(!t->view->profiles.at(0)->contains(QStringLiteral("keydefine1/0")));
        QVERIFY(t->view->ui_B0H_GetColor().isEmpty());
    }

    void keyboardModeReadModifyWrite()
    {
        // Make the keyboard hold 0, 7, 9, then change byte 1 only.
        t->hid.hid_02H_SetKeyboardoption(0, 7, 9);
        QVERIFY(t->waitIdle());
        t->view->ui_02H_SetKeyboardMode(1);
        QVERIFY(t->waitIdle());
        // The three option bytes are read from the simulated keyboard after both writes.
        uint8_t options[3] = {};
        k3sim::keyboardOptions(options);
        QCOMPARE(QList<int>({options[0], options[1], options[2]}), QList<int>({1, 7, 9}));
        QCOMPARE(t->view->ui_82H_GetKeyboardMode().toInt(), 1);
    }

    void buttonSensitivityPassThrough()
    {
        t->view->ui_04H_SetButtonSensitivity(5);
        QVERIFY(t->waitIdle());
        // The value passes through unchanged in both directions.
        QCOMPARE(int(k3sim::buttonSensitivity()), 5);
        QCOMPARE(t->view->ui_84H_GetButtonSensitivity().toInt(), 5);
    }

    void reportRateNeverReported()
    {
        // The report rate is dropped: the getter gives 0 and no profile key is written.
        t->view->ui_01H_SetReportRate(3);
        QCOMPARE(t->view->ui_81H_GetReportRate().toInt(), 0);
        QVERIFY(!t->view->profiles.at(0)->contains(QStringLiteral("sensor/reportRate_K4")));
    }

    void currentProfileAndSync()
    {
        t->view->ui_21H_SetCurrentProfile(2);
        QVERIFY(t->waitIdle());
        k3sim::clearLog();
        // After a set, the getter answers from the view's own state; the empty log shows no report
        // was needed.
        QCOMPARE(t->view->ui_A1H_GetCurrentProfile().toInt(), 2);
        QVERIFY(k3sim::log().empty());
        QCOMPARE(int(k3sim::currentProfile()), 2);

        // Clearing curProfile makes the restore by syncFW visible: the value 2 can only come from
        // the keyboard.
        t->view->curProfile = 0;
        t->view->syncFW();
        QCOMPARE(int(t->view->curProfile), 2);
        QCOMPARE(t->view->ui_80H_GetHWMode().toInt(), 1);
    }

    // A keyboard profile the profile list does not have: nothing is stored,
    // getters give their empty answers, nothing indexes past the list.
    void currentProfileOutOfRange()
    {
        // 7 is past the three profiles, so there is no settings object for it.
        t->view->ui_21H_SetCurrentProfile(7);
        QVERIFY(t->waitIdle());
        QCOMPARE(t->view->currentProfileSettings(), nullptr);
        t->view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        t->view->ui_30H_SetColor(filled(21, 8));
        t->view->ui_12H_SetUserPicture(0, 255, filled(512, 1));
        t->view->ui_0C0DH_SetKeyMatrix(filled(256, 1));
        t->view->syncLed();
        QVERIFY(t->waitIdle());
        QVERIFY(t->view->ui_88H_GetLEDType().isEmpty());
        QVERIFY(t->view->ui_B0H_GetColor().isEmpty());
        QCOMPARE(t->view->ui_92H_GetUserPicture(0), filled(512, 0));
        QCOMPARE(toInts(t->view->getKeydefine(0)), QList<int>({0, 0}));
        // No settings object gained any key from the stores above.
        for (QSettings *p : t->view->profiles)
            QVERIFY(p->allKeys().isEmpty());
    }

    void syncLedKeepsValuesWhenQueryFails()
    {
        t->view->ui_08H_SetLEDType(3, 4, 2, 1, 6, 0, 1);
        QVERIFY(t->waitIdle());
        // Unplugging makes syncLed's queries fail; the values read earlier must survive rather
        // than be zeroed.
        k3sim::unplug();
        t->view->syncLed();
        QCOMPARE(toInts(t->view->ui_88H_GetLEDType()), QList<int>({3, 4, 2, 1, 6, 0, 1}));
    }

    // The state the frame shows follows every device check: absent once
    // unplugged, refused while the system denies the opens, connected after
    // the plug-in. A setting stored without a keyboard is reported as kept
    // for the next apply; one only kept in the profile (pictures, 255) is not.
    void keyboardStateFollowsDeviceChecks()
    {
        using V = myQQuickView;
        QSignalSpy changed(t->view.get(), &V::keyboardStateChanged);
        QSignalSpy kept(t->view.get(), &V::settingKeptInProfile);
        // What the main window's device check does.
        const auto check = [this] {
            // A rescan that lists the simulated keyboard, then syncFW, then the resulting state.
            t->hid.rescan({simulatedK3Entry()});
            t->view->syncFW();
            return t->view->keyboardState();
        };
        const auto storeAll = [this] {
            t->view->ui_08H_SetLEDType(3, 4, 2, 1, 6, 0, 1);
            t->view->ui_30H_SetColor(filled(21, 8));
            t->view->ui_0C0DH_SetKeyMatrix(filled(256, 1));
            t->view->ui_12H_SetUserPicture(0, 255, filled(512, 1));
            QVERIFY(t->waitIdle());
        };
        // The first check already counts as a change of state.
        QCOMPARE(check(), int(V::KeyboardConnected));
        storeAll();
        QCOMPARE(kept.count(), 0);

        k3sim::unplug();
        QCOMPARE(check(), int(V::KeyboardAbsent));
        storeAll();
        // Three settings are reported: LED type, colours, and key matrix. The picture stored with
        // option 255 stays in the profile only, so it does not count.
        QCOMPARE(kept.count(), 3);
        QCOMPARE(toInts(t->view->ui_88H_GetLEDType()), QList<int>({3, 4, 2, 1, 6, 0, 1}));

        k3sim::plug();
        k3sim::setOpenDenied(true);
        QCOMPARE(check(), int(V::KeyboardDenied));
        k3sim::setOpenDenied(false);
        QCOMPARE(check(), int(V::KeyboardConnected));
        QCOMPARE(check(), int(V::KeyboardConnected));
        // Four changes were seen: Connected, Absent, Denied, Connected. The repeated Connected
        // emits nothing.
        QCOMPARE(changed.count(), 4);
    }

private:
    // A new program folder is made for each test in init, and the view is built on top of it.
    std::unique_ptr<ModulesDir> modules;
    std::unique_ptr<ViewUnderTest> t;
};

QTEST_MAIN(TestViewBridge)
#include "tst_viewbridge.moc"
