#pragma once

// The view, made once over the private runtime folder and reused by every input.
// It has no device link: the readers never need one.

#include "fuzzsupport.h"
#include "myqquickview.h"
#include "viewfiles.h"

namespace fuzz {

inline myQQuickView &view()
{
    static myQQuickView *instance = [] {
        Runtime::get();
        // The constructor reads the shipped hardware definition and opens the
        // configuration and the profiles, all in the runtime folder.
        return new myQQuickView;
    }();
    return *instance;
}

// The file dialogs answer with the path set here; the warning box shows nothing.
struct Dialogs
{
    static inline QString next;
    static QString file(QWidget *, const QString &, const QString &, const QString &) { return next; }
    static void warn(const QString &, const QString &) {}
    static void install()
    {
        viewfiles::Dialogs::openFile = &file;
        viewfiles::Dialogs::saveFile = &file;
        viewfiles::Dialogs::warning = &warn;
    }
};

} // namespace fuzz

// The view is made before the first input, so that its start-up is neither
// timed nor counted as coverage of an input.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::absoluteArguments(argc, argv);
    fuzz::view();
    fuzz::Dialogs::install();
    return 0;
}
