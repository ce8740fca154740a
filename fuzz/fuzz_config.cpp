// The application configuration: the default (setting/apConfigD.bin) copied
// over setting/apConfig.bin by the settings page's reset, then read back as the
// pages read it.
#include "fuzzview.h"
#include "inireader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    myQQuickView &v = fuzz::view();
    const fuzz::Runtime &rt = fuzz::Runtime::get();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString defaults = rt.path(QStringLiteral("setting/apConfigD.bin"));
    fuzz::writeFile(defaults, bytes);

    v.resetApconfig();
    K3_FUZZ_CHECK(v.apConfig != nullptr);
    K3_FUZZ_CHECK(fuzz::readFile(v.apConfig->fileName()) == bytes);

    const datafiles::IniReader file(defaults);
    const QVariantList config = v.loadApConfig();
    K3_FUZZ_CHECK(config.size() == file.count(QStringLiteral("common/total")));
    // The settings page takes its values by position.
    for (int i = 0; i < config.size(); ++i) {
        (void)config.at(i).toInt();
        (void)config.at(i).toString();
    }
    for (int i = 0; i < 40; ++i)
        K3_FUZZ_CHECK(v.getGlobalData(QStringLiteral("common/") + QString::number(i))
                      == file.value(QStringLiteral("common/") + QString::number(i)));
    // The key page asks which macro sits on a matrix position.
    for (int m = 0; m < 128; m += 7)
        (void)v.getGlobalData(QStringLiteral("macro/") + QString::number(m)).toString();
    (void)v.getGlobalData(QString());
    return 0;
}
