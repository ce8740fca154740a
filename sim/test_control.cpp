// The test control API declared in k3sim.h: steers the device and looks into
// its state, each call under the device lock.

#include "device.h"

#include <algorithm>
#include <cstring>

namespace k3sim {

using namespace internal;

namespace {
struct Locked
{
    Locked() : lk((ensureInit(), S.m)) {}
    std::lock_guard<std::mutex> lk;
};
} // namespace

void reset()
{
    Locked l;
    S.plugged = true;
    ++S.generation;
    S.interfaces = defaultInterfaces();
    S.failOpens = 0;
    S.openDenied = false;
    S.faults.clear();
    S.stalled = false;
    S.delayMs = 0;
    S.reportLength = kDefaultReportLength;
    S.firmware = kDefaultFirmware;
    S.usUk = 0;
    S.state.factory();
    S.bootLoader = false;
    S.macroStop = false;
    S.tx = Transaction();
    for (hid_device *h : S.handles)
        h->events.clear();
    S.log.clear();
    S.errors = 0;
    S.cv.notify_all();
}

void plug()
{
    {
        Locked l;
        S.plug();
    }
    notifyPlugListener();
}

void unplug()
{
    {
        Locked l;
        if (S.plugged)
            S.unplug();
    }
    notifyPlugListener();
}

void setPlugListener(void (*listener)(void *context), void *context)
{
    plugListener.store(nullptr);
    plugListenerContext.store(context);
    plugListener.store(listener);
}

bool isPlugged()
{
    Locked l;
    return S.plugged;
}

void setInterfaces(const std::vector<Interface> &interfaces)
{
    Locked l;
    S.interfaces = interfaces;
}

void setReportLength(int bytes)
{
    Locked l;
    S.reportLength = std::clamp(bytes, 1, 1024);
}

int reportLength()
{
    Locked l;
    return S.reportLength;
}

void failNextOpens(int count)
{
    Locked l;
    S.failOpens = std::max(0, count);
}

void setOpenDenied(bool denied)
{
    Locked l;
    S.openDenied = denied;
}

bool openDenied()
{
    Locked l;
    return S.openDenied;
}

void failCall(const std::string &call, int skip, const std::string &path)
{
    Locked l;
    S.faults.push_back({call, path, std::max(0, skip)});
}

void setStalled(bool stalled)
{
    Locked l;
    S.stalled = stalled;
    S.cv.notify_all();
}

void setAnswerDelayMs(int ms)
{
    Locked l;
    S.delayMs = std::max(0, ms);
}

void injectLightingReport(const uint8_t values[7])
{
    Locked l;
    if (!S.plugged)
        return;
    S.setLed(values);
    S.queueReport();
}

void pressLightingKey()
{
    Locked l;
    S.pressKey();
}

std::vector<LogEntry> log()
{
    Locked l;
    return {S.log.begin(), S.log.end()};
}

void clearLog()
{
    Locked l;
    S.log.clear();
    S.errors = 0;
}

int errorCount()
{
    Locked l;
    return S.errors;
}

void setFirmware(uint16_t version, uint8_t usUkBits)
{
    Locked l;
    S.firmware = version;
    S.usUk = usUkBits & 3;
}

uint16_t firmwareVersion()
{
    Locked l;
    return S.firmware;
}

int profileCount()
{
    return model::kProfiles;
}

uint8_t currentProfile()
{
    Locked l;
    return S.state.current;
}

Profile profile(int index)
{
    Locked l;
    return index >= 0 && index < model::kProfiles ? S.state.profiles[index] : Profile();
}

std::vector<uint8_t> macro(int slot)
{
    Locked l;
    if (slot < 0 || slot >= model::kMacroSlots)
        return std::vector<uint8_t>(model::kMacroBytes, 0);
    return {S.state.macros[slot], S.state.macros[slot] + model::kMacroBytes};
}

int macroSlotCount()
{
    return model::kMacroSlots;
}

void keyboardOptions(uint8_t out[3])
{
    Locked l;
    std::memcpy(out, S.state.options, 3);
}

uint8_t buttonSensitivity()
{
    Locked l;
    return S.state.sensitivity;
}

bool bootLoaderRequested()
{
    Locked l;
    return S.bootLoader;
}

bool macroStopRequested()
{
    Locked l;
    return S.macroStop;
}

int openHandleCount()
{
    Locked l;
    return int(S.handles.size());
}

int pendingLightingReports()
{
    Locked l;
    size_t most = 0;
    for (hid_device *h : S.handles)
        if (h->role == Role::Event && S.alive(h))
            most = std::max(most, h->events.size());
    return int(most);
}

bool eventInterfaceOpen()
{
    Locked l;
    return std::any_of(S.handles.begin(), S.handles.end(),
                       [](hid_device *h) { return h->role == Role::Event && S.alive(h); });
}

void setProfile(int index, const Profile &p)
{
    Locked l;
    if (index >= 0 && index < model::kProfiles)
        S.state.profiles[index] = p;
}

void setCurrentProfile(uint8_t index)
{
    Locked l;
    if (index < model::kProfiles)
        S.state.current = index;
}

void setMacro(int slot, const std::vector<uint8_t> &bytes)
{
    Locked l;
    if (slot < 0 || slot >= model::kMacroSlots)
        return;
    std::memset(S.state.macros[slot], 0, model::kMacroBytes);
    std::memcpy(S.state.macros[slot], bytes.data(), std::min<size_t>(bytes.size(), model::kMacroBytes));
}

void setKeyboardOptions(const uint8_t options[3])
{
    Locked l;
    std::memcpy(S.state.options, options, 3);
}

void setButtonSensitivity(uint8_t value)
{
    Locked l;
    S.state.sensitivity = value;
}

std::string stateText()
{
    Locked l;
    return model::toText(S.state);
}

bool loadStateText(const std::string &text)
{
    Locked l;
    return model::fromText(text, S.state);
}

void reloadEnvironment()
{
    Locked l;
    S.applyEnvironment();
}

} // namespace k3sim
