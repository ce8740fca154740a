#include "k3paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace k3paths {

namespace {

Q_LOGGING_CATEGORY(lcPaths, "k3.paths", QtWarningMsg)

const char kModules[] = "modules";
const char kSeed[] = "seed";

// The user's own folders inside modules/, and how each is seeded.
enum class Seed {
    EachMissingFile,   // every seed file the folder lacks (configuration, profiles)
    WhenNoneLeft,      // only when the folder holds no file of the kind at all: a
                       // renamed macro keeps its slot and must not get a twin
};
struct UserFolder
{
    const char *name;
    Seed seed;
    const char *pattern;
};
constexpr UserFolder kUserFolders[] = {
    {"setting", Seed::EachMissingFile, "*"},
    {"macro", Seed::WhenNoneLeft, "*.bin"},
};

const UserFolder *userFolderRule(const QString &name)
{
    for (const UserFolder &f : kUserFolders)
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

// `link` points at `target` afterwards, unless the user put a file or folder of
// their own there. A link left by an install elsewhere is repointed.
bool ensureLink(const QString &target, const QString &link, QString *error)
{
    const QFileInfo info(link);
    if (info.isSymLink()) {
        if (info.symLinkTarget() == target)
            return true;
        if (!QFile::remove(link)) {
            if (error)
                *error = QStringLiteral("cannot replace the link %1").arg(link);
            return false;
        }
    } else if (info.exists()) {
        return true;
    }
    if (QFile::link(target, link))
        return true;
    if (error)
        *error = QStringLiteral("cannot link %1 to %2").arg(link, target);
    return false;
}

// Copies `from` to `to` when `to` is missing, through a temporary so that a
// second process seeding at the same time never sees half a file.
bool seedFile(const QString &from, const QString &to, QString *error)
{
    const QFileInfo info(to);
    if (info.exists() || info.isSymLink())
        return true;
    const QString part = to + QStringLiteral(".part-") + QString::number(QCoreApplication::applicationPid());
    QFile::remove(part);
    if (!QFile::copy(from, part)) {
        if (error)
            *error = QStringLiteral("cannot copy %1 to %2").arg(from, to);
        return false;
    }
    // The copy takes the shipped file's read-only permissions; the user writes it.
    QFile::setPermissions(part, QFile::permissions(part) | QFile::ReadOwner | QFile::WriteOwner);
    if (!QFile::rename(part, to)) {
        QFile::remove(part);
        if (!QFileInfo::exists(to)) {   // not just another process that was quicker
            if (error)
                *error = QStringLiteral("cannot create %1").arg(to);
            return false;
        }
    }
    return true;
}

bool seedFolder(const UserFolder &rule, const QDir &seed, const QDir &user, QString *error)
{
    const QStringList kinds{QLatin1String(rule.pattern)};
    if (rule.seed == Seed::WhenNoneLeft && !user.entryList(kinds, QDir::Files).isEmpty())
        return true;
    bool ok = true;
    for (const QString &name : seed.entryList(kinds, QDir::Files))
        ok = seedFile(seed.filePath(name), user.filePath(name), error) && ok;
    return ok;
}

} // namespace

QString userFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral(K3_INSTALL_NAME));
}

Layout locate(const QString &programFolder)
{
    const QDir program(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder);
    Layout layout;
    layout.runtimeFolder = program.absolutePath();
    layout.shippedModules = program.absoluteFilePath(QLatin1String(kModules));
    if (QFileInfo(layout.shippedModules).isDir())
        return layout;   // build tree or portable copy

    const QDir data(QDir::cleanPath(program.absoluteFilePath(QStringLiteral(K3_DATA_FROM_BIN))));
    const QString shipped = data.filePath(QLatin1String(kModules));
    if (!QFileInfo(shipped).isDir())
        return layout;   // nothing anywhere: run from the program's folder as always
    layout.installed = true;
    layout.runtimeFolder = userFolder();
    layout.shippedModules = shipped;
    layout.seedModules = data.filePath(QLatin1String(kSeed));
    return layout;
}

bool prepareUserFolder(const Layout &layout, QString *error)
{
    const QDir user(QDir(layout.runtimeFolder).filePath(QLatin1String(kModules)));
    if (!QDir().mkpath(user.path())) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(user.path());
        return false;
    }
    bool ok = true;
    const QDir shipped(layout.shippedModules);
    for (const QFileInfo &entry : shipped.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString name = entry.fileName();
        if (!userFolderRule(name)) {
            ok = ensureLink(entry.absoluteFilePath(), user.filePath(name), error) && ok;
            continue;
        }
        // A folder the user writes in: the shipped files in it are linked one by one.
        if (!user.mkpath(name)) {
            if (error)
                *error = QStringLiteral("cannot create %1").arg(user.filePath(name));
            return false;
        }
        const QDir mine(user.filePath(name));
        for (const QFileInfo &file : QDir(entry.absoluteFilePath()).entryInfoList(QDir::Files))
            ok = ensureLink(file.absoluteFilePath(), mine.filePath(file.fileName()), error) && ok;
    }
    for (const UserFolder &rule : kUserFolders) {
        const QString name = QLatin1String(rule.name);
        if (!user.mkpath(name)) {
            if (error)
                *error = QStringLiteral("cannot create %1").arg(user.filePath(name));
            return false;
        }
        ok = seedFolder(rule, QDir(QDir(layout.seedModules).filePath(name)), QDir(user.filePath(name)), error)
             && ok;
    }
    return ok;
}

Layout enterRuntimeFolder()
{
    Layout layout = locate();
    QString error;
    if (layout.installed && !prepareUserFolder(layout, &error)) {
        qCWarning(lcPaths).noquote() << "user folder not ready:" << error;
        if (!QFileInfo::exists(QDir(layout.runtimeFolder).filePath(QLatin1String(kModules)))) {
            // Nothing of the user's at all: read what was shipped, write nothing.
            layout.runtimeFolder = QFileInfo(layout.shippedModules).absolutePath();
        }
    }
    if (!QDir::setCurrent(layout.runtimeFolder))
        qCWarning(lcPaths).noquote() << "cannot enter" << layout.runtimeFolder;
    qCDebug(lcPaths).noquote() << "running in" << layout.runtimeFolder
                               << (layout.installed ? "(installed)" : "(program folder)");
    return layout;
}

} // namespace k3paths
