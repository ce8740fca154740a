#pragma once

#include "commands.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariantList>

// "k3ctl picture": the five user pictures (per-key colours) of the current
// profile, painted from an image, shown, cleared.
namespace k3ctl {

constexpr int kPictureCount = 5;
constexpr int kPicturePositions = 128;               // matrix positions per picture
constexpr int kPictureValues = 4 * kPicturePositions; // mode, red, green, blue per position
// Effect code that puts picture 1 in force; pictures 2 to 5 follow.
constexpr int kFirstPictureCode = 0x33;
// The mode byte of every key in a new picture. What the keyboard does with it
// is not known; the default profile holds 0 for every key, so a picture that
// was never stored starts the same (the lighting page does likewise), and a
// stored picture keeps its bytes.
constexpr int kNewPictureModeByte = 0;

// A key of the on-screen keyboard that the keyboard can light.
struct PictureKey
{
    QString name;
    int matrix = -1;
    QRect cap;   // in the keyboard picture's pixels
};

// The keys of the program's layout from its hardware definition, with the
// size of their caps as the skins draw them. Keys without a cap or a matrix
// position are left out.
QList<PictureKey> readPictureLayout(const QString &hwDefPath);

// The image laid over the keys' bounding box; each key takes the mean colour
// of the image under its cap. `picture` keeps its mode bytes and the colours
// of the matrix positions without a key.
void paintPicture(const QImage &image, const QList<PictureKey> &keys, QVariantList &picture);

std::optional<Failure> preparePicture(const Invocation &inv, const Environment &env, QStringList &warnings, Job &job);

} // namespace k3ctl
