// The device link against the simulated keyboard, byte for byte.
#include "commandset.h"
#include "deviceowner.h"
#include "devinfo.h"
#include "hid_thread.h"
#include "k3sim.h"
#include "simulatedk3.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Bytes = std::vector<uint8_t>;
// Registers the byte vector with Qt's meta-type system so it can serve as a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(Bytes)

namespace {

// Copies, in log order, every simulator log entry whose call name matches exactly; an unknown name
// gives an empty vector.
std::vector<k3sim::LogEntry> calls(const std::string &name)
{
    std::vector<k3sim::LogEntry> out;
    for (const auto &e : k3sim::log())
        if (e.call == name)
            out.push_back(e);
    return out;
}

// Truncates each int to uint8_t, so the table rows can write 0xAA or a signature byte without
// casts.
Bytes bytes(std::initializer_list<int> list)
{
    Bytes b;
    for (int v : list)
        b.push_back(uint8_t(v));
    return b;
}

// Polls with a 1 ms qWait, which runs the event loop so queued work can finish and release the
// token; returns true as soon as the token is free, otherwise whatever the state is after about ms
// milliseconds (3000 by default).
bool waitFree(Hid_Thread &hid, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!hid.isTokenFree() && t.elapsed() < ms)
        QTest::qWait(1);
    return hid.isTokenFree();
}

// Records what the listener hands to the GUI thread, and in which order.
class RecordingOwner : public DeviceOwner
{
public:
    // Backs the profile settings with an INI-format file at the given path, whatever its
    // extension.
    explicit RecordingOwner(const QString &file)
        : settings(file, QSettings::IniFormat) {}
    // Hands the listener the recording settings, so values it stores for the profile land where
    // the test can read them.
    QSettings *currentProfileSettings() override { return &settings; }
    void lightingChanged() override
    {
        // Samples, at the moment of the refresh, whether the lighting values were already stored;
        // listenerStoresThenRefreshes requires true, which proves store-then-refresh order.
        storedBeforeRefresh = settings.contains(QStringLiteral("color/ledType"));
        ++refreshes;
    }
    // Counts notifications; permissionDenied expects exactly one for a refusal seen twice.
    void keyboardAccessDenied() override { ++accessDenied; }
    QSettings settings;
    bool storedBeforeRefresh = false;
    int refreshes = 0;
    int accessDenied = 0;
};

} // namespace

// Each test slot runs between init and cleanup, so every test gets a new link, a reset simulator
// and an empty call log.
class TestDevice : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void commandFraming_data();
    void commandFraming();
    void firmwareAnswer_data();
    void firmwareAnswer();
    void queriesWithoutKeyboardKeepOutputs();
    void storedValuesComeBack();
    void queryWaitsForPendingWrite();
    void tokenGivesUpAfter255Polls();
    void nestedWaitsInnermostFirst();
    void noKeyboardSendsNothing();
    void unplugBetweenRequestAndData();
    void shortLastReportPaddedWithZeros();
    void silentKeyboardFailsBounded();
    void discovery_data();
    void discovery();
    void catalogueHexCase();
    void listenerStoresThenRefreshes();
    void listenerNoticesRemoval();
    void listenerMissesNoReport();
    void switchOutOfRange();
    void shutdownCompletesPendingWrite();
    void outcomeOfLastTransaction();
    void permissionDenied_data();
    void permissionDenied();

private:
    // Owned by the fixture: created in init, deleted in cleanup.
    Hid_Thread *hid = nullptr;
};

void TestDevice::init()
{
    // Resets the simulator before the link exists, so the scan below sees a plugged-in keyboard
    // with default interfaces.
    k3sim::reset();
    hid = new Hid_Thread;
    // Scanning the single simulated entry fills device 0's paths; without it every command would
    // act as if no keyboard were present.
    hid->scanDevices({simulatedK3Entry()});
    // Drops the calls made by the scan, so tests count only the calls their own commands make.
    k3sim::clearLog();
}

void TestDevice::cleanup()
{
    // Deleting a null pointer is a no-op, which keeps this valid after
    // shutdownCompletesPendingWrite deletes the link itself.
    delete hid;
    hid = nullptr;
}

// Each row holds a command code, the exact 9-byte feature request it must send (report ID 0, code,
// arguments, mostly closed by 0x55 0xAA and a zero), and how many data reports follow it: two for
// 128-byte blocks, one for the 64-byte colour block, none for plain commands.
void TestDevice::commandFraming_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Bytes>("request");
    QTest::addColumn<int>("dataReports");

    // The call's arguments (1, 7, 9) land in bytes 2 to 4 in order; row 08 instead fills all seven
    // bytes 2 to 8 with its arguments and has no 0x55 0xAA tail.
    QTest::newRow("02") << 0x02 << bytes({0, 0x02, 1, 7, 9, 0, 0x55, 0xAA, 0}) << 0;
    QTest::newRow("04") << 0x04 << bytes({0, 0x04, 5, 0, 0, 0, 0x55, 0xAA, 0}) << 0;
    QTest::newRow("08") << 0x08 << bytes({0, 0x08, 1, 2, 3, 4, 5, 6, 7}) << 0;
    QTest::newRow("09") << 0x09 << bytes({0, 0x09, 0xAA, 0xCC, 0xEE, 0, 0x55, 0xAA, 0}) << 0;
    QTest::newRow("0C") << 0x0C << bytes({0, 0x0C, 0, 0, 0, 0, 0x55, 0xAA, 0}) << 2;
    QTest::newRow("0D") << 0x0D << bytes({0, 0x0D, 0, 0, 0, 0, 0x55, 0xAA, 0}) << 2;
    // The 0F request carries the boot-loader signature constant in bytes 2 to 8 instead of the
    // usual tail.
    const quint8 *s = k3proto::kBootLoaderSignature;
    QTest::newRow("0F") << 0x0F << bytes({0, 0x0F, s[0], s[1], s[2], s[3], s[4], s[5], s[6]}) << 0;
    // Index arguments go after a zero byte: 10H's key 3 sits in byte 3, and 12H's (2, 1) and 92H's
    // (1, 3) sit in bytes 3 and 4 in call order.
    QTest::newRow("10") << 0x10 << bytes({0, 0x10, 0, 3, 0, 0, 0x55, 0xAA, 0}) << 2;
    QTest::newRow("12") << 0x12 << bytes({0, 0x12, 0, 2, 1, 0, 0x55, 0xAA, 0}) << 2;
    // 13H takes no arguments yet sends the fixed bytes 0xFF 0x1F.
    QTest::newRow("13") << 0x13 << bytes({0, 0x13, 0xFF, 0x1F, 0, 0, 0x55, 0xAA, 0}) << 0;
    QTest::newRow("21") << 0x21 << bytes({0, 0x21, 4, 0, 0, 0, 0x55, 0xAA, 0}) << 0;
    QTest::newRow("30") << 0x30 << bytes({0, 0x30, 0, 0, 0, 0, 0x55, 0xAA, 0}) << 1;
    QTest::newRow("80") << 0x80 << bytes({0, 0x80, 0, 0, 0, 0, 0x55, 0xAA, 0}) << 0;
    QTest::newRow("82") << 0x82 << bytes({0, 0x82, 0, 0, 0, 0, 0x55, 0xAA, 0}) << 0;
    QTest::newRow("84") << 0x84 << bytes({0, 0x84, 0, 0, 0, 0, 0x55, 0xAA, 0}) << 0;
    QTest::newRow("88") << 0x88 << bytes({0, 0x88, 0, 0, 0, 0, 0x55, 0xAA, 0}) << 0;
    QTest::newRow("8C") << 0x8C << bytes({0, 0x8C, 0, 0, 0, 0, 0x55, 0xAA, 0}) << 2;
    QTest::newRow("8D") << 0x8D << bytes({0, 0x8D, 0, 0, 0, 0, 0x55, 0xAA, 0}) << 2;
    QTest::newRow("90") << 0x90 << bytes({0, 0x90, 0, 6, 0, 0, 0x55, 0xAA, 0}) << 2;
    QTest::newRow("92") << 0x92 << bytes({0, 0x92, 0, 1, 3, 0, 0x55, 0xAA, 0}) << 2;
    QTest::newRow("A1") << 0xA1 << bytes({0, 0xA1, 0, 0, 0, 0, 0x55, 0xAA, 0}) << 0;
    QTest::newRow("B0") << 0xB0 << bytes({0, 0xB0, 0, 0, 0, 0, 0x55, 0xAA, 0}) << 1;
}

void TestDevice::commandFraming()
{
    QFETCH(int, code);
    QFETCH(Bytes, request);
    QFETCH(int, dataReports);

    // Bytes 1 to 128 are distinct and non-zero, so a shifted, dropped or zeroed byte in a data
    // report fails the comparison.
    uchar payload[128];
    for (int i = 0; i < 128; ++i)
        payload[i] = uchar(i + 1);
    // Output variables for the queries; their values are not checked here, only the traffic they
    // cause.
    uchar a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    ushort version = 0;
    switch (code) {
    case 0x02: hid->hid_02H_SetKeyboardoption(1, 7, 9); break;
    case 0x04: hid->hid_04H_SetButtonSensitivity(5); break;
    case 0x08: hid->hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7); break;
    case 0x09: hid->hid_09H_StopMacroSending(); break;
    case 0x0C: hid->hid_0CH_SetKeyMatrix_1(payload); break;
    case 0x0D: hid->hid_0DH_SetKeyMatrix_2(payload); break;
    case 0x0F: hid->hid_0FH_SetISPBootLoader(); break;
    case 0x10: hid->hid_10H_SetMacroKey(3, payload); break;
    case 0x12: hid->hid_12H_SetUserPicture(2, 1, payload); break;
    case 0x13: hid->hid_13H_SetRecoveryData(); break;
    case 0x21: hid->hid_21H_SetCurrentProfile(4); break;
    case 0x30: hid->hid_30H_SetSevenColor(payload); break;
    case 0x80: hid->hid_80H_GetFWVersion(version, a); break;
    case 0x82: hid->hid_82H_GetKeyboardoption(a, b, c); break;
    case 0x84: hid->hid_84H_GetButtonSensitivity(a); break;
    // 88H and B0H report success as a bool, so the simulator must have answered them.
    case 0x88: QVERIFY(hid->hid_88H_GetLEDType(a, b, c, d, e, f, g)); break;
    case 0x8C: hid->hid_8CH_GetKeyMatrix_1(payload); break;
    case 0x8D: hid->hid_8DH_GetKeyMatrix_2(payload); break;
    case 0x90: hid->hid_90H_GetMacroKey(6, payload); break;
    case 0x92: hid->hid_92H_GetUserPicture(1, 3, payload); break;
    case 0xA1: hid->hid_A1H_GetCurrentProfile(a); break;
    case 0xB0: QVERIFY(hid->hid_B0H_GetSevenColor(payload)); break;
    default: QFAIL("no such command");
    }
    // Writes may finish after the call returns, so the log is read only once the token is free
    // again.
    QVERIFY(waitFree(*hid));

    const auto features = calls("hid_send_feature_report");
    // Every command, set or query, sends exactly one feature request, matched byte for byte
    // against the row.
    QCOMPARE(features.size(), size_t(1));
    QCOMPARE(features[0].bytes, request);
    QCOMPARE(k3sim::errorCount(), 0);

    // Codes 0x80 and up are queries: they fetch one feature-report answer and then read their data
    // reports, by timed or blocking read; set commands write theirs instead.
    const bool query = code >= 0x80;
    QCOMPARE(calls("hid_get_feature_report").size(), size_t(query ? 1 : 0));
    if (query) {
        size_t reads = calls("hid_read_timeout").size() + calls("hid_read").size();
        QCOMPARE(reads, size_t(dataReports));
    } else {
        const auto writes = calls("hid_write");
        QCOMPARE(writes.size(), size_t(dataReports));
        for (size_t i = 0; i < writes.size(); ++i) {
            // 65-byte output reports: report ID 0, then 64 payload bytes.
            QCOMPARE(writes[i].bytes.size(), size_t(65));
            QCOMPARE(writes[i].bytes[0], uint8_t(0));
            const int payloadLength = code == 0x30 ? 64 : 128;
            QVERIFY(payloadLength >= 64);
            for (int j = 0; j < 64; ++j)
                QCOMPARE(int(writes[i].bytes[size_t(j + 1)]), int(payload[i * 64 + size_t(j)]));
        }
    }
    // Every handle opened by a transaction is closed again.
    QCOMPARE(k3sim::openHandleCount(), 0);
}

void TestDevice::firmwareAnswer_data()
{
    QTest::addColumn<int>("fw");
    QTest::addColumn<int>("bits");
    QTest::newRow("0123/3") << 0x0123 << 3;
    QTest::newRow("0102/2") << 0x0102 << 2;
    QTest::newRow("1a0b/0") << 0x1A0B << 0;
}

void TestDevice::firmwareAnswer()
{
    QFETCH(int, fw);
    QFETCH(int, bits);
    // The simulator answers 80H with this version and mode.
    k3sim::setFirmware(uint16_t(fw), uint8_t(bits));
    ushort version = 0;
    // Starts at 9 so the row with mode 0 proves the answer is written and not just left alone.
    uchar mode = 9;
    hid->hid_80H_GetFWVersion(version, mode);
    QCOMPARE(int(version), fw);
    QCOMPARE(int(mode), bits);
}

// Without a keyboard the queries leave their outputs alone; A1H reads 0.
void TestDevice::queriesWithoutKeyboardKeepOutputs()
{
    k3sim::unplug();
    ushort version = 0x4242;
    uchar mode = 2;
    hid->hid_80H_GetFWVersion(version, mode);
    QCOMPARE(int(version), 0x4242);
    QCOMPARE(int(mode), 2);

    uchar b1 = 11, b2 = 22, b3 = 33;
    hid->hid_82H_GetKeyboardoption(b1, b2, b3);
    QCOMPARE(QList<int>({b1, b2, b3}), QList<int>({11, 22, 33}));

    uchar profile = 7;
    hid->hid_A1H_GetCurrentProfile(profile);
    // Unlike the other queries, A1H writes 0 when no keyboard answers.
    QCOMPARE(int(profile), 0);

    uchar colors[64];
    std::fill(colors, colors + 64, uchar(0x5A));
    QVERIFY(!hid->hid_B0H_GetSevenColor(colors));
    // The last byte stays 0x5A, so B0H wrote nothing into the buffer when it returned false.
    QCOMPARE(int(colors[63]), 0x5A);
    // A failed query must still hand the token back.
    QVERIFY(hid->isTokenFree());
}

void TestDevice::storedValuesComeBack()
{
    uchar half[128];
    // Descending bytes 255 down to 128, distinct from the ones other tests write, so stale
    // simulator data cannot pass.
    for (int i = 0; i < 128; ++i)
        half[i] = uchar(255 - i);
    hid->hid_21H_SetCurrentProfile(2);
    hid->hid_0DH_SetKeyMatrix_2(half);
    hid->hid_08H_SetLEDType(3, 4, 2, 1, 6, 9, 8);
    uchar back[128] = {};
    hid->hid_8DH_GetKeyMatrix_2(back);
    QVERIFY(std::equal(half, half + 128, back));
    uchar v[7] = {};
    QVERIFY(hid->hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
    // The seven values come back in the order they were written, compared as one 7-byte array.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(v), 7), QByteArray("\x03\x04\x02\x01\x06\x09\x08", 7));
    uchar profile = 0;
    hid->hid_A1H_GetCurrentProfile(profile);
    QCOMPARE(int(profile), 2);
}

// A query issued right after a 128-byte write waits for both data reports.
void TestDevice::queryWaitsForPendingWrite()
{
    uchar half[128] = {};
    QElapsedTimer t;
    t.start();
    hid->hid_0CH_SetKeyMatrix_1(half);
    hid->hid_0DH_SetKeyMatrix_2(half);
    uchar sens = 0;
    hid->hid_84H_GetButtonSensitivity(sens);
    // Two 128-byte blocks of two data reports each must take at least four report pauses, which
    // holds only if the 84H query waited for the writes before it.
    QVERIFY(t.elapsed() >= 4 * k3proto::kReportPauseMs);

    std::vector<int> order;
    for (const auto &e : k3sim::log())
        if (e.call == "hid_send_feature_report")
            order.push_back(e.bytes[1]);
        else if (e.call == "hid_write")
            order.push_back(-1);
    // -1 marks a data report: each block's request is followed by its two writes before the next
    // command, and the query comes last.
    QCOMPARE(order, (std::vector<int>{0x0C, -1, -1, 0x0D, -1, -1, 0x84}));
}

void TestDevice::tokenGivesUpAfter255Polls()
{
    // The test itself takes the token and never releases it, so every command below waits.
    QVERIFY(hid->waitIdle());  // someone holds the token
    QElapsedTimer t;
    t.start();
    QTest::ignoreMessage(QtDebugMsg, "cmd Failed");
    uchar sens = 42;
    hid->hid_84H_GetButtonSensitivity(sens);
    const qint64 waited = t.elapsed();
    QCOMPARE(int(sens), 42);
    // 255 polls of at least 8 ms give a floor of 2040 ms; the 5 s ceiling catches a wait that
    // never gives up.
    QVERIFY2(waited >= 255 * 8 && waited < 5000, qPrintable(QString::number(waited)));
    QVERIFY(calls("hid_send_feature_report").empty());

    // The write gives up too, logging the command code, leaving the token with the test and
    // marking the transaction failed.
    QTest::ignoreMessage(QtDebugMsg, "cmd Failed 0C");
    uchar half[128] = {};
    hid->hid_0CH_SetKeyMatrix_1(half);
    QVERIFY(!hid->isTokenFree());  // still the holder's
    QVERIFY(!hid->lastTransactionOk());
}

// A command issued from inside another command's wait takes the token first.
void TestDevice::nestedWaitsInnermostFirst()
{
    QVERIFY(hid->waitIdle());
    uchar inner = 0, outer = 0;
    // Fires while the outer A1H call is waiting on the token and its wait runs the event loop, so
    // 84H starts waiting from inside that wait.
    QTimer::singleShot(20, [&] { hid->hid_84H_GetButtonSensitivity(inner); });
    QTimer::singleShot(60, [&] {
        // The holder ends its transaction: with no keyboard selected it returns at once.
        hid->swichCurDevice(99);
        // Device 99 does not exist, so this query gives up at once and, on leaving, frees the
        // token held since waitIdle.
        hid->queryCommand(0);
        hid->swichCurDevice(0);
    });
    hid->hid_A1H_GetCurrentProfile(outer);
    std::vector<int> order;
    for (const auto &e : calls("hid_send_feature_report"))
        order.push_back(e.bytes[1]);
    // The inner 84H gets the token first, so it is sent before the outer A1H.
    QCOMPARE(order, (std::vector<int>{0x84, 0xA1}));
    QVERIFY(hid->isTokenFree());
}

void TestDevice::noKeyboardSendsNothing()
{
    k3sim::unplug();
    hid->scanDevices({simulatedK3Entry()});
    // A rescan with the keyboard unplugged leaves device 0 without a command path.
    QVERIFY(hid->deviceList().at(0).path.isEmpty());
    k3sim::clearLog();
    uchar half[128] = {};
    QElapsedTimer t;
    t.start();
    hid->hid_0CH_SetKeyMatrix_1(half);
    uchar profile = 5;
    hid->hid_A1H_GetCurrentProfile(profile);
    // Both commands return in under 100 ms instead of waiting for answers that cannot come.
    QVERIFY(t.elapsed() < 100);
    QVERIFY(waitFree(*hid, 100));
    QVERIFY(calls("hid_send_feature_report").empty());
}

// The keyboard vanishes after the request: the data report's reopen fails.
void TestDevice::unplugBetweenRequestAndData()
{
    k3sim::failCall("hid_open_path", 3);  // check, request, answer succeed; data fails
    uchar half[128] = {};
    // After the failed reopen the link frees the token and clears device 0's path, and never tries
    // to read a data report.
    hid->hid_8CH_GetKeyMatrix_1(half);
    QVERIFY(hid->isTokenFree());
    QVERIFY(hid->deviceList().at(0).path.isEmpty());
    QVERIFY(calls("hid_read_timeout").empty() && calls("hid_read").empty());
}

// With a report shorter than the payload, the last report carries the rest of
// the payload and zeros: nothing of the report before it.
void TestDevice::shortLastReportPaddedWithZeros()
{
    DevInfoEntry entry = simulatedK3Entry();
    entry.reportLength = 48;
    // The catalogue entry and the simulator agree on 48-byte reports, so a 128-byte block needs
    // three data reports.
    k3sim::setReportLength(48);
    hid->scanDevices({entry});
    k3sim::clearLog();

    uchar half[128];
    for (int i = 0; i < 128; ++i)
        half[i] = uchar(0x80 + i % 0x7F);
    hid->hid_0CH_SetKeyMatrix_1(half);
    QVERIFY(waitFree(*hid));
    QVERIFY(hid->lastTransactionOk());

    const auto writes = calls("hid_write");
    QCOMPARE(writes.size(), size_t(3));  // 48 + 48 + 32
    const Bytes &last = writes.back().bytes;
    QCOMPARE(last.size(), size_t(49));
    // Bytes 1 to 32 of the 49-byte last report carry half[96] to half[127], and bytes 33 to 48
    // must be zero, not left over from the second report.
    QCOMPARE(Bytes(last.begin() + 1, last.begin() + 33), Bytes(half + 96, half + 128));
    QCOMPARE(Bytes(last.begin() + 33, last.end()), Bytes(16, 0));
    QCOMPARE(k3sim::errorCount(), 0);
}

void TestDevice::silentKeyboardFailsBounded()
{
    k3sim::setStalled(true);
    uchar half[128];
    std::fill(half, half + 128, uchar(0x77));
    QElapsedTimer t;
    t.start();
    hid->hid_8CH_GetKeyMatrix_1(half);
    // A keyboard that never answers must fail within three data-read time-outs, free the token and
    // leave the caller's buffer as it was.
    QVERIFY2(t.elapsed() < 3 * Hid_Thread::kDataReadTimeoutMs, qPrintable(QString::number(t.elapsed())));
    QVERIFY(hid->isTokenFree());
    QCOMPARE(int(half[0]), 0x77);
    // Clears the stall so the simulator answers again.
    k3sim::setStalled(false);
}

void TestDevice::discovery_data()
{
    using IfList = std::vector<k3sim::Interface>;
    QTest::addColumn<IfList>("interfaces");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("path2");

    // Interfaces are given by path, vendor, product, usage page and usage; 0xFF01 interfaces are
    // taken as the command path and 0xFF02 ones as the event path.
    const k3sim::Interface cmdA{"A", 0x04D9, 0xA1CD, 0xFF01, 1};
    const k3sim::Interface cmdB{"B", 0x04D9, 0xA1CD, 0xFF01, 1};
    const k3sim::Interface evtC{"C", 0x04D9, 0xA1CD, 0xFF02, 1};
    const k3sim::Interface evtWrongUsage{"D", 0x04D9, 0xA1CD, 0xFF02, 2};
    const k3sim::Interface otherIds{"E", 0x1234, 0x5678, 0xFF02, 1};
    QTest::newRow("both") << IfList{cmdA, evtC} << "A" << "C";
    // A command interface without an event interface leaves both paths empty: the device is found
    // only with both.
    QTest::newRow("command only") << IfList{cmdA} << "" << "";
    // A later matching command interface replaces an earlier one, so B wins over A.
    QTest::newRow("last match wins") << IfList{cmdA, evtC, cmdB} << "B" << "C";
    QTest::newRow("usage must match") << IfList{cmdA, evtWrongUsage} << "" << "";
    QTest::newRow("other device") << IfList{cmdA, otherIds} << "" << "";
}

void TestDevice::discovery()
{
    QFETCH(std::vector<k3sim::Interface>, interfaces);
    QFETCH(QString, path);
    QFETCH(QString, path2);
    k3sim::setInterfaces(interfaces);
    // Two identical entries, to show that only the first is searched and the second still gets id
    // 1.
    hid->scanDevices({simulatedK3Entry(), simulatedK3Entry()});
    const QList<HidDevice> list = hid->deviceList();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).path, path);
    QCOMPARE(list.at(0).path2, path2);
    QVERIFY(list.at(1).path.isEmpty());  // entries after the first are never searched
    QCOMPARE(list.at(1).id, 1);
}

void TestDevice::catalogueHexCase()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cat.ini"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // CRLF line ends, mixed hex case and a short "1" for usage2 must all parse; entry 1 has a
    // vendor id that is not hex.
    f.write("[common]\r\ntotal = 2\r\n\r\n[0]\r\nvid = 04D9\r\npid = A1cd\r\nusagePage = FF01\r\nusage = 0001\r\n"
            "usagePage2 = ff02\r\nusage2 = 1\r\nreportLength = 64\r\n\r\n[1]\r\nvid = zz\r\n");
    f.close();
    const QList<DevInfoEntry> cat = readDeviceCatalogue(file, {QStringLiteral("K3")});
    QCOMPARE(cat.size(), 2);
    QCOMPARE(cat[0].vid, quint16(0x04D9));
    QCOMPARE(cat[0].pid, quint16(0xA1CD));
    QCOMPARE(cat[0].usagePage, quint16(0xFF01));
    QCOMPARE(cat[0].usage2, quint16(1));
    QCOMPARE(cat[0].reportLength, quint32(64));
    // Product names are given by entry index: entry 0 takes the only name, entry 1 gets none.
    QCOMPARE(cat[0].productName, QStringLiteral("K3"));
    QCOMPARE(cat[1].vid, quint16(0));  // not hexadecimal
    QVERIFY(cat[1].productName.isEmpty());
    // A missing file gives an empty catalogue rather than an error.
    QVERIFY(readDeviceCatalogue(dir.filePath(QStringLiteral("missing.ini")), {}).isEmpty());
}

void TestDevice::listenerStoresThenRefreshes()
{
    QTemporaryDir dir;
    RecordingOwner owner(dir.filePath(QStringLiteral("p1.bin")));
    hid->owner = &owner;
    // Selecting device 0 starts the listener on its event interface.
    hid->swichCurDevice(0);
    // The keyboard keeps no report for a listener that is not there yet.
    QTRY_VERIFY(k3sim::eventInterfaceOpen());
    const uint8_t values[7] = {5, 4, 3, 2, 1, 9, 8};
    k3sim::injectLightingReport(values);
    QTRY_COMPARE_WITH_TIMEOUT(owner.refreshes, 1, 2000);
    QVERIFY(owner.storedBeforeRefresh);
    QCOMPARE(owner.settings.value(QStringLiteral("color/ledType")).toList(),
             QVariantList({5, 4, 3, 2, 1, 9, 8}));
    // Stops the listener and unhooks the owner before the owner, a local, goes out of scope.
    hid->stopListener();
    hid->owner = nullptr;
}

void TestDevice::listenerNoticesRemoval()
{
    hid->swichCurDevice(0);
    // Gives the listener time to open the event interface before the keyboard goes away.
    QTest::qWait(50);
    QTest::ignoreMessage(QtDebugMsg, "Device removed");
    QElapsedTimer t;
    t.start();
    k3sim::unplug();
    QTRY_VERIFY_WITH_TIMEOUT(!hid->isListenerRunning(), 1500);
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    // On removal the listener stops within a second and clears the event path.
    QVERIFY(hid->deviceList().at(0).path2.isEmpty());
    // Commands now fail at once.
    t.restart();
    uchar profile = 3;
    hid->hid_A1H_GetCurrentProfile(profile);
    QCOMPARE(int(profile), 0);
    QVERIFY(t.elapsed() < 100);
}

// The keyboard keeps no lighting report for a handle opened later, so the
// listener keeps one handle open across its read time-outs: a listener that
// reopened for every read would lose the reports made in between.
void TestDevice::listenerMissesNoReport()
{
    QTemporaryDir dir;
    RecordingOwner owner(dir.filePath(QStringLiteral("p1.bin")));
    hid->owner = &owner;
    hid->swichCurDevice(0);
    QTRY_VERIFY(k3sim::eventInterfaceOpen());
    // Clears the log only after the listener's first open, so any reopen during the rounds would
    // show.
    k3sim::clearLog();
    for (int i = 1; i <= 2; ++i) {
        // Waits out a read time-out before each key press, so a listener that reopened after a
        // time-out would miss it.
        QTest::qWait(700);  // past a read time-out of the listener
        k3sim::pressLightingKey();
        QTRY_COMPARE_WITH_TIMEOUT(owner.refreshes, i, 2000);
    }
    // One handle for the whole listen: no opens or closes between the two reports.
    QVERIFY(calls("hid_open_path").empty());
    QVERIFY(calls("hid_close").empty());
    hid->stopListener();
    // Stopping the listener closes its handle.
    QCOMPARE(k3sim::openHandleCount(), 0);
    QCOMPARE(k3sim::errorCount(), 0);
    hid->owner = nullptr;
}

// A keyboard the user may not open must not look like no keyboard: whichever
// thread opened it (query on the GUI thread, write on the pool, the listener),
// the link says so and tells its owner once.
void TestDevice::permissionDenied_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("denied");
    // Nine rows, three faults for each operation; only an outright refusal counts as denied.
    for (const char *op : {"query", "write", "listener"}) {
        QTest::addRow("refused, %s", op) << "deny" << op << true;
        QTest::addRow("open fails otherwise, %s", op) << "fail" << op << false;
        QTest::addRow("unplugged, %s", op) << "unplug" << op << false;
    }
}

void TestDevice::permissionDenied()
{
    QFETCH(QString, fault);
    QFETCH(QString, operation);
    QFETCH(bool, denied);
    QTemporaryDir dir;
    RecordingOwner owner(dir.filePath(QStringLiteral("p1.bin")));
    hid->owner = &owner;
    // The fault is set before the first open: refusal, 100 failed opens, or no keyboard at all.
    if (fault == QLatin1String("deny"))
        k3sim::setOpenDenied(true);
    else if (fault == QLatin1String("fail"))
        k3sim::failNextOpens(100);
    else
        k3sim::unplug();
    // No refusal has been seen before any open is tried.
    QVERIFY(!hid->permissionDenied());
    // Two rounds, so the same refusal is met twice; each rescan restores the paths the failed open
    // cleared.
    for (int round = 0; round < 2; ++round) {
        if (operation == QLatin1String("query")) {
            ushort version = 0;
            uchar mode = 0;
            hid->hid_80H_GetFWVersion(version, mode);
        } else if (operation == QLatin1String("write")) {
            hid->hid_21H_SetCurrentProfile(2);
            QVERIFY(waitFree(*hid));
        } else {
            hid->swichCurDevice(0);
            QTRY_VERIFY(!hid->isListenerRunning());
        }
        QCOMPARE(hid->permissionDenied(), denied);
        hid->scanDevices({simulatedK3Entry()});  // the next round finds it again
    }
    // Lets notifications queued for the GUI thread reach the owner before they are counted.
    QTest::qWait(20);
    QCOMPARE(owner.accessDenied, denied ? 1 : 0);  // a refusal repeated is not news

    // Access given: the next open clears the state.
    k3sim::reset();
    // After the reset the keyboard opens again; the query below, and for the listener row a short
    // listen, must clear the denied state.
    hid->scanDevices({simulatedK3Entry()});
    uchar profile = 0;
    hid->hid_A1H_GetCurrentProfile(profile);
    if (operation == QLatin1String("listener")) {
        hid->swichCurDevice(0);
        QTest::qWait(50);
        hid->stopListener();
    }
    QVERIFY(!hid->permissionDenied());
    hid->owner = nullptr;
}

void TestDevice::switchOutOfRange()
{
    // Index 5 lies past the one-entry list, so commands have no keyboard to talk to.
    hid->swichCurDevice(5);
    k3sim::clearLog();
    uchar sens = 9;
    hid->hid_84H_GetButtonSensitivity(sens);
    // The query sends nothing, keeps its output and still frees the token.
    QCOMPARE(int(sens), 9);
    QVERIFY(calls("hid_send_feature_report").empty());
    QVERIFY(hid->isTokenFree());
    hid->stopListener();  // returns at once: the listener had nothing to listen on
}

void TestDevice::shutdownCompletesPendingWrite()
{
    uchar half[128] = {};
    // Leaves a 128-byte write pending on the link.
    hid->hid_10H_SetMacroKey(1, half);
    // Destruction completes the pending write, two data reports, and closes every handle; nulling
    // the pointer makes cleanup's delete a no-op.
    delete hid;
    hid = nullptr;
    QCOMPARE(calls("hid_write").size(), size_t(2));
    QCOMPARE(k3sim::openHandleCount(), 0);
}


// A caller that must know whether a setting reached the keyboard waits for its
// write and then reads the outcome (the command-line tool does).
void TestDevice::outcomeOfLastTransaction()
{
    uchar sens = 0;
    hid->hid_84H_GetButtonSensitivity(sens);
    // A query that got its answer counts as a successful transaction.
    QVERIFY(hid->lastTransactionOk());

    k3sim::failCall("hid_write", 1);  // the second data report of the block
    uchar half[128] = {};
    hid->hid_0CH_SetKeyMatrix_1(half);
    // waitUntilIdle returns once the queued write has run, so the outcome read next belongs to it.
    QVERIFY(hid->waitUntilIdle());
    QVERIFY(hid->isTokenFree());
    QVERIFY(!hid->lastTransactionOk());

    hid->hid_0DH_SetKeyMatrix_2(half);
    QVERIFY(hid->waitUntilIdle());
    // The next successful write sets the outcome back to true.
    QVERIFY(hid->lastTransactionOk());

    k3sim::unplug();
    hid->hid_84H_GetButtonSensitivity(sens);
    // A query with the keyboard unplugged marks the transaction failed.
    QVERIFY(!hid->lastTransactionOk());
}

// Runs the tests with a QCoreApplication and no GUI; its event loop drives qWait, timers and
// queued calls.
QTEST_GUILESS_MAIN(TestDevice)
#include "tst_device.moc"
