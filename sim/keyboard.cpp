// The keyboard: what it does with each command (checks, stored state,
// answers, payloads) and the lighting reports it sends by itself. Called by the
// hidapi surface with the device lock held, once the handle and the interface
// are known to be right.

#include "device.h"

#include <algorithm>
#include <cstring>

namespace k3sim::internal {

namespace {

// Which of the parameter bytes 2..5 a command uses; the others must be zero.
unsigned freeParameterBytes(uint8_t code)
{
    // Returns a mask with bit i set for each parameter byte i that may be nonzero; for example
    // 0x02 gives bits 2, 3 and 4 (0x1C), so only byte 5 must be zero, and any code not listed gets
    // 0, so all of bytes 2..5 must be zero.
    switch (code) {
    case 0x02: return 1u << 2 | 1u << 3 | 1u << 4;
    case 0x04:
    case 0x21: return 1u << 2;
    case 0x10:
    case 0x90: return 1u << 3;
    case 0x12:
    case 0x92: return 1u << 3 | 1u << 4;
    default: return 0;
    }
}

std::string checkParameters(const Command &cmd, const uint8_t *d)
{
    // Returns an empty string when the request is acceptable, otherwise the reason. Commands with
    // a tail must carry kTail in bytes 6..8 before anything else is checked.
    static const uint8_t stopMacro[4] = {0xAA, 0xCC, 0xEE, 0x00};
    static const uint8_t recovery[4] = {0xFF, 0x1F, 0x00, 0x00};
    if (cmd.tail && std::memcmp(d + 6, k3proto::kTail, 3) != 0)
        return "missing 55 AA 00 tail";
    switch (cmd.code) {
    // 08H carries seven LED values in bytes 2..8, so it has no reserved byte.
    case 0x08:
        return {};
    case 0x0F:
        // The signature fills bytes 2..8, so it is compared whole instead of going through the
        // reserved-byte check.
        return std::memcmp(d + 2, k3proto::kBootLoaderSignature, 7) == 0 ? std::string()
                                                                          : "wrong boot loader signature";
    case 0x09:
        return std::memcmp(d + 2, stopMacro, 4) == 0 ? std::string() : "parameters are not AA CC EE 00";
    case 0x13:
        return std::memcmp(d + 2, recovery, 4) == 0 ? std::string() : "parameters are not FF 1F 00 00";
    default:
        break;
    }
    // Every remaining command is checked byte by byte: each of bytes 2..5 outside its mask must be
    // zero.
    const unsigned free = freeParameterBytes(cmd.code);
    for (int i = 2; i <= 5; ++i)
        if (!(free & (1u << i)) && d[i] != 0)
            return "reserved byte " + std::to_string(i) + " is " + byteText(d[i]);
    return {};
}

} // namespace

// --- the keyboard's own reports ------------------------------------------------

// Sent to every open handle of the event interface. With none open the report
// is lost, as on the real keyboard: nothing keeps it for a reader that comes later.
void Sim::queueReport()
{
    // Nothing is made while unplugged, so no stale report waits for a later plug.
    if (!plugged)
        return;
    EventReport r{};
    std::memcpy(r.data(), kEventHeader, 4);
    std::memcpy(r.data() + 4, state.profile().ledType, 7);
    for (hid_device *h : handles) {
        if (h->role != Role::Event || !alive(h))
            continue;
        h->events.push_back(r);
        // Each handle's queue is capped; when it overflows, the oldest report is dropped and the
        // newest is kept.
        if (h->events.size() > kEventQueueCap)
            h->events.pop_front();
    }
    // Wakes any reader waiting on cv for an event report.
    cv.notify_all();
}

void Sim::setLed(const uint8_t values[7])
{
    // Only the current profile's LED type changes.
    std::memcpy(state.profile().ledType, values, 7);
    saveState();
}

void Sim::pressKey()
{
    if (!plugged)
        return;
    uint8_t *led = state.profile().ledType;
    // Advances the effect type in byte 0 and wraps to 0 after kEffectCount - 1; the other six LED
    // bytes are unchanged.
    led[0] = led[0] + 1 < model::kEffectCount ? uint8_t(led[0] + 1) : 0;
    saveState();
    queueReport();
}

// --- commands ----------------------------------------------------------------------

int Sim::request(Call &c, const uint8_t *d, size_t len)
{
    // The previous transaction is settled first. An unfetched query answer refuses this request
    // unless the answer fetch already failed (faulted, as when stalled), in which case it is only
    // noted. An unfinished data transfer is logged but does not stop the new request.
    if (tx.cmd && tx.answerPending) {
        // The host skipped the answer of a query: the keyboard refuses the new
        // request and forgets the old one, so the next request starts clean.
        const std::string what = "answer of the previous " + codeText(tx.cmd->code) + " never fetched";
        if (!tx.faulted) {
            c.error(what + ", request refused");
            tx = Transaction();
            return -1;
        }
        c.note(what);
    } else if (tx.incomplete()) {
        const std::string what = "previous " + codeText(tx.cmd->code) + " left unfinished ("
                                 + std::to_string(tx.done) + " of " + std::to_string(tx.expected)
                                 + " data reports)";
        if (tx.faulted)
            c.note(what);
        else
            c.error(what);
    }
    // Whatever happened above, the new request starts from an empty transaction.
    tx = Transaction();
    if (len != k3proto::kFeatureReportSize) {
        c.error("feature report of " + std::to_string(len) + " bytes, expected 9");
        return -1;
    }
    if (d[0] != 0) {
        c.error("report ID " + byteText(d[0]) + ", expected 0x00");
        return -1;
    }
    const Command *cmd = k3proto::findCommand(d[1]);
    if (!cmd) {
        c.error("unknown command " + byteText(d[1]));
        return -1;
    }
    const std::string why = checkParameters(*cmd, d);
    if (!why.empty()) {
        c.error(codeText(cmd->code) + ": " + why);
        return -1;
    }

    // The answer starts as a copy of the request, so a query's answer echoes every byte the switch
    // below does not fill.
    tx.cmd = cmd;
    std::memcpy(tx.request, d, 9);
    std::memcpy(tx.answer, d, 9);
    tx.answerPending = cmd->kind == Kind::Query;   // only a query has an answer to fetch
    // The report length is fixed per transaction, so data report offsets do not shift if
    // setReportLength is called midway.
    tx.reportLength = reportLength;
    // Ceiling division: a 128-byte payload takes 2 reports at length 64 and 3 at length 60; no
    // payload gives 0.
    tx.expected = (cmd->payload + reportLength - 1) / reportLength;
    tx.payload.assign(cmd->payload, 0);
    Profile &p = state.profile();
    const uint8_t index = d[3];
    const uint8_t plane = d[4];

    // An out-of-range slot or picture is logged, yet the request is still accepted, so the host
    // can send its data reports; discard makes applyPayload drop them. A setting without a payload
    // takes effect at once, the others after their last data report.
    if (cmd->kind == Kind::Setting) {
        if (cmd->code == 0x10 && index >= model::kMacroSlots) {
            c.error("10H: macro slot " + std::to_string(index) + " out of range");
            tx.discard = true;
        } else if (cmd->code == 0x12 && (index >= model::kPictures || plane >= model::kPlanes)) {
            c.error("12H: user picture " + std::to_string(index) + " plane " + std::to_string(plane)
                    + " out of range");
            tx.discard = true;
        }
        if (cmd->payload == 0)
            applySetting(c);
        return int(len);
    }

    uint8_t *a = tx.answer;
    switch (cmd->code) {
    case 0x80:
        // The version goes big-endian in bytes 2 and 3, and the US/UK bits go into bits 1..2 of
        // byte 4: firmware 0x0102 with bits 3 gives 01 02 06.
        a[2] = uint8_t(firmware >> 8);
        a[3] = uint8_t(firmware);
        a[4] = uint8_t((usUk & 3) << 1);
        break;
    case 0x82: std::memcpy(a + 2, state.options, 3); break;
    case 0x84: a[2] = state.sensitivity; break;
    case 0x88: std::memcpy(a + 2, p.ledType, 7); break;
    case 0xA1: a[2] = state.current; break;
    // The 256-byte key matrix is read in two halves, 8CH for bytes 0..127 and 8DH for 128..255.
    case 0x8C: std::memcpy(tx.payload.data(), p.keyMatrix, 128); break;
    case 0x8D: std::memcpy(tx.payload.data(), p.keyMatrix + 128, 128); break;
    case 0xB0: std::memcpy(tx.payload.data(), p.colors, 64); break;
    case 0x90:
        // An out-of-range slot is logged, but the query still succeeds and its payload reads back
        // as zeros.
        if (index < model::kMacroSlots)
            std::memcpy(tx.payload.data(), state.macros[index], 128);
        else
            c.error("90H: macro slot " + std::to_string(index) + " out of range");
        break;
    case 0x92:
        if (index < model::kPictures && plane < model::kPlanes)
            std::memcpy(tx.payload.data(), p.userPicture[index][plane], 128);
        else
            c.error("92H: user picture " + std::to_string(index) + " plane " + std::to_string(plane)
                    + " out of range");
        break;
    default: break;
    }
    return int(len);
}

void Sim::applySetting(Call &c)
{
    // 09H and 0FH only raise flags and return without saveState, as do codes not listed. A profile
    // number out of range is logged and leaves the current profile unchanged.
    const uint8_t *d = tx.request;
    switch (tx.cmd->code) {
    case 0x02: std::memcpy(state.options, d + 2, 3); break;
    case 0x04: state.sensitivity = d[2]; break;
    case 0x08: std::memcpy(state.profile().ledType, d + 2, 7); break;
    case 0x09: macroStop = true; return;
    case 0x0F: bootLoader = true; return;
    case 0x13: state.factory(); break;
    case 0x21:
        if (d[2] >= model::kProfiles) {
            c.error("21H: profile " + std::to_string(d[2]) + " out of range");
            return;
        }
        state.current = d[2];
        break;
    default: return;
    }
    saveState();
}

void Sim::applyPayload()
{
    // Runs once, after the last data report. The slot and plane in request bytes 3 and 4 were
    // range-checked in request, which set discard when they were out of range.
    if (tx.discard)
        return;
    const uint8_t *d = tx.payload.data();
    Profile &p = state.profile();
    switch (tx.cmd->code) {
    case 0x0C: std::memcpy(p.keyMatrix, d, 128); break;
    case 0x0D: std::memcpy(p.keyMatrix + 128, d, 128); break;
    case 0x10: std::memcpy(state.macros[tx.request[3]], d, 128); break;
    case 0x12: std::memcpy(p.userPicture[tx.request[3]][tx.request[4]], d, 128); break;
    case 0x30: std::memcpy(p.colors, d, 64); break;
    default: return;
    }
    saveState();
}

int Sim::answer(Call &c, uint8_t *d, size_t len)
{
    if (len != k3proto::kFeatureReportSize) {
        c.error("answer buffer of " + std::to_string(len) + " bytes, expected 9");
        return -1;
    }
    if (d[0] != 0) {
        c.error("report ID " + byteText(d[0]) + ", expected 0x00");
        return -1;
    }
    // Marking the transaction faulted makes the next request only note the unfetched answer
    // instead of refusing it.
    if (stalled) {
        c.note("stalled");
        tx.faulted = true;
        return -1;
    }
    // Checked before the missing-request case so that a fetch after a setting gets the more
    // specific message.
    if (tx.cmd && tx.cmd->kind == Kind::Setting) {
        c.error("answer requested after " + codeText(tx.cmd->code) + ", a setting, which has none");
        return -1;
    }
    if (!tx.cmd || !tx.answerPending) {
        c.error("answer requested without a request");
        return -1;
    }
    std::memcpy(d, tx.answer, 9);
    // Clearing the flag makes a second fetch of the same answer an error.
    tx.answerPending = false;
    c.bytes(d, 9);
    return 9;
}

int Sim::dataOut(Call &c, const uint8_t *d, size_t len)
{
    // Report ID plus the payload bytes of one report: 65 bytes at length 64.
    if (len != size_t(reportLength) + 1) {
        c.error("data report of " + std::to_string(len) + " bytes, expected "
                + std::to_string(reportLength + 1));
        return -1;
    }
    if (d[0] != 0) {
        c.error("report ID " + byteText(d[0]) + ", expected 0x00");
        return -1;
    }
    if (!tx.cmd || tx.cmd->kind != Kind::Setting || tx.expected == 0) {
        c.error(tx.cmd ? "data report after " + codeText(tx.cmd->code) + ", which takes none"
                       : "data report without a request");
        return -1;
    }
    if (tx.done >= tx.expected) {
        c.error("data report beyond the " + std::to_string(tx.expected) + " that "
                + codeText(tx.cmd->code) + " takes");
        return -1;
    }
    const int offset = tx.done * tx.reportLength;
    // The chunk is clamped to what remains of the payload: a 128-byte payload at length 60 copies
    // 60, 60 and then 8 bytes at offsets 0, 60 and 120.
    const int chunk = std::clamp(int(tx.payload.size()) - offset, 0, std::min(tx.reportLength, reportLength));
    std::memcpy(tx.payload.data() + offset, d + 1, size_t(chunk));
    // The payload takes effect only when the last expected report arrives.
    if (++tx.done == tx.expected)
        applyPayload();
    return int(len);
}

int Sim::dataIn(Call &c, uint8_t *d, size_t len)
{
    // Writes at most reportLength bytes from d[0] and zeroes them first, so the part of the last
    // report past the payload's end reads as zeros. Each call advances done by one report.
    const int n = std::min(int(len), reportLength);
    std::memset(d, 0, size_t(n));
    const int offset = tx.done * tx.reportLength;
    const int chunk = std::clamp(int(tx.payload.size()) - offset, 0, std::min(tx.reportLength, n));
    std::memcpy(d, tx.payload.data() + offset, size_t(chunk));
    ++tx.done;
    c.bytes(d, size_t(n));
    return n;
}


bool Sim::dataPending() const
{
    // True only for a query that still has payload reports to read; a query without a payload has
    // expected 0 and is never pending.
    return tx.cmd && tx.cmd->kind == Kind::Query && tx.done < tx.expected;
}

// Why a data input read on the command interface is refused; empty when the
// next report of a query's payload may be read.
std::string Sim::dataInFault(size_t len) const
{
    // The checks run in order: buffer size first, then the answer must already have been fetched,
    // and only then must data be pending.
    if (len != size_t(reportLength) + 1)
        return "data input buffer of " + std::to_string(len) + " bytes, expected "
               + std::to_string(reportLength + 1);
    if (tx.cmd && tx.answerPending)
        return "data read before the answer of " + codeText(tx.cmd->code) + " was fetched";
    if (!dataPending())
        return "read with no data pending";
    return {};
}

} // namespace k3sim::internal
