import QtQuick
import "../common"

// Rules editor for profiles that follow the application in front, opened from
// the profile menu. Every change is written to the rules file at once: the
// program's watcher, k3ctl and the background watcher all read that file.
Item {
    id: apItem
    // The page frame's area, left of the profile menu.
    width: 720
    height: 442
    visible: false
    z: 5

    property int maxProfile: 10
    property int currentProfile: 0
    property var rules: []            // [{ application, profile }], tried from the top
    property bool rulesEnabled: true
    property int noMatch: -1          // -1: stay on the current profile
    property int countdown: 0         // seconds left before the application in front is taken
    property string notice: ""
    readonly property int countdownSeconds: 3
    readonly property int rowHeight: 28

    // Entry k of the string list, or the English text where the language has none.
    function str(k, fallback) {
        var s = globalSetting_stringList[k]
        return (s === undefined || s === "") ? fallback : String(s)
    }
    function label(p) {
        var n = p + 1
        return "P" + (n < 10 ? "0" : "") + n
    }
    function open() {
        load()
        notice = ""
        visible = true
        fadeIn.restart()
    }
    function close() {
        countdownTimer.stop()
        countdown = 0
        visible = false
    }
    function load() {
        var r = ui_View.getAutoProfileRules()
        rulesEnabled = r.enabled === true || r.enabled === "true"
        noMatch = parseInt(r.noMatch, 10)
        if (isNaN(noMatch))
            noMatch = -1
        var list = []
        var src = r.rules || []
        for (var i = 0; i < src.length; ++i)
            list.push({ "application": String(src[i].application), "profile": parseInt(src[i].profile, 10) || 0 })
        rules = list
    }
    function save() {
        ui_View.setAutoProfileRules({ "enabled": rulesEnabled, "noMatch": noMatch, "rules": rules })
    }
    function copyRules() {
        var list = []
        for (var i = 0; i < rules.length; ++i)
            list.push({ "application": rules[i].application, "profile": rules[i].profile })
        return list
    }
    function setRules(list) {
        rules = list
        save()
    }
    function setEnabled(on) {
        rulesEnabled = on
        save()
    }
    // Stay, P01, ... and round again; backwards with `step` -1.
    function cycleNoMatch(step) {
        var n = noMatch + 1 + step
        var count = maxProfile + 1
        noMatch = ((n % count) + count) % count - 1
        save()
    }
    function cycleProfile(index, step) {
        var list = copyRules()
        list[index].profile = ((list[index].profile + step) % maxProfile + maxProfile) % maxProfile
        setRules(list)
    }
    function moveRule(index, delta) {
        var to = index + delta
        if (to < 0 || to >= rules.length)
            return
        var list = copyRules()
        var r = list.splice(index, 1)[0]
        list.splice(to, 0, r)
        setRules(list)
    }
    function removeRule(index) {
        var list = copyRules()
        list.splice(index, 1)
        setRules(list)
    }
    function startCapture() {
        notice = ""
        countdown = countdownSeconds
        countdownTimer.restart()
    }
    // Takes the class of the window in front; a rule it already has moves to
    // the current profile rather than appearing twice.
    function captureNow() {
        var app = String(ui_View.getActiveApplication())
        if (app === "") {
            notice = str(139, "No other application is in front")
            return
        }
        var list = copyRules()
        var at = -1
        for (var i = 0; i < list.length; ++i)
            if (list[i].application.toLowerCase() === app.toLowerCase())
                at = i
        if (at >= 0)
            list[at].profile = currentProfile
        else
            list.push({ "application": app, "profile": currentProfile })
        setRules(list)
        notice = app + " \u2192 " + label(currentProfile)
    }

    NumberAnimation { id: fadeIn; target: apItem; property: "opacity"; from: 0; to: 1; duration: animation_speed * 0.5 }

    Timer {
        id: countdownTimer
        objectName: "countdownTimer"
        interval: 1000
        repeat: true
        onTriggered: {
            apItem.countdown -= 1
            if (apItem.countdown <= 0) {
                stop()
                apItem.captureNow()
            }
        }
    }

    // Clicks must not reach the page underneath.
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }

    LazyImage {
        anchors.fill: parent
        lazySource: sourceFnCommonBackground
    }
    Rectangle {
        anchors.fill: parent
        color: "#B0000000"
        border.width: 1
        border.color: "#9c5300"
    }

    component TextButton: Rectangle {
        id: tb
        property alias text: tbText.text
        signal clicked(int button)
        width: Math.max(60, tbText.implicitWidth + 16)
        height: 24
        color: "Black"
        border.width: 1
        border.color: "#9c5300"
        Text {
            id: tbText
            anchors.centerIn: parent
            font.family: globalSetting_fontFamily
            font.bold: true
            font.pixelSize: globalSetting_size
            color: tbMa.containsMouse ? globalSetting_color : globalSetting_color_enable
        }
        MouseArea {
            id: tbMa
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: (mouse) => {
                ui_View.playMedia_Index(4)
                tb.clicked(mouse.button)
            }
        }
    }

    Text {
        id: title
        x: 20; y: 14
        text: apItem.str(131, "PROFILES THAT FOLLOW THE APPLICATION IN FRONT")
        font.family: globalSetting_fontFamily
        font.bold: true
        font.pixelSize: globalSetting_size + 4
        color: globalSetting_color
    }
    TextButton {
        id: closeBtn
        objectName: "autoProfileClose"
        anchors.right: parent.right; anchors.rightMargin: 16
        y: 12
        text: apItem.str(140, "CLOSE")
        onClicked: apItem.close()
    }

    Row {
        x: 20; y: 54
        spacing: 10
        Image {
            id: enabledBox
            objectName: "autoProfileEnabled"
            source: apItem.rulesEnabled ? sourceCHK1 : sourceCHK0
            anchors.verticalCenter: parent.verticalCenter
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    ui_View.playMedia_Index(4)
                    apItem.setEnabled(!apItem.rulesEnabled)
                }
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: apItem.str(132, "Switch the profile when another application comes to the front")
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            color: globalSetting_color
        }
    }

    Row {
        x: 20; y: 88
        spacing: 10
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: apItem.str(133, "When no rule matches:")
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            color: globalSetting_color
        }
        TextButton {
            objectName: "autoProfileNoMatch"
            text: apItem.noMatch < 0 ? apItem.str(134, "STAY") : apItem.label(apItem.noMatch)
            onClicked: (button) => apItem.cycleNoMatch(button === Qt.RightButton ? -1 : 1)
        }
    }

    Item {
        id: table
        x: 20; y: 128
        width: parent.width - 40
        height: 240
        opacity: apItem.rulesEnabled ? 1.0 : 0.2

        Text {
            x: 30; y: 0
            text: apItem.str(135, "APPLICATION")
            font.family: globalSetting_fontFamily
            font.bold: true
            font.pixelSize: globalSetting_size
            color: globalSetting_color_enable
        }
        Text {
            x: 420; y: 0
            text: apItem.str(136, "PROFILE")
            font.family: globalSetting_fontFamily
            font.bold: true
            font.pixelSize: globalSetting_size
            color: globalSetting_color_enable
        }
        Image {
            x: 0; y: 22
            width: parent.width
            source: sourceLine
        }
        Text {
            x: 30; y: 40
            visible: apItem.rules.length === 0
            text: apItem.str(141, "No rules yet: bring an application to the front with the button below.")
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            color: globalSetting_color_disable
        }
        ListView {
            id: ruleList
            objectName: "autoProfileRules"
            x: 0; y: 28
            width: parent.width
            height: parent.height - 28
            clip: true
            model: apItem.rules
            delegate: Item {
                id: ruleRow
                required property int index
                required property var modelData
                objectName: "autoProfileRule" + index
                width: ruleList.width
                height: apItem.rowHeight
                Text {
                    x: 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: (ruleRow.index + 1) + "."
                    font.family: globalSetting_fontFamily
                    font.pixelSize: globalSetting_size
                    color: globalSetting_color_enable
                }
                Text {
                    x: 30
                    width: 380
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: ruleRow.modelData.application
                    font.family: globalSetting_fontFamily
                    font.pixelSize: globalSetting_size
                    color: globalSetting_color
                }
                TextButton {
                    x: 420
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "ruleProfile" + ruleRow.index
                    text: apItem.label(ruleRow.modelData.profile)
                    onClicked: (button) => apItem.cycleProfile(ruleRow.index, button === Qt.RightButton ? -1 : 1)
                }
                TextButton {
                    x: 500; width: 30
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "ruleUp" + ruleRow.index
                    text: "\u25B2"
                    opacity: ruleRow.index > 0 ? 1.0 : 0.2
                    onClicked: apItem.moveRule(ruleRow.index, -1)
                }
                TextButton {
                    x: 536; width: 30
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "ruleDown" + ruleRow.index
                    text: "\u25BC"
                    opacity: ruleRow.index < apItem.rules.length - 1 ? 1.0 : 0.2
                    onClicked: apItem.moveRule(ruleRow.index, 1)
                }
                Button_2state {
                    x: 580
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "ruleRemove" + ruleRow.index
                    source0: sourceSolidDelete0
                    source1: sourceSolidDelete1
                    onClicked: apItem.removeRule(ruleRow.index)
                }
            }
        }
    }

    Row {
        x: 20; y: parent.height - 52
        spacing: 12
        Button_2state {
            id: addBtn
            objectName: "autoProfileAdd"
            anchors.verticalCenter: parent.verticalCenter
            enabled: apItem.countdown === 0
            source0: sourceAdd0
            source1: sourceAdd1
            onClicked: apItem.startCapture()
        }
        Text {
            objectName: "autoProfileAddText"
            anchors.verticalCenter: parent.verticalCenter
            text: apItem.countdown > 0
                  ? apItem.str(138, "Bring the application to the front: %1").replace("%1", apItem.countdown)
                  : (apItem.notice !== "" ? apItem.notice
                                          : apItem.str(137, "ADD THE APPLICATION IN FRONT NOW") + " (" + apItem.label(apItem.currentProfile) + ")")
            font.family: globalSetting_fontFamily
            font.bold: apItem.countdown > 0
            font.pixelSize: globalSetting_size
            color: globalSetting_color
        }
    }
}
