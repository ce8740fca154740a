// Calls k3config's session D-Bus method on every window activation, so that the
// K3's profile can follow the application in front where X11 cannot see it
// (Plasma on Wayland). A Wayland window's resourceClass is its app id; an
// XWayland window's is the class of its WM_CLASS.
function report(window) {
    if (!window)
        return;
    var app = String(window.resourceClass || window.desktopFileName || "");
    if (app === "")
        return;
    callDBus("org.k3config.AutoProfile", "/org/k3config/AutoProfile", "org.k3config.AutoProfile",
             "ActiveApplication", app);
}

// Plasma 6 names the signal windowActivated, Plasma 5 clientActivated.
if (workspace.windowActivated)
    workspace.windowActivated.connect(report);
else
    workspace.clientActivated.connect(report);
