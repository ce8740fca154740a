/*
 * Decides, before the application object exists, whether to force the compose input method.
 * avoidSeatlessCrash first checks QT_IM_MODULE, then asks waylandPlatformLikely whether Qt will
 * pick a Wayland platform. Only then does displayHasSeat open its own short-lived Wayland
 * connection and listen to the registry for a wl_seat global.
 */
#include "waylandseat.h"

#include <QByteArray>

#include <cstring>
#include <wayland-client.h>

namespace waylandseat {
namespace {

// `data` is displayHasSeat's local bool. It becomes true once any announced global matches
// wl_seat, and other globals leave it alone.
void onGlobal(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0)
        *static_cast<bool *>(data) = true;
}

// Removals need no handling, since the connection lasts only one round trip.
void onGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

} // namespace

bool waylandPlatformLikely(int argc, char **argv)
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Stopping one short of argc keeps argv[i + 1] in range. A later -platform overrides an
    // earlier one and the environment: "-platform xcb" gives false even with WAYLAND_DISPLAY set.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platform = argv[i + 1];
    }
    if (!platform.isEmpty())
        return platform.startsWith("wayland");
    return !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

bool displayHasSeat()
{
    // nullptr makes libwayland use the display named by WAYLAND_DISPLAY.
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool seat = false;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &seat);
    // One round trip delivers every global the compositor announces.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return seat;
}

bool avoidSeatlessCrash(int argc, char **argv)
{
    const QByteArray im = qgetenv("QT_IM_MODULE");
    if (!im.isEmpty() && im != "wayland")
        return false;   // another input method: the text-input context is not made
    // The display is connected only when the platform looks like Wayland.
    if (!waylandPlatformLikely(argc, argv) || displayHasSeat())
        return false;
    qputenv("QT_IM_MODULE", "compose");
    return true;
}

} // namespace waylandseat
