// The simulated keyboard driven through the plain hidapi API, the way the
// device link uses it: the command interface is reopened before every report.

#include "k3sim.h"

#include <hidapi.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Builds a byte array from ints, keeping only the low byte of each through char(b); for example,
// bytes({0x00, 0x80}) gives the two bytes 00 80.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray a;
    for (int b : list)
        a.append(char(b));
    return a;
}

// Request feature report: code, parameter bytes 2..5, tail 55 AA 00.
QByteArray req(int code, std::initializer_list<int> params = {})
{
    // The nine-byte frame holds report ID 0 at index 0 and the code at index 1, and the 55 AA 00
    // tail sits at indexes 6 to 8. Parameters overwrite from index 2, so req(0x21, {3}) gives 00
    // 21 03 00 00 00 55 AA 00. No more than four parameters fit before the tail.
    QByteArray r = bytes({0x00, code, 0, 0, 0, 0, 0x55, 0xAA, 0x00});
    int i = 2;
    for (int p : params)
        r[i++] = char(p);
    return r;
}

// Deterministic filler in which byte i is (i * 7 + seed) mod 256, so payloads made with different
// seeds can be told apart; pattern(3, 1) is 01 08 0F.
QByteArray pattern(int n, int seed)
{
    QByteArray a(n, 0);
    for (int i = 0; i < n; ++i)
        a[i] = char((i * 7 + seed) & 0xFF);
    return a;
}

// Gives the array's bytes as the unsigned pointer that hidapi's send and write calls take. The
// pointer is valid only while the array lives unchanged.
const uchar *u(const QByteArray &a)
{
    return reinterpret_cast<const uchar *>(a.constData());
}

// One report on a freshly opened command interface, as the device link sends it.
int sendFeature(const QByteArray &r, const char *path = k3sim::kCommandPath)
{
    // Every call opens and closes its own handle, so each report goes over a fresh handle. The
    // result is -1 when the open fails, otherwise what hid_send_feature_report returned; the tests
    // expect 9 for a request that was taken.
    hid_device *h = hid_open_path(path);
    if (!h)
        return -1;
    const int n = hid_send_feature_report(h, u(r), size_t(r.size()));
    hid_close(h);
    return n;
}

// Resizes the answer to length zero bytes before the fetch, so the caller's buffer always has the
// requested size. The length defaults to 9, the size of a request's answer.
int getFeature(QByteArray &answer, int length = 9)
{
    hid_device *h = hid_open_path(k3sim::kCommandPath);
    if (!h)
        return -1;
    answer = QByteArray(length, 0);
    const int n = hid_get_feature_report(h, reinterpret_cast<uchar *>(answer.data()), size_t(length));
    hid_close(h);
    return n;
}

// Sends the report as given, with its report ID in byte 0; callers pass the report length plus one
// byte.
int writeData(const QByteArray &report)
{
    hid_device *h = hid_open_path(k3sim::kCommandPath);
    if (!h)
        return -1;
    const int n = hid_write(h, u(report), size_t(report.size()));
    hid_close(h);
    return n;
}

// A time-out of 0 returns at once. The tests use this to tell "nothing there yet" (0) from a
// refused read (-1).
int readData(QByteArray &out, int length, int timeoutMs = 1000)
{
    hid_device *h = hid_open_path(k3sim::kCommandPath);
    if (!h)
        return -1;
    out = QByteArray(length, 0);
    const int n = hid_read_timeout(h, reinterpret_cast<uchar *>(out.data()), size_t(length), timeoutMs);
    hid_close(h);
    return n;
}

// A whole write transaction: request, then the payload in reports of reportLength + 1.
bool setting(const QByteArray &r, const QByteArray &payload = {}, int reportLength = 64)
{
    // Stops at the first failed step: a request not sent as all 9 bytes ends the transaction
    // before any payload goes out.
    if (sendFeature(r) != 9)
        return false;
    // Each output report carries at most reportLength payload bytes after byte 0, the report ID.
    // For example, 128 bytes at length 100 give two reports of 101 bytes, the second holding 28
    // bytes followed by zeros.
    for (int off = 0; off < payload.size(); off += reportLength) {
        QByteArray report(reportLength + 1, 0);
        const QByteArray chunk = payload.mid(off, reportLength);
        // Writing from index 1 leaves byte 0 as report ID 0; a short last chunk leaves the rest of
        // the report zero.
        report.replace(1, chunk.size(), chunk);
        // A report counts as written only if all reportLength + 1 bytes were accepted.
        if (writeData(report) != report.size())
            return false;
    }
    return true;
}

// A whole read transaction: request, answer, then `payloadLength` bytes of data input reports.
bool query(const QByteArray &r, QByteArray *answer, QByteArray *payload = nullptr, int payloadLength = 0,
           int reportLength = 64)
{
    // The request and the fetch of its nine-byte answer must both succeed before any payload is
    // read; *answer is set only after both have.
    QByteArray a;
    if (sendFeature(r) != 9 || getFeature(a) != 9)
        return false;
    if (answer)
        *answer = a;
    QByteArray all;
    // Each read offers reportLength + 1 bytes and must return exactly reportLength. Only the bytes
    // still needed are kept, so a 128-byte payload at length 100 keeps 100 and then 28 bytes.
    while (all.size() < payloadLength) {
        QByteArray in;
        const int n = readData(in, reportLength + 1);
        if (n != reportLength)
            return false;
        all += in.left(qMin(reportLength, payloadLength - int(all.size())));
    }
    if (payload)
        *payload = all;
    return true;
}

// Each op maps to one helper in run. SendOnEvent sends a feature report to the event interface,
// and Open only opens and closes a path.
enum class Op { Send, Get, Write, Read, SendOnEvent, Open };
// One call of a scripted sequence, used by the rows of rejected.
struct Step
{
    Op op;
    QByteArray data;   // report, or the buffer length for Get/Read as a single byte, or a path
};
using Steps = QList<Step>;

// Returns the helper's raw result. Get and Read take their buffer length from the first byte of
// data, defaulting to 9 and 65, and Read never waits. Open reports 0 or -1 instead of a handle.
int run(const Step &s)
{
    QByteArray out;
    switch (s.op) {
    case Op::Send: return sendFeature(s.data);
    case Op::Get: return getFeature(out, s.data.isEmpty() ? 9 : uchar(s.data[0]));
    case Op::Write: return writeData(s.data);
    case Op::Read: return readData(out, s.data.isEmpty() ? 65 : uchar(s.data[0]), 0);
    case Op::SendOnEvent: return sendFeature(s.data, k3sim::kEventPath);
    case Op::Open: {
        hid_device *h = hid_open_path(s.data.constData());
        hid_close(h);
        return h ? 0 : -1;
    }
    }
    // Reached only for a value outside the listed ops.
    return -1;
}

// An all-zero data output report with the report ID in byte 0; the default 65 bytes is one 64-byte
// report plus the ID.
QByteArray dataReport(int size = 65, int id = 0)
{
    QByteArray r(size, 0);
    r[0] = char(id);
    return r;
}

// Note of the last logged call of this name.
QString noteOf(const std::string &call)
{
    // Walks the log from newest to oldest, so the latest matching call wins; returns an empty
    // string when the call never appears.
    const auto log = k3sim::log();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->call == call)
            return QString::fromStdString(it->note);
    return QString();
}

// A control FIFO for the simulation (K3SIM_CTL), open for writing.
struct ControlFifo
{
    // The FIFO lives inside this temporary directory. The directory is removed when the struct is
    // destroyed, after the destructor body has closed fd.
    QTemporaryDir dir;
    int fd = -1;
    ControlFifo()
    {
        // K3SIM_CTL is set only around reloadEnvironment, so later reloads in other tests do not
        // see it. A non-blocking write-only open of a FIFO fails while no reader has it open, so
        // fd >= 0 shows that the simulation has opened the read end.
        const QByteArray path = dir.filePath("ctl").toLocal8Bit();
        qputenv("K3SIM_CTL", path);
        k3sim::reloadEnvironment();
        qunsetenv("K3SIM_CTL");
        fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
    }
    ~ControlFifo()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // False when the FIFO never opened or when the line was written short.
    bool send(const char *line) const
    {
        return fd >= 0 && ::write(fd, line, strlen(line)) == ssize_t(strlen(line));
    }
};

// Counts the log entries with this call name; each bool comparison adds 0 or 1.
int callCount(const std::string &call)
{
    int n = 0;
    for (const auto &e : k3sim::log())
        n += e.call == call;
    return n;
}

// Copies the seven LED type bytes of the profile's stored state, for comparing whole values.
QByteArray ledType(int profile = 0)
{
    return QByteArray(reinterpret_cast<const char *>(k3sim::profile(profile).ledType), 7);
}

} // namespace

// Registers Steps so the rows of rejected can carry it through a QTest column.
Q_DECLARE_METATYPE(Steps)

class TestK3Sim : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each starts from the state
    // k3sim::reset gives. Many tests rely on the error count starting at zero.
    void init()
    {
        k3sim::reset();
    }

    // A vid or pid of 0 matches anything in hid_enumerate. The keyboard lists two interfaces, so
    // every matching row expects 2.
    void enumerate_data()
    {
        QTest::addColumn<int>("vid");
        QTest::addColumn<int>("pid");
        QTest::addColumn<bool>("plugged");
        QTest::addColumn<int>("count");
        QTest::newRow("any device") << 0 << 0 << true << 2;
        QTest::newRow("the keyboard") << 0x04D9 << 0xA1CD << true << 2;
        QTest::newRow("vendor only") << 0x04D9 << 0 << true << 2;
        QTest::newRow("other product") << 0x04D9 << 0x1234 << true << 0;
        QTest::newRow("other vendor") << 0x1234 << 0xA1CD << true << 0;
        QTest::newRow("unplugged") << 0x04D9 << 0xA1CD << false << 0;
    }
    void enumerate()
    {
        QFETCH(int, vid);
        QFETCH(int, pid);
        QFETCH(bool, plugged);
        QFETCH(int, count);
        // With the keyboard unplugged, even a matching vid and pid must list nothing.
        if (!plugged)
            k3sim::unplug();
        hid_device_info *list = hid_enumerate(ushort(vid), ushort(pid));
        QList<hid_device_info *> found;
        for (hid_device_info *i = list; i; i = i->next)
            found << i;
        QCOMPARE(found.size(), count);
        // The expected order is the command interface (usage page FF01) first, then the event
        // interface (FF02).
        if (count == 2) {
            QCOMPARE(QByteArray(found[0]->path), QByteArray(k3sim::kCommandPath));
            QCOMPARE(found[0]->usage_page, 0xFF01);
            QCOMPARE(found[0]->usage, 1);
            QCOMPARE(QByteArray(found[1]->path), QByteArray(k3sim::kEventPath));
            QCOMPARE(found[1]->usage_page, 0xFF02);
            QCOMPARE(found[1]->usage, 1);
            QCOMPARE(found[1]->vendor_id, 0x04D9);
            QCOMPARE(found[1]->product_id, 0xA1CD);
        }
        hid_free_enumeration(list);
        QCOMPARE(k3sim::errorCount(), 0);
    }

    // Store in profile 3, read back there, then look from profile 0: values the
    // keyboard keeps per profile must not leak into another profile.
    void roundTrip_data()
    {
        // The answer column is compared from byte 2 on. An empty answer means only the echoed
        // report ID and code are checked.
        QTest::addColumn<QByteArray>("set");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("get");
        QTest::addColumn<QByteArray>("answer");   // expected answer bytes from 2 on
        QTest::addColumn<bool>("perProfile");
        // A full 08H request whose parameters fill bytes 2 to 8, so it carries no 55 AA tail. The
        // expected answer is led.mid(2), the seven values after the code.
        const QByteArray led = bytes({0x00, 0x08, 0x05, 0x20, 0x02, 0x01, 0x03, 0x41, 0x5A});
        QTest::newRow("02H/82H options") << req(0x02, {0x11, 0x22, 0x33}) << QByteArray() << req(0x82)
                                         << bytes({0x11, 0x22, 0x33}) << false;
        QTest::newRow("04H/84H sensitivity") << req(0x04, {0x07}) << QByteArray() << req(0x84) << bytes({0x07})
                                             << false;
        QTest::newRow("08H/88H LED type") << led << QByteArray() << req(0x88) << led.mid(2) << true;
        // A 128-byte payload takes two 64-byte reports each way; the 64 colour bytes of 30H take
        // one.
        QTest::newRow("0CH/8CH keys 0-127") << req(0x0C) << pattern(128, 1) << req(0x8C) << QByteArray() << true;
        QTest::newRow("0DH/8DH keys 128-255") << req(0x0D) << pattern(128, 2) << req(0x8D) << QByteArray() << true;
        // The macro slot goes in byte 3 and byte 2 stays 0; rejected shows that a slot in byte 2
        // is refused.
        QTest::newRow("10H/90H macro slot 0") << req(0x10, {0, 0}) << pattern(128, 3) << req(0x90, {0, 0})
                                              << QByteArray() << false;
        QTest::newRow("10H/90H macro slot 16") << req(0x10, {0, 16}) << pattern(128, 4) << req(0x90, {0, 16})
                                               << QByteArray() << false;
        // Picture 4 and plane 3 are the highest accepted; rejected expects picture 5 and plane 4
        // to be out of range.
        QTest::newRow("12H/92H picture 4 plane 3") << req(0x12, {0, 4, 3}) << pattern(128, 5)
                                                   << req(0x92, {0, 4, 3}) << QByteArray() << true;
        QTest::newRow("30H/B0H colours") << req(0x30) << pattern(64, 6) << req(0xB0) << QByteArray() << true;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, set);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, get);
        QFETCH(QByteArray, answer);
        QFETCH(bool, perProfile);

        // Selects profile 3 with 21H first, so the value is stored away from profile 0.
        QVERIFY(setting(req(0x21, {3})));
        QVERIFY(setting(set, payload));
        QByteArray a, data;
        // Reads back exactly payload.size() bytes; for rows without a payload that is zero, so
        // only the answer is fetched.
        QVERIFY(query(get, &a, &data, payload.size()));
        // The first two answer bytes echo the report ID and the request code.
        QCOMPARE(a.left(2), get.left(2));
        if (!answer.isEmpty())
            QCOMPARE(a.mid(2, answer.size()), answer);
        QCOMPARE(data, payload);

        QVERIFY(setting(req(0x21, {0})));
        QByteArray a0, data0;
        QVERIFY(query(get, &a0, &data0, payload.size()));
        // After switching to profile 0, a per-profile value must read differently and a shared one
        // identically. For example, sensitivity 7 also shows in profile 0, while the LED type
        // there stays at its factory value.
        QCOMPARE(a0 == a && data0 == data, !perProfile);
        QCOMPARE(k3sim::errorCount(), 0);
    }

    void answers()
    {
        // The version's two bytes are expected at indexes 2 and 3 in the order high then low, so
        // 0x0123 reads 01 23.
        k3sim::setFirmware(0x0123, 3);
        QByteArray a;
        QVERIFY(query(req(0x80), &a));
        QCOMPARE(a, bytes({0x00, 0x80, 0x01, 0x23, 0x06, 0x00, 0x55, 0xAA, 0x00}));

        // The 21H setting for profile 7 must show up as byte 2 of the A1H answer.
        QVERIFY(setting(req(0x21, {7})));
        QVERIFY(query(req(0xA1), &a));
        QCOMPARE(a.at(2), char(7));

        // 09H is taken only with AA CC EE in bytes 2 to 4, and 0FH only with the fixed signature
        // bytes shown. Each is checked through its flag in the simulation.
        QVERIFY(setting(bytes({0x00, 0x09, 0xAA, 0xCC, 0xEE, 0x00, 0x55, 0xAA, 0x00})));
        QVERIFY(k3sim::macroStopRequested());
        QVERIFY(setting(bytes({0x00, 0x0F, 0x4B, 0x33, 0x49, 0x53, 0x50, 0xA5, 0x5A})));
        QVERIFY(k3sim::bootLoaderRequested());
        QCOMPARE(k3sim::errorCount(), 0);
    }

    void factoryRestore()
    {
        // A copy of the factory profile, taken before anything changes. Its colours are checked to
        // be non-zero so that the comparison after recovery means something.
        const k3sim::Profile factory = k3sim::profile(0);
        QVERIFY(std::any_of(factory.colors, factory.colors + 21, [](uint8_t c) { return c != 0; }));
        QVERIFY(setting(req(0x21, {2})));
        QVERIFY(setting(req(0x30), pattern(64, 9)));
        QVERIFY(setting(req(0x10, {0, 5}), pattern(128, 9)));
        // The 13H request with FF 1F is expected to reset profile 2's colours to factory, zero
        // macro slot 5 and switch back to profile 0.
        QVERIFY(setting(req(0x13, {0xFF, 0x1F})));
        const k3sim::Profile p = k3sim::profile(2);
        QVERIFY(std::equal(p.colors, p.colors + 64, factory.colors));
        QCOMPARE(k3sim::macro(5), std::vector<uint8_t>(128, 0));
        QCOMPARE(k3sim::currentProfile(), 0);
        QCOMPARE(k3sim::errorCount(), 0);
    }

    // A factory keyboard and the shipped default profile must agree.
    void factoryMatchesDefaultProfile()
    {
        // Colour entries in the profile file are expected to be four times the stored byte under
        // integer division; for example, 252 in the file matches a stored 63. LED types compare
        // directly. Each keydefine1 entry holds the two keyMatrix bytes of its key position.
        QSettings pd(QStringLiteral(K3_DEFAULT_PROFILE), QSettings::IniFormat);
        const QStringList led = pd.value("color/ledType").toStringList();
        const QStringList color = pd.value("color/color").toStringList();
        QCOMPARE(led.size(), 7);
        QCOMPARE(color.size(), 21);
        const k3sim::Profile p = k3sim::profile(0);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(int(p.ledType[i]), led[i].trimmed().toInt());
        for (int i = 0; i < 21; ++i)
            QCOMPARE(int(p.colors[i]), color[i].trimmed().toInt() / 4);
        for (int pos = 0; pos < 128; ++pos) {
            const QStringList code = pd.value(QString("keydefine1/%1").arg(pos)).toStringList();
            QCOMPARE(code.size(), 2);
            QCOMPARE(int(p.keyMatrix[2 * pos]), code[0].trimmed().toInt());
            QCOMPARE(int(p.keyMatrix[2 * pos + 1]), code[1].trimmed().toInt());
        }
    }

    // Each row: steps that must all succeed except the last, whose result and
    // logged error are given. The last step changes nothing stored.
    void rejected_data()
    {
        // ok30 is a 30H request whose 64 colour bytes fit one data report at the default length.
        // One report completes it, so a second is "beyond" the payload.
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("note");
        const QByteArray ok30 = req(0x30);
        QTest::newRow("feature of 8 bytes") << Steps{{Op::Send, req(0x82).left(8)}} << -1 << "8 bytes";
        QTest::newRow("feature of 10 bytes") << Steps{{Op::Send, req(0x82) + '\0'}} << -1 << "10 bytes";
        QTest::newRow("report ID 1") << Steps{{Op::Send, "\x01" + req(0x82).mid(1)}} << -1 << "report ID";
        QTest::newRow("unknown code") << Steps{{Op::Send, req(0x55)}} << -1 << "unknown command";
        // Only the last tail byte is changed, from 00 to 01, so the check covers all three tail
        // bytes.
        QTest::newRow("tail missing") << Steps{{Op::Send, req(0x30).left(6) + bytes({0x55, 0xAA, 0x01})}} << -1
                                      << "tail";
        // A request to 04H must carry the tail even though 08H, whose code is nearby, puts
        // parameters where the tail would be.
        QTest::newRow("tail on 08H's neighbour 04H") << Steps{{Op::Send, bytes({0, 4, 1, 0, 0, 0, 0, 0, 0})}} << -1
                                                     << "tail";
        QTest::newRow("reserved byte set") << Steps{{Op::Send, req(0x8C, {0, 1})}} << -1 << "reserved byte 3";
        QTest::newRow("macro id in byte 2") << Steps{{Op::Send, req(0x10, {5})}} << -1 << "reserved byte 2";
        QTest::newRow("boot loader without signature") << Steps{{Op::Send, req(0x0F).left(2) + QByteArray(7, 0)}}
                                                       << -1 << "signature";
        QTest::newRow("macro stop without AA CC EE") << Steps{{Op::Send, req(0x09)}} << -1 << "AA CC EE";
        QTest::newRow("recovery without FF 1F") << Steps{{Op::Send, req(0x13)}} << -1 << "FF 1F";
        // A data output report is refused when no request has been sent, when the request takes no
        // payload, or when it is a query.
        QTest::newRow("data without request") << Steps{{Op::Write, dataReport()}} << -1 << "without a request";
        QTest::newRow("data after 02H") << Steps{{Op::Send, req(0x02)}, {Op::Write, dataReport()}} << -1
                                        << "takes none";
        QTest::newRow("data after a query") << Steps{{Op::Send, req(0xB0)}, {Op::Write, dataReport()}} << -1
                                            << "takes none";
        QTest::newRow("data beyond the payload")
            << Steps{{Op::Send, ok30}, {Op::Write, dataReport()}, {Op::Write, dataReport()}} << -1 << "beyond";
        QTest::newRow("data report of 64 bytes") << Steps{{Op::Send, ok30}, {Op::Write, dataReport(64)}} << -1
                                                 << "expected 65";
        QTest::newRow("data report ID 2") << Steps{{Op::Send, ok30}, {Op::Write, dataReport(65, 2)}} << -1
                                          << "report ID";
        // An answer can be fetched once per query; a second fetch counts as having no request.
        QTest::newRow("answer without request") << Steps{{Op::Get, {}}} << -1 << "without a request";
        QTest::newRow("answer twice") << Steps{{Op::Send, req(0x80)}, {Op::Get, {}}, {Op::Get, {}}} << -1
                                      << "without a request";
        QTest::newRow("answer buffer of 8") << Steps{{Op::Send, req(0x80)}, {Op::Get, QByteArray(1, 8)}} << -1
                                            << "expected 9";
        // Only a query has an answer; the host must fetch it before anything else.
        QTest::newRow("answer after a setting") << Steps{{Op::Send, req(0x04, {9})}, {Op::Get, {}}} << -1
                                                << "04H, a setting";
        // After a setting's payload is written, there is still no answer to fetch.
        QTest::newRow("answer after a setting's payload")
            << Steps{{Op::Send, ok30}, {Op::Write, dataReport()}, {Op::Get, {}}} << -1 << "30H, a setting";
        // Sending a new request while a query's answer is still waiting is refused, and the note
        // names the query left unanswered.
        QTest::newRow("answer never fetched") << Steps{{Op::Send, req(0x80)}, {Op::Send, req(0x21, {3})}} << -1
                                              << "previous 80H never fetched";
        QTest::newRow("answer never fetched, payload waiting")
            << Steps{{Op::Send, req(0xB0)}, {Op::Send, req(0x04, {1})}} << -1 << "previous B0H never fetched";
        // Payload reads must wait until the answer has been fetched, even for 80H, which has no
        // payload.
        QTest::newRow("read before the answer") << Steps{{Op::Send, req(0xB0)}, {Op::Read, {}}} << -1
                                                << "before the answer of B0H";
        QTest::newRow("read before the answer of 80H") << Steps{{Op::Send, req(0x80)}, {Op::Read, {}}} << -1
                                                       << "before the answer of 80H";
        QTest::newRow("read with nothing pending") << Steps{{Op::Read, {}}} << -1 << "no data pending";
        // A data input report is the report length + 1 bytes, as a data output report.
        for (int length : {64, 66, 12})
            QTest::addRow("read buffer of %d", length)
                << Steps{{Op::Send, req(0xB0)}, {Op::Get, {}}, {Op::Read, QByteArray(1, char(length))}} << -1
                << "buffer of " + QString::number(length) + " bytes, expected 65";
        // B0H's 64 colour bytes fill one report, so a second read finds nothing pending.
        QTest::newRow("read beyond the payload")
            << Steps{{Op::Send, req(0xB0)}, {Op::Get, {}}, {Op::Read, {}}, {Op::Read, {}}} << -1
            << "no data pending";
        // The event interface takes no feature report.
        QTest::newRow("feature on the event interface") << Steps{{Op::SendOnEvent, req(0x82)}} << -1
                                                        << "takes none";
        // A path outside the simulation's two interfaces is refused as a real device node.
        QTest::newRow("a real device node") << Steps{{Op::Open, "/dev/hidraw0"}} << -1 << "real device";
        // Accepted on the wire, refused by the keyboard.
        QTest::newRow("profile 10") << Steps{{Op::Send, req(0x21, {10})}} << 9 << "out of range";
        QTest::newRow("macro slot 17")
            << Steps{{Op::Send, req(0x10, {0, 17})}} << 9 << "out of range";
        QTest::newRow("user picture 5") << Steps{{Op::Send, req(0x12, {0, 5, 0})}} << 9 << "out of range";
        QTest::newRow("plane 4") << Steps{{Op::Send, req(0x92, {0, 0, 4})}} << 9 << "out of range";
        // 0CH needs two reports. After one, a new request is taken, but the abandoned payload is
        // logged with "1 of 2".
        QTest::newRow("payload left unfinished")
            << Steps{{Op::Send, req(0x0C)}, {Op::Write, dataReport()}, {Op::Send, req(0x82)}} << 9
            << "previous 0CH left unfinished (1 of 2";
    }
    void rejected()
    {
        // Runs one scripted row: the earlier steps set up the situation and the last is the one
        // expected to be refused.
        QFETCH(Steps, steps);
        QFETCH(int, result);
        QFETCH(QString, note);
        // Every step before the last must return a non-negative result; the message names the
        // failing step's index.
        for (int i = 0; i + 1 < steps.size(); ++i)
            QVERIFY2(run(steps[i]) >= 0, qPrintable(QString("step %1").arg(i)));
        // The state as text before the last step, so that any change it makes is caught.
        const std::string before = k3sim::stateText();
        QCOMPARE(run(steps.last()), result);
        // Exactly one error over the whole row, so the setup steps must log none.
        QCOMPARE(k3sim::errorCount(), 1);
        // The log's last error carries the reason.
        const auto log = k3sim::log();
        // Searches from the newest entry, so the reason found belongs to the last logged error.
        const auto err = std::find_if(log.rbegin(), log.rend(), [](const k3sim::LogEntry &e) { return e.error; });
        QVERIFY(err != log.rend());
        QVERIFY2(QString::fromStdString(err->note).contains(note), err->note.c_str());
        QVERIFY(k3sim::stateText() == before);
    }

    // The payload of a query continues after an unfinished write.
    void newRequestAfterUnfinished()
    {
        // A 0CH request whose 128 bytes never come. The following B0H query must still deliver
        // profile 0's colours, and the abandoned write counts as the single error.
        QVERIFY(sendFeature(req(0x0C)) == 9);
        QByteArray a, data;
        QVERIFY(query(req(0xB0), &a, &data, 64));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(k3sim::profile(0).colors), 64), data);
        QCOMPARE(k3sim::errorCount(), 1);
    }

    // A refused request or read changes nothing: the request sent again is
    // taken, and the payload waits for a read that is framed right.
    void afterRefusal()
    {
        // Three errors are expected: the skipped 80H answer, the read before B0H's answer, and the
        // buffer one byte short. Each refused call leaves the pending work in place.
        QCOMPARE(sendFeature(req(0x80)), 9);
        QCOMPARE(sendFeature(req(0x21, {3})), -1);        // 80H's answer skipped
        QVERIFY(setting(req(0x21, {3})));
        QCOMPARE(k3sim::currentProfile(), 3);

        QCOMPARE(sendFeature(req(0xB0)), 9);
        QByteArray a, in;
        QCOMPARE(readData(in, 65, 0), -1);                // before the answer
        QCOMPARE(getFeature(a), 9);
        QCOMPARE(readData(in, 64, 0), -1);                // buffer one byte short
        QCOMPARE(readData(in, 65, 0), 64);
        QCOMPARE(in.left(64), QByteArray(reinterpret_cast<const char *>(k3sim::profile(3).colors), 64));
        QCOMPARE(k3sim::errorCount(), 3);
    }

    // An answer lost to a fault of the keyboard or the system is no fault of
    // the host: its next request is taken without an error.
    void answerLostToFault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("fetch fails") << "fetch";
        QTest::newRow("stalled") << "stall";
        QTest::newRow("open for the fetch fails") << "open";
        QTest::newRow("open for the fetch refused") << "deny";
    }
    void answerLostToFault()
    {
        // Four ways to lose the fetch of 8CH's answer. Stall and deny stay on until cleared, so
        // both are switched off before the next request; it must then be taken with no error
        // logged.
        QFETCH(QString, fault);
        QCOMPARE(sendFeature(req(0x8C)), 9);
        if (fault == "fetch")
            k3sim::failCall("hid_get_feature_report");
        else if (fault == "stall")
            k3sim::setStalled(true);
        else if (fault == "open")
            k3sim::failNextOpens(1);
        else
            k3sim::setOpenDenied(true);
        QByteArray a;
        QCOMPARE(getFeature(a), -1);
        k3sim::setStalled(false);
        k3sim::setOpenDenied(false);
        QVERIFY(setting(req(0x04, {5})));
        QCOMPARE(k3sim::buttonSensitivity(), 5);
        QCOMPARE(k3sim::errorCount(), 0);
    }

    // Arbitrary traffic, mostly near-valid, with the report length changing
    // under it: every call answers with a plain result and nothing breaks.
    void randomTraffic()
    {
        // The fixed seed makes the 3000 calls repeat identically on every run.
        QRandomGenerator rng(4711);
        const int codes[] = {0x02, 0x0C, 0x10, 0x12, 0x30, 0x8C, 0x90, 0x92, 0xB0, 0x21, 0x13, 0x44};
        for (int i = 0; i < 3000; ++i) {
            QByteArray r = req(codes[rng.bounded(12)], {0, rng.bounded(20), rng.bounded(6)});
            // About one request in eight gets one byte replaced at random.
            if (rng.bounded(8) == 0)
                r[rng.bounded(9)] = char(rng.bounded(256));
            // Nine data buffers in ten are 65 bytes long; the rest are 0 to 139 bytes.
            const int len = rng.bounded(10) ? 65 : rng.bounded(140);
            QByteArray data(len, char(rng.bounded(256)));
            // Three in four non-empty buffers keep report ID 0 in byte 0, so most reports get past
            // the ID check.
            if (len && rng.bounded(4))
                data[0] = 0;
            QByteArray out;
            int result = 0;
            // Cases 0 to 3 call the hidapi helpers. Case 4 sets the report length to 64 two times
            // in three, otherwise to 1 to 130. Case 5 unplugs and replugs one time in fifty.
            switch (rng.bounded(6)) {
            case 0: result = sendFeature(rng.bounded(10) ? r : r.left(rng.bounded(12))); break;
            case 1: result = getFeature(out, rng.bounded(10) ? 9 : rng.bounded(12) + 1); break;
            case 2: result = writeData(data); break;
            case 3: result = readData(out, len ? len : 1, 0); break;
            case 4: k3sim::setReportLength(rng.bounded(3) ? 64 : rng.bounded(130) + 1); break;
            case 5: if (rng.bounded(50) == 0) { k3sim::unplug(); k3sim::plug(); } break;
            }
            // No call may return below -1 or above the largest buffer a case uses; the two
            // non-calling cases leave 0.
            QVERIFY(result >= -1 && result <= 140);
        }
        // Each helper closes its handle, so none may remain open afterwards.
        QCOMPARE(k3sim::openHandleCount(), 0);
        // Whatever state the traffic left must write out as text that loads back.
        QVERIFY(k3sim::loadStateText(k3sim::stateText()));
    }

    void chunking_data()
    {
        // The row's count is 128 divided by the length, rounded up: 64 gives 2, 128 gives 1, 100
        // gives 2 and 32 gives 4.
        QTest::addColumn<int>("reportLength");
        QTest::addColumn<int>("reports");
        QTest::newRow("64: two reports") << 64 << 2;
        QTest::newRow("128: one report") << 128 << 1;
        QTest::newRow("100: second report short") << 100 << 2;
        QTest::newRow("32: four reports") << 32 << 4;
    }
    void chunking()
    {
        QFETCH(int, reportLength);
        QFETCH(int, reports);
        // The host helpers get the same length as the simulation, so their framing matches.
        k3sim::setReportLength(reportLength);
        const QByteArray keys = pattern(128, 11);
        QVERIFY(setting(req(0x0C), keys, reportLength));
        QByteArray data;
        QVERIFY(query(req(0x8C), nullptr, &data, 128, reportLength));
        QCOMPARE(data, keys);
        // Counts over the whole log; writes and reads of the 128 key bytes must each take the
        // expected number of reports.
        int writes = 0, reads = 0;
        for (const auto &e : k3sim::log()) {
            writes += e.call == "hid_write";
            reads += e.call == "hid_read_timeout";
        }
        QCOMPARE(writes, reports);
        QCOMPARE(reads, reports);
        QCOMPARE(k3sim::errorCount(), 0);
        // One report more than the payload needs is a framing error.
        QCOMPARE(writeData(dataReport(reportLength + 1)), -1);
        QCOMPARE(k3sim::errorCount(), 1);
    }

    void unplugAndReplug()
    {
        // Both handles are opened before the unplug so that their behaviour afterwards can be
        // checked.
        hid_device *cmd = hid_open_path(k3sim::kCommandPath);
        hid_device *ev = hid_open_path(k3sim::kEventPath);
        QVERIFY(cmd && ev);
        std::atomic<int> readResult{1};
        // A read with time-out -1 waits without end; the unplug must wake it with -1 well within a
        // second. qWait gives the thread time to enter the read.
        std::thread reader([&] {
            uchar buf[12];
            readResult = hid_read_timeout(ev, buf, 12, -1);
        });
        QTest::qWait(50);
        QElapsedTimer t;
        t.start();
        k3sim::unplug();
        reader.join();
        QCOMPARE(readResult.load(), -1);
        QVERIFY(t.elapsed() < 1000);

        const QByteArray r = req(0x82);
        QCOMPARE(hid_send_feature_report(cmd, u(r), 9), -1);
        // While unplugged, enumeration lists nothing and a new open fails.
        QCOMPARE(hid_enumerate(0x04D9, 0xA1CD), nullptr);
        QCOMPARE(hid_open_path(k3sim::kCommandPath), nullptr);

        k3sim::plug();
        QCOMPARE(hid_send_feature_report(cmd, u(r), 9), -1);   // old handle stays dead
        hid_close(cmd);
        hid_close(ev);
        QByteArray a;
        // A handle opened after plugging back in works, and once both old handles are closed no
        // handle is left open.
        QVERIFY(query(r, &a));
        QCOMPARE(k3sim::openHandleCount(), 0);
        QCOMPARE(k3sim::errorCount(), 0);
    }

    void unplugMidTransaction()
    {
        // One of the two key reports is written before the unplug; no error may result.
        QVERIFY(sendFeature(req(0x0C)) == 9);
        QVERIFY(writeData(dataReport()) == 65);
        k3sim::unplug();
        k3sim::plug();
        // The half-written payload died with the device; a new request is clean.
        QVERIFY(query(req(0x82), nullptr));
        QCOMPARE(k3sim::errorCount(), 0);
    }

    void stall()
    {
        // A stalled keyboard gives no answer, so the fetch fails.
        k3sim::setStalled(true);
        QByteArray a, in;
        QCOMPARE(sendFeature(req(0xB0)), 9);
        QCOMPARE(getFeature(a), -1);
        // Stalled after the answer: the payload does not come.
        k3sim::setStalled(false);
        QCOMPARE(sendFeature(req(0xB0)), 9);
        QCOMPARE(getFeature(a), 9);
        k3sim::setStalled(true);
        QElapsedTimer t;
        t.start();
        // The read waits out its 60 ms and returns 0; the 55 ms bound leaves room for timer slack.
        QCOMPARE(readData(in, 65, 60), 0);
        QVERIFY(t.elapsed() >= 55);

        // A blocking read waits until the keyboard answers again.
        std::atomic<int> result{1};
        // The reader opens its own handle and blocks in hid_read. result keeps its initial value
        // of 1 while the read is blocked.
        std::thread reader([&] {
            hid_device *h = hid_open_path(k3sim::kCommandPath);
            uchar buf[65];
            result = hid_read(h, buf, 65);
            hid_close(h);
        });
        QTest::qWait(100);
        QCOMPARE(result.load(), 1);
        k3sim::setStalled(false);
        reader.join();
        QCOMPARE(result.load(), 64);
        // Failures the keyboard caused are no framing errors of the host.
        QVERIFY(query(req(0x82), nullptr));
        QCOMPARE(k3sim::errorCount(), 0);
    }

    void answerDelay()
    {
        // The fetch takes at least about 80 ms. A 20 ms read then returns 0, yet the payload
        // report stays for the next read.
        k3sim::setAnswerDelayMs(80);
        QByteArray a, in;
        QElapsedTimer t;
        t.start();
        QCOMPARE(sendFeature(req(0xB0)), 9);
        QCOMPARE(getFeature(a), 9);
        QVERIFY(t.elapsed() >= 75);
        QCOMPARE(readData(in, 65, 20), 0);       // the answer comes after the time-out
        QCOMPARE(readData(in, 65, 500), 64);     // the report is still there
        QCOMPARE(k3sim::errorCount(), 0);
    }

    void faults()
    {
        // The next two opens fail whatever their path; a third succeeds.
        k3sim::failNextOpens(2);
        QCOMPARE(hid_open_path(k3sim::kCommandPath), nullptr);
        QCOMPARE(hid_open_path(k3sim::kEventPath), nullptr);
        hid_device *h = hid_open_path(k3sim::kCommandPath);
        QVERIFY(h);
        hid_close(h);

        // As set here, the first write goes through and the second fails with the note "injected
        // failure".
        k3sim::failCall("hid_write", 1);
        QVERIFY(sendFeature(req(0x0C)) == 9);
        QCOMPARE(writeData(dataReport()), 65);
        QCOMPARE(writeData(dataReport()), -1);
        QCOMPARE(noteOf("hid_write"), QString("injected failure"));
        QVERIFY(query(req(0x82), nullptr));   // the broken-off write is not held against the host

        // A fault bound to the event interface spares the command interface.
        k3sim::failCall("hid_read_timeout", 0, k3sim::kEventPath);
        // With the read fault bound to the event path, the command interface's payload read still
        // works. On the event interface, one read fails and the next returns 0 for no report.
        QVERIFY(query(req(0xB0), nullptr, nullptr, 64));
        hid_device *ev = hid_open_path(k3sim::kEventPath);
        uchar buf[12];
        QCOMPARE(hid_read_timeout(ev, buf, 12, 0), -1);
        QCOMPARE(hid_read_timeout(ev, buf, 12, 0), 0);
        hid_close(ev);
        QCOMPARE(k3sim::errorCount(), 0);
    }

    // Each failed open leaves errno as the failed open of a hidraw node would,
    // so the device link can tell "no permission" from "not there".
    void openFailureReasons_data()
    {
        // fault selects how the opens fail: 0 denies permission, 1 unplugs, 2 injects failures.
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("expectedErrno");
        QTest::addColumn<QString>("note");
        QTest::newRow("permission denied") << 0 << EACCES << "permission denied";
        QTest::newRow("unplugged") << 1 << ENOENT << "device unplugged";
        QTest::newRow("injected failure") << 2 << EIO << "injected open failure";
    }
    void openFailureReasons()
    {
        QFETCH(int, fault);
        QFETCH(int, expectedErrno);
        QFETCH(QString, note);
        if (fault == 0)
            k3sim::setOpenDenied(true);
        else if (fault == 1)
            k3sim::unplug();
        else
            k3sim::failNextOpens(2);
        for (const char *path : {k3sim::kCommandPath, k3sim::kEventPath}) {
            // errno is cleared before each open and read right after it, so only that open's value
            // counts.
            errno = 0;
            hid_device *h = hid_open_path(path);
            const int err = errno;
            QCOMPARE(h, nullptr);
            QCOMPARE(err, expectedErrno);
            QCOMPARE(noteOf("hid_open_path"), note);
        }
        if (fault == 0) {
            // Enumeration does not need the nodes opened: the keyboard is still listed.
            hid_device_info *list = hid_enumerate(0x04D9, 0xA1CD);
            QVERIFY(list && list->next);
            hid_free_enumeration(list);
            k3sim::setOpenDenied(false);
            hid_device *h = hid_open_path(k3sim::kCommandPath);
            QVERIFY(h);
            hid_close(h);
            // The same from outside, for runs of the whole program.
            qputenv("K3SIM_DENY", "1");
            k3sim::reloadEnvironment();
            QVERIFY(k3sim::openDenied());
            qunsetenv("K3SIM_DENY");
            k3sim::reloadEnvironment();
            QVERIFY(!k3sim::openDenied());
        }
        QCOMPARE(k3sim::errorCount(), 0);
    }

    void lightingReports()
    {
        // With nothing made, a 100 ms read returns 0 only after waiting it out.
        hid_device *ev = hid_open_path(k3sim::kEventPath);
        QVERIFY(ev);
        uchar buf[12];
        QElapsedTimer t;
        t.start();
        QCOMPARE(hid_read_timeout(ev, buf, 12, 100), 0);
        QVERIFY(t.elapsed() >= 95);

        const uint8_t first[7] = {1, 2, 3, 4, 5, 6, 7};
        const uint8_t second[7] = {0x0B, 9, 9, 9, 9, 9, 9};
        k3sim::injectLightingReport(first);
        k3sim::injectLightingReport(second);
        // An event report is 12 bytes, with the seven values at indexes 4 to 10 and byte 11 zero.
        // Reports come out in the order they were made.
        QCOMPARE(hid_read_timeout(ev, buf, 12, 0), 12);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(buf) + 4, 7), QByteArray(reinterpret_cast<const char *>(first), 7));
        QCOMPARE(buf[11], 0);
        QCOMPARE(hid_read(ev, buf, 12), 12);
        QCOMPARE(buf[4], 0x0B);
        // The keyboard reports its own state: the LED type follows.
        QByteArray a;
        // The 88H answer must equal the last injected values.
        QVERIFY(query(req(0x88), &a));
        QCOMPARE(a.mid(2), QByteArray(reinterpret_cast<const char *>(second), 7));

        // The lighting key advances the effect and wraps after the twelfth.
        k3sim::pressLightingKey();
        QCOMPARE(hid_read_timeout(ev, buf, 12, 0), 12);
        QCOMPARE(buf[4], 0);
        k3sim::pressLightingKey();
        QCOMPARE(hid_read_timeout(ev, buf, 12, 0), 12);
        QCOMPARE(buf[4], 1);

        // A blocked reader wakes as soon as a report comes.
        std::atomic<int> result{1};
        // A reader with a 5 s time-out must wake within a second of the report.
        std::thread reader([&] {
            uchar b[12];
            result = hid_read_timeout(ev, b, 12, 5000);
        });
        QTest::qWait(50);
        t.restart();
        k3sim::injectLightingReport(first);
        reader.join();
        QCOMPARE(result.load(), 12);
        QVERIFY(t.elapsed() < 1000);
        hid_close(ev);
        QCOMPARE(k3sim::errorCount(), 0);
    }

    // The keyboard keeps no lighting report for a reader that comes later:
    // whatever made it, a report made while no handle of the event interface is
    // open (here: one was open and closed before) is lost.
    void lightingReportWithoutListener_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("injected") << "inject";
        QTest::newRow("lighting key") << "key";
        QTest::newRow("control FIFO report") << "report 10 2 3 4 5 6 7\n";
        QTest::newRow("control FIFO press") << "press\n";
    }
    void lightingReportWithoutListener()
    {
        QFETCH(QString, source);
        // Opening and closing once leaves the event interface with no open handle.
        hid_close(hid_open_path(k3sim::kEventPath));
        const uint8_t values[7] = {10, 2, 3, 4, 5, 6, 7};
        // A key press is expected to advance the first LED type byte by one modulo 12, so 11
        // becomes 0. An injected or FIFO report replaces all seven bytes instead.
        QByteArray expected = ledType();
        expected[0] = char((expected[0] + 1) % 12);
        if (source == "inject") {
            k3sim::injectLightingReport(values);
        } else if (source == "key") {
            k3sim::pressLightingKey();
        } else {
            ControlFifo fifo;
            QVERIFY(fifo.send(source.toLatin1().constData()));
            // Waits until the simulation has logged its ctl call, that is, until it has read the
            // line from the FIFO.
            QTRY_COMPARE(callCount("ctl"), 1);
        }
        if (source.startsWith("inject") || source.startsWith("report"))
            expected = QByteArray(reinterpret_cast<const char *>(values), 7);
        QCOMPARE(ledType(), expected);   // the report was made
        // The state changed, yet no report is queued for a later reader.
        QCOMPARE(k3sim::pendingLightingReports(), 0);

        hid_device *ev = hid_open_path(k3sim::kEventPath);
        QVERIFY(k3sim::eventInterfaceOpen());
        uchar buf[12];
        // A handle opened afterwards sees nothing within 50 ms.
        QCOMPARE(hid_read_timeout(ev, buf, 12, 50), 0);
        k3sim::pressLightingKey();   // made while open: it arrives
        QCOMPARE(hid_read_timeout(ev, buf, 12, 0), 12);
        hid_close(ev);
        QVERIFY(!k3sim::eventInterfaceOpen());
        QCOMPARE(k3sim::errorCount(), 0);
    }

    // Each open handle of the event interface gets every report made while it
    // is open, and none made before it opened or kept for a handle closed since.
    void lightingReportsPerHandle()
    {
        uchar buf[12];
        // Yields the effect byte at index 4 of the next waiting report, or -1 when none is
        // waiting.
        auto effect = [&](hid_device *h) { return hid_read_timeout(h, buf, 12, 0) == 12 ? int(buf[4]) : -1; };
        // Each press advances the effect from e0 by one modulo 12.
        const int e0 = k3sim::profile(0).ledType[0];
        hid_device *a = hid_open_path(k3sim::kEventPath);
        k3sim::pressLightingKey();                       // e0 + 1, for a only
        hid_device *b = hid_open_path(k3sim::kEventPath);
        k3sim::pressLightingKey();                       // e0 + 2, for a and b
        QCOMPARE(effect(a), (e0 + 1) % 12);
        QCOMPARE(effect(a), (e0 + 2) % 12);
        QCOMPARE(effect(a), -1);
        QCOMPARE(effect(b), (e0 + 2) % 12);
        QCOMPARE(effect(b), -1);

        k3sim::pressLightingKey();                       // e0 + 3, for a and b
        hid_close(a);
        hid_device *c = hid_open_path(k3sim::kEventPath);
        QCOMPARE(effect(c), -1);                         // a's report went with a
        QCOMPARE(effect(b), (e0 + 3) % 12);

        // A handle left dead by an unplug listens no more.
        hid_close(c);
        k3sim::unplug();
        k3sim::plug();
        QVERIFY(!k3sim::eventInterfaceOpen());
        k3sim::pressLightingKey();
        hid_device *d = hid_open_path(k3sim::kEventPath);
        QCOMPARE(effect(d), -1);

        // A handle that does not read keeps the newest reports up to a limit.
        for (int i = 0; i < 300; ++i)
            k3sim::pressLightingKey();
        // After 300 presses the simulation is expected to report 256 pending reports, so the
        // oldest are dropped.
        QCOMPARE(k3sim::pendingLightingReports(), 256);
        hid_close(b);
        hid_close(d);
        QCOMPARE(k3sim::errorCount(), 0);
    }

    // The listener reads events while writes run on another thread.
    void concurrentUse()
    {
        // The listener polls with a 20 ms time-out, so it notices stop within that time. The
        // writer sends 100 colour payloads with seeds 0 to 99, so seed 99 must be stored at the
        // end.
        std::atomic<bool> stop{false};
        std::atomic<int> events{0};
        // One handle for the whole run: a report made while the listener had
        // no handle open would be lost.
        hid_device *ev = hid_open_path(k3sim::kEventPath);
        QVERIFY(ev);
        std::thread listener([&] {
            while (!stop) {
                uchar b[12];
                if (hid_read_timeout(ev, b, 12, 20) == 12)
                    ++events;
            }
        });
        std::thread writer([&] {
            for (int i = 0; i < 100; ++i)
                setting(req(0x30), pattern(64, i));
        });
        for (int i = 0; i < 20; ++i) {
            k3sim::pressLightingKey();
            QTest::qWait(5);
        }
        writer.join();
        // Waits until all 20 presses have reached the listener despite the writes running
        // alongside.
        QTRY_COMPARE(events.load(), 20);
        stop = true;
        listener.join();
        hid_close(ev);
        QCOMPARE(k3sim::errorCount(), 0);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(k3sim::profile(0).colors), 64), pattern(64, 99));
    }

    void stateFile()
    {
        // With K3SIM_STATE set, the simulation is expected to write its state to that file. Only
        // one file may exist in the directory afterwards.
        QTemporaryDir dir;
        const QByteArray path = dir.filePath("state.ini").toLocal8Bit();
        qputenv("K3SIM_STATE", path);
        k3sim::reloadEnvironment();
        QVERIFY(setting(req(0x21, {4})));
        QVERIFY(setting(req(0x30), pattern(64, 3)));
        QVERIFY(setting(req(0x10, {0, 16}), pattern(128, 4)));
        QVERIFY(QFile::exists(QString::fromLocal8Bit(path)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);   // no temporary left

        // reset drops the state in memory; the reload reads profile 4, its colours and macro slot
        // 16 back from the file.
        k3sim::reset();
        QCOMPARE(k3sim::currentProfile(), 0);
        k3sim::reloadEnvironment();
        QCOMPARE(k3sim::currentProfile(), 4);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(k3sim::profile(4).colors), 64), pattern(64, 3));
        const auto m = k3sim::macro(16);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(m.data()), 128), pattern(128, 4));
        // Unsetting and reloading stops later tests from writing to the file.
        qunsetenv("K3SIM_STATE");
        k3sim::reloadEnvironment();
    }

    void stateText_data()
    {
        // current is the profile expected after the load, even when the load fails.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("current");
        QTest::newRow("empty") << QByteArray() << true << 0;
        QTest::newRow("current only") << QByteArray("[keyboard]\ncurrent=05\n") << true << 5;
        // Values are hexadecimal, so 0a is 10, which is beyond the range that 21H also refuses.
        QTest::newRow("profile out of range") << QByteArray("[keyboard]\ncurrent=0a\n") << false << 0;
        // A failed load can still apply parts: this row expects profile 2.
        QTest::newRow("truncated hex") << QByteArray("[profile1]\ncolors=0102\n[keyboard]\ncurrent=02") << false << 2;
        QTest::newRow("unknown section") << QByteArray("[profile99]\ncolors=00\n") << false << 0;
        QTest::newRow("binary garbage") << QByteArray("\x00\xff[\n=\n]]]=\x01", 11) << false << 0;
        QTest::newRow("key outside a section") << QByteArray("current=03\n") << false << 0;
    }
    void stateText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(int, current);
        // Rows that leave profile 0 must leave the whole state at its factory text.
        const std::string factory = k3sim::stateText();
        QCOMPARE(k3sim::loadStateText(text.toStdString()), ok);
        QCOMPARE(k3sim::currentProfile(), current);
        if (current == 0)
            QVERIFY(k3sim::stateText() == factory);
        // What was saved loads back unchanged.
        QVERIFY(k3sim::loadStateText(k3sim::stateText()));
    }

    void logFile()
    {
        // The file lines must match the in-memory log one to one. Each line gives the call, path,
        // two numbers, the data in hex or "-", and an error note on failure.
        QTemporaryDir dir;
        const QString path = dir.filePath("sim.log");
        qputenv("K3SIM_LOG", path.toLocal8Bit());
        k3sim::reloadEnvironment();
        QVERIFY(query(req(0x84), nullptr));
        // Unknown code 77H; its result is not checked, since it only has to reach the log.
        sendFeature(req(0x77));
        qunsetenv("K3SIM_LOG");
        k3sim::reloadEnvironment();

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
        const QString cmd = QString::fromLatin1(k3sim::kCommandPath);
        QCOMPARE(lines.size(), int(k3sim::log().size()));
        QCOMPARE(lines.value(0), "hid_open_path " + cmd + " 20 0 -");
        QCOMPARE(lines.value(1), "hid_send_feature_report " + cmd + " 9 9 008400000000" "55aa00");
        QCOMPARE(lines.value(2), "hid_close " + cmd + " 0 0 -");
        QCOMPARE(lines.value(4), "hid_get_feature_report " + cmd + " 9 9 008403000000" "55aa00");
        QCOMPARE(lines.value(7), "hid_send_feature_report " + cmd + " 9 -1 007700000000" "55aa00"
                                 " ERROR unknown command 0x77");
    }

    // The simulation is expected to create the FIFO at the path. The non-blocking write-only open
    // works only once it holds the read end.
    void controlFifo()
    {
        QTemporaryDir dir;
        const QByteArray path = dir.filePath("ctl").toLocal8Bit();
        qputenv("K3SIM_CTL", path);
        k3sim::reloadEnvironment();
        qunsetenv("K3SIM_CTL");
        struct stat st;
        QVERIFY(::stat(path.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        auto send = [fd](const char *line) { QVERIFY(::write(fd, line, strlen(line)) == ssize_t(strlen(line))); };

        send("unplug\n");
        QTRY_VERIFY(!k3sim::isPlugged());
        send("plug\n");
        QTRY_VERIFY(k3sim::isPlugged());
        // The event handle is opened before the report lines, so both reports are queued for it.
        hid_device *ev = hid_open_path(k3sim::kEventPath);
        send("report 1 2 3 4 5 6 0x07\npress\n");
        QTRY_COMPARE(k3sim::pendingLightingReports(), 2);
        uchar buf[12];
        QCOMPARE(hid_read(ev, buf, 12), 12);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(buf) + 4, 7), bytes({1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(hid_read(ev, buf, 12), 12);
        // The press after the report 1 2 3 4 5 6 7 advances the effect from 1 to 2.
        QCOMPARE(buf[4], 2);
        hid_close(ev);
        std::atomic_int plugEvents{0};
        // The listener counts device events; deny and allow must each give one.
        k3sim::setPlugListener([](void *n) { ++*static_cast<std::atomic_int *>(n); }, &plugEvents);
        send("deny\n");
        QTRY_VERIFY(k3sim::openDenied());
        QCOMPARE(hid_open_path(k3sim::kCommandPath), nullptr);
        send("allow\n");
        QTRY_VERIFY(!k3sim::openDenied());
        QTRY_COMPARE(plugEvents.load(), 2);   // each change comes as a device event
        k3sim::setPlugListener(nullptr, nullptr);
        // A report with too few values and an unknown command must each log one error.
        send("report 1 2 3\nexplode\n");
        QTRY_COMPARE(k3sim::errorCount(), 2);
        ::close(fd);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestK3Sim)
#include "tst_k3sim.moc"
