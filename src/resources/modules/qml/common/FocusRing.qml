import QtQuick

// Frame around the item that has the keyboard focus, in the program's
// highlight colour (the colour hover frames use), so it follows the skin.
// Place it as a child of the focusable item; it takes no input.
Rectangle {
    property Item target: parent
    property int margin: 2
    x: -margin; y: -margin
    width: target ? target.width + 2 * margin : 0
    height: target ? target.height + 2 * margin : 0
    z: 100
    color: "transparent"
    border.width: 2
    border.color: globalSetting_color
    radius: 3
    visible: target !== null && target.activeFocus
}
