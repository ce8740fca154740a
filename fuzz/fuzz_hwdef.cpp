// The hardware definition (setting/HWDef.bin): the "common" group the view
// reads at start and the key list of the layout that the key pages draw.
#include "fuzzview.h"
#include "hardwaredef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    myQQuickView &v = fuzz::view();
    const QString path = fuzz::Runtime::get().path(datafiles::kHwDefFile);
    fuzz::writeFile(path, fuzz::bytesOf(data, size));

    const datafiles::HardwareCommon hw = datafiles::readHardwareCommon(path);
    K3_FUZZ_CHECK(hw.maxProfile <= datafiles::kMaxProfiles);
    K3_FUZZ_CHECK(hw.maxMacro <= datafiles::kMaxMacroSlots);
    // What the view's own readHardwareCommon() keeps of it.
    v.kbLayoutType = hw.kbLayoutType;
    v.maxMacro = hw.maxMacro;
    v.maxProfile = hw.maxProfile;
    K3_FUZZ_CHECK(v.getMaxProfile() == hw.maxProfile);

    // [keys, matrix positions, then six values per key]; the key page walks it so.
    const QVariantList def = v.loadHWDef();
    K3_FUZZ_CHECK(def.size() >= 2);
    const int keys = def.at(0).toInt();
    const int positions = def.at(1).toInt();
    K3_FUZZ_CHECK(keys >= 0 && keys <= 512);
    K3_FUZZ_CHECK(positions >= 0 && positions <= 128);
    K3_FUZZ_CHECK(def.size() == 2 + 6 * keys);
    for (int k = 0; k < keys; ++k) {
        const int base = 2 + 6 * k;
        (void)def.at(base).toInt();             // x
        (void)def.at(base + 1).toInt();         // y
        (void)def.at(base + 2).toInt();         // key type
        (void)def.at(base + 3).toString();      // label
        (void)def.at(base + 4).toInt();         // matrix position
        (void)def.at(base + 5).toUInt();        // default key code
    }
    return 0;
}
