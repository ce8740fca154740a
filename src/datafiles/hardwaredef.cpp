/*
 * Reads the hardware definition's common group and the key name table through IniReader, so a
 * missing or unreadable file gives zeros or empty lists. Each function opens its own reader and
 * shares no state.
 */
#include "hardwaredef.h"

#include "inireader.h"

namespace datafiles {

namespace {

uint readUnsigned(const IniReader &ini, const QString &key)
{
    bool ok = false;
    const qulonglong v = ini.value(key).toString().trimmed().toULongLong(&ok);
    if (!ok)
        return 0;
    // A value beyond 32 bits saturates instead of wrapping, so the caps below still see it as too
    // large.
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint(v);
}

} // namespace

HardwareCommon readHardwareCommon(const QString &hwDefPath)
{
    const IniReader ini(hwDefPath);
    HardwareCommon hw;
    hw.kbLayoutType = uchar(readUnsigned(ini, QStringLiteral("common/kbLayoutType")) & 0xFF);
    const uint macros = readUnsigned(ini, QStringLiteral("common/maxMacro"));
    // Any count above 254 becomes kMaxMacroSlots: 300 gives 255, 200 stays 200.
    hw.maxMacro = uchar(macros > 254 ? kMaxMacroSlots : macros);
    const uint profiles = readUnsigned(ini, QStringLiteral("common/maxProfile"));
    // Any count above 9 becomes kMaxProfiles: 12 gives 10.
    hw.maxProfile = uchar(profiles > 9 ? kMaxProfiles : profiles);
    return hw;
}

QVariantList readKeyNames(const QString &keyCodePath)
{
    return IniReader(keyCodePath).list(QStringLiteral("common/usbStr"));
}

QVariantList readKeyCodes(const QString &keyCodePath)
{
    return IniReader(keyCodePath).list(QStringLiteral("common/usbCode"));
}

QMap<QString, uchar> readKeyNameTable(const QString &keyCodePath)
{
    const IniReader ini(keyCodePath);
    const QVariantList names = ini.list(QStringLiteral("common/usbStr"));
    const QVariantList codes = ini.list(QStringLiteral("common/usbCode"));
    QMap<QString, uchar> table;
    // Names and codes pair by index; the longer list's extra entries are dropped, a repeated name
    // keeps its last code, and 0x104 becomes 0x04.
    const int n = qMin(names.size(), codes.size());
    for (int i = 0; i < n; ++i)
        table.insert(names.at(i).toString(), uchar(codes.at(i).toUInt() & 0xFF));
    return table;
}

} // namespace datafiles
