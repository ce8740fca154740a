// The device bridge: converts the UI's value lists to keyboard commands and
// keeps a copy of most settings in the current profile.
#include "myqquickview.h"
#include "inireader.h"
#include "viewfiles.h"

#include "devicevalues.h"
#include "hid_thread.h"

#include <QSettings>

namespace {

using devicevalues::kLedValues;
// Number of colour values the UI exchanges for the colour setting.
constexpr int kColorValues = devicevalues::kColourValues;
// Size of the raw colour block the keyboard commands send and receive; only its first kColorValues
// bytes carry colours.
constexpr int kColorBlock = devicevalues::kColourBlock;
constexpr int kPlane = devicevalues::kMatrixHalf;
// A picture holds four values per matrix position: a raw byte followed by three colour values.
constexpr int kPictureValues = 4 * kPlane;
constexpr int kMatrixValues = devicevalues::kMatrixBytes;

const QString kLedTypeKey = QStringLiteral("color/ledType");
const QString kColorKey = QStringLiteral("color/color");

// Keeps only the low 8 bits, so 300 becomes 44 and -1 becomes 255.
uchar byteAt(const QVariantList &list, int i) { return uchar(list.at(i).toInt() & 0xFF); }

uchar toDevice(const QVariantList &list, int i) { return devicevalues::colourToDevice(list.at(i).toInt()); }

QVariantList toIntList(const uchar *bytes, int count)
{
    QVariantList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(int(bytes[i]));
    return out;
}

QVariantList coloursFromDevice(const uchar *block)
{
    QVariantList out;
    out.reserve(kColorValues);
    for (int i = 0; i < kColorValues; ++i)
        out.append(devicevalues::colourFromDevice(block[i]));
    return out;
}

QString pictureKey(uchar index) { return QStringLiteral("userPicture/") + QString::number(index); }

} // namespace

// Always sets the layout type to 1 before rebuilding the USB code map, which depends on it; that
// value also picks the "keydefine1/" group used by the key matrix. The keyboard state is checked
// last.
void myQQuickView::syncFW()
{
    if (!hid)
        return;
    ushort version = 0;
    uchar usUk = 0;
    hid->hid_80H_GetFWVersion(version, usUk);
    kbLayoutType = 1;
    // A query that cannot take the idle token leaves the value as it is.
    uchar profile = curProfile;
    hid->hid_A1H_GetCurrentProfile(profile);
    curProfile = profile;
    rebuildUsbCodeMap();
    updateKeyboardState();
}

void myQQuickView::updateKeyboardState()
{
    // Connected needs a current device index inside the device list whose path is not empty.
    // Otherwise the state is denied when the system refused the opens, and absent in every other
    // case.
    int state = KeyboardAbsent;
    if (hid) {
        const QList<HidDevice> devices = hid->deviceList();
        const uint did = hid->currentDevice();
        if (did < uint(devices.size()) && !devices.at(did).path.isEmpty())
            state = KeyboardConnected;
        else if (hid->permissionDenied())
            state = KeyboardDenied;
    }
    // The change signal is emitted only when the state actually changes.
    if (state == keyboardState_)
        return;
    keyboardState_ = state;
    emit keyboardStateChanged();
}

void myQQuickView::noteStoredSetting()
{
    if (keyboardState_ != KeyboardConnected)
        emit settingKeptInProfile();
}

void myQQuickView::syncLed()
{
    if (!hid)
        return;
    uchar led[kLedValues] = {};
    // Each part is stored only when its query succeeds, so a failed query leaves the profile's
    // copy as it was.
    if (hid->hid_88H_GetLEDType(led[0], led[1], led[2], led[3], led[4], led[5], led[6])) {
        if (QSettings *profile = currentProfileSettings())
            profile->setValue(kLedTypeKey, toIntList(led, kLedValues));
    }
    uchar block[kColorBlock] = {};
    if (hid->hid_B0H_GetSevenColor(block)) {
        if (QSettings *profile = currentProfileSettings())
            profile->setValue(kColorKey, coloursFromDevice(block));
    }
}

void myQQuickView::ui_01H_SetReportRate(uchar rate)
{
    // The report rate is only stored in the profile, and only while the current device index is 1;
    // no command is sent.
    if (!hid || hid->currentDevice() != 1)
        return;
    if (QSettings *profile = currentProfileSettings())
        profile->setValue(QStringLiteral("sensor/reportRate_K4"), rate);
}

void myQQuickView::ui_02H_SetKeyboardMode(uchar mode)
{
    if (!hid)
        return;
    uchar byte1 = 0, byte2 = 0, byte3 = 0;
    // Reads the current option bytes so that only the first byte changes and the other two are
    // written back as read.
    hid->hid_82H_GetKeyboardoption(byte1, byte2, byte3);
    hid->hid_02H_SetKeyboardoption(mode, byte2, byte3);
}

void myQQuickView::ui_04H_SetButtonSensitivity(uchar sens1)
{
    if (hid)
        hid->hid_04H_SetButtonSensitivity(sens1);
}

void myQQuickView::ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                                     uchar color, uchar bl0, uchar bl1)
{
    const uchar led[kLedValues] = {type, brightness, speed, direction, color, bl0, bl1};
    // The profile copy is written before the command is sent, so the setting is kept even when no
    // keyboard takes it.
    if (QSettings *profile = currentProfileSettings()) {
        profile->setValue(kLedTypeKey, toIntList(led, kLedValues));
        noteStoredSetting();
    }
    if (hid)
        hid->hid_08H_SetLEDType(type, brightness, speed, direction, color, bl0, bl1);
}

// A short list is ignored as a whole: padding it would overwrite the stored
// assignments and the keyboard's keys with zeros.
void myQQuickView::ui_0C0DH_SetKeyMatrix(QVariantList src256)
{
    if (src256.size() < kMatrixValues)
        return;
    if (QSettings *profile = currentProfileSettings()) {
        const QString group = QStringLiteral("keydefine") + QString::number(kbLayoutType) + QLatin1Char('/');
        // Position k is stored as the pair of values at 2k and 2k+1 under the current layout's
        // keydefine group.
        for (int k = 0; k < kPlane; ++k)
            profile->setValue(group + QString::number(k), QVariantList{src256.at(2 * k), src256.at(2 * k + 1)});
        noteStoredSetting();
    }
    uchar block[kMatrixValues] = {};
    for (int i = 0; i < kMatrixValues; ++i)
        block[i] = byteAt(src256, i);
    // Matrix positions 61 and 76 are second contacts of the keys at 60 and 75
    // and must carry the same code.
    block[122] = block[120];
    // Matrix position 61 occupies bytes 122 and 123, and its key at position 60 occupies bytes 120
    // and 121.
    block[123] = block[121];
    block[152] = block[150];
    block[153] = block[151];
    if (!hid)
        return;
    // The first command takes the first kPlane bytes and the second takes the rest, starting at
    // offset kPlane.
    hid->hid_0CH_SetKeyMatrix_1(block);
    hid->hid_0DH_SetKeyMatrix_2(block + kPlane);
}

void myQQuickView::ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src384)
{
    // The list is stored whatever its length, even when it is too short to be sent.
    QSettings *profile = currentProfileSettings();
    if (profile)
        profile->setValue(pictureKey(index), src384);
    // 255: keep the picture in the profile only; sending takes time.
    if (option == 255 || src384.size() < kPictureValues)
        return;
    if (profile)
        noteStoredSetting();
    if (!hid)
        return;
    uchar planes[4][kPlane] = {};
    // Position k reads values 4k to 4k+3; for k = 2 that is values 8 to 11. Value 8 goes to plane
    // 0 unchanged, and values 9 to 11 are converted to device colours for planes 1 to 3.
    for (int k = 0; k < kPlane; ++k) {
        planes[0][k] = byteAt(src384, 4 * k);
        for (int c = 1; c < 4; ++c)
            planes[c][k] = toDevice(src384, 4 * k + c);
    }
    for (uchar c = 0; c < 4; ++c)
        hid->hid_12H_SetUserPicture(index, c, planes[c]);
}

void myQQuickView::ui_13H_SetRecoveryData()
{
    if (hid)
        hid->hid_13H_SetRecoveryData();
}

void myQQuickView::ui_21H_SetCurrentProfile(int profile)
{
    // Only the low byte is kept, so 257 selects profile 1.
    curProfile = uchar(profile & 0xFF);
    if (hid)
        hid->hid_21H_SetCurrentProfile(curProfile);
}

// A list with fewer than 21 values is ignored rather than sent half zero.
void myQQuickView::ui_30H_SetColor(QVariantList src21)
{
    if (src21.size() < kColorValues)
        return;
    uchar block[kColorBlock] = {};
    for (int i = 0; i < kColorValues; ++i)
        block[i] = toDevice(src21, i);
    if (QSettings *profile = currentProfileSettings()) {
        // The profile keeps the UI's values; only the bytes sent to the keyboard are converted.
        profile->setValue(kColorKey, src21);
        noteStoredSetting();
    }
    if (hid)
        hid->hid_30H_SetSevenColor(block);
}

QString myQQuickView::ui_80H_GetFWVersion()
{
    ushort version = 0;
    uchar usUk = 0;
    if (hid)
        hid->hid_80H_GetFWVersion(version, usUk);
    // Without a device the version stays 0 and is formatted as such.
    return devicevalues::firmwareVersionText(version);
}

QVariant myQQuickView::ui_80H_GetHWMode() { return int(kbLayoutType); }

// The report rate is not read from the keyboard; the UI always gets 0.
QVariant myQQuickView::ui_81H_GetReportRate() { return 0; }

QVariant myQQuickView::ui_82H_GetKeyboardMode()
{
    uchar byte1 = 0, byte2 = 0, byte3 = 0;
    if (hid)
        hid->hid_82H_GetKeyboardoption(byte1, byte2, byte3);
    return int(byte1);
}

QVariant myQQuickView::ui_84H_GetButtonSensitivity()
{
    uchar sens1 = 0;
    if (hid)
        hid->hid_84H_GetButtonSensitivity(sens1);
    return int(sens1);
}

QVariantList myQQuickView::ui_88H_GetLEDType()
{
    QSettings *profile = currentProfileToRead();
    // The read never creates the profile file; a missing file gives an empty list.
    return profile ? datafiles::toList(profile->value(kLedTypeKey)) : QVariantList();
}

QVariantList myQQuickView::ui_8C8DH_GetKeyMatrix()
{
    uchar block[kMatrixValues] = {};
    if (hid) {
        hid->hid_8CH_GetKeyMatrix_1(block);
        hid->hid_8DH_GetKeyMatrix_2(block + kPlane);
    }
    // Without a device every value is 0.
    return toIntList(block, kMatrixValues);
}

QVariantList myQQuickView::ui_92H_GetUserPicture(uchar index)
{
    if (QSettings *profile = currentProfileToRead()) {
        const QVariantList stored = datafiles::toList(profile->value(pictureKey(index)));
        // A stored picture of any other size is treated as missing, and an all-zero picture is
        // returned instead.
        if (stored.size() == kPictureValues)
            return stored;
    }
    return QVariantList(kPictureValues, 0);
}

QVariant myQQuickView::ui_A1H_GetCurrentProfile() { return int(curProfile); }

QVariantList myQQuickView::ui_B0H_GetColor()
{
    QSettings *profile = currentProfileToRead();
    return profile ? datafiles::toList(profile->value(kColorKey)) : QVariantList();
}
