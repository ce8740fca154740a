import QtQuick

// One key of the on-screen keyboard of the key definition page: its cap, its
// legend, the selection frame, and a copy of itself that follows the mouse
// while the key is dragged.
Item {
    id: keyItem
    property int matrix: -1
    property int keyType: 0
    property int keyCode_Default: 0
    property int keyCode: 0
    property string name: ""
    readonly property bool isDefault: keyCode_Default === keyCode
    readonly property bool isSelect: modelK3.curKeyMatrix === matrix
    readonly property bool isPressed: ma.pressed
    // Key type 0 has no picture.
    readonly property string src0: keyType > 0 ? skinFolder + "model_kb/k" + keyType + "-0.png" : ""
    readonly property string src1: keyType > 0 ? skinFolder + "model_kb/k" + keyType + "-1.png" : ""
    // Mouse position in page coordinates: where a dragged key is dropped.
    property real correctionX: 0
    property real correctionY: 0
    // Opacity of the moving copy; the page dims it over the KEYBOARD field.
    property real dragOpacity: 1.0

    width: cap.implicitWidth
    height: cap.implicitHeight
    opacity: enabled ? 1.0 : 0.2
    // The pressed key and its moving copy are drawn over the other keys.
    z: ma.pressed ? 1 : 0

    Image { id: cap; source: keyItem.src0; visible: false }
    // Two faces: the key in its place, and its copy that follows the mouse while pressed.
    Repeater {
        model: 2
        Item {
            id: face
            required property int index
            readonly property bool isCopy: index === 1
            readonly property bool highlighted: isCopy || ma.containsMouse || keyItem.isSelect
            objectName: isCopy ? "movingCopy" : "face"
            width: keyItem.width
            height: keyItem.height
            x: isCopy ? ma.mouseX - ma.pressX : 0
            y: isCopy ? ma.mouseY - ma.pressY : 0
            visible: !isCopy || ma.pressed
            opacity: isCopy ? keyItem.dragOpacity : 1.0
            Image { source: keyItem.src0 }
            Image {
                // The frame marks a changed key; hover and selection show it fully.
                objectName: "frame"
                source: keyItem.src1
                visible: !keyItem.isDefault || face.highlighted
                opacity: face.highlighted ? 1.0 : 0.5
            }
            Text {
                objectName: "legend"
                x: 2
                width: face.width - 4
                height: face.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: keyItem.name
                font.family: globalSetting_fontFamily
                font.bold: true
                font.pixelSize: globalSetting_size
                // Long legends shrink to the cap instead of running over its edges.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 6
                color: keyItem.isDefault ? globalSetting_color_enable : globalSetting_color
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
