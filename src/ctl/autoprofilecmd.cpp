/*
 * Runs the 'auto-profile' actions on the rules file. Every call loads the file first and prints
 * its warnings to err. 'list' and 'run' only read it. The other actions change the loaded rules in
 * memory and save them once, at the end, after every argument has been checked, and then print the
 * new rules as text. 'run' takes a named lock so that only one watcher runs. It then builds an
 * AutoProfileWatcher on the rules file and connects its switchRequested signal to a
 * KeyboardSwitcher. The switcher opens the keyboard for each switch only, and stands back while
 * the program's own lock is held elsewhere.
 */
#include "autoprofilecmd.h"

#include "ctl.h"
#include "hardwaredef.h"
#include "instancelock.h"
#include "keyboard.h"
#include "rules.h"
#include "watcher.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace k3ctl {

namespace {

using autoprofile::profileLabel;

Failure usage(const QString &reason) { return {kExitUsage, reason}; }

// Profiles the keyboard has, from the program's hardware definition.
int profileCount(const Environment &env)
{
    // readProfile takes a result of 0 to mean that the hardware definition could not be read.
    return datafiles::readHardwareCommon(env.dataFolder + QLatin1Char('/') + datafiles::kHwDefFile).maxProfile;
}

// words[0] is the action, so `count` counts only the arguments after it. For example, 'add APP
// PROFILE' passes 2 and needs three words in all. `form` is the text shown after 'auto-profile' in
// the usage message.
std::optional<Failure> needWords(const Invocation &inv, int count, const char *form)
{
    if (inv.words.size() != count + 1)
        return usage(QStringLiteral("usage: k3ctl auto-profile %1").arg(QLatin1String(form)));
    return std::nullopt;
}

// On success the parsed profile is stored in `profile`; on any failure `profile` is left
// untouched. An unreadable definition is a file error (exit kExitFailed), while bad text is a
// usage error.
std::optional<Failure> readProfile(const QString &text, const Environment &env, int &profile)
{
    const int count = profileCount(env);
    // Checked before parsing, so the range given to parseProfile and named in the message always
    // has at least one profile.
    if (count == 0)
        return Failure{kExitFailed, QStringLiteral("cannot read the number of profiles from the hardware definition")};
    const std::optional<int> p = autoprofile::parseProfile(text, count);
    if (!p)
        return usage(QStringLiteral("profile must be P01 to %1 (or 0 to %2), not '%3'")
                         .arg(profileLabel(count - 1))
                         .arg(count - 1)
                         .arg(text));
    profile = *p;
    return std::nullopt;
}

// An unset noMatch is written as the word 'stay'. Each rule gives its profile twice, as the label
// the program shows and as the 0-based index that 'k3ctl profile' uses.
QJsonObject toJson(const autoprofile::Rules &rules)
{
    QJsonArray list;
    for (const autoprofile::Rule &r : rules.rules)
        list.append(QJsonObject{{QStringLiteral("application"), r.application},
                                {QStringLiteral("profile"), profileLabel(r.profile)},
                                {QStringLiteral("profileIndex"), r.profile}});
    return {{QStringLiteral("enabled"), rules.enabled},
            {QStringLiteral("noMatch"), rules.noMatch ? profileLabel(*rules.noMatch) : QStringLiteral("stay")},
            {QStringLiteral("rules"), list}};
}

// The same layout serves 'list' and the echo after every saved change. An empty rule list prints
// 'no rules' beneath the two header lines.
QString toText(const autoprofile::Rules &rules)
{
    QString text = QStringLiteral("auto-profile: %1\nno match: %2\n")
                       .arg(rules.enabled ? QStringLiteral("on") : QStringLiteral("off"),
                            rules.noMatch ? profileLabel(*rules.noMatch) : QStringLiteral("stay"));
    if (rules.rules.isEmpty())
        text += QStringLiteral("no rules\n");
    for (const autoprofile::Rule &r : rules.rules)
        text += QStringLiteral("%1 %2\n").arg(profileLabel(r.profile), r.application);
    return text;
}

// Switches the keyboard for the background watcher, unless k3config runs: the
// program holds the keyboard then and follows the active window itself.
class KeyboardSwitcher : public QObject
{
public:
    // Keeps a reference to `out`, so the stream must outlive the switcher. In runWatcher both live
    // on the same frame until exec() returns.
    KeyboardSwitcher(const Environment &env, QTextStream &out) : m_lockName(env.lockName), m_out(out) {}

    // The program's lock is probed again on every switch request, not once at start. m_yielding
    // makes each message print once per change of state: the first wait, and the first switch
    // after the program has quit.
    void switchTo(int profile, const QString &application)
    {
        InstanceLock lock(m_lockName);
        if (lock.isHeldElsewhere()) {
            if (!m_yielding)
                say(QStringLiteral("%1 runs and switches profiles itself; waiting").arg(m_lockName));
            m_yielding = true;
            return;
        }
        if (m_yielding)
            say(QStringLiteral("%1 has quit; switching again").arg(m_lockName));
        m_yielding = false;
        // Opened for each switch only, so that the keyboard is free whenever the program starts.
        Keyboard keyboard;
        if (!keyboard.find()) {
            say(keyboard.permissionDenied() ? QStringLiteral("the keyboard may not be opened by this user")
                                            : QStringLiteral("no K3 keyboard found"));
            return;
        }
        // The write is skipped when the keyboard already reports the wanted profile. If the read
        // fails, the write is tried anyway.
        uchar current = 0;
        if (keyboard.currentProfile(current) && current == profile)
            return;
        if (keyboard.setCurrentProfile(uchar(profile)))
            say(QStringLiteral("%1: profile %2").arg(application, profileLabel(profile)));
        else
            say(QStringLiteral("%1: switching to profile %2 failed").arg(application, profileLabel(profile)));
    }

private:
    void say(const QString &line)
    {
        m_out << "k3ctl auto-profile: " << line << Qt::endl;
    }

    QString m_lockName;
    QTextStream &m_out;
    bool m_yielding = false;
};

// The own lock name appends '-autoprofile' to the program's lock name, so it never clashes with
// the lock that switchTo probes. A holder pid of 0 or less leaves the process number out of the
// message.
std::optional<Failure> runWatcher(const Environment &env, QTextStream &out)
{
    // Two watchers would both switch at every focus change.
    InstanceLock own(env.lockName + QStringLiteral("-autoprofile"));
    if (!own.tryLock()) {
        const qint64 pid = own.holderPid();
        return Failure{kExitFailed, QStringLiteral("another 'k3ctl auto-profile run' is running%1")
                                        .arg(pid > 0 ? QStringLiteral(" (process %1)").arg(pid) : QString())};
    }
    AutoProfileWatcher watcher(env.rulesFile);
    // With no working source nothing would ever signal a focus change, so the command fails before
    // entering the event loop.
    if (watcher.addDefaultSources(DBusActiveWindow::Role::Watcher) == 0)
        return Failure{kExitFailed, QStringLiteral("no way to see the active window here: neither an X display "
                                                   "nor a session D-Bus")};
    KeyboardSwitcher switcher(env, out);
    QObject::connect(&watcher, &AutoProfileWatcher::switchRequested, &switcher, &KeyboardSwitcher::switchTo);
    out << "k3ctl auto-profile: watching the active window; rules in " << env.rulesFile << Qt::endl;
    // Blocks until the event loop quits. The lock, the watcher and the switcher are all locals
    // here and stay alive that long.
    QCoreApplication::exec();
    return std::nullopt;
}

} // namespace

// --json is refused for every action except 'list', and this happens before the rules file is even
// read.
std::optional<Failure> autoProfile(const Invocation &inv, const Environment &env, QTextStream &out, QTextStream &err)
{
    const QString action = inv.words.value(0);
    if (action.isEmpty())
        return usage(QStringLiteral("'auto-profile' needs add, remove, list, default, on, off or run"));
    if (inv.json && action != QLatin1String("list"))
        return usage(QStringLiteral("--json applies to 'auto-profile list' only"));

    QStringList warnings;
    // Loaded for every action, 'run' and 'list' included. Warnings go to err and never stop the
    // action.
    autoprofile::Rules rules = autoprofile::load(env.rulesFile, &warnings);
    for (const QString &w : warnings)
        err << "k3ctl: warning: " << env.rulesFile << ": " << w << Qt::endl;

    if (action == QLatin1String("list")) {
        if (auto f = needWords(inv, 0, "list [--json]"))
            return f;
        if (inv.json)
            out << QJsonDocument(toJson(rules)).toJson(QJsonDocument::Indented);
        else
            out << toText(rules);
        return std::nullopt;
    }
    if (action == QLatin1String("run")) {
        if (auto f = needWords(inv, 0, "run"))
            return f;
        return runWatcher(env, out);
    }
    if (action == QLatin1String("add")) {
        if (auto f = needWords(inv, 2, "add APP PROFILE"))
            return f;
        const QString app = inv.words.at(1);
        // The name is checked before the profile, so an invalid name is the one reported when both
        // are wrong.
        if (!autoprofile::isValidApplication(app))
            return usage(QStringLiteral("'%1' cannot name an application (one line, no leading or trailing "
                                        "blanks, at most 255 characters)")
                             .arg(app));
        int profile = 0;
        if (auto f = readProfile(inv.words.at(2), env, profile))
            return f;
        rules.set(app, profile);
    } else if (action == QLatin1String("remove")) {
        if (auto f = needWords(inv, 1, "remove APP"))
            return f;
        // A negative index means there is no rule for the name. Removing an unknown application is
        // a usage error, and nothing is saved.
        const int at = rules.find(inv.words.at(1));
        if (at < 0)
            return usage(QStringLiteral("there is no rule for '%1'").arg(inv.words.at(1)));
        rules.rules.removeAt(at);
    } else if (action == QLatin1String("default")) {
        if (auto f = needWords(inv, 1, "default stay|PROFILE"))
            return f;
        // 'stay' is tested before readProfile, so it is never taken as a profile and simply clears
        // the default.
        if (inv.words.at(1) == QLatin1String("stay")) {
            rules.noMatch.reset();
        } else {
            int profile = 0;
            if (auto f = readProfile(inv.words.at(1), env, profile))
                return f;
            rules.noMatch = profile;
        }
    } else if (action == QLatin1String("on") || action == QLatin1String("off")) {
        if (auto f = needWords(inv, 0, action == QLatin1String("on") ? "on" : "off"))
            return f;
        rules.enabled = action == QLatin1String("on");
    } else {
        return usage(QStringLiteral("unknown action '%1' for 'auto-profile'").arg(action));
    }
    // Only the changing actions reach this point. Every argument error above returns before it,
    // which is how a wrong argument leaves the file unchanged.
    QString error;
    if (!autoprofile::save(env.rulesFile, rules, &error))
        return Failure{kExitFailed, error};
    out << toText(rules);
    return std::nullopt;
}

} // namespace k3ctl
