import QtQuick
import "A11y.js" as A11y

// Image button with a normal and a hover image; clicks play the click sound.
// Space or Enter on the focused button (on its release, as a click acts on
// the mouse's), and a screen reader's press, do what a click does.
Item {
    id: btn
    property url source0: ""
    property url source1: ""
    readonly property alias mouse: ma
    // What a screen reader says: by default the word for the button's picture.
    property string name: A11y.buttonName(source0, globalSetting_stringList)
    property string description: ""
    // While set, the focused button keeps every key (none activates it), so
    // keys typed for something else never move the focus.
    property bool holdsKeys: false
    signal clicked

    function activate() {
        ui_View.playMedia_Index(4)
        btn.clicked()
    }

    width: img.implicitWidth
    height: img.implicitHeight
    opacity: (!enabled || ma.pressed) ? 0.2 : 1.0
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.description: description
    Accessible.focusable: true
    Accessible.onPressAction: if (btn.enabled) btn.activate()
    Keys.onPressed: (event) => {
        if (btn.holdsKeys || A11y.isActivateKey(event.key))
            event.accepted = true
    }
    Keys.onReleased: (event) => {
        if (btn.holdsKeys) {
            event.accepted = true
        } else if (A11y.isActivateKey(event.key)) {
            event.accepted = true
            if (!event.isAutoRepeat)
                btn.activate()
        }
    }

    Image {
        id: img
        anchors.fill: parent
        source: (btn.enabled && ma.containsMouse) ? btn.source1 : btn.source0
    }
    MouseArea {
        id: ma
        objectName: "mouse"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: btn.activate()
    }
    FocusRing {}
}
