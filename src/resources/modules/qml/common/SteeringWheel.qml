import QtQuick
import "A11y.js" as A11y

// Direction selector: a plus of five cells, of which only right (1) and left (2) react.
// The Left and Right keys pick those cells as a click does.
Item {
    id: wheel
    property int currentIndex: 1
    property int textSize: 12
    property color textColor: "#000000"
    signal wheelClicked(int index)

    function setCurIndex(index) { currentIndex = index }
    function getCurIndex() { return currentIndex }

    function pick(index) {
        currentIndex = index
        wheelClicked(index)
    }

    width: 21 * 3 - 2
    height: 21 * 3 - 2
    activeFocusOnTab: true
    Accessible.role: Accessible.Grouping
    Accessible.name: A11y.str(globalSetting_stringList, A11y.S.direction)
    Accessible.focusable: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Right || event.key === Qt.Key_Left) {
            event.accepted = true
            pick(event.key === Qt.Key_Right ? 1 : 2)
        }
    }
    FocusRing {}

    // Inline components do not see this document's ids, so each cell gets the wheel.
    component Cell: Image {
        id: cell
        property Item host
        property int cellIndex: 0
        property string arrow: ""
        property string name: ""
        readonly property bool active: arrow !== ""
        Accessible.role: Accessible.RadioButton
        Accessible.name: name
        Accessible.ignored: !active
        Accessible.checkable: true
        Accessible.checked: host.currentIndex === cellIndex
        Accessible.onPressAction: if (active) host.pick(cellIndex)
        width: 21; height: 21
        source: active && (cellMa.containsMouse || cell.host.currentIndex === cellIndex)
                ? sourceSliderFiller1 : sourceSliderFiller0
        Text {
            anchors.centerIn: parent
            text: cell.arrow
            font.family: "Arial"
            font.bold: true
            font.pixelSize: cell.host.textSize
            color: cell.host.textColor
        }
        MouseArea {
            id: cellMa
            anchors.fill: parent
            enabled: cell.active
            hoverEnabled: true
            onClicked: cell.host.pick(cell.cellIndex)
        }
    }

    Cell {
        id: center
        host: wheel
        objectName: "cell0"; cellIndex: 0
        anchors.centerIn: parent
    }
    Cell {
        host: wheel
        objectName: "cell1"; cellIndex: 1; arrow: "\u25BA"
        name: A11y.str(globalSetting_stringList, A11y.S.right)
        anchors.left: center.right; anchors.leftMargin: -1; anchors.verticalCenter: center.verticalCenter
    }
    Cell {
        host: wheel
        objectName: "cell2"; cellIndex: 2; arrow: "\u25C4"
        name: A11y.str(globalSetting_stringList, A11y.S.left)
        anchors.right: center.left; anchors.rightMargin: -1; anchors.verticalCenter: center.verticalCenter
    }
    Cell {
        host: wheel
        objectName: "cell3"; cellIndex: 3
        anchors.bottom: center.top; anchors.bottomMargin: -1; anchors.horizontalCenter: center.horizontalCenter
    }
    Cell {
        host: wheel
        objectName: "cell4"; cellIndex: 4
        anchors.top: center.bottom; anchors.topMargin: -1; anchors.horizontalCenter: center.horizontalCenter
    }
}
