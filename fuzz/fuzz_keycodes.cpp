// The key name table (setting/KeyCodeDef.bin): the name and code lists the key
// pages show and the name -> code table the macro encoding uses.
#include "fuzzview.h"
#include "hardwaredef.h"
#include "macroencoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    myQQuickView &v = fuzz::view();
    const QString path = fuzz::Runtime::get().path(datafiles::kKeyCodeFile);
    fuzz::writeFile(path, fuzz::bytesOf(data, size));

    const QVariantList names = datafiles::readKeyNames(path);
    const QVariantList codes = datafiles::readKeyCodes(path);
    const QMap<QString, uchar> table = datafiles::readKeyNameTable(path);
    // The view's slots read the same file.
    K3_FUZZ_CHECK(v.loadUsbStr() == names);
    K3_FUZZ_CHECK(v.loadUsbCode() == codes);
    K3_FUZZ_CHECK(table.size() <= qMin(names.size(), codes.size()));

    // The key pages pair the lists by position.
    QStringList steps;
    for (int i = 0; i < qMin(names.size(), codes.size()); ++i) {
        const QString name = names.at(i).toString();
        (void)codes.at(i).toInt();
        if (steps.size() < 64)
            steps << name + kStepDown << QStringLiteral("12") + kStepDelay << name + kStepUp;
    }
    // A macro of those keys, encoded with the table as the view does it.
    v.usbCodeMap = table;
    const QList<uchar> stream = v.macroIncode(steps);
    K3_FUZZ_CHECK(stream.size() >= 4);
    const QVariantList usage = v.getMacroSlotUsage(steps);
    K3_FUZZ_CHECK(usage.size() == 2 && usage.at(0).toInt() == stream.size());
    MacroSlotBuffer buffer{};
    (void)fillMacroSlot(stream, buffer);
    return 0;
}
