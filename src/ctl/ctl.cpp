#include "ctl.h"

#include "autoprofilecmd.h"
#include "commandline.h"
#include "commands.h"
#include "instancelock.h"
#include "keyboard.h"

#include <QJsonDocument>
#include <QTextStream>

namespace k3ctl {

namespace {

// One line on `err`; a usage error points to the help that fits.
int report(QTextStream &err, const Failure &failure, const QString &command = QString())
{
    err << "k3ctl: " << failure.reason;
    if (failure.exitCode == kExitUsage)
        err << (findCommand(command) ? QStringLiteral(" (see k3ctl %1 --help)").arg(command)
                                     : QStringLiteral(" (see k3ctl --help)"));
    err << Qt::endl;
    return failure.exitCode;
}

// Help asked for with "help [COMMAND]", "--help" or "COMMAND --help".
std::optional<int> showHelp(const Invocation &inv, QTextStream &out, QTextStream &err)
{
    QString topic;
    if (inv.command == QLatin1String("help")) {
        if (inv.words.size() > 1)
            return report(err, {kExitUsage, QStringLiteral("'help' takes at most one command")});
        topic = inv.words.value(0);
    } else if (inv.help) {
        topic = inv.command;
    } else {
        return std::nullopt;
    }
    if (topic.isEmpty()) {
        out << generalHelp();
        return kExitOk;
    }
    const CommandInfo *info = findCommand(topic);
    if (!info)
        return report(err, {kExitUsage, QStringLiteral("unknown command '%1'").arg(topic)});
    out << info->help;
    return kExitOk;
}

} // namespace

int run(const QStringList &args, const Environment &env, QTextStream &out, QTextStream &err)
{
    Invocation inv;
    const QString problem = parseCommandLine(args, inv);
    if (!problem.isEmpty())
        return report(err, {kExitUsage, problem}, inv.command);
    if (const std::optional<int> helped = showHelp(inv, out, err))
        return *helped;
    // The rules live in a file; only their watcher ("run") reaches the keyboard,
    // and it leaves the keyboard to the program whenever that runs.
    if (inv.command == QLatin1String("auto-profile")) {
        if (const std::optional<Failure> failure = autoProfile(inv, env, out, err))
            return report(err, *failure, inv.command);
        out.flush();
        return kExitOk;
    }

    // Everything the command takes from its arguments and from files is
    // checked here, before anything reaches the keyboard.
    Job job;
    QStringList warnings;
    if (const std::optional<Failure> failure = prepare(inv, env, warnings, job))
        return report(err, *failure, inv.command);
    for (const QString &w : warnings)
        err << "k3ctl: warning: " << w << Qt::endl;

    // Two programs on one keyboard would interleave their transactions.
    InstanceLock lock(env.lockName);
    if (!inv.force && lock.isHeldElsewhere()) {
        const qint64 pid = lock.holderPid();
        return report(err, {kExitFailed, QStringLiteral("%1%2 is running and uses the keyboard; close it, "
                                                        "or run with --force")
                                             .arg(env.lockName,
                                                  pid > 0 ? QStringLiteral(" (process %1)").arg(pid) : QString())});
    }

    // A keyboard this user may not open is not an absent one: say how to fix it.
    const Failure denied{kExitFailed, QStringLiteral("permission denied: the keyboard's hidraw devices are not open "
                                                     "to this user; install the udev rule 70-k3-keyboard.rules "
                                                     "(see README) and run 'udevadm control --reload-rules && "
                                                     "udevadm trigger' as root")};
    Keyboard keyboard;
    if (!keyboard.find())
        return report(err, keyboard.permissionDenied() ? denied : Failure{kExitFailed, QStringLiteral("no K3 keyboard found")});
    Result result;
    if (const std::optional<Failure> failure = job(keyboard, result))
        return report(err, keyboard.permissionDenied() ? denied : *failure);
    if (inv.json)
        out << QJsonDocument(result.json).toJson(QJsonDocument::Indented);
    else
        out << result.text;
    out.flush();
    return kExitOk;
}

} // namespace k3ctl
