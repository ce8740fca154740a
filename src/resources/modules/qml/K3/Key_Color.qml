import QtQuick
import "../common/A11y.js" as A11y

// One key of the lighting page's keyboard: its cap, its label twice (in the
// preview colour, then faint white over it so a dark key still shows its
// name) and its selection frame. The key is as large as its cap picture.
Item {
    id: key
    // The key's preview colour and alpha (0 to 255), set by the preview.
    property int _R: 255
    property int _G: 255
    property int _B: 255
    property int _Alpha: 255
    // The label's colour; Key_ColorPro binds it to the preview's rule.
    property alias color: label.color
    // Whether the label shows at all: a key whose label is transparent gives
    // the renderer nothing to track or draw.
    property bool lit: true
    property int swId: -1
    property int matrix: -1
    property int keyType: 0
    property string name: ""
    property url src0: keyType > 0 ? skinFolder + "model_kb/k" + keyType + "-0.png" : ""
    property url src1: keyType > 0 ? skinFolder + "model_kb/k" + keyType + "-1.png" : ""
    // Marked by the lighting page's selection rectangle on release.
    property bool isSelect: false
    // Set by the lighting page while the key overlaps its selection rectangle.
    property bool inSelectArea: false
    // The centre in the model's coordinates.
    readonly property int x0: x + Math.floor(width / 2)
    readonly property int y0: y + Math.floor(height / 2)
    // The keyboard row, 0 for the top row; set by the preview's row scan.
    property int posYId: -1
    // False when the keyboard model draws the key's cap and faint label for
    // it: those of all keys at once, in layers that do not change while the
    // colours do.
    property bool capDrawn: true

    // The cap picture, as large as the key.
    component Cap: Image {}
    // A label over its whole key, centred; a name too long for a narrow key
    // shrinks instead of running over the cap's edges.
    component Legend: Text {
        x: 2
        width: parent.width - 4
        height: parent.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: globalSetting_fontFamily
        font.pixelSize: 11
        font.bold: true
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
    }
    // The label in faint white.
    component FaintLabel: Legend {
        color: Qt.rgba(1, 1, 1, 0.10)
    }

    // The colour a screen reader says with the legend, taken when the key
    // gets the focus: the preview changes the colour many times a second,
    // and a name that follows it would flood the reader and cost every tick.
    property string spokenColor: ""
    function takeSpokenColor() {
        var c = key.shownRGB()
        spokenColor = A11y.colorName(c[0], c[1], c[2], globalSetting_stringList)
    }
    // The colour the key shows now, as [red, green, blue].
    function shownRGB() { return [_R, _G, _B] }
    // Space or Enter on the focused key.
    signal activated(int modifiers)

    width: cap.implicitWidth
    height: cap.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: spokenColor === "" ? name : name + ", " + spokenColor
    Accessible.focusable: true
    onActiveFocusChanged: if (activeFocus) takeSpokenColor()
    // The arrows move to the neighbouring key of the keyboard this key is on.
    Keys.onPressed: (event) => {
        if (parent && parent.keys && A11y.keyboardKey(event, key, parent.keys, parent))
            return
        if (A11y.isActivateKey(event.key)) {
            event.accepted = true
            if (!event.isAutoRepeat)
                key.activated(event.modifiers)
        }
    }

    Cap { id: cap; source: key.src0; visible: key.capDrawn }
    Legend {
        id: label
        visible: key.lit
        text: key.name
        color: Qt.rgba(key._R / 255, key._G / 255, key._B / 255, key._Alpha / 255)
    }
    FaintLabel { text: key.name; visible: key.capDrawn }
    Image { source: key.src1; visible: key.inSelectArea }
}
