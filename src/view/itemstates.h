#pragma once

// Qt Quick 6.4 tells assistive technology nothing about a disabled item: a
// screen reader would offer a greyed-out button as if it could be pressed.
// This wraps the accessible interface Qt Quick makes for each item and adds
// the disabled state (and takes focusable away) while the item is disabled.
// Install it before the first Qt Quick window exists, so that it is asked
// before Qt Quick's own factory.
namespace itemstates {
void install();
}
