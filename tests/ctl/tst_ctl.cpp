// k3ctl against the simulated keyboard: every command byte for byte, every
// refusal without a report sent, the program's lock, and the k3ctl-sim program.
#include "ctl.h"
#include "instancelock.h"
#include "k3sim.h"
#include "picture.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <csignal>

namespace {

// Result of one in-process k3ctl run: the exit status and everything it printed to its output and
// error streams. The status starts at -1, so a run that never sets it cannot pass as success or as
// one of the refusal statuses 1 and 2.
struct Outcome
{
    int code = -1;
    QString out;
    QString err;
};

// Writes the bytes from index `from` to the end as lowercase hex with no separators. With `from`
// at or past the end it returns an empty string.
QString hex(const std::vector<uint8_t> &bytes, size_t from = 0)
{
    QByteArray b;
    for (size_t i = from; i < bytes.size(); ++i)
        b.append(char(bytes[i]));
    return QString::fromLatin1(b.toHex());
}

// Feature reports sent to the command interface, in order, as hex.
QStringList requestsSent()
{
    // Reads the simulator's whole call log, so it sees only what was sent since the last clearLog.
    // init clears the log before every test.
    QStringList out;
    for (const k3sim::LogEntry &e : k3sim::log())
        if (e.call == "hid_send_feature_report" && e.path == k3sim::kCommandPath)
            out << hex(e.bytes);
    return out;
}

// The payload of every data output report, joined, as hex.
QString payloadWritten()
{
    // Each hid_write buffer is hex-encoded from its second byte on. In hidapi the first byte of a
    // write is the report number, so only the data is joined. The result can then be compared with
    // one padded block or with several blocks written one after another.
    QString out;
    for (const k3sim::LogEntry &e : k3sim::log())
        if (e.call == "hid_write" && e.path == k3sim::kCommandPath)
            out += hex(e.bytes, 1);
    return out;
}

// Whether a setting (a command below 80H) or a data report went out.
bool settingSent()
{
    // Any hid_write counts, and so does any feature report whose command byte (index 1) is below
    // 80H. Queries (80H and up, such as 80H, A1H, 88H) do not count, so a command that only read
    // the keyboard still reports false.
    for (const k3sim::LogEntry &e : k3sim::log())
        if (e.call == "hid_write" || (e.call == "hid_send_feature_report" && e.bytes.size() > 1 && e.bytes[1] < 0x80))
            return true;
    return false;
}

// `bytes` padded with zeros to `length`, as hex.
QString padded(const QByteArray &bytes, int length)
{
    // Pads with zero bytes up to `length`. The tests use this to build the expected 64-byte colour
    // block and 128-byte macro block from the few bytes that matter.
    QByteArray b = bytes;
    b.append(QByteArray(length - b.size(), '\0'));
    return QString::fromLatin1(b.toHex());
}

void writeFile(const QString &path, const QByteArray &content)
{
    // Truncate makes a rerun overwrite any older content. The QVERIFY in this void helper only
    // returns from the helper, so initTestCase goes on even if the file could not be opened.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A macro file as the program writes it.
void writeMacro(const QString &path, const QStringList &steps)
{
    // Removing the file first means a longer old file cannot leave extra macro/N keys behind.
    // QSettings would otherwise keep them, since it only adds or changes keys.
    QFile::remove(path);
    // The file is written when `s` goes out of scope at the end of the function, so it is complete
    // before any test reads it.
    QSettings s(path, QSettings::IniFormat);
    s.setValue(QStringLiteral("config/index"), 0);
    s.setValue(QStringLiteral("config/total"), steps.size());
    s.setValue(QStringLiteral("config/repeat"), 1);
    s.setValue(QStringLiteral("config/did"), 0);
    for (int i = 0; i < steps.size(); ++i)
        s.setValue(QStringLiteral("macro/%1").arg(i), steps.at(i));
}

// Step suffixes padded to a fixed width, added to a key name such as "A" to make "A    [Down]".
// Only the padded forms are used, because the parser under test works on the macro text as
// written.
const QString kDown = QStringLiteral("    [Down]");
const QString kUp = QStringLiteral("      [Up]");

// The keyboard's state before every test: different from its factory state in
// every value a command reads.
k3sim::Profile presetProfile()
{
    // Every byte differs from a zeroed profile, so a command that printed defaults instead of what
    // it read would fail.
    k3sim::Profile p;
    // These seven LED bytes are exactly what the "led" row expects back as type, brightness,
    // speed, direction, color, bl0 and bl1.
    const uint8_t led[7] = {0x01, 45, 3, 1, 5, 0xE2, 0x7F};
    std::copy(std::begin(led), std::end(led), p.ledType);
    for (int i = 0; i < 21; ++i)
        p.colors[i] = uint8_t(i * 3);
    for (int i = 0; i < 256; ++i)
        p.keyMatrix[i] = uint8_t(i % 2 ? i / 64 : i);
    return p;
}

QJsonArray presetColours()
{
    // Colour byte i holds i*3, and k3ctl prints each stored byte times four. Slot s uses bytes
    // 3s..3s+2, so slot 1 reads 9, 12, 15 and prints 36, 48, 60.
    QJsonArray colours;
    for (int s = 0; s < 7; ++s)
        colours.append(QJsonArray{(3 * s) * 3 * 4, (3 * s + 1) * 3 * 4, (3 * s + 2) * 3 * 4});
    return colours;
}

QJsonArray presetKeyMatrix()
{
    // The expected key codes pair the matrix bytes low then high: code k = keyMatrix[2k] |
    // keyMatrix[2k+1] << 8. For k = 40 that is 80 | (81/64 = 1) << 8 = 336. Since 2k is below 256,
    // the % 256 never changes the low byte.
    QJsonArray codes;
    for (int k = 0; k < 128; ++k)
        codes.append((2 * k) % 256 | (((2 * k + 1) / 64) << 8));
    return codes;
}

} // namespace

// Drives k3ctl::run in-process against the simulated keyboard, with one private runtime folder and
// working folder shared by all tests. init puts the keyboard and the profile file back before each
// test.
class TestCtl : public QObject
{
    Q_OBJECT
    QTemporaryDir runtime;   // private XDG_RUNTIME_DIR: the locks of this test only
    // initTestCase makes this the current directory, so the macro and image files are found by
    // bare relative names such as "short.mc".
    QTemporaryDir work;      // macro files; the working directory
    // The folders and lock name that k3ctl::run is given instead of the real program's.
    // initTestCase fills them in and every run() reuses them.
    k3ctl::Environment env;

    // The streams write into the Outcome's own strings. They are flushed before returning because
    // QTextStream buffers, and text still in the buffer would be missing from o.out and o.err.
    Outcome run(const QStringList &args)
    {
        // One Outcome per call, so a test that runs twice compares only the second run's output.
        Outcome o;
        QTextStream out(&o.out), err(&o.err);
        o.code = k3ctl::run(args, env, out, err);
        out.flush();
        err.flush();
        return o;
    }

    // Another process of this test binary that holds the named lock.
    bool startHolder(QProcess &holder, const QString &name)
    {
        // Starts this same binary, which main sends to its --hold branch before any tests run.
        holder.setProgram(QCoreApplication::applicationFilePath());
        // The child takes the lock under the same name the tool checks, then sleeps while holding
        // it.
        holder.setArguments({QStringLiteral("--hold"), name});
        holder.start();
        // Only the child's "locked" line counts as success. "busy" (lock already taken) or no
        // output within five seconds both return false.
        return holder.waitForReadyRead(5000) && holder.readAll().startsWith("locked");
    }

private slots:
    // Runs once for the whole class. Everything it writes stays in `work` and is shared by all
    // tests.
    void initTestCase()
    {
        // XDG_RUNTIME_DIR is set before any lock is taken, so the locks of this test, and of the
        // child processes that inherit it, stay out of the user's real runtime folder.
        QVERIFY(runtime.isValid() && work.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        // The macro and image files below are then created by relative names in the working
        // directory.
        QVERIFY(QDir::setCurrent(work.path()));
        env.dataFolder = QStringLiteral(K3_DATA_SOURCE_DIR);
        // The lock name is the simulator program's name, which is what the programLock message
        // quotes as "k3config-sim".
        env.lockName = QString::fromLatin1(InstanceLock::kSimProgramName);
        // Profile files go in a "setting" subfolder of the working directory. writeProfile creates
        // p4.bin there for each test.
        env.profileFolder = work.filePath(QStringLiteral("setting"));
        QVERIFY(QDir().mkpath(env.profileFolder));

        // Three steps that encode to 12 bytes: two header bytes, two bytes each for the key down
        // and up, four for the delay and two closing zero bytes (2+2+2+4+2).
        writeMacro(QStringLiteral("short.mc"),
                   {QStringLiteral("A") + kDown, QStringLiteral("A") + kUp, QStringLiteral("1000   [Delay]")});
        // "Enterr" is not a key name, so step 1 is left out and reported in skippedSteps. The
        // file's ".bin" ending is still read as a macro.
        writeMacro(QStringLiteral("typo.bin"),
                   {QStringLiteral("A") + kDown, QStringLiteral("Enterr") + kDown, QStringLiteral("A") + kUp});
        QStringList full, over;
        // 31 pairs give 62 two-byte steps: 124 + 2 header + 2 closing = 128, the size of one slot.
        // One more down step gives 130 and is refused.
        for (int i = 0; i < 31; ++i)
            full << QStringLiteral("B") + kDown << QStringLiteral("B") + kUp;
        writeMacro(QStringLiteral("full.mc"), full);     // 62 steps: exactly 128 bytes
        over = full;
        over << QStringLiteral("C") + kDown;
        writeMacro(QStringLiteral("over.mc"), over);     // 63 steps: 130 bytes
        // Plain text: one file with no macro keys and one that only has an image file's name.
        writeFile(QStringLiteral("notes.txt"), "shopping list\n");
        writeFile(QStringLiteral("notes.png"), "not a picture\n");
        // Left half red, right half blue.
        QImage halves(300, 80, QImage::Format_RGB32);
        halves.fill(Qt::blue);
        QPainter(&halves).fillRect(0, 0, 150, 80, Qt::red);
        QVERIFY(halves.save(QStringLiteral("halves.png")));
    }

    // The current profile's file (profile 3): user picture 2 holds mode byte
    // m % 5 and colour 4, 8, 12 at every matrix position m.
    QString profileFile() const { return env.profileFolder + QStringLiteral("/p4.bin"); }
    // Removing the file first means a picture or led type from the last test never carries over.
    // The picture has 128 positions of four values each, 512 in all, stored under index 1 for
    // picture 2.
    void writeProfile()
    {
        // pictureWithoutProfile deletes this file, so it is written again in init before every
        // test.
        QFile::remove(profileFile());
        QSettings s(profileFile(), QSettings::IniFormat);
        QVariantList picture;
        for (int m = 0; m < 128; ++m)
            picture << m % 5 << 4 << 8 << 12;
        s.setValue(QStringLiteral("userPicture/1"), picture);
        // The same seven LED bytes as presetProfile, so the file and the keyboard start out
        // agreeing.
        s.setValue(QStringLiteral("color/ledType"), QVariantList{1, 45, 3, 1, 5, 226, 127});
    }
    // The stored picture as the program reads it: a fresh read of the file.
    QVariantList storedPicture(int index)
    {
        // A new QSettings rereads the file from disk, so what is checked is what k3ctl wrote, not
        // anything cached in this process.
        QSettings s(profileFile(), QSettings::IniFormat);
        return s.value(QStringLiteral("userPicture/%1").arg(index)).toList();
    }

    // Order matters. reset wipes the simulator, the next calls set firmware 01.23, profile 3 and
    // its preset, and clearLog comes last so these setup calls never appear in requestsSent.
    void init()
    {
        writeProfile();
        k3sim::reset();
        k3sim::setFirmware(0x0123, 2);
        k3sim::setCurrentProfile(3);
        k3sim::setProfile(3, presetProfile());
        // These three option bytes are what the "options" row prints.
        const uint8_t options[3] = {1, 7, 9};
        k3sim::setKeyboardOptions(options);
        k3sim::setButtonSensitivity(5);
        k3sim::clearLog();
    }

    // Runs after every test, including the refusal and failure rows. It checks the simulator
    // counted no errors from the calls it received.
    void cleanup() { QCOMPARE(k3sim::errorCount(), 0); }

    // Each command with --json: the requests and payload it sends, byte for
    // byte, and the values it prints.
    void commands_data()
    {
        // Each row gives the arguments after --json, the feature reports expected in order, the
        // joined data payload (empty when none is written) and the printed JSON object.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QJsonObject>("result");

        // Query requests with no argument: only the command byte (80H, A1H, 88H, B0H) differs.
        // Commands that set a value also put their argument in byte 2, as "profile set 9" shows
        // with 21H 09.
        const QString q80 = "00800000000055aa00", qA1 = "00a10000000055aa00", q88 = "00880000000055aa00",
                      qB0 = "00b00000000055aa00";
        QTest::newRow("version") << QStringList{"version"} << QStringList{q80} << QString()
                                 << QJsonObject({{"firmware", "01.23"}, {"firmwareValue", 0x0123}, {"layoutBits", 2}});
        QTest::newRow("profile") << QStringList{"profile"} << QStringList{qA1} << QString() << QJsonObject({{"profile", 3}});
        // Only one request goes out, with no read of the current profile first.
        QTest::newRow("profile set") << QStringList{"profile", "set", "9"} << QStringList{"00210900000055aa00"}
                                     << QString() << QJsonObject({{"profile", 9}});
        // The "0x0" form is accepted and becomes profile 0.
        QTest::newRow("profile set hex") << QStringList{"profile", "set", "0x0"}
                                         << QStringList{"00210000000055aa00"} << QString() << QJsonObject({{"profile", 0}});
        const QJsonObject led = QJsonObject({{"type", 1}, {"brightness", 45}, {"speed", 3}, {"direction", 1},
                                      {"color", 5}, {"bl0", 0xE2}, {"bl1", 0x7F}});
        QTest::newRow("led") << QStringList{"led"} << QStringList{q88} << QString() << led;
        // All seven given: nothing to read first.
        QTest::newRow("led set all")
            << QStringList{"led", "set", "--type", "0x33", "--brightness=63", "--speed", "1", "--direction", "0",
                           "--color", "7", "--bl0", "255", "--bl1", "0"}
            << QStringList{"0008333f010007ff00"} << QString()
            << QJsonObject({{"type", 0x33}, {"brightness", 63}, {"speed", 1}, {"direction", 0}, {"color", 7},
                     {"bl0", 255}, {"bl1", 0}});
        // The values not given keep the keyboard's.
        QTest::newRow("led set speed") << QStringList{"led", "set", "--speed", "7"}
                                       << QStringList{q88, "0008012d070105e27f"} << QString()
                                       << QJsonObject({{"type", 1}, {"brightness", 45}, {"speed", 7}, {"direction", 1},
                                                {"color", 5}, {"bl0", 0xE2}, {"bl1", 0x7F}});
        // Reads the preset colours back: each stored byte times four, as worked out in
        // presetColours.
        QTest::newRow("colors") << QStringList{"colors"} << QStringList{qB0} << QString()
                                << QJsonObject({{"colors", presetColours()}});
        // 255 goes out as 63 and reads back as 252; the block's tail is zero.
        QTest::newRow("colors set all")
            << QStringList{"colors", "set", "0=255,0,0", "1=#102030", "2=0,0,4", "3=3,7,8", "4=0,0,0",
                           "5=128,64,32", "6=#FFFFFF"}
            << QStringList{"00300000000055aa00"}
            << padded(QByteArray::fromHex("3f0000 04080c 000001 000102 000000 201008 3f3f3f"), 64)
            << QJsonObject({{"colors", QJsonArray{QJsonArray{252, 0, 0}, QJsonArray{16, 32, 48}, QJsonArray{0, 0, 4},
                                           QJsonArray{0, 4, 8}, QJsonArray{0, 0, 0}, QJsonArray{128, 64, 32},
                                           QJsonArray{252, 252, 252}}}});
        // The preset colours with only slot 2 replaced. The payload still holds all seven slots:
        // six read back from the keyboard by the B0H query, plus the new one.
        QJsonArray oneChanged = presetColours();
        oneChanged[2] = QJsonArray{16, 32, 48};
        QTest::newRow("colors set one")
            << QStringList{"colors", "set", "2=16,32,48"} << QStringList{qB0, "00300000000055aa00"}
            << padded(QByteArray::fromHex("000306 090c0f 04080c 1b1e21 24272a 2d3033 36393c"), 64)
            << QJsonObject({{"colors", oneChanged}});
        // The key matrix takes two queries, 8CH and 8DH. Together they give the 128 codes worked
        // out in presetKeyMatrix.
        QTest::newRow("keymatrix") << QStringList{"keymatrix"}
                                   << QStringList{"008c0000000055aa00", "008d0000000055aa00"} << QString()
                                   << QJsonObject({{"keyMatrix", presetKeyMatrix()}});
        QTest::newRow("sensitivity") << QStringList{"sensitivity"} << QStringList{"00840000000055aa00"}
                                     << QString() << QJsonObject({{"sensitivity", 5}});
        QTest::newRow("options") << QStringList{"options"} << QStringList{"00820000000055aa00"} << QString()
                                 << QJsonObject({{"mode", 1}, {"options", QJsonArray{1, 7, 9}}});
        // The slot number goes in byte 3 of the 10H request, "0002" for slot 2. The 12 macro bytes
        // are padded to one 128-byte block.
        QTest::newRow("macro") << QStringList{"macro", "write", "2", "short.mc"}
                               << QStringList{"00100002000055aa00"}
                               << padded(QByteArray::fromHex("0001 0104 8104 7f000064 0000"), 128)
                               << QJsonObject({{"slot", 2}, {"length", 12}, {"steps", 3}, {"skippedSteps", QJsonArray{}}});
        // A macro of exactly 128 bytes needs no padding and is accepted. over.mc, at 130 bytes, is
        // refused in refusals_data.
        QTest::newRow("macro of 128 bytes")
            << QStringList{"macro", "write", "7", "full.mc"} << QStringList{"00100007000055aa00"}
            << QString::fromLatin1(QByteArray::fromHex("0001" + QByteArray("01058105").repeated(31) + "0000").toHex())
            << QJsonObject({{"slot", 7}, {"length", 128}, {"steps", 62}, {"skippedSteps", QJsonArray{}}});
        // An unknown key name is left out, as the program leaves it out.
        QTest::newRow("macro with unknown key")
            << QStringList{"macro", "write", "0", "typo.bin"} << QStringList{"00100000000055aa00"}
            << padded(QByteArray::fromHex("0001 0104 8104 0000"), 128)
            << QJsonObject({{"slot", 0}, {"length", 8}, {"steps", 3}, {"skippedSteps", QJsonArray{1}}});
        // The reset request carries fixed argument bytes in positions 2 and 3, and goes out only
        // with --yes ("reset unconfirmed" is refused).
        QTest::newRow("reset") << QStringList{"reset", "--yes"} << QStringList{"0013ff1f000055aa00"} << QString()
                               << QJsonObject({{"reset", true}});
    }
    // The exit status, the requests, the payload and the parsed JSON are each compared exactly, so
    // an extra request or an extra JSON field fails the row.
    void commands()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, requests);
        QFETCH(QString, payload);
        QFETCH(QJsonObject, result);
        // --json always comes first here, before the command and its arguments.
        const Outcome o = run(QStringList{"--json"} + args);
        QCOMPARE(o.code, 0);
        QCOMPARE(requestsSent(), requests);
        QCOMPARE(payloadWritten(), payload);
        QJsonParseError error;
        // A parse error would make the object compare fail with a less clear message, so the parse
        // result is checked on its own first.
        const QJsonDocument doc = QJsonDocument::fromJson(o.out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(doc.object(), result);
        // Left-out macro steps are named on the error stream; nothing else is.
        const QJsonArray skipped = result.value("skippedSteps").toArray();
        // The warning count must match the skipped steps, so "macro with unknown key" must print
        // exactly one warning.
        QCOMPARE(o.err.count("k3ctl: warning: macro step "), skipped.size());
        if (skipped.isEmpty())
            QCOMPARE(o.err, QString());
    }

    // The keyboard holds what was sent.
    void settingsReachTheKeyboard()
    {
        // Each setting is checked in the simulator's stored state, not only in the requests sent.
        QCOMPARE(run({"profile", "set", "6"}).code, 0);
        QCOMPARE(int(k3sim::currentProfile()), 6);
        // The LED and colour changes after the switch must land in profile 6, the profile now in
        // force.
        QCOMPARE(run({"led", "set", "--brightness", "9"}).code, 0);
        QCOMPARE(int(k3sim::profile(6).ledType[1]), 9);
        QCOMPARE(run({"colors", "set", "6=#fc0408"}).code, 0);
        const k3sim::Profile p = k3sim::profile(6);
        // Slot 6's colour starts at colors[18]. #fc0408 is 252, 4, 8, which divided by four is 63,
        // 1, 2, or 3f0102.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(p.colors + 18), 3), QByteArray::fromHex("3f0102"));
        QCOMPARE(run({"macro", "write", "5", "short.mc"}).code, 0);
        // The first 12 bytes of slot 5 are the same encoding as in the "macro" row of
        // commands_data.
        QCOMPARE(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(k3sim::macro(5).data()), 12).toHex()),
                 QStringLiteral("0001010481047f0000640000"));
    }

    // The same commands without --json: exact text lines and nothing on the error stream.
    void humanOutput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        QTest::newRow("version") << QStringList{"version"} << "firmware: 01.23\nlayout bits: 2\n";
        QTest::newRow("profile") << QStringList{"profile"} << "current profile: 3\n";
        QTest::newRow("sensitivity") << QStringList{"sensitivity"} << "button sensitivity: 5\n";
        QTest::newRow("options") << QStringList{"options"} << "keyboard mode: 1\noption bytes: 1 7 9\n";
        QTest::newRow("macro") << QStringList{"macro", "write", "1", "short.mc"}
                               << "macro slot 1: wrote 12 bytes (3 steps)\n";
    }
    // The output must match exactly, including the final newline.
    void humanOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        const Outcome o = run(args);
        QCOMPARE(o.code, 0);
        QCOMPARE(o.out, text);
        QCOMPARE(o.err, QString());
    }

    // Bad command lines and files: the right status, a reason, and nothing sent.
    void refusals_data()
    {
        // Status 2 is for bad command lines and for files that are not a valid macro or image.
        // Status 1 is for files that cannot be read, as in the "missing file" and "folder" rows.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no command") << QStringList{} << 2 << "no command given";
        QTest::newRow("unknown command") << QStringList{"frob"} << 2 << "unknown command 'frob'";
        QTest::newRow("unknown option") << QStringList{"version", "--frob"} << 2 << "unknown option --frob";
        QTest::newRow("option of another command") << QStringList{"profile", "--yes"} << 2
                                                    << "option --yes does not apply to 'profile'";
        QTest::newRow("extra argument") << QStringList{"version", "now"} << 2 << "takes no arguments";
        // Both ends of the 0..9 range are checked: 10 and -1 are refused, while 0 and 9 are
        // accepted in commands_data.
        QTest::newRow("profile 10") << QStringList{"profile", "set", "10"} << 2
                                    << "profile must be a number from 0 to 9, not '10'";
        QTest::newRow("profile -1") << QStringList{"profile", "set", "-1"} << 2
                                    << "profile must be a number from 0 to 9, not '-1'";
        QTest::newRow("profile not a number") << QStringList{"profile", "set", "two"} << 2 << "not 'two'";
        QTest::newRow("profile missing") << QStringList{"profile", "set"} << 2 << "takes one profile number";
        QTest::newRow("profile action") << QStringList{"profile", "9"} << 2 << "unknown action '9'";
        // Components run 0..255 and slots 0..6. The hex form needs exactly six hex digits, so
        // "#12345" and "#+12345" are both refused.
        QTest::newRow("colour 256") << QStringList{"colors", "set", "0=256,0,0"} << 2
                                    << "colour component must be a number from 0 to 255, not '256'";
        QTest::newRow("colour slot 7") << QStringList{"colors", "set", "7=1,2,3"} << 2
                                       << "colour slot must be a number from 0 to 6";
        QTest::newRow("colour short") << QStringList{"colors", "set", "0=1,2"} << 2 << "is not R,G,B";
        QTest::newRow("colour hex") << QStringList{"colors", "set", "0=#12345"} << 2 << "is not #RRGGBB";
        QTest::newRow("colour hex sign") << QStringList{"colors", "set", "0=#+12345"} << 2 << "is not #RRGGBB";
        QTest::newRow("colour twice") << QStringList{"colors", "set", "1=0,0,0", "1=1,1,1"} << 2 << "given twice";
        // A later bad value stops the good ones before it too.
        QTest::newRow("colour missing") << QStringList{"colors", "set", "0=1,2,3", "4"} << 2 << "is not SLOT=R,G,B";
        QTest::newRow("colours missing") << QStringList{"colors", "set"} << 2 << "needs at least one";
        QTest::newRow("led brightness 64") << QStringList{"led", "set", "--brightness", "64"} << 2
                                           << "brightness must be a number from 0 to 63";
        QTest::newRow("led type 12") << QStringList{"led", "set", "--type", "12"} << 2
                                     << "type must be an effect from 0 to 11";
        QTest::newRow("led value missing") << QStringList{"led", "set", "--speed"} << 2
                                           << "option --speed needs a value";
        QTest::newRow("led nothing to set") << QStringList{"led", "set"} << 2 << "needs at least one of";
        QTest::newRow("led value without set") << QStringList{"led", "--speed", "1"} << 2 << "go with 'led set'";
        QTest::newRow("macro missing file") << QStringList{"macro", "write", "0", "gone.mc"} << 1
                                            << "cannot read macro file gone.mc: no such file";
        QTest::newRow("macro folder") << QStringList{"macro", "write", "0", "."} << 1 << "not a regular file";
        // The size check uses the encoded length, 130 bytes for over.mc, against the slot's 128.
        QTest::newRow("macro over 128 bytes") << QStringList{"macro", "write", "0", "over.mc"} << 2
                                              << "macro over.mc is 130 bytes encoded; a macro slot holds 128";
        QTest::newRow("not a macro file") << QStringList{"macro", "write", "0", "notes.txt"} << 2
                                          << "notes.txt is not a macro file";
        QTest::newRow("macro slot 8") << QStringList{"macro", "write", "8", "short.mc"} << 2
                                      << "macro slot must be a number from 0 to 7, not '8'";
        QTest::newRow("macro file missing") << QStringList{"macro", "write", "0"} << 2
                                            << "takes a slot number and a file";
        QTest::newRow("macro without write") << QStringList{"macro", "0", "short.mc"} << 2 << "needs 'write";
        QTest::newRow("reset unconfirmed") << QStringList{"reset"} << 2 << "confirm with --yes";
        // Picture numbers run 1 to 5. get and set both check the number before anything else.
        QTest::newRow("picture 0") << QStringList{"picture", "set", "0", "halves.png"} << 2
                                   << "picture must be a number from 1 to 5, not '0'";
        QTest::newRow("picture 6") << QStringList{"picture", "get", "6"} << 2
                                   << "picture must be a number from 1 to 5, not '6'";
        QTest::newRow("picture image missing") << QStringList{"picture", "set", "2", "gone.png"} << 1
                                               << "cannot read image gone.png: no such file";
        QTest::newRow("picture folder") << QStringList{"picture", "set", "2", "."} << 1 << "not a readable file";
        QTest::newRow("picture not an image") << QStringList{"picture", "set", "2", "notes.png"} << 2
                                              << "notes.png is not an image this tool can read";
        QTest::newRow("picture without image") << QStringList{"picture", "set", "2"} << 2
                                               << "takes a picture number and an image file";
        QTest::newRow("picture action") << QStringList{"picture", "paint", "2"} << 2 << "needs 'set N IMAGE'";
    }
    void refusals()
    {
        // Every row is run with the same checks below. Only the status and the reason text differ.
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, reason);
        const Outcome o = run(args);
        QCOMPARE(o.code, code);
        // The reason only has to appear somewhere in the message, so a row can give part of the
        // sentence. The message must still start with the "k3ctl: " prefix.
        QVERIFY2(o.err.startsWith("k3ctl: ") && o.err.contains(reason), qPrintable(o.err));
        // Exactly one newline: each refusal is a single error line.
        QCOMPARE(o.err.count(QLatin1Char('\n')), 1);
        QCOMPARE(o.out, QString());
        // Refused before the keyboard was even looked for.
        QVERIFY(k3sim::log().empty());
    }

    // The keyboard absent or failing: status 1 and a reason; a failed read
    // never leads to a write.
    void keyboardFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        QTest::newRow("absent: query") << "unplug" << QStringList{"version"} << "no K3 keyboard found";
        QTest::newRow("absent: setting") << "unplug" << QStringList{"profile", "set", "3"} << "no K3 keyboard found";
        QTest::newRow("refused: query") << "deny" << QStringList{"version"} << "permission denied: the keyboard's hidraw";
        QTest::newRow("refused: setting") << "deny" << QStringList{"profile", "set", "3"}
                                          << "permission denied: the keyboard's hidraw";
        QTest::newRow("query unanswered") << "hid_get_feature_report" << QStringList{"sensitivity"}
                                          << "reading the button sensitivity: the keyboard did not answer";
        QTest::newRow("data unanswered") << "hid_read_timeout" << QStringList{"keymatrix"}
                                         << "reading the key matrix: the keyboard did not answer";
        // LED set with only bl0 given must read the current LED bytes first. When that read fails,
        // the command stops with no 08H write.
        QTest::newRow("read before write fails") << "hid_get_feature_report" << QStringList{"led", "set", "--bl0", "1"}
                                                 << "reading the LED type: the keyboard did not answer";
        QTest::newRow("request refused") << "hid_send_feature_report" << QStringList{"profile", "set", "2"}
                                         << "switching the profile: the keyboard did not answer";
        QTest::newRow("data report refused") << "hid_write" << QStringList{"macro", "write", "0", "short.mc"}
                                             << "writing macro slot 0: the keyboard did not answer";
    }
    void keyboardFailures()
    {
        // The fault is set after init, so it affects only this row's run.
        QFETCH(QString, fault);
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        if (fault == QLatin1String("unplug"))
            k3sim::unplug();
        else if (fault == QLatin1String("deny"))
            k3sim::setOpenDenied(true);
        else
            k3sim::failCall(fault.toStdString());
        const Outcome o = run(args);
        QCOMPARE(o.code, 1);
        // A denied open adds a udevadm hint to its one line, so only its start is compared. The
        // other faults print exactly one "k3ctl: reason" line.
        if (fault == QLatin1String("deny")) {
            QVERIFY2(o.err.startsWith("k3ctl: " + reason) && o.err.contains("udevadm"), qPrintable(o.err));
            QCOMPARE(o.err.count(QLatin1Char('\n')), 1);
            QVERIFY(!settingSent());
        } else {
            QCOMPARE(o.err, "k3ctl: " + reason + "\n");
        }
        QCOMPARE(o.out, QString());
        // Unplugged, and a failed feature-report read, must both stop before any setting goes out.
        // The hid_write and hid_send_feature_report rows fail on the setting itself, so they are
        // not checked here.
        if (fault == QLatin1String("unplug") || fault == QLatin1String("hid_get_feature_report"))
            QVERIFY(!settingSent());
    }

    // picture set: each key takes the mean colour of the image under its
    // cap; the picture goes into the current profile's file with its mode
    // bytes kept, then 12H sends its four planes and 08H puts it in force.
    void pictureSet()
    {
        // Picture 2 is stored under index 1, both in the profile file and in the simulator's
        // userPicture.
        const Outcome o = run({"--json", "picture", "set", "2", "halves.png"});
        QCOMPARE(o.code, 0);
        QCOMPARE(o.err, QString());
        QStringList planes;
        // Four 12H requests, one per plane c from 0 to 3: byte 3 holds the picture index (1) and
        // byte 4 holds the plane. They come after the A1H profile query and before the 88H read
        // for the LED write.
        for (int c = 0; c < 4; ++c)
            planes << QStringLiteral("001200010%1 0055aa00").arg(c).remove(QLatin1Char(' '));
        const QStringList expected = QStringList{"00a10000000055aa00"} + planes
                                     + QStringList{"00880000000055aa00", "0008342d030105e27f"};
        QCOMPARE(requestsSent(), expected);

        // The key layout is read from the data folder's HWDef.bin. The union of all key caps gives
        // the keyboard's outline, and its centre is used to split red keys from blue ones.
        const QList<k3ctl::PictureKey> keys = k3ctl::readPictureLayout(env.dataFolder + "/setting/HWDef.bin");
        QVERIFY(keys.size() > 90);
        QRect box;
        for (const auto &k : keys)
            box = box.united(k.cap);
        const k3sim::Profile p = k3sim::profile(3);
        // A fresh read of p4.bin, the file for profile 3, the profile in force after init.
        const QVariantList stored = storedPicture(1);
        QCOMPARE(stored.size(), 512);
        int left = 0, right = 0;
        for (const auto &k : keys) {
            const int m = k.matrix;
            QVector<int> expect;
            // Caps wholly left of the centre should be red and caps starting past centre+1 should
            // be blue. Caps on the middle line are skipped, because their mean colour mixes both
            // halves.
            if (k.cap.right() < box.center().x())
                expect = {255, 0, 0}, ++left;
            else if (k.cap.left() > box.center().x() + 1)
                expect = {0, 0, 255}, ++right;
            else
                continue;
            // Entries 4m+1 to 4m+3 hold the colour at matrix position m, and entry 4m holds its
            // mode byte.
            const QVector<int> got{stored.at(4 * m + 1).toInt(), stored.at(4 * m + 2).toInt(), stored.at(4 * m + 3).toInt()};
            QCOMPARE(got, expect);
            // The keyboard stores each component divided by four: 255 becomes 63 and 0 stays 0.
            QCOMPARE(int(p.userPicture[1][1][m]), expect[0] / 4);
            QCOMPARE(int(p.userPicture[1][3][m]), expect[2] / 4);
        }
        // At least 31 keys on each side must have been checked, so a layout that lost most of its
        // keys cannot pass.
        QVERIFY(left > 30 && right > 30);
        // All 128 mode bytes keep the m % 5 values written by writeProfile, in the file and on the
        // keyboard alike.
        for (int m = 0; m < 128; ++m) {
            QCOMPARE(stored.at(4 * m).toInt(), m % 5);
            QCOMPARE(int(p.userPicture[1][0][m]), m % 5);
        }
        // Type byte 34H goes to the keyboard and into the file's seven-value ledType. The other
        // six bytes keep the values the 88H read returned.
        QCOMPARE(int(p.ledType[0]), 0x34);
        QSettings s(profileFile(), QSettings::IniFormat);
        QCOMPARE(s.value("color/ledType").toList().size(), 7);
        QCOMPARE(s.value("color/ledType").toList().at(0).toInt(), 0x34);

        // get reads the stored picture back by key name.
        const Outcome g = run({"--json", "picture", "get", "2"});
        QCOMPARE(g.code, 0);
        // get lists one entry per key in the layout, in layout order, with the colour as #rrggbb.
        const QJsonArray list = QJsonDocument::fromJson(g.out.toUtf8()).object().value("keys").toArray();
        QCOMPARE(list.size(), keys.size());
        // Esc sits at matrix position 0 on the red half, and writeProfile gave it mode byte 0 % 5
        // = 0.
        const QJsonObject esc{{"name", "Esc"}, {"matrix", 0}, {"color", "#ff0000"}, {"mode", 0}};
        QCOMPARE(list.first().toObject(), esc);
        // The text form pads the key name to a fixed width before the colour.
        QVERIFY(run({"picture", "get", "2"}).out.startsWith("Esc        #ff0000\n"));
    }

    // clear: every key black, mode bytes kept, sent; the effect in force stays.
    void pictureClear()
    {
        const Outcome o = run({"picture", "clear", "2"});
        QCOMPARE(o.code, 0);
        const QStringList sent = requestsSent();
        // Five requests: the A1H profile query and the four 12H planes, with no 88H read or 08H
        // write.
        QCOMPARE(sent.size(), 5);
        QVERIFY(!sent.join(',').contains("0008"));
        // Colours are cleared to zero but each position's mode byte m % 5 stays.
        const QVariantList stored = storedPicture(1);
        const k3sim::Profile p = k3sim::profile(3);
        for (int m = 0; m < 128; ++m) {
            for (int c = 0; c < 4; ++c)
                QCOMPARE(stored.at(4 * m + c).toInt(), c == 0 ? m % 5 : 0);
            QCOMPARE(int(p.userPicture[1][0][m]), m % 5);
            QCOMPARE(int(p.userPicture[1][2][m]), 0);
        }
    }

    // Without the current profile's file nothing is written or sent.
    void pictureWithoutProfile()
    {
        // The file is removed after init wrote it. The command must then neither send anything nor
        // create the file again.
        QFile::remove(profileFile());
        const Outcome o = run({"picture", "set", "1", "halves.png"});
        QCOMPARE(o.code, 1);
        QVERIFY2(o.err.contains("no profile file"), qPrintable(o.err));
        QVERIFY(!settingSent());
        QVERIFY(!QFile::exists(profileFile()));
    }

    // The running program's lock keeps the tool off the keyboard unless --force;
    // the lock of a killed program does not.
    void programLock()
    {
        // The child holds the lock under env.lockName until it is killed. It exits by itself after
        // 60 seconds.
        QProcess holder;
        QVERIFY(startHolder(holder, env.lockName));
        // Refused before the keyboard is opened: the message names the holding process's id and
        // mentions --force.
        Outcome o = run({"profile", "set", "1"});
        QCOMPARE(o.code, 1);
        QVERIFY2(o.err.contains(QStringLiteral("k3config-sim (process %1) is running").arg(holder.processId()))
                     && o.err.contains("--force"),
                 qPrintable(o.err));
        QVERIFY(k3sim::log().empty());

        // --force goes before the command, as --json does.
        o = run({"--force", "profile", "set", "1"});
        QCOMPARE(o.code, 0);
        QCOMPARE(requestsSent(), QStringList{"00210100000055aa00"});

        ::kill(pid_t(holder.processId()), SIGKILL);
        // Once the child is killed without a chance to clean up, a plain "profile" query must run
        // again. A lock left by a dead process no longer blocks the tool.
        QVERIFY(holder.waitForFinished());
        k3sim::clearLog();
        QCOMPARE(run({"profile"}).code, 0);
        QCOMPARE(requestsSent().size(), 1);
    }

    // Every command is asked for help in both forms, "CMD --help" and "help CMD".
    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("start");
        for (const char *c : {"version", "profile", "led", "colors", "keymatrix", "sensitivity", "options", "macro",
                              "reset"}) {
            const QString name = QLatin1String(c);
            QTest::newRow(c) << QStringList{name, "--help"} << "usage: k3ctl " + name;
            // addRow builds the row name from a format string, so the two rows per command get
            // different names.
            QTest::addRow("help %s", c) << QStringList{"help", name} << "usage: k3ctl " + name;
        }
        QTest::newRow("general") << QStringList{"--help"} << "usage: k3ctl [--json] [--force] COMMAND";
        QTest::newRow("help") << QStringList{"help"} << "usage: k3ctl [--json] [--force] COMMAND";
        // Help wins over a value that would be refused.
        QTest::newRow("help before checks") << QStringList{"profile", "set", "10", "-h"} << "usage: k3ctl profile";
    }
    // Help must open no device at all: the log stays empty.
    void help()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, start);
        const Outcome o = run(args);
        QCOMPARE(o.code, 0);
        QVERIFY2(o.out.startsWith(start), qPrintable(o.out));
        QVERIFY(k3sim::log().empty());
    }

    // The k3ctl-sim program itself: its state and log through the simulated
    // keyboard's files, across two runs.
    void simProgram()
    {
        // A folder of its own for this test's simulator log and state file.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // The separate program gets its log and state files from these variables. The state file
        // carries the keyboard's state from one run to the next.
        e.insert("K3SIM_LOG", dir.filePath("log"));
        e.insert("K3SIM_STATE", dir.filePath("state"));
        // The same private runtime folder as the in-process runs, so the separate program's lock
        // stays in it too.
        e.insert("XDG_RUNTIME_DIR", runtime.path());
        const auto start = [&](const QStringList &args, Outcome &o) {
            QProcess p;
            p.setProcessEnvironment(e);
            // K3CTL_SIM is the k3ctl-sim program path given at build time. Each run may take up to
            // 30 seconds.
            p.start(QStringLiteral(K3CTL_SIM), args);
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            // The exit code and the two output streams are stored in the same Outcome form used
            // for in-process runs.
            o = {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                 QString::fromUtf8(p.readAllStandardError())};
        };
        const auto logText = [&] {
            QFile f(dir.filePath("log"));
            // A log that was never created reads as empty, so the first check still passes when a
            // refused run wrote no log.
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
        };

        Outcome o;
        // A refused value still exits with 2 and logs no hid_ call.
        start({"profile", "set", "10"}, o);
        QCOMPARE(o.code, 2);
        QVERIFY(o.err.contains("profile must be a number from 0 to 9"));
        QVERIFY(!logText().contains("hid_"));

        // The log line gives the call, the device path, two lengths and the bytes sent, the same
        // 21H request as in-process.
        start({"--json", "profile", "set", "4"}, o);
        QCOMPARE(o.code, 0);
        QCOMPARE(QJsonDocument::fromJson(o.out.toUtf8()).object(), QJsonObject({{"profile", 4}}));
        QVERIFY(logText().contains("hid_send_feature_report k3sim:04d9:a1cd:ff01 9 9 00210400000055aa00"));

        // A third run reads profile 4 back from the state file saved by the second run.
        start({"--json", "profile"}, o);
        QCOMPARE(o.code, 0);
        QCOMPARE(QJsonDocument::fromJson(o.out.toUtf8()).object(), QJsonObject({{"profile", 4}}));
        // The simulator logged no errors in any of the three runs.
        QVERIFY(!logText().contains("ERROR"));
    }
};

// The same binary either holds a lock for programLock or runs the tests.
int main(int argc, char *argv[])
{
    // Only exactly "--hold NAME" leads here, so QTest's own arguments still reach qExec.
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0) {
        QCoreApplication app(argc, argv);
        InstanceLock lock(QString::fromLocal8Bit(argv[2]));
        // The one line startHolder waits for: "locked" if the lock was taken, "busy" if not.
        fputs(lock.tryLock() ? "locked\n" : "busy\n", stdout);
        fflush(stdout);
        // Keeps the lock for up to 60 seconds. programLock ends it sooner with SIGKILL.
        QThread::sleep(60);
        return 0;
    }
    // The normal path: a QCoreApplication for the test run, then QTest runs the slots of TestCtl.
    QCoreApplication app(argc, argv);
    TestCtl test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ctl.moc"
