// Macro files: a file the user imports into a macro (importFrom, the ".mc"
// export format), read back as the macro page reads it (load, loadConfig),
// encoded for a keyboard slot, and the store's start-up pass (init) over it.
#include "fuzzsupport.h"
#include "hardwaredef.h"
#include "macroencoding.h"
#include "macrostore.h"

#include <set>

namespace {

constexpr int kSlots = 4;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::absoluteArguments(argc, argv);
    fuzz::Runtime::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::Runtime &rt = fuzz::Runtime::get();
    static MacroStore store(rt.path(QStringLiteral("macro")));
    static const QMap<QString, uchar> table = datafiles::readKeyNameTable(rt.path(datafiles::kKeyCodeFile));
    if (store.names().isEmpty())
        store.init(kSlots);

    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString source = rt.path(QStringLiteral("import/macro.mc"));
    fuzz::writeFile(source, bytes);
    (void)MacroStore::isMacroFile(source);
    const QStringList fromSource = MacroStore::loadFile(source);
    K3_FUZZ_CHECK(fromSource.size() <= MacroStore::kMaxSteps);

    const QString name = store.names().first().chopped(4);
    const int slot = store.loadConfig(name).value(0).toInt();
    K3_FUZZ_CHECK(store.importFrom(name, source));
    // The macro keeps the keyboard slot its keys play, whatever the file names.
    K3_FUZZ_CHECK(store.loadConfig(name).value(0).toInt() == slot);
    // The macro page shows the imported steps, not those the file held before.
    const QStringList steps = store.load(name);
    K3_FUZZ_CHECK(steps == fromSource);
    const QVariantList config = store.loadConfig(name);
    K3_FUZZ_CHECK(config.size() == 2);
    (void)config.at(0).toInt();
    (void)config.at(1).toInt();

    // Sent to a keyboard slot as the view does it.
    const QList<uchar> stream = macroIncode(steps, table);
    MacroSlotBuffer buffer{};
    (void)fillMacroSlot(stream, buffer);

    // The start-up pass keeps exactly one macro per keyboard slot.
    store.init(kSlots);
    const QStringList names = store.names();
    K3_FUZZ_CHECK(names.size() == kSlots);
    std::set<int> taken;
    for (const QString &file : names) {
        const int index = store.loadConfig(file.chopped(4)).value(0).toInt();
        K3_FUZZ_CHECK(index >= 0 && index < kSlots);
        taken.insert(index);
    }
    K3_FUZZ_CHECK(int(taken.size()) == kSlots);
    QFile::remove(source);
    return 0;
}
