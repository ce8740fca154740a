// k3ctl: the keyboard's settings from the command line. Built twice: k3ctl on
// the real keyboard, k3ctl-sim on the simulated one (for tests and trials).
#include "ctl.h"
#include "instancelock.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// The program's shipped read-only data: "modules" beside the executable, as in
// a build tree or a copy of the program's folder.
QString shippedDataFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/modules");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("k3ctl"));
    k3ctl::Environment env;
    env.dataFolder = shippedDataFolder();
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
