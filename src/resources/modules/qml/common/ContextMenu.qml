import QtQuick

// A small menu of text entries that fades in where it is opened and fades out
// when closed (the profile menu's and the macro list's context menus). Entries
// come from `model`, with the roles `textX` and `btnEnable`; a click on an
// enabled entry emits entryClicked(index). The menu is `memberWidth` wide, or
// as wide as its longest entry in a longer translation: openAt() keeps its
// right edge where the caller puts it.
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
