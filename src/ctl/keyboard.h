#pragma once

#include "devicevalues.h"
#include "hid_thread.h"
#include "macroencoding.h"

#include <array>

namespace k3ctl {

// The keyboard as the tool reaches it: the program's device link, on the
// keyboard that the compiled-in catalogue finds. Every operation runs one of
// the link's command slots and says whether the keyboard carried it out; a
// setting returns only once its write has ended. No event listener runs.
class Keyboard
{
public:
    Keyboard();

    // Searches the bus; true when both interfaces of the keyboard were found.
    bool find();
    // The keyboard is there, but the system refused to open it for this user.
    bool permissionDenied() const { return hid.permissionDenied(); }

    bool firmware(quint16 &version, uchar &layoutBits);
    bool currentProfile(uchar &profile);
    bool setCurrentProfile(uchar profile);
    bool ledType(std::array<uchar, devicevalues::kLedValues> &values);
    bool setLedType(const std::array<uchar, devicevalues::kLedValues> &values);
    // The colour block as the keyboard holds it (6 bits per component).
    bool colours(std::array<uchar, devicevalues::kColourBlock> &block);
    bool setColours(std::array<uchar, devicevalues::kColourBlock> block);
    bool keyMatrix(std::array<uchar, devicevalues::kMatrixBytes> &bytes);
    bool buttonSensitivity(uchar &value);
    bool keyboardOptions(std::array<uchar, 3> &bytes);
    bool writeMacro(uchar slot, MacroSlotBuffer buffer);
    // One plane (0 mode bytes, 1 to 3 red, green, blue) of a user picture.
    bool setUserPicture(uchar index, uchar plane, std::array<uchar, devicevalues::kMatrixHalf> bytes);
    bool restoreFactoryData();

private:
    // A query has ended when its slot returns.
    bool answered() const { return hid.lastTransactionOk(); }
    // A setting's write runs on the pool: wait for it, then look at its outcome.
    bool written();

    Hid_Thread hid;
};

} // namespace k3ctl
