import QtQuick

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
    property color color: Qt.rgba(_R / 255, _G / 255, _B / 255, _Alpha / 255)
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

    width: cap.implicitWidth
    height: cap.implicitHeight

    Image { id: cap; source: key.src0 }
    Text {
        anchors.centerIn: parent
        text: key.name
        color: key.color
        font.family: globalSetting_fontFamily
        font.pixelSize: 11
        font.bold: true
    }
    Text {
        anchors.centerIn: parent
        text: key.name
        color: Qt.rgba(1, 1, 1, 0.10)
        font.family: globalSetting_fontFamily
        font.pixelSize: 11
        font.bold: true
    }
    Image { source: key.src1; visible: key.inSelectArea }
}
