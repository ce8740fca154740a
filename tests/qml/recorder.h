#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Stand-in for the core objects published to the documents (ui_View, ui_Ctl).
// Several core slots open file dialogs or start processes, so the documents are
// tested against this recorder: it logs every call as "name(arg,...)" and
// answers the getters with values a test sets beforehand.
class Recorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList calls MEMBER m_calls NOTIFY callsChanged)
    Q_PROPERTY(bool enabled MEMBER m_enabled NOTIFY enabledChanged)
    Q_PROPERTY(QString fwVersion MEMBER fwVersion)
    Q_PROPERTY(QVariantList apConfig MEMBER apConfig)
    Q_PROPERTY(QVariantMap languages MEMBER languages)
    Q_PROPERTY(QVariantMap strings MEMBER strings)
    Q_PROPERTY(QStringList legacyLanguages MEMBER legacyLanguages)
    Q_PROPERTY(QString customPath MEMBER customPath)
    Q_PROPERTY(QVariantList hwDef MEMBER hwDef)
    Q_PROPERTY(QVariantList usbStr MEMBER usbStr)
    Q_PROPERTY(QVariantList usbCode MEMBER usbCode)
    Q_PROPERTY(int maxProfile MEMBER maxProfile)
    Q_PROPERTY(int currentProfile MEMBER currentProfile)
    Q_PROPERTY(bool skinShow MEMBER skinShow)
    Q_PROPERTY(QStringList macroNames MEMBER macroNames)
    Q_PROPERTY(QVariantList colors MEMBER colors)
    Q_PROPERTY(QVariantList ledType MEMBER ledType)
    Q_PROPERTY(QVariantList picture MEMBER picture)
    Q_PROPERTY(QVariantMap defaults MEMBER defaults)
    Q_PROPERTY(QVariantMap autoProfileRules MEMBER autoProfileRules)
    Q_PROPERTY(QString activeApplication MEMBER activeApplication)
    // The view's keyboard state: 0 connected, 1 absent, 2 refused.
    Q_PROPERTY(int keyboardState MEMBER keyboardState NOTIFY keyboardStateChanged)

public:
    QString fwVersion = QStringLiteral("01.02");
    QVariantList apConfig;
    QVariantMap languages;
    QVariantMap strings; // code -> list of strings
    QStringList legacyLanguages; // the codes that old stored menu positions stand for
    QString customPath;
    QVariantList hwDef, usbStr, usbCode;
    int maxProfile = 4;
    int currentProfile = 0;
    bool skinShow = true;
    QStringList macroNames;
    QVariantList colors, ledType, picture; // the current profile's lighting
    QVariantMap defaults;                  // default profile: key -> value
    QVariantMap autoProfileRules;          // {enabled, noMatch, rules: [{application, profile}]}
    QString activeApplication;             // the window in front for the rules editor
    int keyboardState = 0;

    Q_INVOKABLE void reset()
    {
        Recorder fresh;
        fwVersion = fresh.fwVersion;
        apConfig.clear();
        languages.clear();
        strings.clear();
        legacyLanguages.clear();
        customPath.clear();
        hwDef.clear();
        usbStr.clear();
        usbCode.clear();
        maxProfile = fresh.maxProfile;
        currentProfile = 0;
        skinShow = true;
        macroNames.clear();
        colors.clear();
        ledType.clear();
        picture.clear();
        defaults.clear();
        autoProfileRules.clear();
        activeApplication.clear();
        keyboardState = 0;
        emit keyboardStateChanged();
        m_enabled = true;
        m_calls.clear();
        emit callsChanged();
        emit enabledChanged();
    }
    // Calls whose name starts with prefix, in order.
    Q_INVOKABLE QStringList callsOf(const QString &prefix) const
    {
        QStringList out;
        for (const QString &c : m_calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }

public slots:
    // ui_Ctl
    void onMinimize() { log("onMinimize"); }
    void onXChanged(int x) { log("onXChanged", {x}); }
    void onYChanged(int y) { log("onYChanged", {y}); }
    void setBusy(int t) { log("setBusy", {t}); }

    // ui_View
    void setEnabled(bool e)
    {
        m_enabled = e;
        log("setEnabled", {e});
        emit enabledChanged();
    }
    void playMedia_Index(int i) { log("playMedia_Index", {i}); }
    void setEnableAudio(bool e) { log("setEnableAudio", {e}); }
    void clearAllMedia() { log("clearAllMedia"); }
    void prepareMedia() { log("prepareMedia"); }
    void openUpdateExe() { log("openUpdateExe"); }
    void saveApConfig(const QVariantList &list) { log("saveApConfig", list); }
    QVariantList loadApConfig() { log("loadApConfig"); return apConfig; }
    void resetApconfig() { log("resetApconfig"); }
    bool getIsSkinShow() { return skinShow; }
    QString getCustomFilePath() { log("getCustomFilePath"); return customPath; }
    QVariantMap chkLanguages() { log("chkLanguages"); return languages; }
    QString languageCode(const QVariant &stored)
    {
        const QString text = stored.toString();
        if (text.size() == 6)
            return text;
        bool isNumber = false;
        const int position = text.toInt(&isNumber);
        return isNumber ? legacyLanguages.value(position) : QString();
    }
    QStringList getGlobalStrings(const QString &code)
    {
        log("getGlobalStrings", {code});
        return strings.value(code).toStringList();
    }
    QVariantList loadHWDef() { return hwDef; }
    QVariantList loadUsbStr() { return usbStr; }
    QVariantList loadUsbCode() { return usbCode; }
    int getMaxProfile() { return maxProfile; }
    QVariant ui_A1H_GetCurrentProfile() { return currentProfile; }
    QString ui_80H_GetFWVersion() { log("ui_80H_GetFWVersion"); return fwVersion; }
    void syncLed() { log("syncLed"); }
    void ui_21H_SetCurrentProfile(int p) { log("ui_21H_SetCurrentProfile", {p}); }
    void loadProfile(int p) { log("loadProfile", {p}); }
    void saveProfile(int p) { log("saveProfile", {p}); }
    void resetProfile(int p) { log("resetProfile", {p}); }
    QVariantMap getAutoProfileRules() { return autoProfileRules; }
    void setAutoProfileRules(const QVariantMap &rules)
    {
        autoProfileRules = rules;
        log("setAutoProfileRules");
    }
    QString getActiveApplication() { log("getActiveApplication"); return activeApplication; }
    // Key definition page: no stored assignments, gaming mode off.
    QVariantList getKeydefine(const QVariant &) { return {}; }
    QVariant getGlobalData(const QVariant &) { return {}; }
    QVariant ui_82H_GetKeyboardMode() { log("ui_82H_GetKeyboardMode"); return 0; }
    void ui_02H_SetKeyboardMode(int mode) { log("ui_02H_SetKeyboardMode", {mode}); }
    void ui_0C0DH_SetKeyMatrix(const QVariantList &list) { log("ui_0C0DH_SetKeyMatrix", {list.size()}); }
    // Macro page: the macro names a test sets, no steps.
    QStringList getMacroIniNames() { return macroNames; }
    QStringList loadMacroIni(const QVariant &name) { log("loadMacroIni", {name}); return {}; }
    QVariantList getMacroSlotUsage(const QStringList &) { return {4, 128}; }
    QVariantList ui_B0H_GetColor() { log("ui_B0H_GetColor"); return colors; }
    QVariantList ui_92H_GetUserPicture(int i) { log("ui_92H_GetUserPicture", {i}); return picture; }
    QVariantList ui_88H_GetLEDType() { log("ui_88H_GetLEDType"); return ledType; }
    QVariant loadDefaultProfile(const QString &key) { log("loadDefaultProfile", {key}); return defaults.value(key); }
    void ui_30H_SetColor(const QVariantList &list) { log("ui_30H_SetColor", list); }
    // The picture is logged by its length.
    void ui_12H_SetUserPicture(int i, int option, const QVariantList &pic)
    {
        log("ui_12H_SetUserPicture", {i, option, int(pic.size())});
    }
    // Stored as the view does, so a later read sees it.
    void ui_08H_SetLEDType(int type, int brightness, int speed, int direction, int color, int bl0, int bl1)
    {
        ledType = {type, brightness, speed, direction, color, bl0, bl1};
        log("ui_08H_SetLEDType", ledType);
    }

signals:
    void callsChanged();
    void enabledChanged();
    void keyboardStateChanged();
    // Emitted by a test as the view does when a setting is kept for later.
    void settingKeptInProfile();

private:
    void log(const QString &name, const QVariantList &args = {})
    {
        QStringList parts;
        for (const QVariant &a : args)
            parts << a.toString();
        m_calls << name + "(" + parts.join(",") + ")";
        emit callsChanged();
    }
    QStringList m_calls;
    bool m_enabled = true;
};
