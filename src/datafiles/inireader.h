#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

// Bounded reading of INI files that the program does not own (shipped data,
// files a user picked), and the conversions of what the settings class gives back.
namespace datafiles {

// Larger files are treated as unreadable: every data file of the program is a
// few kilobytes, and a user may point a dialog at anything.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
// Upper bound of any count read from a file ("font/total", "common/total", ...).
constexpr int kMaxCount = 4096;

// A regular file of at most kMaxFileBytes.
bool isReadableDataFile(const QString &path);

// Read-only access to one INI file. A missing, oversized or non-regular file
// reads as empty.
class IniReader
{
public:
    explicit IniReader(const QString &path);
    bool contains(const QString &key) const;
    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    // A value as a list: a single value becomes a one-element list, an absent one empty.
    QVariantList list(const QString &key) const;
    // A value as text; a value that the reader split at commas is joined again.
    QString text(const QString &key) const;
    // An integer clamped to [0, max]; absent or not a number gives 0.
    int count(const QString &key, int max = kMaxCount) const;

private:
    std::unique_ptr<QSettings> settings;
};

QVariantList toList(const QVariant &value);
QString toText(const QVariant &value);
int toCount(const QVariant &value, int max = kMaxCount);

} // namespace datafiles
