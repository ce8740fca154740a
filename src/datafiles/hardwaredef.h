#pragma once

#include <QMap>
#include <QString>
#include <QVariantList>

// The shipped, read-only hardware definition (HWDef.bin: profile and macro slot
// counts, the layout) and key name table (KeyCodeDef.bin: key names and their
// USB usage codes).
namespace datafiles {

// Where the two files lie inside the modules folder.
inline const QString kHwDefFile = QStringLiteral("setting/HWDef.bin");
inline const QString kKeyCodeFile = QStringLiteral("setting/KeyCodeDef.bin");

constexpr int kMaxProfiles = 10;     // profiles the keyboard keeps
constexpr int kMaxMacroSlots = 255;  // macro slot numbers are one byte

// The "common" group of the hardware definition. A missing file or value reads
// as 0; the profile count is capped at kMaxProfiles.
struct HardwareCommon
{
    uchar kbLayoutType = 0;
    uchar maxMacro = 0;
    uchar maxProfile = 0;
};
HardwareCommon readHardwareCommon(const QString &hwDefPath);

// "common/usbStr" and "common/usbCode" of the key name table, as the file holds them.
QVariantList readKeyNames(const QString &keyCodePath);
QVariantList readKeyCodes(const QString &keyCodePath);
// Key name -> USB usage code, for the macro encoding. Empty when the file is unreadable.
QMap<QString, uchar> readKeyNameTable(const QString &keyCodePath);

} // namespace datafiles
