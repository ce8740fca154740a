import QtQuick
import "Numbers.js" as Numbers
import "A11y.js" as A11y

// The strip of the seven colour slots on its image, with the LOOP box to its
// right that stands for index 7 (every slot in turn). The lighting,
// backlighting and global settings pages place it over their own slot model.
// From the keyboard the strip is one stop: Left and Right pick the
// neighbouring slot (the loop after the last), as a click on it does.
Image {
    id: strip
    // Seven slots with the roles clrR, clrG, clrB.
    property ListModel model
    // The slot in force: 0 to 6, or 7 for the loop.
    property int currentIndex: 0
    readonly property int count: model ? model.count : 0
    property int cellTop: 3
    property bool showLoop: true
    property bool loopBold: true
    // Widest the LOOP label may be before it is drawn smaller.
    property int loopRoom: 100
    // Where the LOOP label begins, in the strip's coordinates.
    readonly property real loopLabelX: loopBox.x + loopCheck.width + loopRow.spacing
    // A click on a slot, after it has become current.
    signal btnClick_ColorIndex(int index)

    // Writes a colour into the current slot; the loop has no slot of its own.
    function setCurIndexColor(r, g, b) {
        if (currentIndex >= 0 && currentIndex < count)
            setSlot(currentIndex, r, g, b)
    }
    function setSlot(i, r, g, b) {
        model.setProperty(i, "clrR", Numbers.toInt(r))
        model.setProperty(i, "clrG", Numbers.toInt(g))
        model.setProperty(i, "clrB", Numbers.toInt(b))
    }
    function slotColor(i) {
        var e = model.get(i)
        return [e.clrR, e.clrG, e.clrB]
    }
    // Slot i from entries offset + 3i .. offset + 3i + 2 of a value list; a list
    // too short for all seven slots leaves them unchanged.
    function setColors(list, offset) {
        offset = offset || 0
        if (!list || list.length < offset + 3 * count)
            return false
        for (var i = 0; i < count; ++i)
            setSlot(i, list[offset + 3 * i], list[offset + 3 * i + 1], list[offset + 3 * i + 2])
        return true
    }
    // Red, green and blue of every slot in slot order.
    function colorList() {
        var list = []
        for (var i = 0; i < count; ++i) {
            var e = model.get(i)
            list.push(e.clrR, e.clrG, e.clrB)
        }
        return list
    }

    // Picks slot i (7: the loop) the way a click on it does.
    function pick(i) {
        if (i === 7) {
            currentIndex = 7
        } else if (i >= 0 && i < count) {
            currentIndex = i
            btnClick_ColorIndex(i)
        }
    }

    width: 145
    source: sourcePaletteIndex
    activeFocusOnTab: true
    Accessible.role: Accessible.List
    Accessible.name: A11y.str(globalSetting_stringList, A11y.S.colorSlots)
    Accessible.focusable: true
    Keys.onPressed: (event) => {
        var a = A11y.arrow(event.key)
        if (!a || a[0] === 0)
            return
        event.accepted = true
        var last = showLoop ? 7 : count - 1
        var from = currentIndex >= 0 && currentIndex <= last ? currentIndex : (a[0] > 0 ? -1 : last + 1)
        pick(Math.max(0, Math.min(last, from + a[0])))
    }

    ListView {
        id: lvColorIndex
        objectName: "lvColorIndex"
        y: strip.cellTop
        width: strip.width
        height: 31
        orientation: ListView.Horizontal
        spacing: 2
        interactive: false
        model: strip.model
        delegate: Item {
            id: slot
            required property int index
            required property int clrR
            required property int clrG
            required property int clrB
            objectName: "slot" + index
            width: 19; height: 31
            Accessible.role: Accessible.ListItem
            Accessible.name: A11y.colorName(clrR, clrG, clrB, globalSetting_stringList)
            Accessible.selectable: true
            Accessible.selected: strip.currentIndex === index
            Accessible.onPressAction: strip.pick(index)
            FocusRing { target: strip; visible: strip.activeFocus && strip.currentIndex === slot.index
                        x: -1; y: 0; width: 21; height: 31 }
            Rectangle {
                width: 19; height: 3
                color: globalSetting_color
                visible: strip.currentIndex === slot.index
            }
            Rectangle {
                width: 15; height: 15
                y: 10
                anchors.horizontalCenter: parent.horizontalCenter
                color: Numbers.rgbText(slot.clrR, slot.clrG, slot.clrB)
                Rectangle {
                    x: -2; y: -2
                    width: 18; height: 18
                    color: "transparent"
                    border.color: globalSetting_color
                    border.width: slotMa.containsMouse ? 1 : 0
                }
            }
            MouseArea {
                id: slotMa
                anchors.fill: parent
                hoverEnabled: true
                onClicked: strip.pick(slot.index)
            }
        }
    }

    Item {
        id: loopBox
        objectName: "loopBox"
        visible: strip.showLoop
        anchors.left: strip.right; anchors.leftMargin: 5
        anchors.bottom: strip.bottom
        width: loopRow.implicitWidth
        height: loopRow.implicitHeight
        Accessible.role: Accessible.CheckBox
        Accessible.name: loopMetrics.text
        Accessible.checkable: true
        Accessible.checked: strip.currentIndex === 7
        Accessible.onPressAction: strip.pick(7)
        Accessible.onToggleAction: strip.pick(7)
        FocusRing { target: strip; visible: strip.activeFocus && strip.currentIndex === 7 }
        TextMetrics {
            id: loopMetrics
            text: globalSetting_stringList[2]
            font.family: globalSetting_fontFamily
            font.bold: strip.loopBold
            font.pixelSize: globalSetting_size
        }
        Row {
            id: loopRow
            spacing: 3
            Image {
                id: loopCheck
                anchors.verticalCenter: parent.verticalCenter
                source: (loopMa.containsMouse || strip.currentIndex === 7) ? sourceCHK1 : sourceCHK0
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(Math.ceil(loopMetrics.advanceWidth) + 1, strip.loopRoom)
                text: loopMetrics.text
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 7
                font: loopMetrics.font
                color: globalSetting_color
            }
        }
        MouseArea {
            id: loopMa
            anchors.fill: parent
            hoverEnabled: true
            onClicked: strip.pick(7)
        }
    }
}
