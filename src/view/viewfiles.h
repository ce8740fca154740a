#pragma once

#include <QString>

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

} // namespace viewfiles
