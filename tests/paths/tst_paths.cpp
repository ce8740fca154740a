// Where the program finds its data: its own folder, or installed, the user's
// folder linked to the shipped data and seeded with the user's files.
#include "k3paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes the parent folders first, because the tree's files sit several levels deep. It returns
// true only if the open succeeds and every byte is written. The mkpath result is ignored, so a
// folder that cannot be made shows up as a failed open.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty file
// compare equal.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry under `root` with its kind and content, to see that nothing changed.
QStringList treeState(const QString &root)
{
    QStringList state;
    // Hidden and System widen the walk beyond plain entries. No FollowSymlinks flag is given, so a
    // linked folder is listed once, as a link, and not walked into.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Paths are relative to root, so a tree is compared by its layout and not by where it
        // lies.
        QString line = QDir(root).relativeFilePath(info.filePath());
        // A link is recorded by its target and a file by the SHA-256 of its content. A folder is
        // recorded by its name alone.
        if (info.isSymLink())
            line += QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isFile())
            line += QLatin1Char(' ')
                    + QCryptographicHash::hash(readFile(info.filePath()), QCryptographicHash::Sha256).toHex();
        state << line;
    }
    // The iterator's order is not defined, so sorting makes two snapshots of the same tree compare
    // equal.
    state.sort();
    return state;
}

// An installed tree as the package lays it out, under <prefix>.
struct InstalledTree
{
    explicit InstalledTree(const QString &prefix)
        : prefix(prefix)
    {
        const QString modules = prefix + QStringLiteral("/share/k3config/modules/");
        const QString seed = prefix + QStringLiteral("/share/k3config/seed/");
        // The && chain stops at the first failure, leaving ok false. The update link is relative:
        // from share/k3config/modules, three levels up reach the prefix, then
        // libexec/k3config/update. It therefore still resolves after the whole prefix is renamed,
        // as installMoved does.
        ok = QDir().mkpath(prefix + QStringLiteral("/bin"))
             && writeFile(modules + QStringLiteral("setting/HWDef.bin"), "[common]\nmaxProfile=2\n")
             && writeFile(modules + QStringLiteral("setting/pD.bin"), "[color]\nledType=1\n")
             && writeFile(modules + QStringLiteral("setting/apConfigD.bin"), "[common]\ntotal=0\n")
             && writeFile(modules + QStringLiteral("i18n/lang_031000.ini"), "[font]\ntotal=0\n")
             && writeFile(modules + QStringLiteral("img/skin1/background.png"), "png")
             && writeFile(prefix + QStringLiteral("/libexec/k3config/update/UX318.exe"), "#!/bin/sh\n")
             && QFile::link(QStringLiteral("../../../libexec/k3config/update"), modules + QStringLiteral("update"))
             && writeFile(seed + QStringLiteral("setting/apConfig.bin"), "[common]\ntotal=0\n")
             && writeFile(seed + QStringLiteral("setting/p1.bin"), "[color]\nledType=1\n")
             && writeFile(seed + QStringLiteral("setting/p2.bin"), "[color]\nledType=1\n")
             && writeFile(seed + QStringLiteral("macro/Macro. 001.bin"), "[config]\nindex=0\n")
             && writeFile(seed + QStringLiteral("macro/Macro. 002.bin"), "[config]\nindex=1\n");
        // As installed by root: the user may not write any of it.
        QDirIterator it(prefix, QDir::Files, QDirIterator::Subdirectories);
        // Only files are made read-only, so the folders stay writable and init can still remove
        // the tree. The return of setPermissions is not checked.
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // Both paths are derived from prefix on each call, so changing prefix on a copy moves them
    // too.
    QString bin() const { return prefix + QStringLiteral("/bin"); }
    QString shipped() const { return prefix + QStringLiteral("/share/k3config/modules"); }
    QString prefix;
    bool ok = false;
};

} // namespace

class TestPaths : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // The user's modules folder under XDG_DATA_HOME, which init points at home inside the
    // temporary folder.
    QString user() const { return dir.filePath(QStringLiteral("home/k3config/modules")); }

private slots:
    // Runs before every test function and every data row. It empties the temporary folder but
    // keeps its path, so each case starts with no user folder and no installed tree.
    void init()
    {
        QVERIFY(dir.isValid());
        QDir(dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir.path()));
        // Set here, so k3paths::userFolder resolves to home/k3config inside the temporary folder,
        // as checked at the line comparing userFolder.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("home")).toLocal8Bit());
    }

    void locate_data()
    {
        QTest::addColumn<bool>("modulesBeside");
        QTest::addColumn<bool>("installedData");
        QTest::addColumn<bool>("installed");
        QTest::newRow("build tree or portable copy") << true << false << false;
        QTest::newRow("installed") << false << true << true;
        // With data both beside the binary and installed, the folder beside the binary is chosen
        // and the layout is not installed.
        QTest::newRow("a modules folder beside wins") << true << true << false;
        QTest::newRow("no data anywhere") << false << false << false;
    }
    void locate()
    {
        QFETCH(bool, modulesBeside);
        QFETCH(bool, installedData);
        QFETCH(bool, installed);
        // The binary folder is usr/bin, so InstalledTree(usr) places its own bin at this same
        // path.
        const QString bin = dir.filePath(QStringLiteral("usr/bin"));
        QVERIFY(QDir().mkpath(bin));
        if (modulesBeside)
            QVERIFY(QDir().mkpath(bin + QStringLiteral("/modules/setting")));
        if (installedData)
            QVERIFY(InstalledTree(dir.filePath(QStringLiteral("usr"))).ok);
        const k3paths::Layout layout = k3paths::locate(bin);
        QCOMPARE(layout.installed, installed);
        // Installed, the program runs from the user's folder; otherwise it runs from the binary's
        // folder itself.
        QCOMPARE(layout.runtimeFolder, installed ? k3paths::userFolder() : bin);
        QCOMPARE(k3paths::userFolder(), dir.filePath(QStringLiteral("home/k3config")));
        if (installed) {
            QCOMPARE(layout.shippedModules, dir.filePath(QStringLiteral("usr/share/k3config/modules")));
            QCOMPARE(layout.seedModules, dir.filePath(QStringLiteral("usr/share/k3config/seed")));
        }
        // A folder that does not exist also gives an empty list, so this proves locate neither
        // created nor filled the user folder.
        QVERIFY(treeState(k3paths::userFolder()).isEmpty());   // locating writes nothing
    }

    // First start: the user's files are copies the user may write, everything
    // else leads to the shipped data, and the shipped data stays as it was.
    void firstStart()
    {
        const InstalledTree tree(dir.filePath(QStringLiteral("usr")));
        QVERIFY(tree.ok);
        // The snapshot holds hashes and link targets, so any write, permission-driven copy over or
        // replaced link in the shipped tree shows as a difference.
        const QStringList before = treeState(tree.prefix);
        QString error;
        QVERIFY2(k3paths::prepareUserFolder(k3paths::locate(tree.bin()), &error), qPrintable(error));
        QCOMPARE(treeState(tree.prefix), before);

        // The seed copies are read-only, yet these must end up real, writable files, so
        // preparation cannot just copy the permissions over.
        for (const char *file : {"setting/apConfig.bin", "setting/p1.bin", "setting/p2.bin",
                                 "macro/Macro. 001.bin", "macro/Macro. 002.bin"}) {
            const QFileInfo info(user() + QLatin1Char('/') + QLatin1String(file));
            QVERIFY2(info.isFile() && !info.isSymLink() && info.isWritable(), file);
        }
        // Whole folders (i18n, img, update) are linked, while inside setting only the default
        // files are links beside the user's copies.
        for (const char *entry : {"setting/HWDef.bin", "setting/pD.bin", "setting/apConfigD.bin", "i18n",
                                  "img", "update"}) {
            const QFileInfo info(user() + QLatin1Char('/') + QLatin1String(entry));
            QVERIFY2(info.isSymLink(), entry);
            QCOMPARE(info.symLinkTarget(), tree.shipped() + QLatin1Char('/') + QLatin1String(entry));
        }
        // The paths the program uses, from the user's folder.
        QCOMPARE(readFile(user() + QStringLiteral("/setting/HWDef.bin")), QByteArray("[common]\nmaxProfile=2\n"));
        // Resolved through two links: the user's update link to the shipped one, and that relative
        // link to libexec.
        QVERIFY(QFileInfo::exists(user() + QStringLiteral("/update/UX318.exe")));
        QVERIFY(QFileInfo::exists(user() + QStringLiteral("/img/skin1/background.png")));
        // Six entries: three seeded copies and three links to shipped defaults, and nothing else.
        QCOMPARE(QDir(user() + QStringLiteral("/setting")).entryList(QDir::Files | QDir::System).size(), 6);
    }

    // Later starts never replace what the user has; only what is missing comes back.
    void laterStartKeepsUserFiles()
    {
        const InstalledTree tree(dir.filePath(QStringLiteral("usr")));
        QVERIFY(tree.ok);
        const k3paths::Layout layout = k3paths::locate(tree.bin());
        QVERIFY(k3paths::prepareUserFolder(layout));
        // This succeeds only because the first preparation gave a writable copy.
        QVERIFY(writeFile(user() + QStringLiteral("/setting/apConfig.bin"), "[common]\ntotal=3\n"));
        QVERIFY(QFile::remove(user() + QStringLiteral("/setting/p2.bin")));
        QVERIFY(QFile::rename(user() + QStringLiteral("/macro/Macro. 001.bin"), user() + QStringLiteral("/macro/Mine.bin")));
        QVERIFY(QFile::remove(user() + QStringLiteral("/macro/Macro. 002.bin")));
        // The user's own language folder in place of the link.
        QVERIFY(QFile::remove(user() + QStringLiteral("/i18n")));
        QVERIFY(writeFile(user() + QStringLiteral("/i18n/lang_042000.ini"), "[font]\ntotal=0\n"));

        QVERIFY(k3paths::prepareUserFolder(layout));
        QCOMPARE(readFile(user() + QStringLiteral("/setting/apConfig.bin")), QByteArray("[common]\ntotal=3\n"));
        // The deleted p2.bin is missing, so it is seeded again.
        QVERIFY(QFileInfo(user() + QStringLiteral("/setting/p2.bin")).isFile());
        // A renamed macro keeps its slot: no empty twin comes back beside it.
        QCOMPARE(QDir(user() + QStringLiteral("/macro")).entryList(QDir::Files), QStringList{"Mine.bin"});
        QVERIFY(!QFileInfo(user() + QStringLiteral("/i18n")).isSymLink());
        QCOMPARE(QDir(user() + QStringLiteral("/i18n")).entryList(QDir::Files), QStringList{"lang_042000.ini"});

        // With no macro left, the empty ones are seeded again.
        QVERIFY(QFile::remove(user() + QStringLiteral("/macro/Mine.bin")));
        QVERIFY(k3paths::prepareUserFolder(layout));
        // Two files: both seed macros come back once the folder has no files.
        QCOMPARE(QDir(user() + QStringLiteral("/macro")).entryList(QDir::Files).size(), 2);
    }

    // The install moved (another prefix, an unpacked package): the links follow it.
    void installMoved()
    {
        const InstalledTree first(dir.filePath(QStringLiteral("old")));
        QVERIFY(first.ok);
        QVERIFY(k3paths::prepareUserFolder(k3paths::locate(first.bin())));
        QVERIFY(writeFile(user() + QStringLiteral("/setting/p1.bin"), "mine"));
        // After the rename, every link into old points at nothing until preparation runs again.
        QVERIFY(QDir().rename(first.prefix, dir.filePath(QStringLiteral("new"))));
        // A copy with a new prefix; bin and shipped follow from it.
        InstalledTree moved = first;
        moved.prefix = dir.filePath(QStringLiteral("new"));
        QVERIFY(k3paths::prepareUserFolder(k3paths::locate(moved.bin())));
        QCOMPARE(QFileInfo(user() + QStringLiteral("/i18n")).symLinkTarget(), moved.shipped() + QStringLiteral("/i18n"));
        QCOMPARE(QFileInfo(user() + QStringLiteral("/setting/pD.bin")).symLinkTarget(),
                 moved.shipped() + QStringLiteral("/setting/pD.bin"));
        QVERIFY(QFileInfo::exists(user() + QStringLiteral("/update/UX318.exe")));
        QCOMPARE(readFile(user() + QStringLiteral("/setting/p1.bin")), QByteArray("mine"));
    }

    void userFolderUnusable()
    {
        const InstalledTree tree(dir.filePath(QStringLiteral("usr")));
        QVERIFY(tree.ok);
        // A file where home should be, so the user folder cannot be made beneath it.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("home")), "a file, not a folder"));
        QString error;
        QVERIFY(!k3paths::prepareUserFolder(k3paths::locate(tree.bin()), &error));
        QVERIFY(error.contains(QStringLiteral("cannot create")));
    }

    // This test program lies in the build's bin folder, beside the staged modules.
    void enterFromBuildTree()
    {
        // Uses the running test binary's folder. It relies on the build staging modules beside it,
        // and it changes the current directory, as the next lines check.
        const k3paths::Layout layout = k3paths::enterRuntimeFolder();
        QVERIFY(!layout.installed);
        QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
        QVERIFY(QFileInfo::exists(QStringLiteral("./modules/setting/HWDef.bin")));
    }
};

// Creates a QCoreApplication without a GUI, which applicationDirPath needs.
QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
