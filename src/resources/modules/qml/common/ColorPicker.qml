import QtQuick
import "Numbers.js" as Numbers
import "A11y.js" as A11y

// Colour picker: the colour bar, the three RGB fields and, where shown, a
// preview of the colour. setRGB keeps the fields, the current slot of the
// strip and the picker's colour in step. The lighting and global settings
// pages place it.
Item {
    id: picker
    // The ColorSlotStrip whose current slot takes the picked colour.
    property Item strip: null
    property bool showPreview: false
    property int _R: 255
    property int _G: 255
    property int _B: 255
    readonly property string _RGB: Numbers.rgbText(_R, _G, _B)
    // After every setRGB, with the source it was called with.
    signal rgbSet(int source, int r, int g, int b)

    // source 1: the colour bar (fields and slot), 2: the RGB fields (slot only),
    // 3: a slot click or a synchronisation (fields only), any other: fields and slot.
    function setRGB(source, r, g, b) {
        r = Numbers.toInt(r); g = Numbers.toInt(g); b = Numbers.toInt(b)
        if (source !== 2)
            setFields(r, g, b)
        if (source !== 3 && strip)
            strip.setCurIndexColor(r, g, b)
        _R = r; _G = g; _B = b
        rgbSet(source, r, g, b)
    }
    function setFields(r, g, b) {
        modRGBvalue.setProperty(0, "valueX", r)
        modRGBvalue.setProperty(1, "valueX", g)
        modRGBvalue.setProperty(2, "valueX", b)
    }
    // The RGB field being typed into, null when none has the focus.
    property Item editingField: null
    // Ends an input in progress in one of the fields: that field lets the focus
    // go and so takes its text over. Any other input (a macro rename, say)
    // keeps its focus.
    function dropFocus() {
        if (editingField)
            editingField.focus = false
    }

    // Colour of a press at pos along a bar of length len: black, red, yellow,
    // green, cyan, blue, magenta, white, black in eight equal steps.
    function rainbowColor(pos, len) {
        var rate = pos / (len - 1) / 0.125
        var level = Math.floor(rate)
        var F = Math.floor((rate - level) * 255 + 0.5)
        switch (level) {
        case 0: return [F, 0, 0]
        case 1: return [255, F, 0]
        case 2: return [255 - F, 255, 0]
        case 3: return [0, 255, F]
        case 4: return [0, 255 - F, 255]
        case 5: return [F, 0, 255]
        case 6: return [255, F, 255]
        case 7: return [255 - F, 255 - F, 255 - F]
        default: return [0, 0, 0]
        }
    }

    width: (showPreview ? preview.x + preview.width : lvRGBvalue.x + lvRGBvalue.width)
    height: Math.max(_Palette_IMG.height, lvRGBvalue.height)

    ListModel {
        id: modRGBvalue
        ListElement { textL: "R "; valueX: 255 }
        ListElement { textL: "G "; valueX: 255 }
        ListElement { textL: "B "; valueX: 255 }
    }

    Image {
        id: _Palette_IMG
        objectName: "_Palette_IMG"
        width: 96
        anchors.verticalCenter: parent.verticalCenter
        source: sourcePalette
        Rectangle {
            id: rainbow
            objectName: "rainbow"
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "#000000" }
                GradientStop { position: 0.125; color: "#FF0000" }
                GradientStop { position: 0.25; color: "#FFFF00" }
                GradientStop { position: 0.375; color: "#00FF00" }
                GradientStop { position: 0.5; color: "#00FFFF" }
                GradientStop { position: 0.625; color: "#0000FF" }
                GradientStop { position: 0.75; color: "#FF00FF" }
                GradientStop { position: 0.875; color: "#FFFFFF" }
                GradientStop { position: 1.0; color: "#000000" }
            }
            // The point last taken (to the nearest whole one), -1 before any.
            property int cursor: -1
            function take(x) {
                cursor = Math.max(0, Math.min(width - 1, Math.round(x)))
                var c = picker.rainbowColor(x, width)
                picker.setRGB(1, c[0], c[1], c[2])
            }
            // The colour is taken when the button goes down, not while dragging.
            MouseArea {
                anchors.fill: parent
                onPressed: (mouse) => rainbow.take(mouse.x)
            }

            // From the keyboard the bar is a slider over its points: the arrows
            // move three points (one with Shift), Home and End go to its ends,
            // and each move takes the colour there as a press at that point does.
            activeFocusOnTab: true
            Accessible.role: Accessible.Slider
            Accessible.name: A11y.str(globalSetting_stringList, A11y.S.colorBar)
            Accessible.description: A11y.colorName(picker._R, picker._G, picker._B, globalSetting_stringList)
            Accessible.focusable: true
            Accessible.onIncreaseAction: take(cursor < 0 ? 0 : cursor + 3)
            Accessible.onDecreaseAction: take(cursor < 0 ? width - 1 : cursor - 3)
            Keys.onPressed: (event) => {
                var step = (event.modifiers & Qt.ShiftModifier) ? 1 : 3
                var at = -1
                switch (event.key) {
                case Qt.Key_Right: case Qt.Key_Up:
                    at = cursor < 0 ? 0 : cursor + step
                    break
                case Qt.Key_Left: case Qt.Key_Down:
                    at = cursor < 0 ? width - 1 : cursor - step
                    break
                case Qt.Key_Home: at = 0; break
                case Qt.Key_End: at = width - 1; break
                default: return
                }
                event.accepted = true
                at = Math.max(0, Math.min(width - 1, at))
                if (at !== cursor)
                    take(at)
            }
            // Where the last colour was taken, while the keyboard is on the bar.
            Rectangle {
                objectName: "rainbowCursor"
                visible: rainbow.activeFocus && keyboardInUse && rainbow.cursor >= 0
                x: rainbow.cursor - 1
                y: -2
                width: 3
                height: parent.height + 4
                color: "transparent"
                border.width: 1
                border.color: "white"
            }
            FocusRing {}
        }
    }

    ListView {
        id: lvRGBvalue
        objectName: "_Palette_TEXTinput"
        x: _Palette_IMG.width + 10
        anchors.verticalCenter: parent.verticalCenter
        width: 39
        height: contentHeight
        spacing: 3
        interactive: false
        model: modRGBvalue
        function endInput() {
            picker.setRGB(2, modRGBvalue.get(0).valueX, modRGBvalue.get(1).valueX,
                          modRGBvalue.get(2).valueX)
        }
        delegate: Image {
            id: field
            required property int index
            required property string textL
            required property int valueX
            width: 39
            source: sourceInputValue
            Text {
                id: letter
                x: 2
                anchors.verticalCenter: parent.verticalCenter
                text: field.textL
                color: globalSetting_color_disable
                font.family: "Arial"
                font.bold: true
                font.pixelSize: 11
            }
            TextInput {
                id: valueInput
                objectName: "valueInput" + field.index
                // The whole field right of its letter takes the click.
                anchors.left: letter.right; anchors.leftMargin: 2
                anchors.right: parent.right; anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: TextInput.AlignRight
                text: field.valueX
                validator: IntValidator { bottom: 0; top: 255 }
                maximumLength: 3
                selectByMouse: true
                activeFocusOnTab: true
                Accessible.name: A11y.str(globalSetting_stringList,
                                          [A11y.S.red, A11y.S.green, A11y.S.blue][field.index])
                font.family: "Arial"
                font.pixelSize: 11
                color: activeFocus ? globalSetting_color : globalSetting_color_enable
                Keys.onReturnPressed: focus = false
                Keys.onEnterPressed: focus = false
                onActiveFocusChanged: {
                    if (activeFocus) {
                        picker.editingField = valueInput
                        return
                    }
                    if (picker.editingField === valueInput)
                        picker.editingField = null
                    // An empty field or a number above 255 (which the validator
                    // lets through while typing) is refused and the field shows
                    // its last value again.
                    var ok = acceptableInput
                    if (ok)
                        modRGBvalue.setProperty(field.index, "valueX", parseInt(text, 10))
                    text = Qt.binding(function() { return String(field.valueX) })
                    if (ok)
                        lvRGBvalue.endInput()
                }
            }
        }
    }

    Rectangle {
        id: preview
        objectName: "colorPreview"
        visible: picker.showPreview
        x: lvRGBvalue.x + lvRGBvalue.width + 12
        // Level with the first field, so it stays clear of controls placed
        // beside the picker's lower half.
        y: lvRGBvalue.y + 2
        width: 42; height: 9
        color: "transparent"
        border.width: 1
        border.color: globalSetting_color_disable
        Rectangle {
            x: 1; y: 2
            width: 39; height: 6
            color: picker._RGB
        }
    }
}
