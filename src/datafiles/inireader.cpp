/*
 * Reads INI files only after a size and file-type check, and turns what QSettings returns into
 * lists, text and bounded counts. IniReader holds a QSettings object only for files that passed
 * the check; the free converters also serve values read elsewhere.
 */
#include "inireader.h"

#include <QFileInfo>

namespace datafiles {

bool isReadableDataFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() <= kMaxFileBytes;
}

IniReader::IniReader(const QString &path)
{
    // On a failed check settings stays null, and every accessor then answers with the fallback or
    // false.
    if (isReadableDataFile(path))
        settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

bool IniReader::contains(const QString &key) const
{
    return settings && !key.isEmpty() && settings->contains(key);
}

QVariant IniReader::value(const QString &key, const QVariant &fallback) const
{
    // An empty key never reaches QSettings.
    if (!settings || key.isEmpty())
        return fallback;
    return settings->value(key, fallback);
}

QVariantList IniReader::list(const QString &key) const { return toList(value(key)); }
QString IniReader::text(const QString &key) const { return toText(value(key)); }
int IniReader::count(const QString &key, int max) const { return toCount(value(key), max); }

QVariantList toList(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList:
        return value.toList();
    case QMetaType::QStringList: {
        QVariantList out;
        for (const QString &s : value.toStringList())
            out.append(s);
        return out;
    }
    default:
        break;
    }
    // The settings class reads a list of one element back as a plain value.
    if (!value.isValid() || value.toString().isEmpty())
        return {};
    return {value};
}

QString toText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

int toCount(const QVariant &value, int max)
{
    bool ok = false;
    const qlonglong n = value.toString().trimmed().toLongLong(&ok);
    // Negative or non-numeric text gives 0; "5000" with the default max gives 4096.
    if (!ok || n < 0)
        return 0;
    return n > max ? max : int(n);
}

} // namespace datafiles
