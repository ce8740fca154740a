// The device's bookkeeping: the call log, injected faults, handle checks and
// plugging. The keyboard's own behaviour is in keyboard.cpp.

#include "device.h"

#include <dlfcn.h>

#include <cstdlib>

namespace k3sim {
// The command path for the command interface and the event path for the event interface; neither
// begins with "/dev/" or "/sys/", the prefixes openInterface refuses.
const char *const kCommandPath = "k3sim:04d9:a1cd:ff01";
const char *const kEventPath = "k3sim:04d9:a1cd:ff02";
} // namespace k3sim

namespace k3sim::internal {

// Only usage 1 on page 0xFF01 (command) or 0xFF02 (event) gets a role; any other pair is Other,
// which the report calls reject.
Role roleOf(uint16_t usagePage, uint16_t usage)
{
    if (usagePage == 0xFF01 && usage == 1)
        return Role::Command;
    if (usagePage == 0xFF02 && usage == 1)
        return Role::Event;
    return Role::Other;
}

// The command interface comes first, so hid_enumerate numbers it 0 and the event interface 1.
std::vector<Interface> defaultInterfaces()
{
    Interface cmd;
    cmd.path = k3sim::kCommandPath;
    cmd.usagePage = 0xFF01;
    cmd.usage = 1;
    Interface ev;
    ev.path = k3sim::kEventPath;
    ev.usagePage = 0xFF02;
    ev.usage = 1;
    return {cmd, ev};
}

// Two lowercase digits per byte, high nibble first; e.g. {0x0A, 0xFF} gives "0aff", or "0a ff"
// with spaced.
std::string hex(const uint8_t *data, size_t n, bool spaced)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (spaced && i)
            s += ' ';
        s += digits[data[i] >> 4];
        s += digits[data[i] & 15];
    }
    return s;
}

// Always two uppercase digits, so 7 gives "0x07"; the eight-byte buffer holds the five characters
// and the terminator.
std::string byteText(uint8_t b)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", b);
    return buf;
}

// Two uppercase digits and an H, so 7 gives "07H".
std::string codeText(uint8_t code)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02XH", code);
    return buf;
}

// Each char becomes one wide char on its own; nothing is decoded from UTF-8.
std::wstring widen(const std::string &s)
{
    return std::wstring(s.begin(), s.end());
}

// Per thread, so a handle-less failure on one thread does not change what hid_error(nullptr) tells
// another.
thread_local std::wstring tGlobalError = L"Success";

// Told of every plug and unplug, as the operating system tells of device changes.
std::atomic<void (*)(void *)> plugListener{nullptr};
std::atomic<void *> plugListenerContext{nullptr};

// Does nothing while no listener is set.
void notifyPlugListener()
{
    if (auto listener = plugListener.load())
        listener(plugListenerContext.load());
}

// Made on the heap and never deleted, so no static destructor runs at exit.
Sim &S = *new Sim;

namespace {

void guardAgainstRealLibrary()
{
    // Linked in place of hidapi, this library must be the only one: a real
    // hidapi in the same process could reach a real keyboard.
    void *other = dlsym(RTLD_NEXT, "hid_open_path");
    // RTLD_NEXT finds the next definition after this library; one that is not our own
    // hid_open_path means another hidapi is loaded.
    if (other && other != reinterpret_cast<void *>(&hid_open_path)) {
        std::fprintf(stderr, "k3sim: a real hidapi library is loaded in this process; stopping\n");
        std::abort();
    }
}

} // namespace

// The first call from any thread runs the guard and the environment setup; other callers wait for
// it, and later calls return at once.
void ensureInit()
{
    std::call_once(S.once, [] {
        guardAgainstRealLibrary();
        std::lock_guard<std::mutex> lk(S.m);
        S.applyEnvironment();
    });
}

namespace {

// Log fields are separated by spaces and calls by lines, so "a b" becomes "a%20b" and a line break
// becomes '?'.
std::string escapePath(const std::string &p)
{
    std::string s;
    for (char c : p) {
        if (c == ' ')
            s += "%20";
        else if (c == '\n' || c == '\r')
            s += '?';
        else
            s += c;
    }
    return s;
}

} // namespace

// The error text is the note if any, else "failed" for a negative result or "Success"; it goes to
// the handle when the handle is still open, else to the calling thread.
void Sim::record(Call &c, hid_device *dev, int result)
{
    c.e.result = result;
    if (c.e.error)
        ++errors;
    const std::wstring why = c.e.note.empty() ? (result < 0 ? L"failed" : L"Success") : widen(c.e.note);
    if (dev && handles.count(dev))
        dev->error = why;
    else
        tGlobalError = why;
    if (logFile) {
        std::string line = c.e.call + " " + (c.e.path.empty() ? "-" : escapePath(c.e.path)) + " "
                           + std::to_string(c.e.length) + " " + std::to_string(result) + " "
                           + (c.e.bytes.empty() ? "-" : hex(c.e.bytes.data(), c.e.bytes.size()));
        if (c.e.error)
            line += " ERROR " + c.e.note;
        else if (!c.e.note.empty())
            line += " NOTE " + c.e.note;
        std::fprintf(logFile, "%s\n", line.c_str());
        // Flushed per line so the log survives an abort.
        std::fflush(logFile);
    }
    // The entry is moved out, so the Call must not be used after this.
    log.push_back(std::move(c.e));
    if (log.size() > kLogCap)
        log.pop_front();
}

// The first fault with the same call name and either no path or the same path applies; with skip
// 2, two such calls pass, the third fails, and the fault is removed.
bool Sim::injectedFault(Call &c, const std::string &path)
{
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (it->call != c.e.call || (!it->path.empty() && it->path != path))
            continue;
        if (it->skip > 0) {
            --it->skip;
            return false;
        }
        faults.erase(it);
        c.note("injected failure");
        tx.faulted = true;
        return true;
    }
    return false;
}

// An unknown handle is counted as the host's error; a handle from before an unplug gets only a
// note.
int Sim::checkHandle(Call &c, hid_device *dev)
{
    if (!dev || !handles.count(dev)) {
        c.error("call on a handle that is not open");
        return -1;
    }
    c.e.path = dev->path;
    if (!alive(dev)) {
        c.note("device unplugged");
        return -1;
    }
    return 0;
}

// Opened at generation 1, an unplug makes it 2 and a plug 3, so the handle stays dead after
// replugging.
bool Sim::alive(hid_device *dev) const
{
    return plugged && dev->generation == generation;
}

// Pending events and the transaction are dropped, and waiting readers wake to find their handles
// dead.
void Sim::unplug()
{
    plugged = false;
    ++generation;
    tx = Transaction();
    for (hid_device *h : handles)
        h->events.clear();
    cv.notify_all();
}

// Plugging an already plugged device keeps the generation, so open handles stay alive.
void Sim::plug()
{
    if (plugged)
        return;
    plugged = true;
    ++generation;
    cv.notify_all();
}

} // namespace k3sim::internal
