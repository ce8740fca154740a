// The profile files: one settings object per keyboard profile, and import,
// export and reset of their files.
#include "myqquickview.h"
#include "filecopy.h"
#include "inireader.h"
#include "viewfiles.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char kDefaultProfilePath[] = "./modules/setting/pD.bin";

} // namespace

QString myQQuickView::profilePath(int index)
{
    return QStringLiteral("./modules/setting/p") + QString::number(index + 1) + QStringLiteral(".bin");
}

void myQQuickView::openProfiles()
{
    for (int i = 0; i < maxProfile; ++i)
        profiles.append(openSettings(profilePath(i)));
}

// A missing profile file (a fresh folder, a deleted file) starts as a copy of the
// default profile at its first store, so it is complete instead of holding that
// one value. The settings object reads the copy on sync and keeps any pending
// store on top of it.
QSettings *myQQuickView::profileForStore(int index)
{
    QSettings *profile = profiles.value(index);
    if (profile && !QFileInfo::exists(profile->fileName())
        && datafiles::copyReplacing(QString::fromLatin1(kDefaultProfilePath), profile->fileName()))
        profile->sync();
    return profile;
}

// Pending stores of the old object are written to the old file first, so that
// nothing of it can reach the new file later; the old object then goes without
// writing. When the copy fails, the old file and object stay.
bool myQQuickView::replaceProfile(int position, const QString &source)
{
    if (position < 0 || position >= profiles.size())
        return false;
    QSettings *old = profiles.at(position);
    const QString path = old->fileName();
    old->sync();
    if (!datafiles::copyReplacing(source, path))
        return false;
    delete old;
    profiles[position] = openSettings(path);
    return true;
}

void myQQuickView::loadProfile(int profile)
{
    if (profile < 0 || profile >= profiles.size())
        return;
    const QString source = viewfiles::Dialogs::openFile(this, viewfiles::openFileCaption(msgStrings),
                                                        viewfiles::startFolder(QStandardPaths::DesktopLocation),
                                                        viewfiles::profileFileFilter(msgStrings));
    if (source.isEmpty())
        return;
    replaceProfile(profile, source);
}

void myQQuickView::saveProfile(int profile)
{
    if (profile < 0 || profile >= profiles.size())
        return;
    const QString target = viewfiles::Dialogs::saveFile(this, viewfiles::saveFileCaption(msgStrings),
                                                        viewfiles::startFolder(QStandardPaths::DesktopLocation),
                                                        viewfiles::profileFileFilter(msgStrings));
    if (target.isEmpty())
        return;
    // The export is a copy of the file on disk; write what is still pending first.
    profiles.at(profile)->sync();
    datafiles::copyReplacing(profilePath(profile), target);
}

void myQQuickView::resetProfile(int profile)
{
    replaceProfile(profile, QString::fromLatin1(kDefaultProfilePath));
}

QVariant myQQuickView::loadDefaultProfile(QString key)
{
    return datafiles::IniReader(QString::fromLatin1(kDefaultProfilePath)).value(key);
}
