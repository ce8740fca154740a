#pragma once

#include "deviceowner.h"

#include <QList>
#include <QMap>
#include <QQuickWidget>
#include <QStringList>
#include <QVariant>
#include <array>

class AutoProfileWatcher;
class Hid_Thread;
class MacroStore;
class QTimer;
class QMediaPlayer;
class QSettings;

// The view that shows the UI documents and is published to them as ui_View.
// Every public slot is called by name from the documents; none of them reports
// an error: setters return nothing, getters fall back to empty values.
class myQQuickView : public QQuickWidget, public DeviceOwner
{
    Q_OBJECT
    // Whether the keyboard can be reached, as the last device check found it
    // (a KeyboardState); the frame shows it.
    Q_PROPERTY(int keyboardState READ keyboardState NOTIFY keyboardStateChanged)
public:
    enum KeyboardState { KeyboardConnected = 0, KeyboardAbsent = 1, KeyboardDenied = 2 };
    Q_ENUM(KeyboardState)

    explicit myQQuickView(QWidget *parent = nullptr);
    ~myQQuickView() override;

    static constexpr int kMediaCount = 5;

    Hid_Thread *hid = nullptr;                          // not owned; set by the main window
    bool audioEnabled = true;
    // 0 background music, 1..4 interface sounds. Made when first needed or by
    // prepareMedia() once the window has opened.
    std::array<QMediaPlayer *, kMediaCount> media{};
    QSettings *apConfig = nullptr;                      // owned
    QList<QSettings *> profiles;                        // owned; position = profile index
    uchar curProfile = 0;
    QStringList msgStrings;                             // msg/0..msg/15 of the language loaded last
    uchar kbLayoutType = 0;
    uchar maxMacro = 0;
    uchar maxProfile = 0;
    QMap<QString, uchar> usbCodeMap;                    // key name -> USB usage code

    // DeviceOwner. For a store: a profile whose file is missing starts as a
    // copy of the default profile, so the file is complete after its first store.
    QSettings *currentProfileSettings() override;
    // For a read: never creates the file.
    QSettings *currentProfileToRead() const { return profiles.value(curProfile); }
    void lightingChanged() override { zzzMorvel(); }

    // Tells the user, in the language loaded last, that the keyboard is there but
    // may not be opened, and how to fix that (a warning box).
    void warnKeyboardAccessDenied();

    int keyboardState() const { return keyboardState_; }
    // Sets keyboardState from the device link: connected while the command
    // interface has a path (an open that fails clears it), denied while the
    // system refuses the opens, absent otherwise. Run after every device check.
    void updateKeyboardState();

    // Called by the input capture; queued to the root document.
    void forwardKeyboardEvent(bool isDown, int usbCode);
    void forwardMouseEvent(bool isDown, uint code, uint x, uint y);

    // Profiles that follow the application in front: follows the active window
    // (X11, the session D-Bus method) from now on and switches through the
    // profile menu, as a click there does. Called once the UI runs.
    void startAutoProfile();
    // Switches to `profile` for `application` as soon as no transfer is in
    // progress, unless it is the profile in force (what the watcher asks for).
    void requestAutoProfile(int profile, const QString &application);
    AutoProfileWatcher *autoProfileWatcher() const { return m_autoProfile; }

protected:
    // The focus ring shows while the keyboard is in use: a key sets the root's
    // keyboardInUse, a mouse press clears it (a clicked control takes the focus
    // too, and needs no ring). Seen before the widget's own handling, which
    // takes Tab and Shift+Tab before its key handler.
    bool event(QEvent *event) override;

signals:
    void keyboardStateChanged();
    // A setting was stored in the current profile while no keyboard could take
    // it; it reaches the keyboard with the next apply.
    void settingKeptInProfile();

public slots:
    void syncFW();
    void syncLed();

    void initUI();
    void zzzMorvel();
    void runUI();

    void setEnableAudio(bool isEnable);
    void playMedia_Index(uchar index);
    void playMedia_Background();
    void clearAllMedia();
    // Makes every player that does not exist yet, so that no sound waits for
    // the back end; nothing while the sound is off. Called once the window has
    // opened: loading the back end takes longer than drawing the first frame
    // and would stall the opening.
    void prepareMedia();
    // Player `index` (0..kMediaCount-1), made now if it does not exist yet.
    QMediaPlayer *player(int index);
    void openUpdateExe();

    void saveApConfig(QVariantList apConfigs);
    QVariantList loadApConfig();
    void resetApconfig();

    QVariantList loadHWDef();
    QVariantList loadUsbStr();
    QVariantList loadUsbCode();

    bool getIsSkinShow();
    uchar getMaxProfile();

    void loadProfile(int profile);
    QVariant loadDefaultProfile(QString key);
    void saveProfile(int profile);
    void resetProfile(int profile);

    void loadMacroIniFromFile(QVariant name);
    void saveMacroIniToFile(QVariant name);
    void renameMacroIniFile(QVariant oldName, QVariant newName);

    QString getCustomFilePath();
    QVariantMap chkLanguages();
    // The code of the language a stored configuration chose: the code itself, or the
    // menu position that older configurations stored; "" when it names none.
    QString languageCode(QVariant stored);
    QStringList getGlobalStrings(QString langCode);

    void initMacroIni(uchar maxMacro);
    QVariant createMacroIni();
    QVariant deleteMacroIni(QVariant name);
    QStringList getMacroIniNames();
    QVariant saveMacroIni(QVariant name, QStringList macros);
    QStringList loadMacroIni(QVariant name);
    QVariantList loadMacroIniConfig(QVariant name);
    void setMacroIniConfig(QVariant name, QVariantList config);

    // [low byte, high byte] of the key code stored at a matrix position of the
    // current profile; a missing or malformed entry is the key's factory code.
    QVariantList getKeydefine(QVariant matrixId);

    // Keyboard macro slots belong to the keyboard, not to a profile. A macro
    // lives in the one slot its file names. findMacroSlot gives the slot a key
    // bound to macro `name` plays: the macro's own slot unless that one is taken
    // by another macro, else the lowest slot no key plays; -1 when all are
    // taken. A slot is taken when a key of any profile file plays it, the
    // current profile's keys being `pageCodes` (the key page's codes, 16 bits
    // per matrix position, applied or not).
    int findMacroSlot(QVariant name, QVariantList pageCodes);
    // Makes `slot` the macro's own (its file names it, other files naming it
    // let go) and sends the macro's steps into it.
    void bindMacroSlot(QVariant name, QVariant slot);
    // The macro a key of the key page plays: the one whose file names the
    // slot in `code`, else the name remembered for the matrix position (or,
    // written by earlier versions, its list position). "" when none.
    QVariant getKeyMacroName(QVariant matrix, QVariant code);
    void setKeyMacroName(QVariant matrix, QVariant name);

    QList<uchar> macroIncode(QStringList macros);
    // [bytes the encoded steps take, bytes of a keyboard macro slot]
    QVariantList getMacroSlotUsage(QStringList macros);

    void ui_01H_SetReportRate(uchar rate);
    void ui_02H_SetKeyboardMode(uchar mode);
    void ui_04H_SetButtonSensitivity(uchar sens1);
    void ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                           uchar color, uchar bl0, uchar bl1);
    void ui_0C0DH_SetKeyMatrix(QVariantList src256);
    void ui_10H_SetMacroKey(QVariant macroId, QVariant name);
    void ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src384);
    void ui_13H_SetRecoveryData();
    void ui_21H_SetCurrentProfile(int profile);
    void ui_30H_SetColor(QVariantList src21);
    QString ui_80H_GetFWVersion();
    QVariant ui_80H_GetHWMode();
    QVariant ui_81H_GetReportRate();
    QVariant ui_82H_GetKeyboardMode();
    QVariant ui_84H_GetButtonSensitivity();
    QVariantList ui_88H_GetLEDType();
    QVariantList ui_8C8DH_GetKeyMatrix();
    QVariantList ui_92H_GetUserPicture(uchar index);
    QVariant ui_A1H_GetCurrentProfile();
    QVariantList ui_B0H_GetColor();

    // The rules of profiles that follow the application in front, for the rules
    // editor: {enabled, noMatch (-1: stay), rules: [{application, profile}]},
    // profiles counted from 0.
    QVariantMap getAutoProfileRules();
    // Writes them; entries that no rule can hold are left out.
    void setAutoProfileRules(QVariantMap rules);
    // The window class of the application in front now, other than this
    // program; empty when unknown.
    QString getActiveApplication();

    void setGlobalInt(QVariant key, QVariant tmpdata);
    QVariant getGlobalData(QVariant key);

    // QWidget::setEnabled made reachable from the UI documents.
    void setEnabled(bool enabled) { QWidget::setEnabled(enabled); }

private:
    // Replaces the settings object at `position` with one over the same file,
    // whose content becomes a copy of `source`. Keeps the old file when the copy fails.
    bool replaceProfile(int position, const QString &source);
    static QString profilePath(int index);
    void queueRootCall(const char *function);
    // Gives player `index` its sound file unless it already has it.
    void loadMedia(int index);
    void readHardwareCommon();
    void rebuildUsbCodeMap();
    void openProfiles();
    QSettings *openSettings(const QString &path);
    // Emits settingKeptInProfile when no keyboard takes the setting just stored.
    void noteStoredSetting();

    int keyboardState_ = KeyboardAbsent;

    // Factory key code per matrix position of the current layout (0 where no key).
    const QList<int> &defaultKeyCodes();
    // The remembered macro name of a matrix position; a list position stored
    // by an earlier version is turned into the name it shows now, and kept so.
    QString rememberedMacroName(int matrix);
    // The profile at `index` for a store: a missing file first becomes a copy
    // of the default profile.
    QSettings *profileForStore(int index);
    QList<int> keyDefaults;
    int keyDefaultsLayout = -1;

    void runPendingAutoProfile();

    AutoProfileWatcher *m_autoProfile = nullptr;     // owned (child)
    QTimer *m_autoProfileRetry = nullptr;             // owned (child)
    int m_pendingProfile = -1;
    QString m_pendingApplication;

public:
    MacroStore *macroStore = nullptr;   // macro files and encoder, owned by the macro code
};
