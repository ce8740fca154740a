/*
 * Keeps one INI-format file per macro in a single folder and answers each request by reading or
 * writing those files through QSettings, holding no copy in memory. Each method that takes a name
 * goes through pathOf, which refuses unsafe names, so a refused name behaves like a missing file.
 * init reconciles the folder with the keyboard's slots, and save can trigger a re-send of a slot's
 * macro. Import and export copy whole files while the macro keeps its slot. The dialogs seam
 * defaults to one shared base instance that chooses no file and only logs warnings.
 */
#include "macrostore.h"

#include "filecopy.h"
#include "inireader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <array>

namespace {

const QString kExtension = QStringLiteral(".bin");
const QString kIndexKey = QStringLiteral("config/index");
const QString kTotalKey = QStringLiteral("config/total");
const QString kRepeatKey = QStringLiteral("config/repeat");
const QString kDidKey = QStringLiteral("config/did");
const QString kStepGroup = QStringLiteral("macro");

// Step i is stored under macro/i (macro/0, macro/1, ...), so writeSteps can drop them all by
// removing the group.
QString stepKey(int i)
{
    return kStepGroup + QLatin1Char('/') + QString::number(i);
}

// An empty path, which pathOf gives for a refused name, counts as no file; a folder does not count
// as a file either.
bool isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

QString MacroDialogs::openFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return {};
}

QString MacroDialogs::saveFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return {};
}

void MacroDialogs::warning(QWidget *, const QString &title, const QString &text)
{
    qWarning().noquote() << title << text;
}

// One shared instance, built on first use and living until exit, so setDialogs(nullptr) has
// something to fall back to.
static MacroDialogs *standardDialogs()
{
    static MacroDialogs dialogs;
    return &dialogs;
}

MacroStore::MacroStore(const QString &folder, QObject *parent)
    : QObject(parent),
      dir(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')),
      dialogsSeam(standardDialogs())
{
}

void MacroStore::setDialogs(MacroDialogs *dialogs)
{
    dialogsSeam = dialogs ? dialogs : standardDialogs();
}

bool MacroStore::isSafeName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // A separator would lead out of the folder; control characters and DEL are refused as
        // well.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
#ifdef Q_OS_WIN
        // A colon names a drive or an alternate data stream.
        if (c == QLatin1Char(':'))
            return false;
#endif
    }
    return true;
}

QString MacroStore::pathOf(const QString &name) const
{
    if (!isSafeName(name))
        return QString();
    const QString path = dir + name + kExtension;
    // Belt and braces: the file must sit directly in the macro folder.
    const QString folderPath = QDir::cleanPath(QDir(dir).absolutePath());
    // Resolves the file against the folder and checks, in absolute cleaned form, that its parent
    // is the folder itself.
    if (QFileInfo(QDir::cleanPath(QDir(dir).absoluteFilePath(name + kExtension))).absolutePath() != folderPath)
        return QString();
    return path;
}

QString MacroStore::defaultName(int number)
{
    // Example: 7 gives "Macro. 007". The width is only a minimum, so 1234 gives "Macro. 1234".
    return QStringLiteral("Macro. ") + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

bool MacroStore::exists(const QString &name) const
{
    return isFile(pathOf(name));
}

QStringList MacroStore::names() const
{
    QStringList files = QDir(dir).entryList({QStringLiteral("*") + kExtension},
                                            QDir::Files | QDir::CaseSensitive, QDir::NoSort);
    // Only names the store can open again are offered.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QString &f) { return !isSafeName(f.chopped(kExtension.size())); }),
                files.end());
    // Ignore case first; equal names under that rule keep a fixed order.
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Example: "b.bin" and "B.bin" tie when case is ignored, and the case-sensitive compare
        // then puts "B.bin" first.
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return files;
}

bool MacroStore::createDefault(const QString &path, int index)
{
    QDir().mkpath(dir);
    QSettings s(path, QSettings::IniFormat);
    s.setValue(kIndexKey, index);
    s.setValue(kTotalKey, 0);
    s.setValue(kRepeatKey, 1);
    s.setValue(kDidKey, -1);
    s.sync();
    // Success needs both a clean sync and a regular file actually present at path.
    return s.status() == QSettings::NoError && isFile(path);
}

QString MacroStore::create()
{
    // Takes the first number whose default name has nothing of any kind on disk. The new macro
    // gets index -1, which names no keyboard slot.
    for (int n = 1; n > 0; ++n) {
        const QString name = defaultName(n);
        const QString path = pathOf(name);
        if (QFileInfo::exists(path))
            continue;
        return createDefault(path, -1) ? name : QString();
    }
    return QString();
}

bool MacroStore::remove(const QString &name)
{
    const QString path = pathOf(name);
    // Only a regular file is removed, never a folder of that name.
    return isFile(path) && QFile::remove(path);
}

bool MacroStore::rename(const QString &oldName, const QString &newName)
{
    const QString from = pathOf(oldName);
    const QString to = pathOf(newName);
    if (!isFile(from) || to.isEmpty())
        return false;
    if (from == to)
        return true;
    // QFile::rename never replaces an existing file; check anyway so that a
    // target of another kind (a folder) is left alone as well.
    if (QFileInfo::exists(to))
        return false;
    return QFile::rename(from, to);
}

void MacroStore::writeSteps(QSettings &s, const QStringList &steps)
{
    // Dropping the whole group first leaves no stale steps: five old steps replaced by three would
    // otherwise leave macro/3 and macro/4 behind.
    s.remove(kStepGroup);
    s.setValue(kTotalKey, steps.size());
    for (int i = 0; i < steps.size(); ++i)
        s.setValue(stepKey(i), steps.at(i));
}

bool MacroStore::save(const QString &name, const QStringList &steps,
                      const std::function<void(int)> &resend)
{
    const QString path = pathOf(name);
    if (!isFile(path))
        return false;
    QSettings s(path, QSettings::IniFormat);
    writeSteps(s, steps);
    // The re-send reads the file again, so the steps go to disk first.
    s.sync();
    if (s.status() != QSettings::NoError)
        return false;
    const int index = s.value(kIndexKey, -1).toInt();
    // Only slots 0 to 16 are re-sent; a macro with index -1, or one at or past kResendSlots, is
    // saved without a re-send.
    if (index >= 0 && index < kResendSlots && resend)
        resend(index);
    return true;
}

QStringList MacroStore::load(const QString &name) const
{
    return loadFile(pathOf(name));
}

bool MacroStore::isMacroFile(const QString &path)
{
    return datafiles::IniReader(path).contains(kTotalKey);
}

QStringList MacroStore::loadFile(const QString &path)
{
    if (!isFile(path))
        return {};
    QSettings s(path, QSettings::IniFormat);
    // The count is clamped to 0..kMaxSteps, so a negative count gives no steps and a huge one
    // reads at most 65536. A missing step key reads as "0".
    const int total = qBound(0, s.value(kTotalKey, 0).toInt(), kMaxSteps);
    QStringList steps;
    steps.reserve(total);
    for (int i = 0; i < total; ++i) {
        const QVariant v = s.value(stepKey(i), QStringLiteral("0"));
        // An unquoted text with commas reads back as a list.
        steps << (v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(','))
                                                        : v.toString());
    }
    return steps;
}

QVariantList MacroStore::loadConfig(const QString &name) const
{
    const QString path = pathOf(name);
    if (!isFile(path))
        return {};
    QSettings s(path, QSettings::IniFormat);
    // Missing keys read as index -1 and repeat 1, the same values createDefault writes.
    return {s.value(kIndexKey, -1).toInt(), s.value(kRepeatKey, 1).toInt()};
}

void MacroStore::setConfig(const QString &name, const QVariantList &config, uint deviceIndex)
{
    const QString path = pathOf(name);
    // A short list would write an invalid index, which reads back as slot 0.
    if (!isFile(path) || config.size() < 2)
        return;
    QSettings s(path, QSettings::IniFormat);
    s.setValue(kIndexKey, config.at(0));
    s.setValue(kRepeatKey, config.at(1));
    // There is no explicit sync here; QSettings writes the values when s is destroyed at the end
    // of the method.
    s.setValue(kDidKey, deviceIndex);
}

bool MacroStore::setIndex(const QString &name, int index)
{
    const QString path = pathOf(name);
    if (!isFile(path))
        return false;
    QSettings s(path, QSettings::IniFormat);
    s.setValue(kIndexKey, index);
    s.sync();
    return s.status() == QSettings::NoError;
}

QStringList MacroStore::holdersOf(int slot) const
{
    QStringList holders;
    for (const QString &file : names()) {
        if (QSettings(dir + file, QSettings::IniFormat).value(kIndexKey, -1).toInt() == slot)
            holders << file.chopped(kExtension.size());
    }
    return holders;
}

void MacroStore::init(uchar maxMacro)
{
    // Covers every value a uchar maxMacro allows, so any index below maxMacro fits.
    std::array<bool, 256> slotFree;
    slotFree.fill(true);
    QStringList surplus;
    for (const QString &file : names()) {
        const QString path = dir + file;
        const int index = QSettings(path, QSettings::IniFormat).value(kIndexKey, -1).toInt();
        // The first file in sorted order that names a slot keeps it. A file is deleted below if it
        // has index -1 (as create() writes), an index at or past maxMacro, or a slot already kept.
        if (index >= 0 && index < maxMacro && slotFree[size_t(index)])
            slotFree[size_t(index)] = false;
        else
            surplus << path;
    }
    for (const QString &path : surplus) {
        qDebug() << "REMOVE: " << path;
        QFile::remove(path);
    }
    // Numbers for clashing names start after maxMacro. Example: maxMacro is 3 and only "Macro.
    // 002" is kept, for slot 0. Slot 1 tries "Macro. 002", finds it taken and gets "Macro. 004";
    // slot 2 gets "Macro. 003".
    int spare = maxMacro;
    for (int i = 1; i <= maxMacro; ++i) {
        if (!slotFree[size_t(i - 1)])
            continue;
        QString path = pathOf(defaultName(i));
        // The default name may belong to a file kept for another slot; that
        // file stays as it is and this slot gets the next unused number.
        while (QFileInfo::exists(path))
            path = pathOf(defaultName(++spare));
        createDefault(path, i - 1);
    }
}

bool MacroStore::importFrom(const QString &name, const QString &source)
{
    const QString path = pathOf(name);
    if (!isFile(path))
        return false;
    // The slot is read before the copy replaces the file, so it can be written back afterwards.
    const int slot = QSettings(path, QSettings::IniFormat).value(kIndexKey, -1).toInt();
    // The source's steps are read before copying and serve as the reference the final check
    // compares against.
    const QStringList steps = loadFile(source);
    if (!datafiles::copyReplacing(source, path))
        return false;
    QSettings s(path, QSettings::IniFormat);
    if (s.value(kIndexKey, -1).toInt() != slot)
        s.setValue(kIndexKey, slot);
    s.sync();
    // Writing the index rewrites the whole file, and a malformed file can then
    // read differently (a count QSettings could not read before turns up after):
    // the macro keeps exactly the steps the file showed.
    if (loadFile(path) != steps) {
        writeSteps(s, steps);
        s.sync();
    }
    return true;
}

bool MacroStore::exportTo(const QString &name, const QString &target)
{
    const QString path = pathOf(name);
    // An empty target is refused before any copy is tried.
    return isFile(path) && !target.isEmpty() && datafiles::copyReplacing(path, target);
}
