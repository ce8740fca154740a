#include "viewfiles.h"

#include <QFileDialog>
#include <QMessageBox>

namespace viewfiles {

namespace {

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

QString message(const QStringList &messages, int index, const char *fallback)
{
    const QString text = messages.value(index);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

QString openFileCaption(const QStringList &messages) { return message(messages, 14, "Open File"); }
QString saveFileCaption(const QStringList &messages) { return message(messages, 15, "Save File"); }

Dialogs::FileFn Dialogs::openFile = openFileDialog;
Dialogs::FileFn Dialogs::saveFile = saveFileDialog;
Dialogs::WarnFn Dialogs::warning = warningBox;

} // namespace viewfiles
