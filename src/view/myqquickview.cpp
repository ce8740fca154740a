// Construction and destruction of the view, the interface sounds, the updater
// launch and the queued calls into the root document.
#include "myqquickview.h"

#include "hid_thread.h"

#include <QAudioOutput>
#include <QEvent>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QProcess>
#include <QQuickItem>
#include <QSettings>
#include <QThread>
#include <QUrl>

namespace {

const char *const kMediaFiles[myQQuickView::kMediaCount] = {
    "./modules/media/00.mp3", "./modules/media/01.wav", "./modules/media/02.wav",
    "./modules/media/03.wav", "./modules/media/04.wav",
};

const char kUpdaterPath[] = "./modules/update/UX318.exe";

QUrl mediaUrl(int index)
{
    return QUrl::fromLocalFile(QFileInfo(QString::fromLatin1(kMediaFiles[index])).absoluteFilePath());
}

} // namespace

myQQuickView::myQQuickView(QWidget *parent)
    : QQuickWidget(parent)
{
    setResizeMode(QQuickWidget::SizeViewToRootObject);
    setClearColor(Qt::transparent);
    readHardwareCommon();
    apConfig = openSettings(QStringLiteral("./modules/setting/apConfig.bin"));
    openProfiles();
}

// Settings objects and players are children of the view; the settings objects
// write their pending changes when they go.
myQQuickView::~myQQuickView()
{
    usbCodeMap.clear();
    msgStrings.clear();
    profiles.clear();
}

namespace {
void setKeyboardInUse(QQuickItem *root, bool inUse)
{
    if (root && root->property("keyboardInUse").toBool() != inUse)
        root->setProperty("keyboardInUse", inUse);
}
} // namespace

bool myQQuickView::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        setKeyboardInUse(rootObject(), true);
    else if (event->type() == QEvent::MouseButtonPress)
        setKeyboardInUse(rootObject(), false);
    return QQuickWidget::event(event);
}

QSettings *myQQuickView::openSettings(const QString &path)
{
    return new QSettings(path, QSettings::IniFormat, this);
}

QSettings *myQQuickView::currentProfileSettings()
{
    return profileForStore(curProfile);
}

QMediaPlayer *myQQuickView::player(int index)
{
    if (QMediaPlayer *existing = media[index])
        return existing;
    auto *player = new QMediaPlayer(this);
    player->setAudioOutput(new QAudioOutput(player));
    media[index] = player;
    // The start-up sound and the music itself both lead to the music.
    if (index <= 1) {
        connect(player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                playMedia_Background();
        });
    }
    return player;
}

void myQQuickView::prepareMedia()
{
    // With sound off no sound is coming: the back end is not loaded for nothing.
    if (!audioEnabled)
        return;
    for (int i = 0; i < kMediaCount; ++i)
        player(i);
}

void myQQuickView::setEnableAudio(bool isEnable) { audioEnabled = isEnable; }

void myQQuickView::playMedia_Index(uchar index)
{
    if (!audioEnabled || index >= kMediaCount)
        return;
    if (index == 0) {
        playMedia_Background();
        return;
    }
    // A sound that plays again restarts from its start. Its file is loaded
    // once: replacing the source of a player whose previous load is still in
    // flight can deadlock the GStreamer backend (seen with quick clicks).
    QMediaPlayer *sound = player(index);
    loadMedia(index);
    sound->stop();
    sound->play();
}

void myQQuickView::playMedia_Background()
{
    QMediaPlayer *music = player(0);
    loadMedia(0);
    if (music->mediaStatus() == QMediaPlayer::EndOfMedia)
        music->setPosition(0);
    music->play();
}

void myQQuickView::loadMedia(int index)
{
    const QUrl url = mediaUrl(index);
    if (player(index)->source() != url)
        player(index)->setSource(url);
}

void myQQuickView::clearAllMedia()
{
    for (QMediaPlayer *existing : media) {
        if (!existing)
            continue;
        existing->stop();
        existing->setSource(QUrl());
    }
}

void myQQuickView::openUpdateExe()
{
    if (hid)
        hid->stopListener();
    // Gives the keyboard time to settle before the updater opens it.
    QThread::msleep(500);
    auto *process = new QProcess(this);
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(QString::fromLatin1(kUpdaterPath), QStringList(), QIODevice::ReadWrite);
}

void myQQuickView::queueRootCall(const char *function)
{
    if (QObject *root = rootObject())
        QMetaObject::invokeMethod(root, function, Qt::QueuedConnection);
}

void myQQuickView::initUI() { queueRootCall("initUI"); }
void myQQuickView::zzzMorvel() { queueRootCall("zzzMorvel"); }
void myQQuickView::runUI() { queueRootCall("run"); }

void myQQuickView::forwardKeyboardEvent(bool isDown, int usbCode)
{
    if (QObject *root = rootObject())
        QMetaObject::invokeMethod(root, "detectKeyboard", Qt::QueuedConnection,
                                  Q_ARG(QVariant, isDown), Q_ARG(QVariant, usbCode));
}

void myQQuickView::forwardMouseEvent(bool isDown, uint code, uint x, uint y)
{
    if (QObject *root = rootObject())
        QMetaObject::invokeMethod(root, "detectMouse", Qt::QueuedConnection,
                                  Q_ARG(QVariant, isDown), Q_ARG(QVariant, code),
                                  Q_ARG(QVariant, x), Q_ARG(QVariant, y));
}
