#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

// k3ctl: the keyboard's settings from the command line, through the program's
// own device link and macro encoding.
namespace k3ctl {

enum ExitCode {
    kExitOk = 0,
    kExitFailed = 1,  // the keyboard or a file: absent, busy, unreadable, not answering
    kExitUsage = 2,   // the command line: nothing was sent
};

struct Environment
{
    // The program's shipped "modules" folder: hardware definition, key names.
    QString dataFolder;
    // Name of the program's single-instance lock (InstanceLock); while another
    // process holds it the tool leaves the keyboard alone, unless --force.
    QString lockName;
    // The rules of profiles that follow the application in front, shared with
    // the program ("auto-profile").
    QString rulesFile;
    // The folder of the profile files the program reads (its "setting" folder),
    // and what makes it ready first (an installed program's user folder); may be empty.
    QString profileFolder;
    std::function<bool(QString *error)> prepareProfiles;
};

// Runs one command line (`args` without the program name). The result goes to
// `out`; warnings and the one-line reason of a failure go to `err`.
int run(const QStringList &args, const Environment &env, QTextStream &out, QTextStream &err);

} // namespace k3ctl
