import QtQuick
import "A11y.js" as A11y

// A small menu of text entries that fades in where it is opened and fades out
// when closed (the profile menu's and the macro list's context menus). Entries
// come from `model`, with the roles `textX` and `btnEnable`; a click on an
// enabled entry emits entryClicked(index). The menu is `memberWidth` wide, or
// as wide as its longest entry in a longer translation: openAt() keeps its
// right edge where the caller puts it. Opened from the keyboard, the focus
// goes to its first entry; the arrows move, Space or Enter picks, Esc closes
// and gives the focus back to where it was.
Rectangle {
    id: menu
    property alias model: entries.model
    property int memberWidth: 45
    property int memberHeight: 20
    // Entries are found by tests as entryNamePrefix + index.
    property string entryNamePrefix: "menuEntry"
    signal entryClicked(int index)

    width: memberWidth
    height: memberHeight * entries.count
    color: "#20000000"
    visible: false

    // Opens with the right edge at `right` and the top at `top`, in the parent's
    // coordinates. A fade-out in progress is abandoned.
    function openAt(right, top) {
        closing.stop()
        width = Math.max(memberWidth, Math.ceil(widestEntry()) + 4)
        x = right - width
        y = top
        visible = true
        opening.restart()
    }
    function close() {
        opening.stop()
        closing.restart()
        if (returnFocus && activeFocus_in())
            returnFocus.forceActiveFocus()
        returnFocus = null
    }
    // Where the focus goes back to when the menu closes; set by openByKey.
    property Item returnFocus: null
    function openByKey(right, top, from) {
        openAt(right, top)
        returnFocus = from
        for (var i = 0; i < entries.count; ++i) {
            if (entries.itemAt(i).btnEnable) {
                entries.itemAt(i).forceActiveFocus()
                break
            }
        }
    }
    function activeFocus_in() {
        for (var i = 0; i < entries.count; ++i)
            if (entries.itemAt(i).activeFocus)
                return true
        return false
    }
    function focusEntry(i) {
        var e = entries.itemAt(i)
        if (e)
            e.forceActiveFocus()
    }
    function widestEntry() {
        var w = 0
        for (var i = 0; i < entries.count; ++i) {
            metrics.text = entries.itemAt(i).textX
            w = Math.max(w, metrics.advanceWidth)
        }
        return w
    }

    TextMetrics {
        id: metrics
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
    }

    Column {
        Repeater {
            id: entries
            Item {
                id: entry
                required property int index
                required property string textX
                required property bool btnEnable
                objectName: menu.entryNamePrefix + index
                width: menu.width
                height: menu.memberHeight
                Accessible.role: Accessible.MenuItem
                Accessible.name: textX
                Accessible.focusable: true
                Accessible.onPressAction: if (entry.btnEnable) menu.entryClicked(entry.index)
                Keys.onPressed: (event) => {
                    event.accepted = true
                    if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                        menu.focusEntry(entry.index + (event.key === Qt.Key_Up ? -1 : 1))
                    else if (A11y.isActivateKey(event.key) && entry.btnEnable)
                        menu.entryClicked(entry.index)
                    else if (event.key === Qt.Key_Escape)
                        menu.close()
                    else
                        event.accepted = false
                }
                FocusRing { margin: 0 }
                Text {
                    anchors.centerIn: parent
                    text: entry.textX
                    font.family: globalSetting_fontFamily
                    font.pixelSize: globalSetting_size
                    color: !entry.btnEnable ? globalSetting_color_disable
                           : (entryMa.containsMouse ? globalSetting_color : globalSetting_color_enable)
                }
                MouseArea {
                    id: entryMa
                    anchors.fill: parent
                    enabled: entry.btnEnable
                    hoverEnabled: true
                    onClicked: menu.entryClicked(entry.index)
                }
            }
        }
    }

    NumberAnimation {
        id: opening
        objectName: "menuOpening"
        target: menu; property: "opacity"
        from: 0.0; to: 1.0
        easing.type: Easing.OutExpo
        duration: animation_speed * 1.5
    }
    NumberAnimation {
        id: closing
        objectName: "menuClosing"
        target: menu; property: "opacity"
        from: 1.0; to: 0.0
        easing.type: Easing.OutExpo
        duration: animation_speed
        onStopped: menu.visible = false
    }
}
