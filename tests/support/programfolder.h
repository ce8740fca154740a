#pragma once

// A test program's own folder: a temporary copy of the pristine modules folder
// (the shipped data as staged by the build, which nothing runs in), made the
// working directory while it lives. What a test writes there never reaches the
// build tree, and what a developer's run left in bin/modules never reaches a test.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace k3test {

// Copies the folder `from` into `to`, subfolders included; false if a file
// could not be copied.
inline bool copyFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(file);
        const bool ok = it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(file, target);
        if (!ok)
            return false;
    }
    return true;
}

class ProgramFolder
{
public:
    explicit ProgramFolder(const QString &pristineModules = QStringLiteral(K3_PRISTINE_MODULES_DIR))
        : previous(QDir::currentPath())
    {
        copied = dir.isValid() && copyFolder(pristineModules, dir.filePath(QStringLiteral("modules")))
                 && QDir::setCurrent(dir.path());
    }
    ~ProgramFolder() { QDir::setCurrent(previous); }
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

    // False when the copy failed (the pristine folder missing, a full disk).
    bool isValid() const { return copied; }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
    QString previous;
    bool copied = false;
};

} // namespace k3test
