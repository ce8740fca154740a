#include "inputhook.h"

#include "capturecore.h"
#include "inputsource.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcInput, "k3.input")

// One capture per process, as the platform hooks are.
std::unique_ptr<InputSource> activeSource;
} // namespace

InputHook::~InputHook()
{
    uninstall();
}

bool InputHook::install(bool flag)
{
    nonUsBackslash = flag;
    capture::fillTables(nonUsBackslash);
    if (activeSource)
        uninstall();
    activeSource = startInputSource(capture);
    if (!activeSource) {
        qCInfo(lcInput) << "no input capture source available; running without capture";
        return false;
    }
    qCInfo(lcInput) << "input capture from" << activeSource->name();
    return true;
}

bool InputHook::parseCapture(const QString &text, Capture *result)
{
    static const struct { const char *name; Capture value; } kNames[] = {
        {"auto", Capture::Auto}, {"window", Capture::Window}, {"global", Capture::Global}};
    for (const auto &n : kNames) {
        if (text == QLatin1String(n.name)) {
            *result = n.value;
            return true;
        }
    }
    return false;
}

void InputHook::setKeyboardCallback(KeyboardHookCallback callback, void *context)
{
    capture::setKeyboardCallback(callback, context);
}

void InputHook::setMouseCallback(MouseHookCallback callback, void *context)
{
    capture::setMouseCallback(callback, context);
}

void InputHook::uninstall()
{
    if (activeSource) {
        activeSource->stop();
        activeSource.reset();
    }
}

const char *InputHook::sourceName()
{
    return activeSource ? activeSource->name() : "none";
}
