// Macro slots of the view: they forward to the macro store and the encoder and
// carry a macro into a keyboard macro slot.
#include "myqquickview.h"

#include "hid_thread.h"
#include "inireader.h"
#include "macroencoding.h"
#include "macrostore.h"
#include "viewfiles.h"

#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kMacroFolder = QStringLiteral("./modules/macro/");

// The macro slots show the view's dialogs, the same the profile and
// configuration slots show (and tests replace).
class ViewMacroDialogs : public MacroDialogs
{
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override
    {
        return viewfiles::Dialogs::openFile(parent, caption, dir, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override
    {
        return viewfiles::Dialogs::saveFile(parent, caption, dir, filter);
    }
    // The warning has no parent window.
    void warning(QWidget *, const QString &title, const QString &text) override
    {
        viewfiles::Dialogs::warning(title, text);
    }
};

// The store is made on first use, as a child of the view; a test may set its own first.
MacroStore &storeOf(myQQuickView *view)
{
    if (!view->macroStore) {
        static ViewMacroDialogs dialogs;
        view->macroStore = new MacroStore(kMacroFolder, view);
        view->macroStore->setDialogs(&dialogs);
    }
    return *view->macroStore;
}

constexpr int kKeyPositions = 128;     // the keyboard's key matrix
constexpr int kKindMacro = 0x4;        // top four bits of a key code bound to a macro

// The key page remembers a key's macro by name; earlier versions kept the list
// position under "macro/".
QString macroNameKey(int matrix) { return QStringLiteral("macroName/") + QString::number(matrix); }
QString macroPositionKey(int matrix) { return QStringLiteral("macro/") + QString::number(matrix); }

bool isMacroCode(int code) { return ((code >> 12) & 0xF) == kKindMacro; }

// Adds the slots the macro codes of `codes` play.
void addPlayedSlots(const QList<int> &codes, QSet<int> &played)
{
    for (int code : codes)
        if (isMacroCode(code))
            played.insert(code & 0xFF);
}

// The codes stored in a profile file; missing entries are no macro.
QList<int> storedKeyCodes(QSettings &profile, int layout)
{
    QList<int> codes;
    const QString group = QStringLiteral("keydefine") + QString::number(layout) + QLatin1Char('/');
    for (int k = 0; k < kKeyPositions; ++k) {
        const QVariantList pair = datafiles::toList(profile.value(group + QString::number(k)));
        codes << (pair.size() >= 2 ? (pair.at(0).toInt() & 0xFF) | ((pair.at(1).toInt() & 0xFF) << 8) : 0);
    }
    return codes;
}

} // namespace

void myQQuickView::loadMacroIniFromFile(QVariant name)
{
    MacroStore &store = storeOf(this);
    const QString source =
        store.dialogs()->openFileName(this, viewfiles::openFileCaption(msgStrings),
                                      viewfiles::startFolder(QStandardPaths::DesktopLocation),
                                      viewfiles::macroFileFilter(msgStrings));
    if (source.isEmpty())
        return;
    const QString macroName = name.toString();
    if (!store.importFrom(macroName, source))
        return;
    // The keys bound to the macro play its slot: the imported steps go there
    // as a save's would.
    const QVariantList config = store.loadConfig(macroName);
    const int slot = config.isEmpty() ? -1 : config.at(0).toInt();
    if (slot >= 0 && slot < MacroStore::kResendSlots)
        ui_10H_SetMacroKey(slot, macroName);
}

void myQQuickView::saveMacroIniToFile(QVariant name)
{
    MacroStore &store = storeOf(this);
    if (!store.exists(name.toString()))
        return;
    const QString target =
        store.dialogs()->saveFileName(this, viewfiles::saveFileCaption(msgStrings),
                                      viewfiles::startFolder(QStandardPaths::DesktopLocation),
                                      viewfiles::macroFileFilter(msgStrings));
    if (target.isEmpty())
        return;
    store.exportTo(name.toString(), target);
}

// The names remembered for bound keys follow the macro. Positions stored by an
// earlier version are turned into names first: the rename changes the order.
void myQQuickView::renameMacroIniFile(QVariant oldName, QVariant newName)
{
    const QString from = oldName.toString();
    const QString to = newName.toString();
    if (apConfig) {
        for (int m = 0; m < kKeyPositions; ++m)
            rememberedMacroName(m);
    }
    if (!storeOf(this).rename(from, to) || !apConfig || from == to)
        return;
    for (int m = 0; m < kKeyPositions; ++m) {
        if (datafiles::toText(apConfig->value(macroNameKey(m))) == from)
            apConfig->setValue(macroNameKey(m), to);
    }
}

void myQQuickView::initMacroIni(uchar maxMacro)
{
    storeOf(this).init(maxMacro);
}

QVariant myQQuickView::createMacroIni()
{
    return storeOf(this).create();
}

QVariant myQQuickView::deleteMacroIni(QVariant name)
{
    return storeOf(this).remove(name.toString());
}

QStringList myQQuickView::getMacroIniNames()
{
    return storeOf(this).names();
}

QVariant myQQuickView::saveMacroIni(QVariant name, QStringList macros)
{
    const QString macroName = name.toString();
    // A macro bound to a keyboard slot goes to the keyboard again at once.
    return storeOf(this).save(macroName, macros,
                              [this, macroName](int slot) { ui_10H_SetMacroKey(slot, macroName); });
}

QStringList myQQuickView::loadMacroIni(QVariant name)
{
    return storeOf(this).load(name.toString());
}

QVariantList myQQuickView::loadMacroIniConfig(QVariant name)
{
    return storeOf(this).loadConfig(name.toString());
}

void myQQuickView::setMacroIniConfig(QVariant name, QVariantList config)
{
    storeOf(this).setConfig(name.toString(), config, hid ? hid->currentDevice() : 0u);
}

QList<uchar> myQQuickView::macroIncode(QStringList macros)
{
    return ::macroIncode(macros, usbCodeMap);
}

QVariantList myQQuickView::getMacroSlotUsage(QStringList macros)
{
    return {int(::macroIncode(macros, usbCodeMap).size()), kMacroSlotBytes};
}

void myQQuickView::ui_10H_SetMacroKey(QVariant macroId, QVariant name)
{
    const QList<uchar> stream = ::macroIncode(loadMacroIni(name), usbCodeMap);
    MacroSlotBuffer buffer;
    // A stream that does not fit is not sent at all: the keyboard keeps the
    // last complete macro rather than one cut short of its end.
    if (!fillMacroSlot(stream, buffer)) {
        const MacroWarningText warning = macroTooLongWarning(msgStrings);
        storeOf(this).dialogs()->warning(nullptr, tr("%1").arg(warning.title),
                                         tr("%1").arg(warning.text));
        return;
    }
    if (hid)
        hid->hid_10H_SetMacroKey(uchar(macroId.toInt() & 0xFF), buffer.data());
}

int myQQuickView::findMacroSlot(QVariant name, QVariantList pageCodes)
{
    MacroStore &store = storeOf(this);
    QSet<int> played;
    for (int i = 0; i < profiles.size(); ++i) {
        if (i == curProfile)
            continue;
        addPlayedSlots(storedKeyCodes(*profiles.at(i), kbLayoutType), played);
    }
    QList<int> page;
    for (const QVariant &code : pageCodes)
        page << code.toInt();
    addPlayedSlots(page, played);

    const QString macroName = name.toString();
    const QVariantList config = store.loadConfig(macroName);
    const int own = config.isEmpty() ? -1 : config.at(0).toInt();
    // Keys that play the macro's own slot play this macro, unless another
    // macro's file names that slot too: then whose steps the keys play is not
    // known, and the slot stays with them.
    if (own >= 0 && own < maxMacro
        && (!played.contains(own) || store.holdersOf(own) == QStringList{macroName}))
        return own;
    for (int t = 0; t < maxMacro; ++t)
        if (!played.contains(t))
            return t;
    return -1;
}

void myQQuickView::bindMacroSlot(QVariant name, QVariant slot)
{
    MacroStore &store = storeOf(this);
    const QString macroName = name.toString();
    const int t = slot.toInt();
    if (t < 0 || t >= maxMacro)
        return;
    // Another macro naming the slot would send its steps there on its next save.
    for (const QString &other : store.holdersOf(t))
        if (other != macroName)
            store.setIndex(other, -1);
    const QVariantList config = store.loadConfig(macroName);
    if (!config.isEmpty())
        setMacroIniConfig(macroName, {t, config.at(1)});
    ui_10H_SetMacroKey(t, macroName);
}

QString myQQuickView::rememberedMacroName(int matrix)
{
    if (!apConfig)
        return {};
    const QVariant stored = apConfig->value(macroNameKey(matrix));
    if (stored.isValid())
        return datafiles::toText(stored);
    bool ok = false;
    const int position = apConfig->value(macroPositionKey(matrix)).toInt(&ok);
    const QStringList files = storeOf(this).names();
    if (!ok || position < 0 || position >= files.size())
        return {};
    const QString name = files.at(position).chopped(4);
    apConfig->setValue(macroNameKey(matrix), name);
    return name;
}

QVariant myQQuickView::getKeyMacroName(QVariant matrix, QVariant code)
{
    const QString remembered = rememberedMacroName(matrix.toInt());
    const int c = code.toInt();
    if (!isMacroCode(c))
        return remembered;
    const QStringList holders = storeOf(this).holdersOf(c & 0xFF);
    if (holders.size() == 1 || (!holders.isEmpty() && !holders.contains(remembered)))
        return holders.first();
    return remembered;
}

void myQQuickView::setKeyMacroName(QVariant matrix, QVariant name)
{
    if (!apConfig)
        return;
    const int m = matrix.toInt();
    apConfig->setValue(macroNameKey(m), name.toString());
    // Earlier versions read the list position.
    const int position = storeOf(this).names().indexOf(name.toString() + QStringLiteral(".bin"));
    apConfig->setValue(macroPositionKey(m), position);
}
