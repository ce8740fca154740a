#include "rendererchoice.h"

#include <QDir>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>

#ifndef QT_NO_OPENGL
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#endif

Q_LOGGING_CATEGORY(lcRenderer, "k3.renderer", QtInfoMsg)

namespace rendererchoice {

bool isSoftwareGl(const QString &glRenderer)
{
    // Mesa's CPU drivers, and the fallbacks of Windows without a GPU driver.
    static const char *const kSoftware[] = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
        "microsoft basic render", "gdi generic",
    };
    for (const char *marker : kSoftware) {
        if (glRenderer.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

Decision decide(const Facts &facts)
{
    if (!facts.quickBackend.isEmpty())
        return {Renderer::LeftToQt, QStringLiteral("QT_QUICK_BACKEND=%1").arg(QString::fromLocal8Bit(facts.quickBackend))};
    if (!facts.rhiBackend.isEmpty())
        return {Renderer::LeftToQt, QStringLiteral("QSG_RHI_BACKEND=%1").arg(QString::fromLocal8Bit(facts.rhiBackend))};
    if (facts.gpuNodeMissing)
        return {Renderer::Software, QStringLiteral("no GPU device")};
    if (!facts.probed)
        return {Renderer::Hardware, QStringLiteral("OpenGL not probed")};
    if (facts.glRenderer.isEmpty())
        return {Renderer::Software, QStringLiteral("no OpenGL context")};
    if (isSoftwareGl(facts.glRenderer))
        return {Renderer::Software, QStringLiteral("OpenGL is emulated (%1)").arg(facts.glRenderer)};
    return {Renderer::Hardware, QStringLiteral("OpenGL on %1").arg(facts.glRenderer)};
}

const char *name(Renderer renderer)
{
    switch (renderer) {
    case Renderer::Software: return "software";
    case Renderer::Hardware: return "hardware (OpenGL)";
    case Renderer::LeftToQt: break;
    }
    return "as the environment says";
}

namespace {

#if defined(Q_OS_LINUX)
bool gpuNodeMissing()
{
    // Every GPU driver, including virtual ones, offers a render node.
    return QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
}
#else
bool gpuNodeMissing() { return false; }
#endif

// GL_RENDERER of a throw-away context; empty when none can be made.
QString probeGlRenderer()
{
#ifndef QT_NO_OPENGL
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return {};
    const auto *text = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    QString renderer = text ? QString::fromLatin1(text) : QStringLiteral("unknown");
    context.doneCurrent();
    return renderer;
#else
    return {};
#endif
}

} // namespace

Decision chooseAndApply()
{
    Facts facts;
    facts.quickBackend = qgetenv("QT_QUICK_BACKEND");
    facts.rhiBackend = qgetenv("QSG_RHI_BACKEND");
    if (facts.quickBackend.isEmpty() && facts.rhiBackend.isEmpty()) {
        facts.gpuNodeMissing = gpuNodeMissing();
        if (!facts.gpuNodeMissing) {
            facts.glRenderer = probeGlRenderer();
            facts.probed = true;
        }
    }
    const Decision decision = decide(facts);
    if (decision.renderer == Renderer::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qCInfo(lcRenderer, "scene graph renderer: %s, because: %s", name(decision.renderer),
           qUtf8Printable(decision.reason));
    return decision;
}

} // namespace rendererchoice
