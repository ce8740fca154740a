/*
 * Turns an image into a per-key user picture, stores it in the current profile's file and sends it
 * to the keyboard. readPictureLayout gives each usable key a cap rectangle and a matrix position.
 * paintPicture averages the image over each cap, with the image stretched over the layout's
 * bounding box. preparePicture checks the arguments, the layout and the image before any keyboard
 * access, then builds a job that edits the stored picture and writes it to the file. The picture
 * holds four values per matrix position: a mode byte, then red, green and blue. For set, the job
 * also makes the picture current through the LED type.
 */
#include "picture.h"

#include "ctl.h"
#include "devicevalues.h"
#include "hardwaredef.h"
#include "inireader.h"
#include "keyboard.h"

#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QSettings>

#include <array>
#include <cmath>

namespace k3ctl {

namespace {

// The layout the program shows once it has met the keyboard (it sets its
// layout number to 1 whatever the keyboard reports).
const QString kLayout = QStringLiteral("1");
// Passed as the upper bound when reading the layout's key count.
constexpr int kMaxLayoutKeys = 512;
// Fields 0 to 4 are read: x, y, cap type, name and matrix position.
constexpr int kFieldsPerKey = 6;

// Cap size of a key type as the skins draw it: 30 pixels per key unit less a
// 2-pixel gap, 28 high; type 9 is a 2-unit tall key, type 10 the ISO Enter.
QSize capSize(int type)
{
    // Indexed by type; slot 0 is unused. Type 3 is 1.5 units wide, so floor(45 + 0.5) - 2 = 43 by
    // 28. Type 10 is 43 by 58. Any other type gives an empty size, and readPictureLayout skips
    // that key.
    static const double units[] = {0, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.75, 6.25};
    const auto width = [](double u) { return int(std::floor(u * 30.0 + 0.5)) - 2; };
    if (type >= 1 && type <= 8)
        return {width(units[type]), width(1.0)};
    if (type == 9)
        return {width(1.0), width(2.0)};
    if (type == 10)
        return {width(1.5), width(2.0)};
    return {};
}

QString pictureKey(int index) { return QStringLiteral("userPicture/") + QString::number(index); }
QString colourText(int r, int g, int b)
{
    // Two lowercase hex digits per component, so (255, 0, 16) gives "#ff0010".
    return QStringLiteral("#%1%2%3").arg(r, 2, 16, QLatin1Char('0')).arg(g, 2, 16, QLatin1Char('0')).arg(b, 2, 16, QLatin1Char('0'));
}

Failure usage(const QString &reason) { return {kExitUsage, reason}; }
Failure failed(const QString &reason) { return {kExitFailed, reason}; }
Failure noAnswer(const QString &what) { return failed(what + QStringLiteral(": the keyboard did not answer")); }

// The stored picture as whole numbers; a missing or malformed one is a new
// picture, every key black.
QVariantList storedPicture(QSettings &profile, int index)
{
    const QVariantList stored = datafiles::toList(profile.value(pictureKey(index)));
    // A wrong count discards the whole stored picture, not just the missing part.
    const bool valid = stored.size() == kPictureValues;
    QVariantList out;
    out.reserve(kPictureValues);
    for (int i = 0; i < kPictureValues; ++i) {
        // Every fourth value is a mode byte, kept to its low 8 bits; colours are clamped instead.
        // A stored 300 becomes 44 as a mode byte and 255 as a colour.
        if (valid)
            out.append(i % 4 == 0 ? stored.at(i).toInt() & 0xFF : qBound(0, stored.at(i).toInt(), 255));
        else
            out.append(i % 4 == 0 ? kNewPictureModeByte : 0);
    }
    return out;
}

// Why the current profile's file cannot be used, or an empty text.
QString profileProblem(const Environment &env, const QString &path)
{
    QString error;
    // Runs first when set, since it may be what creates the folder; its error text is reported as
    // it is.
    if (env.prepareProfiles && !env.prepareProfiles(&error))
        return error;
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("no profile file %1 (start the program once to create it)").arg(path);
    if (!info.isWritable())
        return QStringLiteral("profile file %1 is not writable").arg(path);
    return QString();
}

enum class Action { Set, Get, Clear };

} // namespace

QList<PictureKey> readPictureLayout(const QString &hwDefPath)
{
    const datafiles::IniReader ini(hwDefPath);
    const int total = ini.count(kLayout + QStringLiteral("/total_HW"), kMaxLayoutKeys);
    QList<PictureKey> keys;
    for (int n = 1; n <= total; ++n) {
        const QVariantList e = ini.list(kLayout + QLatin1Char('/') + QString::number(n));
        // Short entries are skipped, so fewer keys than total_HW can come back.
        if (e.size() < kFieldsPerKey)
            continue;
        const QSize size = capSize(e.at(2).toInt());
        const int matrix = e.at(4).toInt();
        // Also skipped: an unknown cap type, or a matrix position outside the picture.
        if (size.isEmpty() || matrix < 0 || matrix >= kPicturePositions)
            continue;
        keys.append({datafiles::toText(e.at(3)), matrix, QRect(QPoint(e.at(0).toInt(), e.at(1).toInt()), size)});
    }
    return keys;
}

void paintPicture(const QImage &source, const QList<PictureKey> &keys, QVariantList &picture)
{
    // The picture is left unchanged.
    if (keys.isEmpty() || source.isNull())
        return;
    QRect box;
    for (const PictureKey &k : keys)
        box = box.united(k.cap);
    // Transparent parts count as black, as an unlit key.
    QImage image(source.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // Premultiplied channels are already scaled by alpha, so forcing the alpha to opaque
        // yields the colour over black. A half-transparent white pixel becomes grey, about 128 per
        // channel.
        const QImage argb = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *from = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            QRgb *to = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                to[x] = from[x] | 0xFF000000u;
        }
    }
    // Each axis is scaled on its own, so the image is stretched to the layout's proportions. A
    // 450-wide box on a 900-wide image gives sx = 2.
    const double sx = double(image.width()) / box.width();
    const double sy = double(image.height()) / box.height();
    for (const PictureKey &k : keys) {
        // The image pixels under the cap; at least one.
        int x0 = int(std::floor((k.cap.left() - box.left()) * sx));
        int y0 = int(std::floor((k.cap.top() - box.top()) * sy));
        int x1 = int(std::ceil((k.cap.left() + k.cap.width() - box.left()) * sx));
        int y1 = int(std::ceil((k.cap.top() + k.cap.height() - box.top()) * sy));
        x0 = qBound(0, x0, image.width() - 1);
        y0 = qBound(0, y0, image.height() - 1);
        // After clamping, the span is at least one pixel even when a cap maps outside the image or
        // to zero width, so n below is never zero.
        x1 = qBound(x0 + 1, x1, image.width());
        y1 = qBound(y0 + 1, y1, image.height());
        qint64 r = 0, g = 0, b = 0;
        for (int y = y0; y < y1; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = x0; x < x1; ++x) {
                r += qRed(line[x]);
                g += qGreen(line[x]);
                b += qBlue(line[x]);
            }
        }
        const qint64 n = qint64(x1 - x0) * (y1 - y0);
        const int at = 4 * k.matrix;
        // Rounded mean: sums of 5 over 2 pixels give (5 + 1) / 2 = 3. The mode byte at `at` is
        // left as it was.
        picture[at + 1] = int((r + n / 2) / n);
        picture[at + 2] = int((g + n / 2) / n);
        picture[at + 3] = int((b + n / 2) / n);
    }
}

std::optional<Failure> preparePicture(const Invocation &inv, const Environment &env, QStringList &, Job &job)
{
    const QString verb = inv.words.value(0);
    Action action;
    // Counts the verb and the number, plus the image for set.
    int arguments = 2;
    if (verb == QLatin1String("set")) {
        action = Action::Set;
        arguments = 3;
    } else if (verb == QLatin1String("get")) {
        action = Action::Get;
    } else if (verb == QLatin1String("clear")) {
        action = Action::Clear;
    } else {
        return usage(QStringLiteral("'picture' needs 'set N IMAGE', 'get N' or 'clear N'"));
    }
    if (inv.words.size() != arguments)
        return usage(action == Action::Set ? QStringLiteral("'picture set' takes a picture number and an image file")
                                           : QStringLiteral("'picture %1' takes a picture number").arg(verb));
    int number = 0;
    QString error;
    if (!parseNumber(inv.words.at(1), 1, kPictureCount, QStringLiteral("picture"), number, error))
        return usage(error);
    // Zero-based, and used for the settings key, the device picture index and the effect code.
    const int index = number - 1;

    const QString hwDef = env.dataFolder + QLatin1Char('/') + datafiles::kHwDefFile;
    const QList<PictureKey> keys = readPictureLayout(hwDef);
    if (keys.isEmpty())
        return failed(QStringLiteral("cannot read the keyboard layout from %1").arg(hwDef));

    QImage image;
    if (action == Action::Set) {
        const QString file = inv.words.at(2);
        const QFileInfo info(file);
        if (!info.exists())
            return failed(QStringLiteral("cannot read image %1: no such file").arg(file));
        if (!info.isFile() || !info.isReadable())
            return failed(QStringLiteral("cannot read image %1: not a readable file").arg(file));
        QImageReader reader(file);
        image = reader.read();
        if (image.isNull())
            return usage(QStringLiteral("%1 is not an image this tool can read (%2)").arg(file, reader.errorString()));
    }

    // Captures the keys, the image and the parsed values by copy, but env by reference, so env
    // must outlive the job.
    job = [=, &env](Keyboard &kb, Result &r) -> std::optional<Failure> {
        uchar profile = 0;
        if (!kb.currentProfile(profile))
            return noAnswer(QStringLiteral("reading the current profile"));
        // Profile files count from 1: profile 0 is p1.bin.
        const QString path = env.profileFolder + QStringLiteral("/p%1.bin").arg(profile + 1);
        const QString problem = profileProblem(env, path);
        if (!problem.isEmpty())
            return failed(problem);
        QSettings file(path, QSettings::IniFormat);
        QVariantList picture = storedPicture(file, index);

        // Get lists the picture stored in the file and sends nothing to the keyboard.
        if (action == Action::Get) {
            QJsonArray list;
            r.text.clear();
            for (const PictureKey &k : keys) {
                const int at = 4 * k.matrix;
                const QString colour = colourText(picture.at(at + 1).toInt(), picture.at(at + 2).toInt(),
                                                  picture.at(at + 3).toInt());
                list.append(QJsonObject{{QStringLiteral("name"), k.name},
                                        {QStringLiteral("matrix"), k.matrix},
                                        {QStringLiteral("color"), colour},
                                        {QStringLiteral("mode"), picture.at(at).toInt()}});
                // The name is left-aligned in 10 columns.
                r.text += QStringLiteral("%1 %2\n").arg(k.name, -10).arg(colour);
            }
            r.json = {{QStringLiteral("picture"), number}, {QStringLiteral("profile"), int(profile)},
                      {QStringLiteral("keys"), list}};
            return std::nullopt;
        }

        if (action == Action::Set) {
            paintPicture(image, keys, picture);
        } else {
            // Clear zeroes every colour but keeps the mode bytes.
            for (int m = 0; m < kPicturePositions; ++m)
                for (int c = 1; c < 4; ++c)
                    picture[4 * m + c] = 0;
        }
        // The file is saved before anything is sent, so a keyboard that stops answering leaves the
        // file already changed.
        file.setValue(pictureKey(index), picture);
        file.sync();
        if (file.status() != QSettings::NoError)
            return failed(QStringLiteral("cannot write profile file %1").arg(path));

        // The four planes as the program sends them: mode bytes unchanged,
        // red, green and blue in the keyboard's 6 bits.
        for (int plane = 0; plane < 4; ++plane) {
            std::array<uchar, kPicturePositions> bytes{};
            for (int m = 0; m < kPicturePositions; ++m) {
                const int v = picture.at(4 * m + plane).toInt();
                // Plane 0 sends the mode bytes as they are; planes 1 to 3 convert each 0 to 255
                // colour to the keyboard's 6 bits.
                bytes[size_t(m)] = plane == 0 ? uchar(v) : devicevalues::colourToDevice(v);
            }
            // A failure on a later plane leaves the earlier planes already sent.
            if (!kb.setUserPicture(uchar(index), uchar(plane), bytes))
                return noAnswer(QStringLiteral("writing user picture %1").arg(number));
        }
        r.json = {{QStringLiteral("picture"), number}, {QStringLiteral("profile"), int(profile)},
                  {QStringLiteral("keys"), int(keys.size())}};
        if (action == Action::Clear) {
            r.text = QStringLiteral("user picture %1 of profile %2 cleared\n").arg(number).arg(profile);
            return std::nullopt;
        }
        // In force with the other lighting values as the keyboard has them.
        std::array<uchar, devicevalues::kLedValues> led{};
        // Read back first, so only the effect value at index 0 changes.
        if (!kb.ledType(led))
            return noAnswer(QStringLiteral("reading the LED type"));
        // Picture N becomes current as effect kFirstPictureCode + N - 1.
        led[0] = uchar(kFirstPictureCode + index);
        QVariantList stored;
        for (uchar v : led)
            stored.append(int(v));
        // The new LED type is stored in the profile file as well as sent to the keyboard.
        file.setValue(QStringLiteral("color/ledType"), stored);
        file.sync();
        if (!kb.setLedType(led))
            return noAnswer(QStringLiteral("putting user picture %1 in force").arg(number));
        r.json.insert(QStringLiteral("effect"), int(led[0]));
        r.text = QStringLiteral("user picture %1 of profile %2 painted on %3 keys and in force\n")
                     .arg(number)
                     .arg(profile)
                     .arg(keys.size());
        return std::nullopt;
    };
    return std::nullopt;
}

} // namespace k3ctl
