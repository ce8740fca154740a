/*
 * Wraps the device link's command slots as the tool's keyboard operations. find() rescans the bus
 * against the device catalogue and accepts the link's current device only when both of its
 * interface paths are known; run() calls it before any other operation. Each query runs one slot
 * and reads the last transaction's outcome as soon as the slot returns. Each setting runs one
 * slot, then waits for the link to go idle before reading that outcome, so the write has ended by
 * the time the method returns.
 */
#include "keyboard.h"

#include "devinfo.h"

namespace k3ctl {

Keyboard::Keyboard() = default;

bool Keyboard::find()
{
    // Product names only label the records; the tool shows none.
    hid.rescan(readDeviceCatalogue(kDeviceCataloguePath, {}));
    const QList<HidDevice> found = hid.deviceList();
    // The current index can point past the list, for example when the list is empty; that counts
    // as no keyboard, the same as a device with a missing path.
    const uint current = hid.currentDevice();
    return current < uint(found.size()) && !found.at(current).path.isEmpty()
           && !found.at(current).path2.isEmpty();
}

bool Keyboard::written()
{
    // Both must hold: an idle wait that gives up already fails, before a stale outcome is read.
    return hid.waitUntilIdle() && hid.lastTransactionOk();
}

bool Keyboard::firmware(quint16 &version, uchar &layoutBits)
{
    // The slot fills a ushort, which is then copied into the caller's quint16.
    ushort v = 0;
    hid.hid_80H_GetFWVersion(v, layoutBits);
    version = v;
    return answered();
}

bool Keyboard::currentProfile(uchar &profile)
{
    hid.hid_A1H_GetCurrentProfile(profile);
    return answered();
}

bool Keyboard::setCurrentProfile(uchar profile)
{
    hid.hid_21H_SetCurrentProfile(profile);
    return written();
}

bool Keyboard::ledType(std::array<uchar, devicevalues::kLedValues> &v)
{
    // Unlike the other queries, this returns what the slot itself reports, not the last
    // transaction's outcome.
    return hid.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

bool Keyboard::setLedType(const std::array<uchar, devicevalues::kLedValues> &v)
{
    hid.hid_08H_SetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    return written();
}

bool Keyboard::colours(std::array<uchar, devicevalues::kColourBlock> &block)
{
    return hid.hid_B0H_GetSevenColor(block.data());
}

bool Keyboard::setColours(std::array<uchar, devicevalues::kColourBlock> block)
{
    hid.hid_30H_SetSevenColor(block.data());
    return written();
}

bool Keyboard::keyMatrix(std::array<uchar, devicevalues::kMatrixBytes> &bytes)
{
    // The matrix comes back in two halves. The second half lands at offset kMatrixHalf, and it is
    // not asked for when the first got no answer.
    hid.hid_8CH_GetKeyMatrix_1(bytes.data());
    if (!answered())
        return false;
    hid.hid_8DH_GetKeyMatrix_2(bytes.data() + devicevalues::kMatrixHalf);
    return answered();
}

bool Keyboard::buttonSensitivity(uchar &value)
{
    hid.hid_84H_GetButtonSensitivity(value);
    return answered();
}

bool Keyboard::keyboardOptions(std::array<uchar, 3> &bytes)
{
    hid.hid_82H_GetKeyboardoption(bytes[0], bytes[1], bytes[2]);
    return answered();
}

bool Keyboard::writeMacro(uchar slot, MacroSlotBuffer buffer)
{
    hid.hid_10H_SetMacroKey(slot, buffer.data());
    return written();
}

bool Keyboard::setUserPicture(uchar index, uchar plane, std::array<uchar, devicevalues::kMatrixHalf> bytes)
{
    hid.hid_12H_SetUserPicture(index, plane, bytes.data());
    return written();
}

bool Keyboard::restoreFactoryData()
{
    hid.hid_13H_SetRecoveryData();
    return written();
}

} // namespace k3ctl
