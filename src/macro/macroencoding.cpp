/*
 * Turns macro step texts into the keyboard's macro byte stream, fits such a stream into one
 * fixed-size slot buffer, and builds the warning shown when it does not fit. The output of
 * macroIncode is meant to pass through fillMacroSlot, which refuses a stream longer than a slot
 * rather than cutting it.
 */
#include "macroencoding.h"

namespace {

constexpr uchar kOpen[] = {0x00, 0x01};
constexpr uchar kClose[] = {0x00, 0x00};
constexpr uchar kPress = 0x01;
constexpr uchar kRelease = 0x81;
constexpr uchar kPause = 0x7F;
// The pause count is 16 bits of 10 ms units.
constexpr qlonglong kMaxPauseUnits = 0xFFFF;

} // namespace

QList<uchar> macroIncode(const QStringList &macros, const QMap<QString, uchar> &usbCodeMap,
                         QList<int> *skipped)
{
    QList<uchar> out(std::begin(kOpen), std::end(kOpen));
    for (int i = 0; i < macros.size(); ++i) {
        const QString &step = macros.at(i);
        const qsizetype before = out.size();
        const QString command = step.right(kStepCommandLength);
        // A step made of "A" followed by kStepDown gives command kStepDown and value "A". A step
        // shorter than the field gives an empty value, and its command is the whole step, which
        // matches no command.
        const QString value = step.chopped(qMin<qsizetype>(step.size(), kStepCommandLength));
        if (command == kStepDown || command == kStepUp) {
            const uchar code = usbCodeMap.value(value, 0);
            if (code != 0)
                out << (command == kStepDown ? kPress : kRelease) << code;
        } else if (command == kStepDelay) {
            // Negative pauses are meaningless and skipped; pauses beyond the
            // 16-bit count are held at the longest pause instead of wrapping.
            const qlonglong ms = value.toLongLong();
            if (ms > 0) {
                // Example: 250 ms gives 25 units, so the bytes are 7F 00 00 19. 700000 ms gives
                // 70000 units, held at 65535, so the bytes are 7F 00 FF FF.
                const qlonglong units = qMin(ms / 10, kMaxPauseUnits);
                out << kPause << uchar(0x00) << uchar(units >> 8) << uchar(units & 0xFF);
            }
        }
        // A step that added no bytes is recorded by its position: an unknown name, a non-positive
        // pause or any other command.
        if (skipped && out.size() == before)
            skipped->append(i);
    }
    out << kClose[0] << kClose[1];
    return out;
}

bool fillMacroSlot(const QList<uchar> &stream, MacroSlotBuffer &buffer)
{
    if (stream.size() > kMacroSlotBytes)
        return false;
    buffer.fill(0);
    std::copy(stream.cbegin(), stream.cend(), buffer.begin());
    return true;
}

MacroWarningText macroTooLongWarning(const QStringList &msgStrings)
{
    MacroWarningText warning{msgStrings.value(0), msgStrings.value(1)};
    if (warning.title.isEmpty())
        warning.title = QStringLiteral("Macro too long");
    if (warning.text.isEmpty())
        warning.text = QStringLiteral("This macro does not fit into the keyboard's macro memory "
                                      "and was not sent. Remove some steps.");
    return warning;
}
