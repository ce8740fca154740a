import QtQuick

// What a key of the key definition page shows: its cap, the frame of a
// changed key (full while highlighted, faint otherwise) and its legend.
Item {
    // The Key_KeyDefine this face draws.
    required property Item key
    property bool highlighted: false

    implicitWidth: cap.implicitWidth
    implicitHeight: cap.implicitHeight
    width: key.width
    height: key.height

    Image { id: cap; source: key.src0 }
    Image {
        objectName: "frame"
        source: key.src1
        visible: !key.isDefault || highlighted
        opacity: highlighted ? 1.0 : 0.5
    }
    Text {
        objectName: "legend"
        x: 2
        width: parent.width - 4
        height: parent.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: key.name
        font.family: globalSetting_fontFamily
        font.bold: true
        font.pixelSize: globalSetting_size
        // Long legends shrink to the cap instead of running over its edges.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
        color: key.isDefault ? globalSetting_color_enable : globalSetting_color
    }
}
