#pragma once

// Qt 6.4 crashes on a Wayland display without a seat (no wl_seat global, as on
// a headless compositor): creating its text-input context dereferences the
// missing input device. Qt 6.5.3 fixed it; until then the program picks the
// compose input context on such a display, which never asks for a text input.
// Call before the application object exists (the input context is made with it).
namespace waylandseat {

// True when Qt will take the wayland platform: WAYLAND_DISPLAY (or
// QT_QPA_PLATFORM / -platform) asks for it.
bool waylandPlatformLikely(int argc, char **argv);

// Connects to the display and looks for a wl_seat global. False also when the
// display cannot be reached (Qt will then not start on it either).
bool displayHasSeat();

// The workaround: sets QT_IM_MODULE=compose when the display has no seat and no
// input method was chosen. Returns true when it did.
bool avoidSeatlessCrash(int argc, char **argv);

} // namespace waylandseat
