// The rules of profiles that follow the application in front: any file the
// user (or a tool) left. What it yields holds only rules that can be written
// and read back unchanged, and the program's matching takes any window name.
#include "fuzzsupport.h"
#include "rules.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::absoluteArguments(argc, argv);
    fuzz::Runtime::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::Runtime &rt = fuzz::Runtime::get();
    const QString path = autoprofile::rulesPath(rt.root());
    fuzz::writeFile(path, fuzz::bytesOf(data, size));

    QStringList warnings;
    const autoprofile::Rules rules = autoprofile::load(path, &warnings);
    for (const autoprofile::Rule &r : rules.rules) {
        K3_FUZZ_CHECK(autoprofile::isValidApplication(r.application));
        K3_FUZZ_CHECK(r.profile >= 0 && r.profile < autoprofile::kMaxProfiles);
        K3_FUZZ_CHECK(rules.find(r.application) >= 0);
    }
    if (rules.noMatch)
        K3_FUZZ_CHECK(*rules.noMatch >= 0 && *rules.noMatch < autoprofile::kMaxProfiles);

    // What is written is read back the same, without a warning.
    QStringList again;
    K3_FUZZ_CHECK(autoprofile::parse(rules.toText(), &again) == rules);
    K3_FUZZ_CHECK(again.isEmpty());

    // Any window name: a rule's profile, the no-match choice, or none.
    const QString name = QString::fromUtf8(fuzz::bytesOf(data, size).left(64));
    const std::optional<int> profile = rules.profileFor({name, name.toUpper()});
    K3_FUZZ_CHECK(!profile || (*profile >= 0 && *profile < autoprofile::kMaxProfiles));
    return 0;
}
