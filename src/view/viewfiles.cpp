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

Dialogs::FileFn Dialogs::openFile = openFileDialog;
Dialogs::FileFn Dialogs::saveFile = saveFileDialog;
Dialogs::WarnFn Dialogs::warning = warningBox;

} // namespace viewfiles
