#pragma once

#include <QByteArray>
#include <QString>

// Which scene graph renderer draws the window. Where OpenGL is only emulated
// in software (no GPU), Qt Quick's own software renderer draws this UI at a
// fraction of the cost and starts without the OpenGL set-up; with a GPU the
// hardware path is the better one for the animated preview.
namespace rendererchoice {

enum class Renderer {
    LeftToQt,   // QT_QUICK_BACKEND or QSG_RHI_BACKEND set: Qt reads them itself
    Software,
    Hardware,   // Qt's graphics API default (OpenGL on Linux)
};

// What the choice is made from.
struct Facts {
    QByteArray quickBackend;      // QT_QUICK_BACKEND
    QByteArray rhiBackend;        // QSG_RHI_BACKEND
    bool gpuNodeMissing = false;  // known to have no GPU device (Linux: no /dev/dri/renderD*)
    bool probed = false;          // an OpenGL context was tried
    QString glRenderer;           // GL_RENDERER of that context; empty when none could be made
};

struct Decision {
    Renderer renderer = Renderer::LeftToQt;
    QString reason;
};

// The choice itself, without side effects.
Decision decide(const Facts &facts);

// True for the renderer strings of OpenGL implementations that run on the CPU.
bool isSoftwareGl(const QString &glRenderer);

// Gathers the facts (probing OpenGL only where a GPU may exist), applies the
// choice before the first window is made and logs it under "k3.renderer".
// Needs the application object; call before any Qt Quick window exists.
Decision chooseAndApply();

const char *name(Renderer renderer);

} // namespace rendererchoice
