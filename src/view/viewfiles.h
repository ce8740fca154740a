#pragma once

#include <QStandardPaths>
#include <QString>
#include <QStringList>

class QWidget;

// The dialogs used by the view's slots. Bounded reading of INI files is
// datafiles::IniReader (inireader.h), replacing a file by a copy
// datafiles::copyReplacing (filecopy.h).
namespace viewfiles {

// Dialogs used by the slots; tests replace these so nothing blocks.
struct Dialogs
{
    using FileFn = QString (*)(QWidget *parent, const QString &caption, const QString &dir,
                               const QString &filter);
    using WarnFn = void (*)(const QString &title, const QString &text);
    static FileFn openFile;
    static FileFn saveFile;
    static WarnFn warning;
};

// Entry `index` of the messages of the language loaded last, or `fallback` when it
// has none (no language loaded yet, or a file without the entry).
QString message(const QStringList &messages, int index, const char *fallback);
// Titles of the open and save dialogs: messages 14 and 15.
QString openFileCaption(const QStringList &messages);
QString saveFileCaption(const QStringList &messages);
// The folder a file dialog opens in: the user's `where` folder when it exists,
// else the home folder. A missing one would open its parent with the folder's
// name filled in as the file name, which a save would then write.
QString startFolder(QStandardPaths::StandardLocation where);
// File-type filters of the dialogs: the type's name from messages 16 to 18, the
// pattern as it is ("Macro(*.mc)" in English).
QString macroFileFilter(const QStringList &messages);
QString profileFileFilter(const QStringList &messages);
QString imageFileFilter(const QStringList &messages);

} // namespace viewfiles
