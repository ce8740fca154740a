// Profiles: a profile file the user imports (loadProfile, through the file
// dialog and replaceProfile) and the default profile (setting/pD.bin, copied
// by a reset and read by the pages' reset buttons), then everything the pages
// read from a profile.
#include "fuzzview.h"
#include "inireader.h"

namespace {

// What the pages read from the current profile, checked against a fresh read
// of the file that went into it.
void readProfile(myQQuickView &v, int position, const QString &source)
{
    v.curProfile = uchar(position);
    const datafiles::IniReader file(source);
    const QString group = QStringLiteral("keydefine") + QString::number(v.kbLayoutType) + QLatin1Char('/');
    for (int k = 0; k < 128; k += 3) {
        const QVariantList key = v.getKeydefine(k);
        // A stored pair as the file holds it; anything else is the key's default.
        const QVariantList stored = file.list(group + QString::number(k));
        bool lowOk = false, highOk = false;
        if (stored.size() >= 2) {
            stored.at(0).toInt(&lowOk);
            stored.at(1).toInt(&highOk);
        }
        K3_FUZZ_CHECK(lowOk && highOk ? key == stored : key.size() == 2);
        for (const QVariant &value : key)
            (void)value.toInt();
    }
    K3_FUZZ_CHECK(v.ui_88H_GetLEDType() == file.list(QStringLiteral("color/ledType")));
    K3_FUZZ_CHECK(v.ui_B0H_GetColor() == file.list(QStringLiteral("color/color")));
    for (uchar picture : {uchar(0), uchar(1), uchar(5)})
        K3_FUZZ_CHECK(v.ui_92H_GetUserPicture(picture).size() == 512);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    myQQuickView &v = fuzz::view();
    K3_FUZZ_CHECK(v.profiles.size() >= 2);
    const fuzz::Runtime &rt = fuzz::Runtime::get();
    const QByteArray bytes = fuzz::bytesOf(data, size);

    // Odd sizes go the import's way, even sizes the default's: each input is
    // parsed once by the view and once for the comparison, which sets the pace.
    if (size % 2) {
        // The import: the user picks a file anywhere.
        const QString imported = rt.path(QStringLiteral("import/profile.pf"));
        fuzz::writeFile(imported, bytes);
        fuzz::Dialogs::next = imported;
        v.loadProfile(0);
        fuzz::Dialogs::next.clear();
        K3_FUZZ_CHECK(fuzz::readFile(v.profiles.at(0)->fileName()) == bytes);
        readProfile(v, 0, imported);
        QFile::remove(imported);
    } else {
        // The default profile: a reset copies it, the reset buttons read single keys.
        const QString defaults = rt.path(QStringLiteral("setting/pD.bin"));
        fuzz::writeFile(defaults, bytes);
        v.resetProfile(1);
        K3_FUZZ_CHECK(fuzz::readFile(v.profiles.at(1)->fileName()) == bytes);
        readProfile(v, 1, defaults);
        for (const char *key : {"color/color", "color/ledType", "keydefine1/5", "userPicture/0"})
            (void)datafiles::toList(v.loadDefaultProfile(QString::fromLatin1(key)));
    }
    return 0;
}
