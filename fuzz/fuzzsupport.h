#pragma once

// Shared by the harnesses: the Qt application, a private runtime folder made the
// working directory (the view reads "./modules/..."), fresh writes of the input,
// and the check that turns a wrong answer into a finding.

#include "inireader.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace fuzz {

// A wrong answer is reported like a crash, with the reason.
#define K3_FUZZ_CHECK(cond)                                                                 \
    do {                                                                                    \
        if (!(cond)) {                                                                      \
            std::fprintf(stderr, "k3 fuzz check failed: %s (%s:%d)\n", #cond, __FILE__,     \
                         __LINE__);                                                         \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)

// Messages of the readers and of Qt would flood the fuzzer's output; fatal ones still end the run.
inline void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "qFatal: %s\n", qPrintable(msg));
        std::abort();
    }
}

// The application object, made once. Widgets (the view) need a QApplication;
// the platform is offscreen and Qt Quick draws in software: no display, no GPU.
inline QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "k3fuzz";
    static char *argv[] = {name, nullptr};
    static std::unique_ptr<QCoreApplication> instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
        qInstallMessageHandler(quietMessages);
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *instance;
}

// A stamp of its own for every write. The settings class keeps parsed files by
// path and parses one again only when its size or modification time changed, so
// two inputs of the same size written within one clock tick would otherwise
// read as the first. The stamps are whole seconds from 2001 on, never "now".
inline void restamp(const QString &path)
{
    static qint64 stamp = QDateTime::fromString(QStringLiteral("2001-01-01T00:00:00Z"), Qt::ISODate)
                              .toMSecsSinceEpoch();
    stamp += 1000;
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::fromMSecsSinceEpoch(stamp), QFileDevice::FileModificationTime);
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    K3_FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    K3_FUZZ_CHECK(f.write(bytes) == bytes.size());
    f.close();
    restamp(path);
}

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The harnesses work inside their runtime folder; corpus folders, inputs and
// the file options named relative to the starting folder are made absolute first.
inline void absoluteArguments(int *argc, char ***argv)
{
    static std::vector<std::string> kept;
    kept.reserve(size_t(*argc));
    const QDir start = QDir::current();
    for (int i = 1; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        std::string prefix;
        for (const char *option : {"-dict=", "-artifact_prefix=", "-exact_artifact_path="})
            if (arg.rfind(option, 0) == 0)
                prefix = option;
        if (prefix.empty() && !arg.empty() && arg[0] == '-')
            continue;
        const QString path = QString::fromStdString(arg.substr(prefix.size()));
        if (path.isEmpty() || QDir::isAbsolutePath(path))
            continue;
        // A prefix keeps its closing slash.
        QString absolute = start.absoluteFilePath(path);
        if (path.endsWith(QLatin1Char('/')) && !absolute.endsWith(QLatin1Char('/')))
            absolute += QLatin1Char('/');
        kept.push_back(prefix + absolute.toStdString());
        (*argv)[i] = kept.back().data();
    }
}

// A temporary program folder with modules/{setting,i18n,macro} holding copies of
// the shipped files, made the working directory. It lives until the process ends.
class Runtime
{
public:
    static Runtime &get()
    {
        static Runtime runtime;
        return runtime;
    }
    // Absolute path of modules/<relative>.
    QString path(const QString &relative) const { return modules + relative; }
    QString root() const { return dir.path(); }

private:
    Runtime()
    {
        app();
        K3_FUZZ_CHECK(dir.isValid());
        modules = dir.path() + QStringLiteral("/modules/");
        for (const char *sub : {"setting", "i18n", "macro", "import"})
            K3_FUZZ_CHECK(QDir().mkpath(modules + QLatin1String(sub)));
        const QString data = QStringLiteral(K3_DATA_SOURCE_DIR "/setting/");
        for (const QString &file : QDir(data).entryList(QDir::Files))
            K3_FUZZ_CHECK(QFile::copy(data + file, modules + QStringLiteral("setting/") + file));
        // The files the program writes begin as copies of their defaults.
        QFile::copy(data + QStringLiteral("apConfigD.bin"), modules + QStringLiteral("setting/apConfig.bin"));
        for (int i = 1; i <= 10; ++i)
            QFile::copy(data + QStringLiteral("pD.bin"),
                        modules + QStringLiteral("setting/p%1.bin").arg(i));
        K3_FUZZ_CHECK(QDir::setCurrent(dir.path()));
        checkFreshReads();
    }

    // The stamps above must make the settings class read every new input.
    void checkFreshReads()
    {
        const QString probe = path(QStringLiteral("import/probe.ini"));
        writeFile(probe, "[a]\nb=1\n");
        K3_FUZZ_CHECK(datafiles::IniReader(probe).text(QStringLiteral("a/b")) == QLatin1String("1"));
        writeFile(probe, "[a]\nb=2\n");
        K3_FUZZ_CHECK(datafiles::IniReader(probe).text(QStringLiteral("a/b")) == QLatin1String("2"));
        QFile::remove(probe);
    }

    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/k3fuzz-XXXXXX")};
    QString modules;
};

} // namespace fuzz
