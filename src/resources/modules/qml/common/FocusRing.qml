import QtQuick

// Frame around the item that has the keyboard focus, in the skin's accent.
// Place it as a child of the focusable item, or beside items that share a
// parent (the keys of an on-screen keyboard: one ring for all of them); it
// takes no input.
Rectangle {
    objectName: "focusRing"
    property Item target: parent
    property int margin: 2
    readonly property bool inside: target === parent
    x: (inside || !target ? 0 : target.x) - margin
    y: (inside || !target ? 0 : target.y) - margin
    width: target ? target.width + 2 * margin : 0
    height: target ? target.height + 2 * margin : 0
    z: 100
    color: "transparent"
    border.width: 2
    border.color: skinAccent
    radius: 3
    visible: keyboardInUse && target !== null && target.activeFocus
}
