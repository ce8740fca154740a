// Hardware definition (key positions per layout) and the key name table.
#include "myqquickview.h"

#include "hardwaredef.h"
#include "inireader.h"

#include <QSettings>

using datafiles::IniReader;

namespace {

const QString kHwDefPath = QStringLiteral("./modules/") + datafiles::kHwDefFile;
const QString kKeyCodePath = QStringLiteral("./modules/") + datafiles::kKeyCodeFile;

constexpr int kMaxKeys = 512;          // keys drawn per layout
constexpr int kMatrixPositions = 128;  // the keyboard's key matrix
constexpr int kFieldsPerKey = 6;

} // namespace

void myQQuickView::readHardwareCommon()
{
    const datafiles::HardwareCommon hw = datafiles::readHardwareCommon(kHwDefPath);
    kbLayoutType = hw.kbLayoutType;
    maxMacro = hw.maxMacro;
    maxProfile = hw.maxProfile;
}

// Keys whose entry is missing or holds fewer than six values are left out, and
// the count at position 0 says how many keys follow, so the list is always
// 2 + 6 * count long.
QVariantList myQQuickView::loadHWDef()
{
    const IniReader ini(kHwDefPath);
    const QString layout = QString::number(kbLayoutType);
    const int totalHW = ini.count(layout + QStringLiteral("/total_HW"), kMaxKeys);
    const int totalFW = ini.count(layout + QStringLiteral("/total_FW"), kMatrixPositions);

    QVariantList keys;
    int present = 0;
    for (int n = 1; n <= totalHW; ++n) {
        const QVariantList entry = ini.list(layout + QLatin1Char('/') + QString::number(n));
        if (entry.size() < kFieldsPerKey)
            continue;
        keys << entry.at(0).toInt() << entry.at(1).toInt() << entry.at(2).toInt()
             << datafiles::toText(entry.at(3)) << entry.at(4).toInt() << entry.at(5).toUInt();
        ++present;
    }
    QVariantList result{present, totalFW};
    result.append(keys);
    return result;
}

QVariantList myQQuickView::loadUsbStr()
{
    return datafiles::readKeyNames(kKeyCodePath);
}

QVariantList myQQuickView::loadUsbCode()
{
    return datafiles::readKeyCodes(kKeyCodePath);
}

uchar myQQuickView::getMaxProfile() { return maxProfile; }

const QList<int> &myQQuickView::defaultKeyCodes()
{
    if (keyDefaultsLayout == kbLayoutType)
        return keyDefaults;
    keyDefaults = QList<int>(kMatrixPositions, 0);
    const QVariantList hw = loadHWDef();
    // As on the page: a later key of the same position replaces an earlier one.
    for (int e = 2; e + kFieldsPerKey <= hw.size(); e += kFieldsPerKey) {
        const int matrix = hw.at(e + 4).toInt();
        if (matrix >= 0 && matrix < kMatrixPositions)
            keyDefaults[matrix] = int(hw.at(e + 5).toUInt() & 0xFFFF);
    }
    keyDefaultsLayout = kbLayoutType;
    return keyDefaults;
}

QVariantList myQQuickView::getKeydefine(QVariant matrixId)
{
    const QString key = QStringLiteral("keydefine") + QString::number(kbLayoutType)
        + QLatin1Char('/') + matrixId.toString();
    if (QSettings *profile = currentProfileToRead()) {
        const QVariantList stored = datafiles::toList(profile->value(key));
        bool lowOk = false, highOk = false;
        if (stored.size() >= 2) {
            stored.at(0).toInt(&lowOk);
            stored.at(1).toInt(&highOk);
        }
        if (lowOk && highOk)
            return stored;
    }
    // A key without a stored definition is a key at its default: code 0 would
    // make it type nothing once the table is saved.
    bool ok = false;
    const int matrix = matrixId.toInt(&ok);
    const int code = ok && matrix >= 0 && matrix < kMatrixPositions ? defaultKeyCodes().at(matrix) : 0;
    return {code & 0xFF, (code >> 8) & 0xFF};
}

void myQQuickView::rebuildUsbCodeMap()
{
    usbCodeMap = datafiles::readKeyNameTable(kKeyCodePath);
}
