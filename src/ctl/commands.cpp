/*
 * Turns each keyboard command into a Job in two stages. The prepare function of a command checks
 * every argument and reads any data file it needs. Only if all of that passes does it store in
 * `job` a lambda that talks to the keyboard through Keyboard and fills the Result with both a JSON
 * object and text. So a usage Failure means nothing was sent. The lambdas capture their parsed
 * values by copy and need nothing from the Invocation afterwards. prepare picks the function from
 * kHandlers by exact command name. Warnings found while preparing, such as skipped macro steps, go
 * back through the QStringList before any job runs.
 */
#include "commands.h"

#include "ctl.h"
#include "devicevalues.h"
#include "hardwaredef.h"
#include "inireader.h"
#include "keyboard.h"
#include "macroencoding.h"
#include "macrostore.h"
#include "picture.h"

#include <QFileInfo>
#include <QJsonArray>

namespace k3ctl {

namespace {

using devicevalues::kColourBlock;
using devicevalues::kColourSlots;
using devicevalues::kLedValues;
using LedValues = std::array<uchar, kLedValues>;
using ColourBlock = std::array<uchar, kColourBlock>;

// The options of "led set" in the order of the LED type values.
const char *const kLedNames[kLedValues] = {"type", "brightness", "speed", "direction", "color", "bl0", "bl1"};

// usage gives kExitUsage, for a command line that cannot be used. failed and noAnswer give
// kExitFailed, for data files and for a keyboard that did not respond.
Failure usage(const QString &reason) { return {kExitUsage, reason}; }
Failure failed(const QString &reason) { return {kExitFailed, reason}; }
Failure noAnswer(const QString &what) { return failed(what + QStringLiteral(": the keyboard did not answer")); }

// Only the first extra word is named in the message.
std::optional<Failure> expectNoArguments(const Invocation &inv)
{
    if (!inv.words.isEmpty())
        return usage(QStringLiteral("'%1' takes no arguments, got '%2'").arg(inv.command, inv.words.first()));
    return std::nullopt;
}

QString dataFile(const Environment &env, const QString &relative)
{
    return env.dataFolder + QLatin1Char('/') + relative;
}

// `bytes` must hold at least `count` entries. Each byte becomes a JSON number from 0 to 255.
QJsonArray toJsonArray(const uchar *bytes, int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(int(bytes[i]));
    return out;
}

// ------------------------------------------------------------------ version

std::optional<Failure> prepareVersion(const Invocation &inv, const Environment &, QStringList &, Job &job)
{
    if (auto f = expectNoArguments(inv))
        return f;
    job = [](Keyboard &kb, Result &r) -> std::optional<Failure> {
        quint16 version = 0;
        uchar bits = 0;
        if (!kb.firmware(version, bits))
            return noAnswer(QStringLiteral("reading the firmware version"));
        // The JSON keeps the raw version value next to its text, so a script can compare numbers.
        const QString text = devicevalues::firmwareVersionText(version);
        r.json = {{QStringLiteral("firmware"), text},
                  {QStringLiteral("firmwareValue"), int(version)},
                  {QStringLiteral("layoutBits"), int(bits)}};
        r.text = QStringLiteral("firmware: %1\nlayout bits: %2\n").arg(text).arg(bits);
        return std::nullopt;
    };
    return std::nullopt;
}

// ------------------------------------------------------------------ profile

std::optional<Failure> prepareProfile(const Invocation &inv, const Environment &env, QStringList &, Job &job)
{
    // Shared by the read and the set job. After a set it shows the profile that was asked for, not
    // a value read back.
    const auto show = [](uchar profile, Result &r) {
        r.json = {{QStringLiteral("profile"), int(profile)}};
        r.text = QStringLiteral("current profile: %1\n").arg(profile);
    };
    if (inv.words.isEmpty()) {
        job = [show](Keyboard &kb, Result &r) -> std::optional<Failure> {
            uchar profile = 0;
            if (!kb.currentProfile(profile))
                return noAnswer(QStringLiteral("reading the current profile"));
            show(profile, r);
            return std::nullopt;
        };
        return std::nullopt;
    }
    if (inv.words.first() != QLatin1String("set"))
        return usage(QStringLiteral("unknown action '%1' for 'profile' (expected 'set N')").arg(inv.words.first()));
    if (inv.words.size() != 2)
        return usage(QStringLiteral("'profile set' takes one profile number"));
    const QString hwDef = dataFile(env, datafiles::kHwDefFile);
    // A count of 0 means the definition was unreadable. Otherwise the valid range is 0 to count -
    // 1, which is 0 to 9 for ten profiles.
    const int count = datafiles::readHardwareCommon(hwDef).maxProfile;
    if (count == 0)
        return failed(QStringLiteral("cannot read the number of profiles from %1").arg(hwDef));
    int profile = 0;
    QString error;
    if (!parseNumber(inv.words.at(1), 0, count - 1, QStringLiteral("profile"), profile, error))
        return usage(error);
    job = [show, profile](Keyboard &kb, Result &r) -> std::optional<Failure> {
        if (!kb.setCurrentProfile(uchar(profile)))
            return noAnswer(QStringLiteral("switching the profile"));
        show(uchar(profile), r);
        return std::nullopt;
    };
    return std::nullopt;
}

// ------------------------------------------------------------------ led

bool checkLedValue(int index, const QString &text, int &value, QString &error)
{
    const QString what = QLatin1String(kLedNames[index]);
    switch (index) {
    case 0: {
        // Effects 0x00..0x0B and user pictures 0x33..0x37, as the lighting page sends them.
        if (!parseNumber(text, 0, 255, what, value, error))
            return false;
        // Numbers from 12 to 50 and from 56 to 255 parse as bytes but are refused here.
        if (value <= 0x0B || (value >= 0x33 && value <= 0x37))
            return true;
        error = QStringLiteral("type must be an effect from 0 to 11 or a user picture from 51 to 55 "
                               "(0x33 to 0x37), not '%1'")
                    .arg(text);
        return false;
    }
    case 1: return parseNumber(text, 0, 63, what, value, error);
    case 2: return parseNumber(text, 0, 7, what, value, error);
    case 3: return parseNumber(text, 0, 1, what, value, error);
    case 4: return parseNumber(text, 0, 7, what, value, error);
    // Reached for indices 5 and 6, bl0 and bl1, which take any byte.
    default: return parseNumber(text, 0, 255, what, value, error);
    }
}

void showLed(const LedValues &v, Result &r)
{
    // Cleared first so that the Result holds only the seven values. The width of -11 left-aligns
    // labels such as 'brightness:' so the numbers form a column.
    r.json = {};
    r.text.clear();
    for (int i = 0; i < kLedValues; ++i) {
        r.json.insert(QLatin1String(kLedNames[i]), int(v[size_t(i)]));
        r.text += QStringLiteral("%1 %2\n").arg(QLatin1String(kLedNames[i]) + QLatin1Char(':'), -11).arg(v[size_t(i)]);
    }
}

std::optional<Failure> prepareLed(const Invocation &inv, const Environment &, QStringList &, Job &job)
{
    if (inv.words.isEmpty()) {
        // Options without 'set' are refused instead of ignored, so 'led --type 3' never looks as
        // if it had worked.
        if (!inv.options.isEmpty())
            return usage(QStringLiteral("the values of 'led' go with 'led set'"));
        job = [](Keyboard &kb, Result &r) -> std::optional<Failure> {
            LedValues v{};
            if (!kb.ledType(v))
                return noAnswer(QStringLiteral("reading the LED type"));
            showLed(v, r);
            return std::nullopt;
        };
        return std::nullopt;
    }
    if (inv.words.first() != QLatin1String("set"))
        return usage(QStringLiteral("unknown action '%1' for 'led' (expected 'set')").arg(inv.words.first()));
    if (inv.words.size() > 1)
        return usage(QStringLiteral("'led set' takes its values as options, got '%1'").arg(inv.words.at(1)));
    if (inv.options.isEmpty())
        return usage(QStringLiteral("'led set' needs at least one of --type, --brightness, --speed, "
                                    "--direction, --color, --bl0, --bl1"));
    // Only the options actually given hold a value; the empty ones mark the values the job must
    // read from the keyboard.
    std::array<std::optional<uchar>, kLedValues> given;
    for (int i = 0; i < kLedValues; ++i) {
        const QString name = QLatin1String(kLedNames[i]);
        if (!inv.options.contains(name))
            continue;
        int value = 0;
        QString error;
        if (!checkLedValue(i, inv.options.value(name), value, error))
            return usage(error);
        given[size_t(i)] = uchar(value);
    }
    job = [given](Keyboard &kb, Result &r) -> std::optional<Failure> {
        LedValues v{};
        // When all seven values are given, the read is skipped and v is filled entirely from them.
        // The values shown are the ones written, not read back.
        const bool all = std::all_of(given.cbegin(), given.cend(), [](const auto &g) { return g.has_value(); });
        // Values not given keep what the keyboard has.
        if (!all && !kb.ledType(v))
            return noAnswer(QStringLiteral("reading the LED type"));
        for (size_t i = 0; i < given.size(); ++i)
            if (given[i])
                v[i] = *given[i];
        if (!kb.setLedType(v))
            return noAnswer(QStringLiteral("writing the LED type"));
        showLed(v, r);
        return std::nullopt;
    };
    return std::nullopt;
}

// ------------------------------------------------------------------ colors

using Rgb = std::array<int, 3>;

// "SLOT=R,G,B" or "SLOT=#RRGGBB".
bool parseColour(const QString &colour, int &slot, Rgb &rgb, QString &error)
{
    // The text is split at the first '='. The part before it must be a slot from 0 to kColourSlots
    // - 1.
    const qsizetype eq = colour.indexOf(QLatin1Char('='));
    if (eq < 0) {
        error = QStringLiteral("colour '%1' is not SLOT=R,G,B or SLOT=#RRGGBB").arg(colour);
        return false;
    }
    if (!parseNumber(colour.left(eq), 0, kColourSlots - 1, QStringLiteral("colour slot"), slot, error))
        return false;
    const QString value = colour.mid(eq + 1);
    if (value.startsWith(QLatin1Char('#'))) {
        const auto isHex = [](QChar c) { return c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c); };
        // Each character is checked as a hex digit before toUInt, so signs and prefixes cannot
        // slip through. '#00ff80' packs to 0x00FF80, which gives R 0, G 255, B 128.
        bool ok = value.size() == 7 && std::all_of(value.cbegin() + 1, value.cend(), isHex);
        const uint packed = ok ? value.mid(1).toUInt(&ok, 16) : 0;
        if (!ok) {
            error = QStringLiteral("colour '%1' is not #RRGGBB").arg(value);
            return false;
        }
        rgb = {int(packed >> 16), int((packed >> 8) & 0xFF), int(packed & 0xFF)};
        return true;
    }
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 3) {
        error = QStringLiteral("colour '%1' is not R,G,B").arg(value);
        return false;
    }
    // Each component is trimmed, so '255, 0, 0' quoted as one argument is accepted.
    for (int c = 0; c < 3; ++c)
        if (!parseNumber(parts.at(c).trimmed(), 0, 255, QStringLiteral("colour component"), rgb[size_t(c)], error))
            return false;
    return true;
}

void showColours(const ColourBlock &block, Result &r)
{
    // Each device byte goes back through colourFromDevice, and every slot is printed both as R,G,B
    // and as six hex digits. For example, 252,0,0 packs to 0xFC0000 and prints 'fc0000'.
    QJsonArray colours;
    r.text.clear();
    for (int s = 0; s < kColourSlots; ++s) {
        Rgb rgb;
        for (int c = 0; c < 3; ++c)
            rgb[size_t(c)] = devicevalues::colourFromDevice(block[size_t(3 * s + c)]);
        colours.append(QJsonArray{rgb[0], rgb[1], rgb[2]});
        const QString components = QStringLiteral("%1,%2,%3").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]);
        r.text += QStringLiteral("slot %1: %2 #%3\n")
                      .arg(s)
                      .arg(components, -11)
                      .arg((rgb[0] << 16) | (rgb[1] << 8) | rgb[2], 6, 16, QLatin1Char('0'));
    }
    r.json = {{QStringLiteral("colors"), colours}};
}

std::optional<Failure> prepareColours(const Invocation &inv, const Environment &, QStringList &, Job &job)
{
    if (inv.words.isEmpty()) {
        job = [](Keyboard &kb, Result &r) -> std::optional<Failure> {
            ColourBlock block{};
            if (!kb.colours(block))
                return noAnswer(QStringLiteral("reading the colours"));
            showColours(block, r);
            return std::nullopt;
        };
        return std::nullopt;
    }
    if (inv.words.first() != QLatin1String("set"))
        return usage(QStringLiteral("unknown action '%1' for 'colors' (expected 'set')").arg(inv.words.first()));
    if (inv.words.size() < 2)
        return usage(QStringLiteral("'colors set' needs at least one SLOT=R,G,B"));
    std::array<std::optional<Rgb>, kColourSlots> given;
    for (const QString &colour : inv.words.mid(1)) {
        int slot = 0;
        Rgb rgb{};
        QString error;
        if (!parseColour(colour, slot, rgb, error))
            return usage(error);
        // A slot named twice is refused, whichever colour each copy gives.
        if (given[size_t(slot)])
            return usage(QStringLiteral("colour slot %1 given twice").arg(slot));
        given[size_t(slot)] = rgb;
    }
    job = [given](Keyboard &kb, Result &r) -> std::optional<Failure> {
        ColourBlock block{};
        // The read is needed only when some slot is missing. Slot s, component c sits at index 3*s
        // + c, so the green of slot 3 is byte 10.
        const bool all = std::all_of(given.cbegin(), given.cend(), [](const auto &g) { return g.has_value(); });
        // Slots not given keep the keyboard's colour.
        if (!all && !kb.colours(block))
            return noAnswer(QStringLiteral("reading the colours"));
        // As the program sends them: seven colours, the rest of the block zero.
        ColourBlock out{};
        for (int s = 0; s < kColourSlots; ++s)
            for (int c = 0; c < 3; ++c) {
                const size_t i = size_t(3 * s + c);
                out[i] = given[size_t(s)] ? devicevalues::colourToDevice((*given[size_t(s)])[size_t(c)]) : block[i];
            }
        if (!kb.setColours(out))
            return noAnswer(QStringLiteral("writing the colours"));
        // Shows the block just sent, converted back as the device keeps it.
        showColours(out, r);
        return std::nullopt;
    };
    return std::nullopt;
}

// ------------------------------------------------------------------ key matrix

std::optional<Failure> prepareKeyMatrix(const Invocation &inv, const Environment &, QStringList &, Job &job)
{
    if (auto f = expectNoArguments(inv))
        return f;
    job = [](Keyboard &kb, Result &r) -> std::optional<Failure> {
        std::array<uchar, devicevalues::kMatrixBytes> bytes{};
        if (!kb.keyMatrix(bytes))
            return noAnswer(QStringLiteral("reading the key matrix"));
        // Every position is two bytes, low byte first: 0x04 followed by 0x30 gives the code
        // 0x3004.
        constexpr int kPositions = devicevalues::kMatrixBytes / 2;
        constexpr int kPerRow = 8;
        QJsonArray codes;
        r.text = QStringLiteral("pos ");
        for (int c = 0; c < kPerRow; ++c)
            r.text += QStringLiteral("   +%1").arg(c);
        for (int k = 0; k < kPositions; ++k) {
            const int code = bytes[size_t(2 * k)] | (bytes[size_t(2 * k + 1)] << 8);
            codes.append(code);
            // A new row begins every eight positions, labelled with its first position
            // right-aligned in three columns under the '+0' to '+7' header.
            if (k % kPerRow == 0)
                r.text += QStringLiteral("\n%1 ").arg(k, 3);
            r.text += QStringLiteral(" %1").arg(code, 4, 16, QLatin1Char('0'));
        }
        r.text += QLatin1Char('\n');
        r.json = {{QStringLiteral("keyMatrix"), codes}};
        return std::nullopt;
    };
    return std::nullopt;
}

// ------------------------------------------------------------------ sensitivity, options

std::optional<Failure> prepareSensitivity(const Invocation &inv, const Environment &, QStringList &, Job &job)
{
    if (auto f = expectNoArguments(inv))
        return f;
    job = [](Keyboard &kb, Result &r) -> std::optional<Failure> {
        uchar value = 0;
        if (!kb.buttonSensitivity(value))
            return noAnswer(QStringLiteral("reading the button sensitivity"));
        r.json = {{QStringLiteral("sensitivity"), int(value)}};
        r.text = QStringLiteral("button sensitivity: %1\n").arg(value);
        return std::nullopt;
    };
    return std::nullopt;
}

std::optional<Failure> prepareOptions(const Invocation &inv, const Environment &, QStringList &, Job &job)
{
    if (auto f = expectNoArguments(inv))
        return f;
    job = [](Keyboard &kb, Result &r) -> std::optional<Failure> {
        std::array<uchar, 3> bytes{};
        if (!kb.keyboardOptions(bytes))
            return noAnswer(QStringLiteral("reading the keyboard options"));
        // Byte 0 is reported twice, as the mode and as the first entry of the options array. The
        // text does the same.
        r.json = {{QStringLiteral("mode"), int(bytes[0])}, {QStringLiteral("options"), toJsonArray(bytes.data(), 3)}};
        r.text = QStringLiteral("keyboard mode: %1\noption bytes: %2 %3 %4\n")
                     .arg(bytes[0])
                     .arg(bytes[0])
                     .arg(bytes[1])
                     .arg(bytes[2]);
        return std::nullopt;
    };
    return std::nullopt;
}

// ------------------------------------------------------------------ macro

// Why `path` cannot be read, or an empty text.
QString unreadable(const QString &path)
{
    // The checks run in order (exists, is a regular file, is readable), and the first that fails
    // gives the reason.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (!info.isReadable())
        return QStringLiteral("permission denied");
    return QString();
}

std::optional<Failure> prepareMacro(const Invocation &inv, const Environment &env, QStringList &warnings, Job &job)
{
    if (inv.words.isEmpty() || inv.words.first() != QLatin1String("write"))
        return usage(QStringLiteral("'macro' needs 'write SLOT FILE'"));
    if (inv.words.size() != 3)
        return usage(QStringLiteral("'macro write' takes a slot number and a file"));
    const QString hwDef = dataFile(env, datafiles::kHwDefFile);
    // A slot count of 0 means the hardware definition was unreadable.
    const int slotCount = datafiles::readHardwareCommon(hwDef).maxMacro;
    if (slotCount == 0)
        return failed(QStringLiteral("cannot read the number of macro slots from %1").arg(hwDef));
    int slot = 0;
    QString error;
    if (!parseNumber(inv.words.at(1), 0, slotCount - 1, QStringLiteral("macro slot"), slot, error))
        return usage(error);

    const QString file = inv.words.at(2);
    const QString why = unreadable(file);
    // A file that cannot be read is a file error (exit kExitFailed). A readable file of the wrong
    // kind is a usage error.
    if (!why.isEmpty())
        return failed(QStringLiteral("cannot read macro file %1: %2").arg(file, why));
    if (!datafiles::isReadableDataFile(file) || !MacroStore::isMacroFile(file))
        return usage(QStringLiteral("%1 is not a macro file").arg(file));
    const QString keyCodes = dataFile(env, datafiles::kKeyCodeFile);
    const QMap<QString, uchar> keyNames = datafiles::readKeyNameTable(keyCodes);
    // An empty name table counts as unreadable, since every key step needs a name to encode.
    if (keyNames.isEmpty())
        return failed(QStringLiteral("cannot read the key names from %1").arg(keyCodes));

    const QStringList steps = MacroStore::loadFile(file);
    QList<int> skipped;
    // macroIncode records in `skipped` the index of each step it left out. Those indices are used
    // below to name the steps.
    const QList<uchar> stream = macroIncode(steps, keyNames, &skipped);
    MacroSlotBuffer buffer;
    // Checked before any keyboard access, so a macro that is too long is a usage error and nothing
    // is written.
    if (!fillMacroSlot(stream, buffer))
        return usage(QStringLiteral("macro %1 is %2 bytes encoded; a macro slot holds %3")
                         .arg(file)
                         .arg(stream.size())
                         .arg(kMacroSlotBytes));
    QJsonArray skippedJson;
    for (int i : skipped) {
        // Step numbers are indices into `steps`, counted from 0.
        warnings << QStringLiteral("macro step %1 left out: \"%2\"").arg(i).arg(steps.at(i));
        skippedJson.append(i);
    }
    const int length = int(stream.size());
    const int stepCount = int(steps.size());
    // The slot buffer, the lengths and the skipped list are captured by copy, so the job outlives
    // every local here.
    job = [slot, buffer, length, stepCount, skippedJson](Keyboard &kb, Result &r) -> std::optional<Failure> {
        if (!kb.writeMacro(uchar(slot), buffer))
            return noAnswer(QStringLiteral("writing macro slot %1").arg(slot));
        r.json = {{QStringLiteral("slot"), slot},
                  {QStringLiteral("length"), length},
                  {QStringLiteral("steps"), stepCount},
                  {QStringLiteral("skippedSteps"), skippedJson}};
        r.text = QStringLiteral("macro slot %1: wrote %2 bytes (%3 steps)\n").arg(slot).arg(length).arg(stepCount);
        return std::nullopt;
    };
    return std::nullopt;
}

// ------------------------------------------------------------------ reset

std::optional<Failure> prepareReset(const Invocation &inv, const Environment &, QStringList &, Job &job)
{
    if (auto f = expectNoArguments(inv))
        return f;
    // The arguments are checked first. Without the 'yes' flag no job is made at all.
    if (!inv.options.contains(QStringLiteral("yes")))
        return usage(QStringLiteral("'reset' restores the keyboard's factory data; confirm with --yes"));
    job = [](Keyboard &kb, Result &r) -> std::optional<Failure> {
        if (!kb.restoreFactoryData())
            return noAnswer(QStringLiteral("restoring the factory data"));
        r.json = {{QStringLiteral("reset"), true}};
        r.text = QStringLiteral("factory data restored\n");
        return std::nullopt;
    };
    return std::nullopt;
}

using PrepareFn = std::optional<Failure> (*)(const Invocation &, const Environment &, QStringList &, Job &);

// Ties a command name to its prepare function.
struct Handler
{
    const char *name;
    PrepareFn prepare;
};

// Names must match the CommandInfo names exactly. 'auto-profile' and 'help' have no entry, so
// prepare reports them as unknown if they get here.
constexpr Handler kHandlers[] = {
    {"version", prepareVersion},         {"profile", prepareProfile}, {"led", prepareLed},
    {"colors", prepareColours},          {"keymatrix", prepareKeyMatrix},
    {"sensitivity", prepareSensitivity}, {"options", prepareOptions}, {"macro", prepareMacro},
    {"reset", prepareReset},             {"picture", preparePicture},
};

} // namespace

// Every handler assigns `job` only on the path that returns nullopt, so after a Failure `job` is
// as the caller left it.
std::optional<Failure> prepare(const Invocation &inv, const Environment &env, QStringList &warnings, Job &job)
{
    for (const Handler &h : kHandlers)
        if (inv.command == QLatin1String(h.name))
            return h.prepare(inv, env, warnings, job);
    return usage(QStringLiteral("unknown command '%1'").arg(inv.command));
}

} // namespace k3ctl
