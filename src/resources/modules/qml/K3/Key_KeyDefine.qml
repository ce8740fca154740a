import QtQuick
import "../common/A11y.js" as A11y

// One key of the on-screen keyboard of the key definition page: its face
// (cap, legend, the frame of a changed or selected key), and a copy of the
// face that follows the mouse while the key is dragged. Focused, Space or
// Enter does what a click does, the menu key (or Shift+F10) what dragging it
// onto the KEYBOARD field does, and the arrows move to the neighbouring key.
Item {
    id: keyItem
    property int matrix: -1
    property int keyType: 0
    property int keyCode_Default: 0
    property int keyCode: 0
    property string name: ""
    readonly property bool isDefault: keyCode_Default === keyCode
    // The other half of a split key, -1 for a whole key.
    property int twinMatrix: -1
    readonly property bool isSelect: modelK3.curKeyMatrix === matrix
                                     || (twinMatrix >= 0 && modelK3.curKeyMatrix === twinMatrix)
    readonly property bool isPressed: ma.pressed
    // Key type 0 has no picture.
    readonly property string src0: keyType > 0 ? skinFolder + "model_kb/k" + keyType + "-0.png" : ""
    readonly property string src1: keyType > 0 ? skinFolder + "model_kb/k" + keyType + "-1.png" : ""
    // Mouse position in page coordinates: where a dragged key is dropped.
    property real correctionX: 0
    property real correctionY: 0
    // Opacity of the moving copy; the page dims it over the KEYBOARD field.
    property real dragOpacity: 1.0

    // What the key does now when it is not its own default: the key, media
    // function or macro (by the macro's name) it is given.
    function assignedText() {
        var kind = (keyCode >> 12) & 0xF
        if (kind === 0x0) {
            var k = _KeyCodeString.keycodeTostr(keyCode & 0xFF)
            return k === undefined ? "" : String(k)
        }
        try {
            if (kind === 0x3) {
                var m = keyDefinePage.mediaIndexOf(keyCode)
                return m >= 0 ? md_menu2_2.get(m).textX : ""
            }
            if (kind === 0x4) {
                var i = keyDefinePage.rememberedMacroIndex(matrix)
                return i >= 0 ? md_menu2_4.get(i).textX
                              : globalSetting_stringList[50] + ". " + A11y.pad3((keyCode & 0xFF) + 1)
            }
        } catch (e) {
            // A keyboard shown outside the key page has no lists to name them.
        }
        return ""
    }
    // The drag, from the keyboard: pressed here, released over the KEYBOARD
    // field of the key page.
    function dropOnKeyField() {
        var p
        try {
            p = _menu2_0.mapToItem(keyDefinePage, _menu2_0.width / 2, _menu2_0.height / 2)
        } catch (e) {
            return  // a keyboard shown outside the key page has no field
        }
        correctionX = modelK3.x + x
        correctionY = modelK3.y + y
        modelK3.keypressed(keyItem)
        correctionX = p.x
        correctionY = p.y
        modelK3.keyreleased()
    }
    // A click, from the keyboard: pressed and released on the key itself.
    function activate() {
        correctionX = modelK3.x + x + width / 2
        correctionY = modelK3.y + y + height / 2
        modelK3.keypressed(keyItem)
        modelK3.keyreleased()
        modelK3.keyClicked(keyItem)
    }

    Accessible.role: Accessible.Button
    Accessible.name: {
        keyCode; globalSetting_stringList
        var given = isDefault ? "" : assignedText()
        return given === "" ? name
                            : name + ", " + A11y.str(globalSetting_stringList, A11y.S.assigned) + ": " + given
    }
    Accessible.description: A11y.str(globalSetting_stringList, A11y.S.keyHint)
    Accessible.selectable: true
    Accessible.selected: isSelect
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) activate()
    Keys.onPressed: (event) => {
        if (A11y.isActivateKey(event.key)) {
            event.accepted = true
            if (!event.isAutoRepeat)
                activate()
        } else if (A11y.isMenuKey(event)) {
            event.accepted = true
            dropOnKeyField()
        } else {
            A11y.keyboardKey(event, keyItem, modelK3.createdKeys, modelK3)
        }
    }

    // As large as the cap picture its face shows.
    width: face.implicitWidth
    height: face.implicitHeight
    opacity: enabled ? 1.0 : 0.2
    // The pressed key and its moving copy are drawn over the other keys.
    z: ma.pressed ? 1 : 0

    // The key in its place.
    Key_KeyDefineFace {
        id: face
        objectName: "face"
        key: keyItem
        highlighted: ma.containsMouse || keyItem.isSelect
    }
    // Its copy that follows the mouse, made only while the key is pressed:
    // a hundred keys keep no idle copies.
    Loader {
        active: ma.pressed
        sourceComponent: Component {
            Key_KeyDefineFace {
                objectName: "movingCopy"
                key: keyItem
                highlighted: true
                x: ma.mouseX - ma.pressX
                y: ma.mouseY - ma.pressY
                opacity: keyItem.dragOpacity
            }
        }
    }

    MouseArea {
        id: ma
        objectName: "mouse"
        property real pressX: 0
        property real pressY: 0
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        function track(mouse) {
            keyItem.correctionX = modelK3.x + keyItem.x + mouse.x
            keyItem.correctionY = modelK3.y + keyItem.y + mouse.y
        }
        onPressed: (mouse) => {
            pressX = mouse.x
            pressY = mouse.y
            track(mouse)
            modelK3.keypressed(keyItem)
        }
        onPositionChanged: (mouse) => { if (pressed) track(mouse) }
        onReleased: (mouse) => {
            track(mouse)
            modelK3.keyreleased()
        }
        onClicked: modelK3.keyClicked(keyItem)
    }
}
