// k3ctl: the keyboard's settings from the command line. Built twice: k3ctl on
// the real keyboard, k3ctl-sim on the simulated one (for tests and trials).
#include "ctl.h"
#include "instancelock.h"
#include "k3paths.h"
#include "rules.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("k3ctl"));
    k3ctl::Environment env;
    // The read-only data the program ships (hardware definition, key names),
    // found as the program finds it: in a build tree, a copy or an install.
    // The working directory stays the caller's, so FILE arguments keep their meaning.
    const k3paths::Layout layout = k3paths::locate();
    env.dataFolder = layout.shippedModules;
    env.rulesFile = autoprofile::rulesPath(layout.runtimeFolder);
    // The profiles the program reads: beside it, or in the user's folder when installed.
    env.profileFolder = layout.runtimeFolder + QStringLiteral("/modules/setting");
    if (layout.installed)
        env.prepareProfiles = [layout](QString *error) { return k3paths::prepareUserFolder(layout, error); };
#ifdef K3_SIMULATED_KEYBOARD
    env.lockName = QString::fromLatin1(InstanceLock::kSimProgramName);
#else
    env.lockName = QString::fromLatin1(InstanceLock::kProgramName);
#endif
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = k3ctl::run(app.arguments().mid(1), env, out, err);
    out.flush();
    err.flush();
    return code;
}
