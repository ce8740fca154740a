/* Asks the compositor for an xdg-activation token, as a launcher does before it
 * starts a program, and prints it. Without a surface or serial: compositors
 * that honour such tokens let the started program take the focus with it. */
#include "xdg-activation-v1-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

static struct xdg_activation_v1 *activation;
/* Static storage starts zeroed, so token[0] stays 0 until onDone fills it, and main tests exactly
   that. */
static char token[512];

static void onGlobal(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                     uint32_t version)
{
    (void)data;
    (void)version;
    /* Binds version 1 whatever version the compositor advertises. */
    if (strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1);
}

static void onGlobalRemove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

static void onDone(void *data, struct xdg_activation_token_v1 *t, const char *value)
{
    (void)data;
    (void)t;
    /* snprintf keeps at most 511 characters plus the terminator, so a longer token is cut short. */
    snprintf(token, sizeof token, "%s", value);
}

static const struct xdg_activation_token_v1_listener tokenListener = {onDone};

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    /* One roundtrip delivers the initial globals, so activation is settled when it returns. */
    wl_display_roundtrip(display);
    if (!activation) {
        fprintf(stderr, "the compositor has no xdg_activation_v1\n");
        return 2;
    }
    struct xdg_activation_token_v1 *request = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(request, &tokenListener, NULL);
    xdg_activation_token_v1_set_app_id(request, "k3config");
    xdg_activation_token_v1_commit(request);
    /* Each dispatch blocks for events; the loop ends once onDone stores a non-empty token or the
       connection fails with -1. */
    while (!token[0] && wl_display_dispatch(display) != -1)
        ;
    xdg_activation_token_v1_destroy(request);
    xdg_activation_v1_destroy(activation);
    wl_display_disconnect(display);
    /* No token means exit code 1, the same code as a missing display. */
    if (!token[0])
        return 1;
    puts(token);
    return 0;
}
