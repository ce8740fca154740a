// Application configuration, skins, the background picture and the languages.
#include "myqquickview.h"
#include "languagenames.h"
#include "filecopy.h"
#include "inireader.h"
#include "viewfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

using datafiles::IniReader;

namespace {

const char kApConfigPath[] = "./modules/setting/apConfig.bin";
const char kApConfigDefaultPath[] = "./modules/setting/apConfigD.bin";
const char kLanguageFolder[] = "./modules/i18n/";
const char kSkinFolder[] = "./modules/img";
constexpr int kMessageCount = 19;

// Shown when a warning comes before any language was loaded.
const char kPictureWarningTitle[] = "Background picture";
const char kPictureWarningText[] = "The picture cannot be opened: ";
const char kAccessWarningTitle[] = "Keyboard access denied";
const char kAccessWarningText[] =
    "The K3 keyboard is connected, but this user is not allowed to open it.\n\n"
    "The udev rule 70-k3-keyboard.rules gives the logged-in user access. The package installs it "
    "into /usr/lib/udev/rules.d; from the source tree, copy packaging/linux/70-k3-keyboard.rules "
    "into /etc/udev/rules.d. Then reload the rules:\n\n"
    "    sudo udevadm control --reload-rules\n"
    "    sudo udevadm trigger\n\n"
    "or unplug the keyboard and plug it in again.";

using viewfiles::message;

bool isLanguageCode(const QString &code)
{
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    return sixDigits.match(code).hasMatch();
}

// The language files, by code, in the folder's order.
QStringList languageCodes()
{
    // Exactly the names that getGlobalStrings opens.
    static const QRegularExpression fileName(QStringLiteral("^lang_([0-9]{6})\\.ini$"));
    QStringList codes;
    const QStringList entries = QDir(QString::fromLatin1(kLanguageFolder))
        .entryList({QStringLiteral("lang_*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries) {
        const QRegularExpressionMatch match = fileName.match(entry);
        if (match.hasMatch())
            codes.append(match.captured(1));
    }
    return codes;
}

// Display name -> code, the names given by `name` (language number, country number).
QVariantMap languageMenu(const QStringList &codes, QString (*name)(int, int))
{
    QVariantMap result;
    for (const QString &code : codes)
        result.insert(name(code.left(3).toInt(), code.right(3).toInt()), code);
    return result;
}

// Languages that came after the configuration began to store codes: the menu
// positions stored before never counted them.
const char *const kLanguagesAfterPositions[] = {"025208", "058000", "066000", "090000", "091030", "096000"};

// Qt's own texts (the buttons of the warnings, the file dialogs) follow the language
// of the UI where Qt ships a translation for it; English needs none.
void useQtTranslation(QObject *owner, const QString &code)
{
    const QString name = QStringLiteral("qtTranslation");
    delete owner->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly); // uninstalls itself
    const QLocale locale = languagenames::locale(code.left(3).toInt(), code.right(3).toInt());
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return;
    auto *translator = new QTranslator(owner);
    translator->setObjectName(name);
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void myQQuickView::saveApConfig(QVariantList apConfigs)
{
    if (!apConfig)
        return;
    apConfig->setValue(QStringLiteral("common/total"), int(apConfigs.size()));
    for (int i = 0; i < apConfigs.size(); ++i)
        apConfig->setValue(QStringLiteral("common/") + QString::number(i), apConfigs.at(i));
}

QVariantList myQQuickView::loadApConfig()
{
    if (!apConfig)
        return {};
    const int total = datafiles::toCount(apConfig->value(QStringLiteral("common/total")));
    QVariantList result;
    result.reserve(total);
    for (int i = 0; i < total; ++i)
        result.append(apConfig->value(QStringLiteral("common/") + QString::number(i), 0));
    return result;
}

// Same pattern as a profile reset: pending writes go to the old file, which is
// replaced only when the default was copied completely.
void myQQuickView::resetApconfig()
{
    const QString path = apConfig ? apConfig->fileName() : QString::fromLatin1(kApConfigPath);
    if (apConfig)
        apConfig->sync();
    if (!datafiles::copyReplacing(QString::fromLatin1(kApConfigDefaultPath), path))
        return;
    delete apConfig;
    apConfig = openSettings(QString::fromLatin1(kApConfigPath));
}

void myQQuickView::setGlobalInt(QVariant key, QVariant tmpdata)
{
    const QString name = key.toString();
    if (apConfig && !name.isEmpty())
        apConfig->setValue(name, tmpdata);
}

QVariant myQQuickView::getGlobalData(QVariant key)
{
    const QString name = key.toString();
    if (!apConfig || name.isEmpty())
        return {};
    return apConfig->value(name);
}

bool myQQuickView::getIsSkinShow()
{
    return QDir(QString::fromLatin1(kSkinFolder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 1;
}

QString myQQuickView::getCustomFilePath()
{
    const QString path = viewfiles::Dialogs::openFile(
        this, viewfiles::openFileCaption(msgStrings),
        viewfiles::startFolder(QStandardPaths::PicturesLocation),
        viewfiles::imageFileFilter(msgStrings));
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        file.close();
        return path;
    }
    const QString title = message(msgStrings, 2, kPictureWarningTitle);
    const QString text = message(msgStrings, 3, kPictureWarningText);
    viewfiles::Dialogs::warning(title, QStringLiteral("%1%2").arg(text, path));
    return QString();
}

void myQQuickView::warnKeyboardAccessDenied()
{
    const QString title = message(msgStrings, 4, kAccessWarningTitle);
    const QString text = message(msgStrings, 5, kAccessWarningText);
    qWarning().noquote() << "The K3 keyboard is connected but may not be opened by this user:"
                         << "install the udev rule 70-k3-keyboard.rules and reload the rules.";
    viewfiles::Dialogs::warning(title, text);
}

// Display name -> code; the map's order (by display name) is the order of the
// language menu. The configuration stores the chosen code, so new languages or
// other names never change which language a configuration means.
QVariantMap myQQuickView::chkLanguages()
{
    return languageMenu(languageCodes(), languagenames::nativeDisplayName);
}

// Older configurations stored the position in the menu of that time: English
// names, sorted, over the languages installed then.
QString myQQuickView::languageCode(QVariant stored)
{
    const QString text = stored.toString().trimmed();
    if (isLanguageCode(text))
        return text;
    bool isNumber = false;
    const int position = text.toInt(&isNumber);
    if (!isNumber || position < 0)
        return QString();
    QStringList codes = languageCodes();
    for (const char *later : kLanguagesAfterPositions)
        codes.removeAll(QString::fromLatin1(later));
    const QVariantList menu = languageMenu(codes, languagenames::englishDisplayName).values();
    return position < menu.size() ? menu.at(position).toString() : QString();
}

QStringList myQQuickView::getGlobalStrings(QString langCode)
{
    // Only a code as chkLanguages gives it may form a file name.
    const QString path = isLanguageCode(langCode)
        ? QString::fromLatin1(kLanguageFolder) + QStringLiteral("lang_") + langCode + QStringLiteral(".ini")
        : QString();
    const IniReader ini(path);
    QStringList result{ini.text(QStringLiteral("font/family"))};
    const int total = ini.count(QStringLiteral("font/total"));
    for (int k = 1; k <= total; ++k)
        result.append(ini.text(QStringLiteral("strings/") + QString::number(k)));
    msgStrings.clear();
    for (int i = 0; i < kMessageCount; ++i)
        msgStrings.append(ini.text(QStringLiteral("msg/") + QString::number(i)));
    if (!path.isEmpty())
        useQtTranslation(this, langCode);
    return result;
}
