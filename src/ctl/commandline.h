#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace k3ctl {

// One command of the tool as the help shows it, with the options it takes
// besides the global ones (--json, --force, --help).
struct CommandInfo
{
    const char *name;
    const char *summary;   // one line for the command list
    const char *help;      // the whole text of "k3ctl COMMAND --help"
    QStringList valueOptions;
    QStringList flagOptions;
};

const QList<CommandInfo> &commands();
const CommandInfo *findCommand(const QString &name);
QString generalHelp();

// A command line taken apart, not yet checked against its command.
struct Invocation
{
    QString command;                 // empty when none was given
    QStringList words;               // arguments after the command
    QMap<QString, QString> options;  // command options: name -> value ("" for a flag)
    bool json = false;
    bool force = false;
    bool help = false;
};

// Splits `args` (without the program name). Returns an empty string, or the
// reason why the line is not usable (an unknown option, a missing value, an
// unknown command, an option the command does not take).
QString parseCommandLine(const QStringList &args, Invocation &inv);

// A decimal or 0x-prefixed hexadecimal number from min to max. On failure
// `error` says what `what` must be.
bool parseNumber(const QString &text, int min, int max, const QString &what, int &value, QString &error);

} // namespace k3ctl
