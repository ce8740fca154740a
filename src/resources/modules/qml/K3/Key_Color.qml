import QtQuick

// Stand-in for one key of the lighting page's keyboard model until the
// preview's own key lands: its cap, its label and its selection frame, with
// the properties the lighting page and the preview share.
Item {
    id: key
    property int _R: 255
    property int _G: 255
    property int _B: 255
    property int _Alpha: 255
    property int swId: -1
    property int matrix: -1
    property int keyType: 0
    property string name: ""
    property bool isSelect: false
    // Set by the lighting page while the key overlaps its selection rectangle.
    property bool inSelectArea: false
    property int posYId: -1
    readonly property int x0: x + Math.floor(width / 2)
    readonly property int y0: y + Math.floor(height / 2)
    property color color: Qt.rgba(_R / 255, _G / 255, _B / 255, _Alpha / 255)
    property url src0: keyType > 0 ? skinFolder + "model_kb/k" + keyType + "-0.png" : ""
    property url src1: keyType > 0 ? skinFolder + "model_kb/k" + keyType + "-1.png" : ""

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
    Image { source: key.src1; visible: key.inSelectArea }
}
