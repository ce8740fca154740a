import QtQuick
import "../common"
import "../common/A11y.js" as A11y

// Profile menu: switches, imports, exports and resets profiles; offers the
// firmware updater when the keyboard's firmware is not the expected one.
// From the keyboard: Space or Enter on a row switches to it, Up and Down
// move, the menu key or Shift+F10 opens the row's context menu.
Image {
    id: pfMenu
    property int img_Width: 49
    property int img_Height: 26
    property alias currentIndex: lv.currentIndex
    property alias tim_val: helloTimer.tim_val
    signal indexChanged_btn(int currentIndex)
    // The context menu's AUTO entry: open the rules editor.
    signal rulesRequested()

    readonly property string expectedFirmware: "01.02"

    function initProfile(maxProfile) {
        md.clear()
        var n = Math.max(0, parseInt(maxProfile, 10) || 0)
        for (var i = 0; i < n; ++i)
            md.append({ "slot": i })
        getkeyboardupdate()
    }
    function getkeyboardupdate() {
        var fw = String(ui_View.ui_80H_GetFWVersion())
        if (fw === expectedFirmware) {
            helloTimer.stop()
            update_btn.visible = false
        } else {
            helloTimer.start()
        }
    }
    function translateStrings() {
        menuModel.setProperty(0, "textX", globalSetting_stringList[84])
        menuModel.setProperty(1, "textX", globalSetting_stringList[85])
        menuModel.setProperty(2, "textX", globalSetting_stringList[77])
        menuModel.setProperty(3, "textX", globalSetting_stringList[78])
        menuModel.setProperty(4, "textX", autoText())
    }
    function autoText() {
        var s = globalSetting_stringList[130]
        return (s === undefined || s === "") ? "AUTO" : s
    }
    // A switch by the rules (the application in front changed): the same path
    // as a click on the row, and a notice naming the application.
    function autoSelect(profile, application) {
        var p = parseInt(profile, 10)
        if (isNaN(p) || p < 0 || p >= md.count || p === lv.currentIndex)
            return
        lv.currentIndex = p
        autoNotice.text = autoText() + " " + label(p) + "\n" + application
        autoNotice.opacity = 1
        autoNoticeFade.restart()
        indexChanged_btn(p)
    }
    function label(index) {
        var n = (index + 1) % 100
        return "P" + (n < 10 ? "0" : "") + n
    }
    function menuAction(entry) {
        itLvContextMenu.close()
        var p = itLvContextMenu.profileIndex
        if (entry === 0) {
            ui_View.loadProfile(p)
            if (p === currentIndex)
                indexChanged_btn(currentIndex)
        } else if (entry === 1) {
            ui_View.saveProfile(p)
        } else if (entry === 2) {
            ui_View.resetProfile(p)
            if (p === currentIndex)
                indexChanged_btn(currentIndex)
        } else if (entry === 4) {
            rulesRequested()
        }
    }

    source: sourceListPfContainer

    ListModel {
        id: md
        ListElement { slot: 0 }
        ListElement { slot: 1 }
        ListElement { slot: 2 }
        ListElement { slot: 3 }
    }

    ListView {
        id: lv
        objectName: "profileList"
        x: 23; y: 97
        width: pfMenu.img_Width
        height: 260
        interactive: false
        currentIndex: 0
        model: md
        delegate: Item {
            id: row
            required property int index
            objectName: "profileRow" + index
            width: pfMenu.img_Width
            height: pfMenu.img_Height
            function choose() {
                if (row.index !== lv.currentIndex) {
                    lv.currentIndex = row.index
                    pfMenu.indexChanged_btn(row.index)
                }
            }
            function openMenu(byKey, x, y) {
                itLvContextMenu.profileIndex = row.index
                if (byKey)
                    itLvContextMenu.openByKey(x, row.index * 26 + y + 85, row)
                else
                    itLvContextMenu.show(x, row.index * 26 + y + 85)
            }
            // The list is one Tab stop, at the current profile.
            activeFocusOnTab: lv.currentIndex === row.index
            Accessible.role: Accessible.ListItem
            Accessible.name: pfMenu.label(row.index)
            Accessible.description: A11y.str(globalSetting_stringList, A11y.S.profileMenuHint)
            Accessible.selectable: true
            Accessible.selected: lv.currentIndex === row.index
            Accessible.focusable: true
            Accessible.onPressAction: choose()
            Keys.onPressed: (event) => {
                if (A11y.isActivateKey(event.key)) {
                    event.accepted = true
                    if (!event.isAutoRepeat)
                        choose()
                } else if (A11y.isMenuKey(event)) {
                    event.accepted = true
                    openMenu(true, row.width / 2, row.height / 2)
                } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                    event.accepted = true
                    var other = lv.itemAtIndex(row.index + (event.key === Qt.Key_Up ? -1 : 1))
                    if (other)
                        other.forceActiveFocus()
                }
            }
            FocusRing {}
            Image {
                id: fw
                anchors.verticalCenter: parent.verticalCenter
                source: (lv.currentIndex === row.index || rowMa.containsMouse) ? sourceFW1 : sourceFW0
            }
            // The row image spans the whole row in the shipped skins, so the label
            // sits on it rather than beside it, clear of the indicator at its right end.
            Text {
                anchors.centerIn: fw
                anchors.horizontalCenterOffset: -3
                text: pfMenu.label(row.index)
                font.family: "Arial"
                font.bold: true
                font.pixelSize: globalSetting_size
                color: globalSetting_color
            }
            MouseArea {
                id: rowMa
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: (mouse) => {
                    if (mouse.button === Qt.RightButton)
                        row.openMenu(false, mouse.x, mouse.y)
                    else
                        row.choose()
                }
            }
        }
    }

    Rectangle {
        id: update_btn
        objectName: "update_btn"
        x: lv.x - 75
        y: lv.y + lv.height + 100 - height
        width: pfMenu.img_Width + 70
        height: 26
        color: "Black"
        border.width: 1
        border.color: "#9c5300"
        activeFocusOnTab: visible
        Accessible.role: Accessible.Button
        Accessible.name: globalSetting_stringList[111]
        Accessible.focusable: true
        Accessible.onPressAction: ui_View.openUpdateExe()
        Keys.onPressed: (event) => {
            if (A11y.isActivateKey(event.key) && !event.isAutoRepeat) {
                event.accepted = true
                ui_View.openUpdateExe()
            }
        }
        FocusRing {}
        Text {
            // Shrinks to fit: longer languages and the larger text size must stay inside the frame.
            anchors.centerIn: parent
            width: parent.width - 6
            horizontalAlignment: Text.AlignHCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
            text: globalSetting_stringList[111]
            font.family: globalSetting_fontFamily
            font.bold: true
            font.pixelSize: globalSetting_size
            color: updMa.containsMouse ? globalSetting_color : "#aaaaaa"
        }
        MouseArea {
            id: updMa
            anchors.fill: parent
            hoverEnabled: true
            onClicked: ui_View.openUpdateExe()
        }
    }

    Timer {
        id: helloTimer
        objectName: "helloTimer"
        property int tim_val: 0
        interval: 500
        repeat: true
        onTriggered: {
            tim_val += 1
            if (tim_val >= 16) {
                tim_val = 0
                stop()
                update_btn.visible = true
            } else {
                update_btn.visible = !update_btn.visible
            }
        }
    }

    ListModel {
        id: menuModel
        ListElement { textX: "LOAD"; btnEnable: true }
        ListElement { textX: "SAVE"; btnEnable: true }
        ListElement { textX: "RESET"; btnEnable: true }
        ListElement { textX: "CANCEL"; btnEnable: true }
        ListElement { textX: "AUTO"; btnEnable: true }
    }

    // Shown for a while after the rules switched the profile.
    Text {
        id: autoNotice
        objectName: "autoNotice"
        x: 4; y: lv.y - height - 4
        width: pfMenu.width - 8
        height: 30
        opacity: 0
        visible: opacity > 0
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
        elide: Text.ElideRight
        font.family: globalSetting_fontFamily
        font.bold: true
        font.pixelSize: globalSetting_size
        color: globalSetting_color
        SequentialAnimation {
            id: autoNoticeFade
            PauseAnimation { duration: animation_speed * 4 }
            NumberAnimation { target: autoNotice; property: "opacity"; to: 0; duration: animation_speed }
        }
    }

    ContextMenu {
        id: itLvContextMenu
        objectName: "itLvContextMenu"
        // The profile the menu acts on.
        property int profileIndex: 0
        model: menuModel
        onEntryClicked: (index) => pfMenu.menuAction(index)

        function show(mouseX, screenY) { openAt(mouseX, screenY) }
    }
}
