#pragma once

#include <QString>
#include <QtGlobal>

// The keyboard's raw values as people and the UI's value lists read them. The
// view's bridge and the command-line tool convert through these, so both show
// and send the same numbers.
namespace devicevalues {

constexpr int kLedValues = 7;                    // type, brightness, speed, direction, colour, bl0, bl1
constexpr int kColourSlots = 7;                  // the seven user colours
constexpr int kColourValues = 3 * kColourSlots;  // red, green, blue per colour
constexpr int kColourBlock = 64;                 // payload of 30H and B0H
constexpr int kMatrixHalf = 128;                 // one half of the key matrix (0CH/0DH, 8CH/8DH)
constexpr int kMatrixBytes = 2 * kMatrixHalf;    // low and high byte per matrix position

// The keyboard keeps a colour component in 6 bits: a component of 0 to 255 is
// divided by 4 (rounding toward zero) on the way in and multiplied by 4 when
// read back, so colours read from the keyboard are multiples of 4 up to 252.
constexpr uchar colourToDevice(int component) { return uchar((component / 4) & 0xFF); }
constexpr int colourFromDevice(uchar value) { return int(value) * 4; }

// The firmware version as text: high and low byte in two upper-case hex digits
// each ("01.02" for 0x0102), "unknown" for 0.
QString firmwareVersionText(quint16 version);

} // namespace devicevalues
