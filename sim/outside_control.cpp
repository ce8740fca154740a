// Outside control, for runs of a whole program: the K3SIM_* environment, the
// control FIFO and the state file the keyboard keeps its flash in.

#include "device.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k3sim::internal {

namespace {

const char *env(const char *name)
{
    const char *v = std::getenv(name);
    return v && *v ? v : nullptr;
}

bool parseHex16(const char *s, uint16_t &out)
{
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s += 2;
    const size_t n = std::strlen(s);
    if (n == 0 || n > 4 || std::strspn(s, "0123456789abcdefABCDEF") != n)
        return false;
    out = uint16_t(std::strtoul(s, nullptr, 16));
    return true;
}

void handleControlLine(const std::string &raw, const std::string &fifo)
{
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    if (line.empty())
        return;
    // A change of access rights comes with a device event on a real system too.
    const bool plugChange = line == "unplug" || line == "plug" || line == "deny" || line == "allow";
    struct NotifyOnExit
    {
        bool active;
        ~NotifyOnExit()
        {
            if (active)
                notifyPlugListener();
        }
    } notify{plugChange};  // runs after the lock below is released
    std::lock_guard<std::mutex> lk(S.m);
    Call c("ctl", fifo, line.size());
    c.bytes(reinterpret_cast<const uint8_t *>(line.data()), line.size());
    int result = 0;
    char word[16] = {};
    int v[7];
    char extra = 0;
    if (line == "unplug")
        S.unplug();
    else if (line == "plug")
        S.plug();
    else if (line == "press")
        S.pressKey();
    else if (line == "deny" || line == "allow")
        S.openDenied = line == "deny";
    else if (std::sscanf(line.c_str(), "%15s %i %i %i %i %i %i %i %c", word, &v[0], &v[1], &v[2], &v[3],
                         &v[4], &v[5], &v[6], &extra) == 8
             && std::strcmp(word, "report") == 0
             && std::all_of(v, v + 7, [](int x) { return x >= 0 && x <= 255; })) {
        uint8_t values[7];
        for (int i = 0; i < 7; ++i)
            values[i] = uint8_t(v[i]);
        if (S.plugged) {
            S.setLed(values);
            S.queueReport();
        }
    } else {
        c.error("unknown control command");
        result = -1;
    }
    S.record(c, nullptr, result);
}

void controlLoop(int fd, std::string fifo)
{
    std::string pending;
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        pending.append(buf, size_t(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            handleControlLine(pending.substr(0, nl), fifo);
            pending.erase(0, nl + 1);
        }
        if (pending.size() > 4096)   // no newline in sight: drop the garbage
            pending.clear();
    }
    ::close(fd);
}

} // namespace

// Written to a temporary file and renamed, so a crash never leaves half a state.
void Sim::saveState()
{
    if (statePath.empty())
        return;
    const std::string text = model::toText(state);
    const std::string tmp = statePath + ".tmp." + std::to_string(getpid());
    FILE *f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f)
        ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), statePath.c_str()) == 0)
        return;
    std::remove(tmp.c_str());
    std::fprintf(stderr, "k3sim: cannot write state file %s\n", statePath.c_str());
}

void Sim::applyEnvironment()
{
    if (logFile) {
        std::fclose(logFile);
        logFile = nullptr;
    }
    if (const char *path = env("K3SIM_LOG")) {
        logFile = std::fopen(path, "a");
        if (!logFile)
            std::fprintf(stderr, "k3sim: cannot open log file %s\n", path);
    }

    statePath.clear();
    if (const char *path = env("K3SIM_STATE")) {
        statePath = path;
        if (FILE *f = std::fopen(path, "rb")) {
            std::string text;
            char buf[65536];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && long(text.size()) <= kMaxStateFile)
                text.append(buf, n);
            std::fclose(f);
            if (long(text.size()) > kMaxStateFile) {
                std::fprintf(stderr, "k3sim: state file %s too large, ignored\n", path);
            } else {
                state.factory();
                if (!model::fromText(text, state))
                    std::fprintf(stderr, "k3sim: state file %s: malformed entries ignored\n", path);
            }
        }
    }

    if (const char *fw = env("K3SIM_FW")) {
        if (!parseHex16(fw, firmware))
            std::fprintf(stderr, "k3sim: K3SIM_FW=%s is not a hexadecimal version\n", fw);
    }
    if (const char *bits = env("K3SIM_USUK")) {
        if (bits[0] >= '0' && bits[0] <= '3' && !bits[1])
            usUk = uint8_t(bits[0] - '0');
        else
            std::fprintf(stderr, "k3sim: K3SIM_USUK=%s is not 0..3\n", bits);
    }

    const char *deny = env("K3SIM_DENY");
    openDenied = deny && std::strcmp(deny, "0") != 0;

    const char *ctl = env("K3SIM_CTL");
    if (ctl && ctlPath != ctl) {
        struct stat st;
        if (::stat(ctl, &st) != 0 && ::mkfifo(ctl, 0600) != 0) {
            std::fprintf(stderr, "k3sim: cannot create control FIFO %s\n", ctl);
        } else if (::stat(ctl, &st) != 0 || !S_ISFIFO(st.st_mode)) {
            std::fprintf(stderr, "k3sim: %s is not a FIFO\n", ctl);
        } else {
            // Read and write: the FIFO then never reports end of file between writers,
            // and opening it does not block.
            const int fd = ::open(ctl, O_RDWR | O_CLOEXEC);
            if (fd < 0) {
                std::fprintf(stderr, "k3sim: cannot open control FIFO %s\n", ctl);
            } else {
                ctlPath = ctl;
                std::thread(controlLoop, fd, std::string(ctl)).detach();
            }
        }
    }
}

} // namespace k3sim::internal
