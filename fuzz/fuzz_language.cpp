// Language files (i18n/lang_<6 digits>.ini): the language menu built from the
// file names and the texts read from one. The first six bytes of the input
// choose the file's code (digits as they are, other bytes modulo 10), the rest is its content.
#include "fuzzview.h"
#include "inireader.h"
#include "macroencoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    myQQuickView &v = fuzz::view();
    const fuzz::Runtime &rt = fuzz::Runtime::get();
    QString code;
    size_t used = 0;
    for (; used < 6 && used < size; ++used) {
        const uint8_t c = data[used];
        code += QChar(u'0' + (c >= '0' && c <= '9' ? c - '0' : c % 10));
    }
    code = code.leftJustified(6, u'0');
    const QString path = rt.path(QStringLiteral("i18n/lang_") + code + QStringLiteral(".ini"));
    fuzz::writeFile(path, fuzz::bytesOf(data + used, size - used));

    // Display name -> code; the menu offers every file's code.
    const QVariantMap menu = v.chkLanguages();
    K3_FUZZ_CHECK(menu.size() == 1);
    K3_FUZZ_CHECK(menu.first().toString() == code);
    K3_FUZZ_CHECK(!menu.firstKey().isEmpty());

    // [font family, strings 1..total]; the pages index it by string number.
    const QStringList strings = v.getGlobalStrings(code);
    const int total = datafiles::IniReader(path).count(QStringLiteral("font/total"));
    K3_FUZZ_CHECK(strings.size() == 1 + total);
    K3_FUZZ_CHECK(v.msgStrings.size() == 19);
    const MacroWarningText warning = macroTooLongWarning(v.msgStrings);
    K3_FUZZ_CHECK(!warning.title.isEmpty() && !warning.text.isEmpty());

    QFile::remove(path);
    return 0;
}
