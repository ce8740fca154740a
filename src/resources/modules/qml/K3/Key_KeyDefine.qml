import QtQuick

// One key of the on-screen keyboard of the key definition page: its face
// (cap, legend, the frame of a changed or selected key), and a copy of the
// face that follows the mouse while the key is dragged.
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
