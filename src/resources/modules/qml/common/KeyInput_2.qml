import QtQuick
import "A11y.js" as A11y

// Key capture field of the macro page: a click arms it, the next key event
// anywhere on the desktop fills it. The arrow at its right end asks for the
// key-name list, for keys that cannot be pressed while capturing.
// From the keyboard, Space or Enter arms it as a click does, once the key
// is up again so that its own release is not what fills the field; the
// menu key or Shift+F10 asks for the key-name list.
Rectangle {
    id: ki
    property bool isSelect: false
    property int tmpKeycodeUSB: 0
    property string tmpKeyString: ""
    property alias text: label.text
    // True while the owner shows the key-name list for this field.
    property bool isNameListOpen: false
    signal inputComplete(int usbCode)
    signal nameListClicked

    function detectKeyboard(isDown, usbCode) {
        if (!isSelect)
            return
        setKeycodeUSB(usbCode)
        inputComplete(usbCode)
    }
    function setKeycodeUSB(keycode) {
        isSelect = false
        var code = Number(keycode)
        var name = code >= 0 ? _KeyCodeString.keycodeTostr(code) : undefined
        if (name === undefined) {
            tmpKeycodeUSB = 0
            tmpKeyString = ""
        } else {
            tmpKeycodeUSB = code
            tmpKeyString = name
        }
    }

    // What a click on the field does.
    function toggleArmed() {
        tmpKeycodeUSB = 0
        tmpKeyString = ""
        isSelect = !isSelect
    }

    width: 151
    height: 23
    color: "#FF000000"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: A11y.str(globalSetting_stringList, A11y.S.keyField)
    Accessible.description: label.text
    Accessible.checkable: true
    Accessible.checked: isSelect
    Accessible.focusable: true
    Accessible.onPressAction: toggleArmed()
    Keys.onPressed: (event) => {
        if (A11y.isActivateKey(event.key)) {
            event.accepted = true
        } else if (A11y.isMenuKey(event)) {
            event.accepted = true
            nameListClicked()
        }
    }
    Keys.onReleased: (event) => {
        if (A11y.isActivateKey(event.key) && !event.isAutoRepeat) {
            event.accepted = true
            armLater.restart()
        }
    }
    Timer { id: armLater; interval: 150; onTriggered: ki.toggleArmed() }
    FocusRing {}

    Image { anchors.fill: parent; source: sourceSlider }
    Text {
        id: label
        objectName: "label"
        x: 10
        width: arrow.x - x - 2
        anchors.verticalCenter: parent.verticalCenter
        // Long key names and larger text sizes shrink rather than run under the arrow.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
        text: globalSetting_stringList[150]
              + (ki.tmpKeycodeUSB > 0 ? " \u3010 " + ki.tmpKeyString + " \u3011"
                                      : "\u3010 " + globalSetting_stringList[151] + " \u3011")
        font.family: globalSetting_fontFamily
        font.bold: true
        font.pixelSize: globalSetting_size
        color: (ki.isSelect || fieldMa.containsMouse) ? globalSetting_color : globalSetting_color_enable
    }
    MouseArea {
        id: fieldMa
        objectName: "field"
        anchors.left: parent.left
        anchors.right: arrowMa.left
        height: parent.height
        hoverEnabled: true
        onClicked: ki.toggleArmed()
    }
    Text {
        id: arrow
        anchors.right: parent.right; anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: ki.isNameListOpen ? "\u25B2" : "\u25BC"
        font.family: "Arial"
        font.bold: true
        font.pixelSize: globalSetting_size
        color: (ki.isNameListOpen || arrowMa.containsMouse) ? globalSetting_color : globalSetting_color_enable
    }
    MouseArea {
        id: arrowMa
        objectName: "nameListButton"
        anchors.right: parent.right
        width: arrow.width + 12
        height: parent.height
        hoverEnabled: true
        onClicked: ki.nameListClicked()
    }
}
