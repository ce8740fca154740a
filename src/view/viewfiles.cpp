#include "viewfiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace viewfiles {

namespace {

QString openFileDialog(QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

// The suffix of a filter's first pattern: "mc" for "Macro(*.mc)".
QString filterSuffix(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)"));
    return pattern.match(filter).captured(1);
}

// A name typed without a suffix gets the filter's, before the dialog asks
// whether to replace an existing file, so the file shows in the open dialog's
// filter and no file is replaced unasked.
QString saveFileDialog(QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(filterSuffix(filter));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void warningBox(const QString &title, const QString &text)
{
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
}

} // namespace

QString message(const QStringList &messages, int index, const char *fallback)
{
    const QString text = messages.value(index);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

QString openFileCaption(const QStringList &messages) { return message(messages, 14, "Open File"); }
QString saveFileCaption(const QStringList &messages) { return message(messages, 15, "Save File"); }

namespace {

// A filter "name(pattern)". Brackets, semicolons and line breaks leave the
// name: the dialog reads them as a pattern's bounds or a filter's end.
QString fileFilter(const QStringList &messages, int index, const char *fallback, const char *pattern)
{
    QString name = message(messages, index, fallback);
    name.remove(QRegularExpression(QStringLiteral("[();\\r\\n]")));
    name = name.trimmed();
    return (name.isEmpty() ? QString::fromUtf8(fallback) : name) + QString::fromLatin1(pattern);
}

} // namespace

QString startFolder(QStandardPaths::StandardLocation where)
{
    const QString folder = QStandardPaths::writableLocation(where);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString macroFileFilter(const QStringList &messages) { return fileFilter(messages, 16, "Macro", "(*.mc)"); }
QString profileFileFilter(const QStringList &messages) { return fileFilter(messages, 17, "Profile", "(*.pf)"); }
QString imageFileFilter(const QStringList &messages) { return fileFilter(messages, 18, "Image Files", "(*.png)"); }

Dialogs::FileFn Dialogs::openFile = openFileDialog;
Dialogs::FileFn Dialogs::saveFile = saveFileDialog;
Dialogs::WarnFn Dialogs::warning = warningBox;

} // namespace viewfiles
