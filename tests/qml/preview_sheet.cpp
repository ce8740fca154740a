// Contact sheet of the lighting preview: every effect at a few ticks on the
// shipped keyboard layout in skin 1, one row per effect, written to one PNG
// for review. The harness hosts the preview's documents as the lighting page
// does; ticks and key presses are driven by hand.
// Usage: preview_sheet <harness.qml> <out.png>   (reads a copy of the pristine modules folder)
#include "myqquickview.h"
#include "programfolder.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQuickItem>

#include <cstdio>
#include <vector>

namespace {

// One step of a row: press keys (USB codes), run ticks, then take a picture.
struct Step {
    // USB codes pressed through the controller before this step's ticks run.
    std::vector<int> presses;
    // Ticks run in this step. They add to a running total for the caption, so BREATHING's frames
    // read tick 10, 30, 51 and 81.
    int ticks;
};

// code is both set as the harness's effect and passed to play, and it opens the row's label.
struct Row {
    int code;
    const char *name;
    std::vector<Step> steps;
};

enum Usb { G = 0x0A, H = 0x0B, J = 0x0D, K = 0x0E, P = 0x13, Q = 0x14, Enter = 0x28, Space = 0x2C };

// Each row has four steps, one per column. Steps beyond cols would be skipped by the column loop.
const std::vector<Row> kRows = {
    {0x00, "STATIC", {{{}, 0}, {{}, 1}, {{}, 1}, {{}, 1}}},
    {0x01, "BREATHING", {{{}, 10}, {{}, 20}, {{}, 21}, {{}, 30}}},
    {0x02, "WAVE", {{{}, 8}, {{}, 22}, {{}, 30}, {{}, 40}}},
    {0x03, "INDUCTION DARKEN", {{{H}, 2}, {{J, K}, 4}, {{Q}, 6}, {{}, 12}}},
    {0x04, "MARQUEE", {{{}, 0}, {{}, 5}, {{}, 5}, {{}, 10}}},
    {0x05, "RIPPLE", {{{G}, 1}, {{}, 3}, {{}, 4}, {{Enter}, 3}}},
    {0x06, "INDUCTION BRIGHTEN", {{{}, 0}, {{}, 8}, {{}, 8}, {{}, 8}}},
    {0x07, "NEON", {{{}, 0}, {{}, 42}, {{}, 43}, {{}, 85}}},
    {0x08, "MARQUEE COLORFUL", {{{}, 5}, {{}, 15}, {{}, 20}, {{}, 40}}},
    {0x09, "RAINING", {{{G}, 4}, {{}, 6}, {{P}, 6}, {{}, 12}}},
    {0x0A, "MARQUEE CIRCLE", {{{}, 0}, {{}, 8}, {{}, 8}, {{}, 8}}},
    {0x0B, "SPOTLIGHT", {{{}, 6}, {{}, 10}, {{}, 8}, {{}, 8}}},
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Checked after QApplication, which removes its own options from argc, so Qt options do not
    // upset the count.
    if (argc != 3) {
        std::fprintf(stderr, "usage: preview_sheet <harness.qml> <out.png>\n");
        return 2;
    }
    // Resolved to absolute paths against the directory the program started in.
    const QString harness = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    // The skin images and the hardware definition are read from ./modules, a
    // copy of the shipped folder.
    const k3test::ProgramFolder folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot copy the pristine modules folder %s\n", K3_PRISTINE_MODULES_DIR);
        return 1;
    }

    myQQuickView view;
    view.setSource(QUrl::fromLocalFile(harness));
    QQuickItem *root = view.rootObject();
    if (!root) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(harness));
        return 1;
    }
    QObject *ctrl = root->property("ctrl").value<QObject *>();
    auto *model = root->property("model").value<QQuickItem *>();
    QMetaObject::invokeMethod(root, "load", Q_ARG(QVariant, QVariant(view.loadHWDef())));
    // The harness sizes the keyboard model from the hardware definition passed to load. A width of
    // zero therefore means it built no keys.
    if (model->width() <= 0) {
        std::fprintf(stderr, "the keyboard model has no keys\n");
        return 1;
    }
    root->setProperty("slotIndex", 7);  // the colour loop, as in the default profile
    root->setProperty("direction", 1);
    QMetaObject::invokeMethod(root, "useSeededRandom");
    // The window takes the harness root's size, so the framebuffer grab contains the whole model.
    view.resize(int(root->width()), int(root->height()));
    view.show();

    const int margin = 6;
    // The model's bounds in root coordinates, widened by the margin and rounded outward. A model
    // at (20,30) of 400×150 gives (14,24) 412×162.
    const QRect area = QRectF(model->mapToItem(root, QPointF(-margin, -margin)),
                              QSizeF(model->width() + 2 * margin, model->height() + 2 * margin)).toAlignedRect();
    const int labelW = 170;
    const int cols = 4;
    const int captionH = 16;
    // Width is the label column plus four frames; height is one frame and one caption per row.
    QImage sheet(labelW + cols * area.width(), int(kRows.size()) * (area.height() + captionH), QImage::Format_RGB32);
    sheet.fill(QColor(0x10, 0x10, 0x10));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);

    for (size_t r = 0; r < kRows.size(); ++r) {
        const Row &row = kRows[r];
        const int y = int(r) * (area.height() + captionH);
        root->setProperty("effect", row.code);
        QMetaObject::invokeMethod(ctrl, "play", Q_ARG(QVariant, row.code));
        // The effect's timer is stopped, so only runTicks advances it, and each frame depends on
        // the tick counts rather than on wall time.
        ctrl->property("curTimer").value<QObject *>()->setProperty("running", false);
        // Only the digits are padded and upper-cased, so code 11 gives "0x0B SPOTLIGHT".
        painter.drawText(QRect(8, y, labelW - 8, area.height()), Qt::AlignVCenter | Qt::TextWordWrap,
                         QStringLiteral("0x") + QString::number(row.code, 16).rightJustified(2, QLatin1Char('0')).toUpper()
                             + QLatin1Char(' ') + QString::fromLatin1(row.name));
        // Reset per row, so each row's captions count from its first step; a step of 0 ticks shows
        // the effect before any tick.
        int ticks = 0;
        for (size_t c = 0; c < row.steps.size() && int(c) < cols; ++c) {
            const Step &step = row.steps[c];
            QStringList pressed;
            for (int usb : step.presses) {
                QMetaObject::invokeMethod(ctrl, "detectKeyboard", Q_ARG(QVariant, true), Q_ARG(QVariant, usb));
                pressed << QStringLiteral("0x%1").arg(usb, 2, 16, QLatin1Char('0'));
            }
            QMetaObject::invokeMethod(ctrl, "runTicks", Q_ARG(QVariant, step.ticks));
            ticks += step.ticks;
            // Lets the scene update before the grab, so the frame shows the ticks just run.
            QCoreApplication::processEvents();
            // The grab is cropped to the model area computed before the loop.
            const QImage frame = view.grabFramebuffer().copy(area);
            const int x = labelW + int(c) * area.width();
            painter.drawImage(x, y + captionH, frame);
            QString caption = QStringLiteral("tick %1").arg(ticks);
            if (!pressed.isEmpty())
                caption += QStringLiteral(", pressed ") + pressed.join(QLatin1Char(' '));
            painter.drawText(QRect(x + 4, y, area.width() - 8, captionH), Qt::AlignLeft | Qt::AlignVCenter, caption);
        }
    }
    painter.end();
    // The image format follows the extension of the output path.
    if (!sheet.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("contact sheet: %s\n", qPrintable(out));
    return 0;
}
