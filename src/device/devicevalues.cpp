/*
 * Formats the firmware version word as two hex bytes: 0x1A02 gives "1A.02", and 0 gives "unknown".
 */
#include "devicevalues.h"

namespace devicevalues {

QString firmwareVersionText(quint16 version)
{
    if (version == 0)
        return QStringLiteral("unknown");
    return QStringLiteral("%1.%2")
        .arg(version >> 8, 2, 16, QLatin1Char('0'))
        .arg(version & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace devicevalues
