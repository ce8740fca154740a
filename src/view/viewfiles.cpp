#include "viewfiles.h"

#include "inireader.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSaveFile>

namespace viewfiles {

namespace {

// Reasons for refused files; silent unless enabled with QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcFiles, "k3.view.files", QtWarningMsg)

QString openFileDialog(QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString saveFileDialog(QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

void warningBox(const QString &title, const QString &text)
{
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
}

} // namespace

Dialogs::FileFn Dialogs::openFile = openFileDialog;
Dialogs::FileFn Dialogs::saveFile = saveFileDialog;
Dialogs::WarnFn Dialogs::warning = warningBox;

bool copyReplacing(const QString &source, const QString &target)
{
    if (!datafiles::isReadableDataFile(source)) {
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
        if (total > datafiles::kMaxFileBytes || out.write(buffer, n) != n) {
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

} // namespace viewfiles
