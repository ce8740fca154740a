#include "filecopy.h"

#include "inireader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

namespace datafiles {

namespace {
// Reasons for refused files; silent unless enabled with QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcFiles, "k3.files", QtWarningMsg)
} // namespace

bool copyReplacing(const QString &source, const QString &target)
{
    if (!isReadableDataFile(source)) {
        qCInfo(lcFiles) << "not copied: missing, not a file or too large:" << source;
        return false;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        qCInfo(lcFiles) << "not copied:" << source << in.errorString();
        return false;
    }
    const QFileInfo before(target);
    const bool existed = before.exists();
    const qint64 oldSize = before.size();
    const QDateTime oldTime = before.lastModified();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        qCInfo(lcFiles) << "not replaced:" << target << out.errorString();
        return false;
    }
    char buffer[64 * 1024];
    qint64 total = 0;
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        total += n;
        // The size was checked above, but the file may grow while we copy.
        if (total > kMaxFileBytes || out.write(buffer, n) != n) {
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        qCInfo(lcFiles) << "not replaced:" << target << out.errorString();
        return false;
    }
    // The settings class re-reads a file only when its size or modification time
    // changed. A replacement of the same size written within the same clock tick
    // would go unseen, so its time is moved past the old one.
    const QFileInfo after(target);
    if (existed && after.size() == oldSize && after.lastModified() == oldTime) {
        QFile touched(target);
        if (touched.open(QIODevice::ReadWrite))
            touched.setFileTime(oldTime.addSecs(2), QFileDevice::FileModificationTime);
    }
    return true;
}

} // namespace datafiles
