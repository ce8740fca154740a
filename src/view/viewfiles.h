#pragma once

#include <QString>

class QWidget;

// File helpers shared by the view's slots: replacement of a file that keeps the
// old content unless the new content was written completely, and the dialogs.
// Bounded reading of INI files is datafiles::IniReader (inireader.h).
namespace viewfiles {

// Copies `source` over `target` through a temporary file in the target's folder.
// The target is replaced only when the whole copy succeeded; otherwise it keeps
// its old content and false is returned.
bool copyReplacing(const QString &source, const QString &target);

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
