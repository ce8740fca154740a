#pragma once

// Internal to k3sim: the one process-wide device behind the hidapi C API, its
// handles, its command transaction and its call log. All state lives in the
// device, not in the handles: the device link reopens the command interface
// before every report. Every member is used with `Sim::m` held.

#include "k3sim.h"

#include "commandset.h"
#include "model.h"

#include <hidapi.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace k3sim::internal {

using k3proto::Command;
using k3proto::Kind;
namespace model = k3sim::model;

enum class Role { Command, Event, Other };

Role roleOf(uint16_t usagePage, uint16_t usage);

constexpr int kDefaultReportLength = 64;
constexpr uint16_t kDefaultFirmware = 0x0102;
constexpr size_t kLogCap = 50000;           // in-memory log entries kept (oldest dropped)
constexpr size_t kEventQueueCap = 256;      // lighting reports kept per event handle while it does not read
constexpr long kMaxStateFile = 4 << 20;
constexpr uint8_t kEventHeader[4] = {0x04, 0x00, 0x00, 0x00};
inline const wchar_t *const kManufacturer = L"k3sim";
inline const wchar_t *const kProduct = L"K3-KEYBOARD";
inline const wchar_t *const kSerial = L"K3SIM0001";

std::vector<Interface> defaultInterfaces();

using EventReport = std::array<uint8_t, k3proto::kEventReportSize>;

std::string hex(const uint8_t *data, size_t n, bool spaced = false);
std::string byteText(uint8_t b);       // "0x5A"
std::string codeText(uint8_t code);    // "5AH"
std::wstring widen(const std::string &s);

// One command transaction on the command interface: a request, its answer
// feature report, and the data reports its payload needs.
struct Transaction
{
    const Command *cmd = nullptr;
    uint8_t request[9] = {};
    uint8_t answer[9] = {};
    bool answerPending = false;
    int expected = 0;               // data reports of the payload
    int reportLength = 0;           // payload bytes per data report when it began
    int done = 0;
    std::vector<uint8_t> payload;   // assembled (setting) or to deliver (query)
    bool discard = false;           // index out of range: take the reports, store nothing
    bool faulted = false;           // a simulated fault broke it off

    bool incomplete() const { return cmd && done < expected; }
};

// One call as it is being handled; becomes a LogEntry.
struct Call
{
    LogEntry e;
    Call(const char *name, const std::string &path, size_t length)
    {
        e.call = name;
        e.path = path;
        e.length = int(length);
    }
    void note(const std::string &n)
    {
        e.note = e.note.empty() ? n : e.note + "; " + n;
    }
    void error(const std::string &n)
    {
        e.error = true;
        note(n);
    }
    void bytes(const uint8_t *d, size_t n)
    {
        if (d)
            e.bytes.assign(d, d + n);
    }
};

// What hid_error(nullptr) tells on this thread.
extern thread_local std::wstring tGlobalError;

// A hidapi call that is to fail (failCall).
struct Fault
{
    std::string call;
    std::string path;
    int skip = 0;
};

struct Sim
{
    std::mutex m;
    std::condition_variable cv;
    std::once_flag once;

    bool plugged = true;
    uint64_t generation = 1;
    std::vector<Interface> interfaces = defaultInterfaces();
    std::set<hid_device *> handles;

    int failOpens = 0;
    bool openDenied = false;        // opens refused for lack of permission
    std::vector<Fault> faults;
    bool stalled = false;
    int delayMs = 0;
    int reportLength = kDefaultReportLength;
    uint16_t firmware = kDefaultFirmware;
    uint8_t usUk = 0;

    model::State state;
    bool bootLoader = false;
    bool macroStop = false;
    Transaction tx;

    std::deque<LogEntry> log;
    int errors = 0;

    // Outside control.
    FILE *logFile = nullptr;
    std::string statePath;
    std::string ctlPath;

    // -- bookkeeping (device.cpp) --
    void record(Call &c, hid_device *dev, int result);
    bool injectedFault(Call &c, const std::string &path);
    bool alive(hid_device *dev) const;
    int checkHandle(Call &c, hid_device *dev);
    void unplug();
    void plug();

    // -- outside control (outside_control.cpp) --
    void saveState();
    void applyEnvironment();

    // -- the keyboard (keyboard.cpp) --
    void queueReport();
    void setLed(const uint8_t values[7]);
    void pressKey();
    int request(Call &c, const uint8_t *d, size_t len);
    int answer(Call &c, uint8_t *d, size_t len);
    int dataOut(Call &c, const uint8_t *d, size_t len);
    int dataIn(Call &c, uint8_t *d, size_t len);
    bool dataPending() const;
    std::string dataInFault(size_t len) const;
    void applySetting(Call &c);
    void applyPayload();
};

// The device. Never destroyed: the control thread may still run while the process exits.
extern Sim &S;

// Reads the environment once, on the first call into the simulation.
void ensureInit();

// Told of every plug and unplug, as the operating system tells of device changes.
extern std::atomic<void (*)(void *)> plugListener;
extern std::atomic<void *> plugListenerContext;
void notifyPlugListener();

} // namespace k3sim::internal

// A handle of one interface; dead once the device is unplugged (generation moves on).
struct hid_device_
{
    std::string path;
    k3sim::internal::Role role = k3sim::internal::Role::Other;
    uint64_t generation = 0;
    bool nonblocking = false;
    // Event interface: the lighting reports made while this handle was open and
    // not yet read. As with a hidraw node, each open handle has its own queue.
    std::deque<k3sim::internal::EventReport> events;
    std::wstring error = L"Success";
    k3sim::Interface iface;
    hid_device_info *info = nullptr;
};
