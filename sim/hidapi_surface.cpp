// The hidapi C API: every hid_* function. Checks the handle, the interface and
// injected faults, waits where a real device would, and hands the reports to
// the keyboard (keyboard.cpp). Every call is logged.

#include "device.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <thread>

using namespace k3sim::internal;
using k3sim::Interface;

namespace {

// hid_read and hid_read_timeout; `ms` < 0 waits without limit.
int readReport(const char *name, hid_device *dev, unsigned char *data, size_t length, int ms)
{
    // Called before taking S.m, because the first call's setup takes S.m itself.
    ensureInit();
    std::unique_lock<std::mutex> lk(S.m);
    // The path stays empty until checkHandle fills it from the handle.
    Call c(name, std::string(), length);
    if (S.checkHandle(c, dev) < 0) {
        S.record(c, dev, -1);
        return -1;
    }
    if (!data || length == 0) {
        c.error("no buffer");
        S.record(c, dev, -1);
        return -1;
    }
    // Checked after the handle and the buffer, so a matching fault is used up only by a call that
    // would otherwise go on.
    if (S.injectedFault(c, dev->path)) {
        S.record(c, dev, -1);
        return -1;
    }

    // Event interface: waits until a report is queued, the handle is closed or the device is
    // unplugged; a time-out of 0 does not wait.
    if (dev->role == Role::Event) {
        auto ready = [&] { return !S.handles.count(dev) || !dev->events.empty() || !S.alive(dev); };
        if (ms < 0)
            S.cv.wait(lk, ready);
        else if (ms > 0)
            S.cv.wait_for(lk, std::chrono::milliseconds(ms), ready);
        // Such a handle has already been freed, so it is neither read nor logged.
        if (!S.handles.count(dev))
            return -1;   // closed by another thread meanwhile
        if (!S.alive(dev)) {
            c.note("device unplugged");
            S.record(c, dev, -1);
            return -1;
        }
        // A time-out with nothing queued gives 0, no report.
        if (dev->events.empty()) {
            S.record(c, dev, 0);
            return 0;
        }
        const EventReport r = dev->events.front();
        dev->events.pop_front();
        // A buffer shorter than the report gets only its first bytes; the rest is lost, since the
        // report was already taken off the queue.
        const size_t n = std::min(length, r.size());
        std::memcpy(data, r.data(), n);
        c.bytes(data, n);
        S.record(c, dev, int(n));
        return int(n);
    }

    if (dev->role != Role::Command) {
        c.error("interface sends no reports");
        S.record(c, dev, -1);
        return -1;
    }
    // Checked before any waiting so a bad read fails at once, and again below because the
    // transaction can change while the lock is released.
    if (const std::string fault = S.dataInFault(length); !fault.empty()) {
        c.error(fault);
        S.record(c, dev, -1);
        return -1;
    }
    // The answer delay and the stall happen without the lock.
    const int delay = S.delayMs;
    // With a 500 ms delay and ms 100, it sleeps 100 and returns 0 with the transaction faulted;
    // with ms 0 it does not sleep and returns 0 the same way; with ms -1 it sleeps the full 500.
    if (delay > 0) {
        const int wait = ms >= 0 ? std::min(ms, delay) : delay;
        lk.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        lk.lock();
        // Another thread may have closed the handle or unplugged the device during the sleep.
        if (!S.handles.count(dev))
            return -1;   // closed by another thread meanwhile
        if (S.checkHandle(c, dev) < 0) {
            S.record(c, dev, -1);
            return -1;
        }
        if (ms >= 0 && delay > ms) {
            S.tx.faulted = true;
            c.note("answer delayed beyond the time-out");
            S.record(c, dev, 0);
            return 0;
        }
    }
    // The generation is kept so that an unplug or plug ends the wait; checkHandle then reports the
    // dead handle.
    const uint64_t gen = S.generation;
    auto unstalled = [&] { return !S.stalled || S.generation != gen || !S.handles.count(dev); };
    if (ms < 0)
        S.cv.wait(lk, unstalled);
    else if (ms > 0)
        S.cv.wait_for(lk, std::chrono::milliseconds(ms), unstalled);
    if (!S.handles.count(dev))
        return -1;
    if (S.checkHandle(c, dev) < 0) {
        S.record(c, dev, -1);
        return -1;
    }
    // Reached only when the wait timed out: 0 bytes, and the transaction counts as broken off by
    // the simulation.
    if (S.stalled) {
        S.tx.faulted = true;
        c.note("stalled");
        S.record(c, dev, 0);
        return 0;
    }
    if (const std::string fault = S.dataInFault(length); !fault.empty()) {
        c.error(fault);
        S.record(c, dev, -1);
        return -1;
    }
    // The keyboard's answer is returned and logged as it is.
    const int r = S.dataIn(c, data, length);
    S.record(c, dev, r);
    return r;
}

// Opens one interface, or fails as hidapi on Linux does: null, with the reason in
// errno as the failed open(2) of the hidraw node left it (set by the caller once
// the lock is released).
hid_device *openInterface(const Interface *iface, const std::string &path, Call &c, int &err)
{
    // err follows each exit: an injected fault or a real device path gives EIO, unplugged or
    // unknown ENOENT, denied EACCES, a counted failure EIO, success 0.
    err = EIO;
    if (S.injectedFault(c, path))
        return nullptr;
    // An error, not a note, so it counts as the host's fault.
    if (path.rfind("/dev/", 0) == 0 || path.rfind("/sys/", 0) == 0) {
        c.error("refused to open a real device path");
        return nullptr;
    }
    err = ENOENT;
    if (!S.plugged) {
        c.note("device unplugged");
        return nullptr;
    }
    if (!iface) {
        c.note("no such interface");
        return nullptr;
    }
    // A refused or failed open breaks off the transaction in progress: what the
    // host leaves unfinished then is no fault of its own.
    if (S.openDenied) {
        err = EACCES;
        c.note("permission denied");
        S.tx.faulted = true;
        return nullptr;
    }
    err = EIO;
    // With failOpens 2, the next two opens that get this far fail.
    if (S.failOpens > 0) {
        --S.failOpens;
        c.note("injected open failure");
        S.tx.faulted = true;
        return nullptr;
    }
    err = 0;
    // The handle is tied to the current generation and registered; only hid_close frees it.
    auto *dev = new hid_device;
    dev->path = iface->path;
    dev->iface = *iface;
    dev->role = roleOf(iface->usagePage, iface->usage);
    dev->generation = S.generation;
    S.handles.insert(dev);
    return dev;
}

// Allocated with malloc so that freeInfo can release it with free; the count includes the
// terminator, and a failed allocation gives null.
wchar_t *wdup(const wchar_t *s)
{
    const size_t n = std::wcslen(s) + 1;
    auto *p = static_cast<wchar_t *>(std::malloc(n * sizeof(wchar_t)));
    if (p)
        std::wmemcpy(p, s, n);
    return p;
}

// calloc leaves next and every unset field zero; the strings belong to the entry and freeInfo
// releases them.
hid_device_info *makeInfo(const Interface &i, int number)
{
    auto *info = static_cast<hid_device_info *>(std::calloc(1, sizeof(hid_device_info)));
    if (!info)
        return nullptr;
    info->path = strdup(i.path.c_str());
    info->vendor_id = i.vid;
    info->product_id = i.pid;
    info->serial_number = wdup(kSerial);
    info->release_number = S.firmware;
    info->manufacturer_string = wdup(kManufacturer);
    info->product_string = wdup(kProduct);
    info->usage_page = i.usagePage;
    info->usage = i.usage;
    info->interface_number = number;
    info->bus_type = HID_API_BUS_USB;
    return info;
}

void freeInfo(hid_device_info *info)
{
    std::free(info->path);
    std::free(info->serial_number);
    std::free(info->manufacturer_string);
    std::free(info->product_string);
    std::free(info);
}

// Shared by the three string getters; checks run in order handle, buffer, fault; at most maxlen
// wide chars are copied with the last forced to a terminator, so maxlen 4 with L"k3sim" gives
// L"k3s".
int deviceString(const char *name, hid_device *dev, wchar_t *string, size_t maxlen, const wchar_t *value)
{
    ensureInit();
    std::lock_guard<std::mutex> lk(S.m);
    Call c(name, std::string(), maxlen);
    int r = S.checkHandle(c, dev);
    if (r == 0 && (!string || maxlen == 0)) {
        c.error("no buffer");
        r = -1;
    }
    if (r == 0 && S.injectedFault(c, dev->path))
        r = -1;
    if (r == 0) {
        std::wcsncpy(string, value, maxlen);
        string[maxlen - 1] = L'\0';
    }
    S.record(c, dev, r);
    return r;
}

} // namespace

extern "C" {

// Fails only through an injected fault with no path; being unplugged does not matter.
int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    ensureInit();
    std::lock_guard<std::mutex> lk(S.m);
    Call c("hid_init", std::string(), 0);
    const int r = S.injectedFault(c, std::string()) ? -1 : 0;
    S.record(c, nullptr, r);
    return r;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    ensureInit();
    std::lock_guard<std::mutex> lk(S.m);
    Call c("hid_exit", std::string(), 0);
    S.record(c, nullptr, 0);
    return 0;
}

// The filter is logged as four bytes, vendor then product, high byte first: 0x1234, 0x5678 gives
// 12 34 56 78; a zero id matches any interface.
struct hid_device_info HID_API_EXPORT *HID_API_CALL hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    ensureInit();
    std::lock_guard<std::mutex> lk(S.m);
    Call c("hid_enumerate", std::string(), 0);
    const uint8_t ids[4] = {uint8_t(vendor_id >> 8), uint8_t(vendor_id), uint8_t(product_id >> 8),
                            uint8_t(product_id)};
    c.bytes(ids, 4);
    hid_device_info *head = nullptr;
    hid_device_info **tail = &head;
    int count = 0;
    // An injected fault or an unplugged device gives an empty list, logged with count 0.
    if (!S.injectedFault(c, std::string()) && S.plugged) {
        int number = 0;
        for (const Interface &i : S.interfaces) {
            // The number is the interface's place in the whole list, so filtered-out entries do
            // not renumber the rest.
            const int n = number++;
            if ((vendor_id && vendor_id != i.vid) || (product_id && product_id != i.pid))
                continue;
            // An entry that cannot be allocated is left out and the list goes on.
            if (hid_device_info *info = makeInfo(i, n)) {
                *tail = info;
                // tail points at the last next field, so the entries keep the interface order.
                tail = &info->next;
                ++count;
            }
        }
    }
    S.record(c, nullptr, count);
    return head;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info *devs)
{
    ensureInit();
    {
        // Logged before freeing; the freeing needs no lock, as it touches only the list's own
        // memory. A null list is logged and frees nothing.
        std::lock_guard<std::mutex> lk(S.m);
        Call c("hid_free_enumeration", std::string(), 0);
        S.record(c, nullptr, 0);
    }
    while (devs) {
        hid_device_info *next = devs->next;
        freeInfo(devs);
        devs = next;
    }
}

HID_API_EXPORT hid_device *HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                 const wchar_t *serial_number)
{
    ensureInit();
    hid_device *dev = nullptr;
    int err = 0;
    {
        std::lock_guard<std::mutex> lk(S.m);
        Call c("hid_open", std::string(), 0);
        const Interface *iface = nullptr;
        // The first interface with both ids wins, and a null serial matches any; with the default
        // list that is the command interface. With no match the path stays empty and openInterface
        // answers ENOENT.
        for (const Interface &i : S.interfaces) {
            if (i.vid == vendor_id && i.pid == product_id
                && (!serial_number || std::wcscmp(serial_number, kSerial) == 0)) {
                iface = &i;
                break;
            }
        }
        if (iface)
            c.e.path = iface->path;
        dev = openInterface(iface, c.e.path, c, err);
        S.record(c, dev, dev ? 0 : -1);
    }
    if (!dev)
        errno = err;
    return dev;
}

HID_API_EXPORT hid_device *HID_API_CALL hid_open_path(const char *path)
{
    ensureInit();
    hid_device *dev = nullptr;
    int err = EINVAL;
    {
        std::lock_guard<std::mutex> lk(S.m);
        const std::string p = path ? path : "";
        Call c("hid_open_path", p, p.size());
        const Interface *iface = nullptr;
        // No break, so when several interfaces share the path the last one is opened.
        for (const Interface &i : S.interfaces)
            if (i.path == p)
                iface = &i;
        // A null path fails with EINVAL and touches no interface.
        if (!path)
            c.error("no path");
        else
            dev = openInterface(iface, p, c, err);
        S.record(c, dev, dev ? 0 : -1);
    }
    if (!dev)
        errno = err;
    return dev;
}

namespace {

// A report from the host to the command interface: checks common to output and
// feature reports, then the keyboard's own handling.
int commandInterfaceReport(const char *call, const char *kind, hid_device *dev, const unsigned char *data,
                           size_t length, int (Sim::*handle)(Call &, const uint8_t *, size_t))
{
    ensureInit();
    std::lock_guard<std::mutex> lk(S.m);
    Call c(call, std::string(), length);
    // The bytes are logged before any check, so rejected reports still show their contents.
    c.bytes(data, length);
    int r = S.checkHandle(c, dev);
    if (r == 0 && !data) {
        c.error("no data");
        r = -1;
    }
    if (r == 0 && S.injectedFault(c, dev->path))
        r = -1;
    if (r == 0) {
        if (dev->role != Role::Command) {
            c.error(std::string(kind) + " report on an interface that takes none");
            r = -1;
        } else {
            // Calls dataOut or request, whichever the caller passed, and returns its result as it
            // is.
            r = (S.*handle)(c, data, length);
        }
    }
    S.record(c, dev, r);
    return r;
}

} // namespace

int HID_API_EXPORT HID_API_CALL hid_write(hid_device *dev, const unsigned char *data, size_t length)
{
    return commandInterfaceReport("hid_write", "output", dev, data, length, &Sim::dataOut);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device *dev, unsigned char *data, size_t length, int milliseconds)
{
    // Any negative time-out is passed on as -1, a wait without limit.
    return readReport("hid_read_timeout", dev, data, length, milliseconds < 0 ? -1 : milliseconds);
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device *dev, unsigned char *data, size_t length)
{
    bool nonblocking = false;
    {
        ensureInit();
        std::lock_guard<std::mutex> lk(S.m);
        // An unknown handle reads as blocking here; readReport then reports the bad handle.
        nonblocking = S.handles.count(dev) && dev->nonblocking;
    }
    return readReport("hid_read", dev, data, length, nonblocking ? 0 : -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device *dev, int nonblock)
{
    ensureInit();
    std::lock_guard<std::mutex> lk(S.m);
    // The flag's value is logged in the length field.
    Call c("hid_set_nonblocking", std::string(), size_t(nonblock));
    int r = S.checkHandle(c, dev);
    if (r == 0 && S.injectedFault(c, dev->path))
        r = -1;
    if (r == 0)
        dev->nonblocking = nonblock != 0;
    S.record(c, dev, r);
    return r;
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device *dev, const unsigned char *data, size_t length)
{
    return commandInterfaceReport("hid_send_feature_report", "feature", dev, data, length, &Sim::request);
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device *dev, unsigned char *data, size_t length)
{
    ensureInit();
    std::unique_lock<std::mutex> lk(S.m);
    Call c("hid_get_feature_report", std::string(), length);
    int r = S.checkHandle(c, dev);
    if (r == 0 && !data) {
        c.error("no buffer");
        r = -1;
    }
    // The answer delay is slept in full here, as this call has no time-out; the injected fault is
    // checked only after it.
    if (r == 0 && S.delayMs > 0) {
        const int delay = S.delayMs;
        lk.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        lk.lock();
        // Closed by another thread during the sleep; the handle is freed, so nothing is logged.
        if (!S.handles.count(dev))
            return -1;
        r = S.checkHandle(c, dev);
    }
    if (r == 0 && S.injectedFault(c, dev->path))
        r = -1;
    if (r == 0) {
        if (dev->role != Role::Command) {
            c.error("feature report on an interface that takes none");
            r = -1;
        } else {
            r = S.answer(c, data, length);
        }
    }
    S.record(c, dev, r);
    return r;
}

int HID_API_EXPORT HID_API_CALL hid_get_input_report(hid_device *dev, unsigned char *data, size_t length)
{
    ensureInit();
    std::lock_guard<std::mutex> lk(S.m);
    Call c("hid_get_input_report", std::string(), length);
    (void)data;
    // Always -1; the error is added only for a live handle, since checkHandle has already logged
    // any other.
    if (S.checkHandle(c, dev) == 0)
        c.error("input reports on request are not supported");
    S.record(c, dev, -1);
    return -1;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device *dev)
{
    // A null handle returns at once, without a log entry.
    if (!dev)
        return;
    ensureInit();
    std::lock_guard<std::mutex> lk(S.m);
    Call c("hid_close", std::string(), 0);
    if (!S.handles.count(dev)) {
        c.error("close of a handle that is not open");
        S.record(c, nullptr, -1);
        return;
    }
    c.e.path = dev->path;
    S.handles.erase(dev);
    // Logged without the handle, which is freed next, so the result text goes to the calling
    // thread.
    S.record(c, nullptr, 0);
    if (dev->info)
        freeInfo(dev->info);
    delete dev;
    // A blocked reader wakes, finds the handle gone from the set, and returns -1 without touching
    // it.
    S.cv.notify_all();   // a reader blocked on this handle gives up
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device *dev, wchar_t *string, size_t maxlen)
{
    return deviceString("hid_get_manufacturer_string", dev, string, maxlen, kManufacturer);
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device *dev, wchar_t *string, size_t maxlen)
{
    return deviceString("hid_get_product_string", dev, string, maxlen, kProduct);
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device *dev, wchar_t *string, size_t maxlen)
{
    return deviceString("hid_get_serial_number_string", dev, string, maxlen, kSerial);
}

struct hid_device_info HID_API_EXPORT *HID_API_CALL hid_get_device_info(hid_device *dev)
{
    ensureInit();
    std::lock_guard<std::mutex> lk(S.m);
    Call c("hid_get_device_info", std::string(), 0);
    if (S.checkHandle(c, dev) < 0) {
        S.record(c, dev, -1);
        return nullptr;
    }
    // Built on the first call and kept, so later calls return the same entry until hid_close frees
    // it; unlike hid_enumerate, its interface number is 0.
    if (!dev->info)
        dev->info = makeInfo(dev->iface, 0);
    S.record(c, dev, 0);
    return dev->info;
}

int HID_API_EXPORT_CALL hid_get_indexed_string(hid_device *dev, int string_index, wchar_t *string, size_t maxlen)
{
    ensureInit();
    std::lock_guard<std::mutex> lk(S.m);
    Call c("hid_get_indexed_string", std::string(), maxlen);
    (void)string_index;
    (void)string;
    // A note, not an error, so the failure is not counted against the host.
    if (S.checkHandle(c, dev) == 0)
        c.note("no indexed strings");
    S.record(c, dev, -1);
    return -1;
}

HID_API_EXPORT const wchar_t *HID_API_CALL hid_error(hid_device *dev)
{
    ensureInit();
    std::lock_guard<std::mutex> lk(S.m);
    // Nothing is logged; the pointer is into the stored text, which the next logged call on that
    // handle or thread replaces.
    if (dev && S.handles.count(dev))
        return dev->error.c_str();
    return tGlobalError.c_str();
}

HID_API_EXPORT const struct hid_api_version *HID_API_CALL hid_version(void)
{
    // Taken from the macros of the hidapi header this is built against.
    static const hid_api_version version = {HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR,
                                            HID_API_VERSION_PATCH};
    return &version;
}

HID_API_EXPORT const char *HID_API_CALL hid_version_str(void)
{
    return HID_API_VERSION_STR;
}

} // extern "C"
