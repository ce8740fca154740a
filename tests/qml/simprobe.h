#pragma once

#include "k3sim.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

// What the documents' tests read from the simulated keyboard and how they
// preset it: its key matrix, macro slots, options and the requests it received.
class SimProbe : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE int currentProfile() const { return k3sim::currentProfile(); }
    Q_INVOKABLE QVariantList keyMatrix(int profile) const
    {
        const k3sim::Profile p = k3sim::profile(profile);
        return bytes(p.keyMatrix, sizeof p.keyMatrix);
    }
    Q_INVOKABLE QVariantList ledType(int profile) const
    {
        const k3sim::Profile p = k3sim::profile(profile);
        return bytes(p.ledType, sizeof p.ledType);
    }
    Q_INVOKABLE QVariantList macro(int slot) const
    {
        const std::vector<uint8_t> m = k3sim::macro(slot);
        return bytes(m.data(), m.size());
    }
    Q_INVOKABLE void setMacro(int slot, const QVariantList &content)
    {
        std::vector<uint8_t> m;
        for (const QVariant &v : content)
            m.push_back(uint8_t(v.toUInt()));
        k3sim::setMacro(slot, m);
    }
    Q_INVOKABLE QVariantList options() const
    {
        uint8_t o[3] = {};
        k3sim::keyboardOptions(o);
        return bytes(o, 3);
    }
    Q_INVOKABLE void setOptions(int b1, int b2, int b3)
    {
        const uint8_t o[3] = {uint8_t(b1), uint8_t(b2), uint8_t(b3)};
        k3sim::setKeyboardOptions(o);
    }
    // User picture `index` of a profile: its four planes of 128 bytes, plane 0 first.
    Q_INVOKABLE QVariantList userPicture(int profile, int index) const
    {
        const k3sim::Profile p = k3sim::profile(profile);
        return bytes(&p.userPicture[index][0][0], sizeof p.userPicture[index]);
    }
    Q_INVOKABLE void clearLog() { k3sim::clearLog(); }
    Q_INVOKABLE int errorCount() const { return k3sim::errorCount(); }
    // The request feature reports of command `code` received since the log was
    // cleared, each as lower-case hex without spaces.
    Q_INVOKABLE QStringList requests(int code) const
    {
        QStringList out;
        for (const k3sim::LogEntry &e : k3sim::log())
            if (e.call == "hid_send_feature_report" && e.bytes.size() > 1 && e.bytes[1] == code)
                out << QByteArray(reinterpret_cast<const char *>(e.bytes.data()), int(e.bytes.size())).toHex();
        return out;
    }

private:
    static QVariantList bytes(const uint8_t *data, size_t n)
    {
        QVariantList out;
        for (size_t i = 0; i < n; ++i)
            out << int(data[i]);
        return out;
    }
};
