// The baseline of the start-up benchmark: a frameless 1000 x 600 Qt Quick
// widget window with one rectangle, the smallest thing that draws what the
// program's window is made of. Prints "first frame" on standard error once
// its first frame is on the screen. Renderer: Qt's default, or as
// QT_QUICK_BACKEND / QSG_RHI_BACKEND say.
#include <QApplication>
#include <QQuickWidget>
#include <QUrl>

#include <cstdio>

namespace {

class BareWindow : public QQuickWidget
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QQuickWidget::paintEvent(event);
        if (!reported) {
            reported = true;
            std::fputs("first frame\n", stderr);
            std::fflush(stderr);
        }
    }

private:
    bool reported = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setResizeMode(QQuickWidget::SizeViewToRootObject);
    window.setSource(QUrl(QStringLiteral("qrc:/bench/BareWindow.qml")));
    window.show();
    return app.exec();
}
