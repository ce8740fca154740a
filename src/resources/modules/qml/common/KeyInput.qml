import QtQuick
import "A11y.js" as A11y

// Key field of the KEYBOARD menu: shows the name of a USB usage code, takes a
// key dropped on it (the owner reports that through isIn) and clears on click
// (or Space or Enter while it has the focus).
Rectangle {
    id: ki
    property int keycodeUSB: -1
    property string keyname: ""
    property string keynameDefault: "\u3010 KEYS \u3011"
    property string keycancel: "\u2573"
    property bool isIn: false
    signal clearKey

    // Takes the code when the key-name lookup knows it, otherwise shows no key.
    function setKeycodeUSB(code) {
        var name = _KeyCodeString.keycodeTostr(code)
        if (name !== undefined) {
            keycodeUSB = code
            keyname = name
        } else {
            keycodeUSB = -1
            keyname = ""
        }
    }

    function clear() {
        keycodeUSB = -1
        clearKey()
    }

    width: 65
    height: 23
    color: "#FF000000"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: A11y.str(globalSetting_stringList, A11y.S.keyField)
    Accessible.description: keycodeUSB === -1 ? keynameDefault : keyname
    Accessible.focusable: true
    Accessible.onPressAction: clear()
    Keys.onPressed: (event) => {
        if (A11y.isActivateKey(event.key) && !event.isAutoRepeat) {
            event.accepted = true
            ki.clear()
        }
    }
    FocusRing {}

    Rectangle {
        width: parent.width - 1
        height: parent.height - 1
        color: "transparent"
        border.width: 1
        border.color: (ma.containsMouse || ki.isIn) ? globalSetting_color : globalSetting_color_enable
    }
    Text {
        objectName: "keyText"
        anchors.fill: parent
        anchors.margins: 2
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: ma.containsMouse ? ki.keycancel : (ki.keycodeUSB === -1 ? ki.keynameDefault : ki.keyname)
        font.family: "Arial"
        font.pixelSize: 10
        // Long key names shrink rather than run past the frame.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 7
        color: globalSetting_color_enable
        opacity: ma.pressed ? 0.5 : 1.0
    }
    MouseArea {
        id: ma
        objectName: "mouse"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: ki.clear()
    }
}
