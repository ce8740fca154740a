import QtQuick
import "A11y.js" as A11y

// A header that slides a list of choices open below it. From the keyboard:
// Space or Enter opens the list on the current entry, the arrows move
// between entries, Space or Enter picks one as a click does, Esc closes.
Rectangle {
    id: dd
    property ListModel mdItems: ListModel {}
    // What a screen reader says before the current choice.
    property string name: ""
    property bool isSelect: false
    property int defaultIndex: -1
    // The most rows the open list shows, 0 for all; more entries than that
    // scroll (wheel, drag, or the keyboard's cursor) inside that height.
    property int maxRows: 0
    readonly property int shownRows: maxRows > 0 ? Math.min(mdItems.count, maxRows) : mdItems.count
    // The rows are made when the list first opens: most lists never open in a
    // session, and their texts (the language names in their own scripts among
    // them, with the fonts those need) would cost start-up time and memory.
    property bool rowsMade: false
    signal listElementClicked(int index)
    signal listOpened
    signal listClosed

    function setCurIndex(index) { defaultIndex = index }
    function getCurIndex() { return defaultIndex }

    function showList() {
        if (paBack_Y.running) {
            paBack_Y.complete()
            showList()
        } else if (pa_Y.running) {
            pa_Y.complete()
        } else {
            rowsMade = true
            scrollTo(defaultIndex)
            pa_Y.restart()
        }
    }
    // Scrolls the least that shows entry `index` whole.
    function scrollTo(index) {
        if (index < 0 || index >= mdItems.count)
            return
        var top = index * (dd.height - 1)
        if (top < scroller.contentY)
            scroller.contentY = top
        else if (top + dd.height > scroller.contentY + scroller.height)
            scroller.contentY = top + dd.height - scroller.height
    }
    function closeList() {
        if (pa_Y.running) {
            pa_Y.complete()
            closeList()
        } else if (paBack_Y.running) {
            paBack_Y.complete()
        } else {
            paBack_Y.restart()
        }
    }
    // Opens the list and puts the focus on the current entry (the first when none).
    function openByKey() {
        showList()
        var index = defaultIndex >= 0 && defaultIndex < mdItems.count ? defaultIndex : 0
        var row = rows.itemAt(index)
        if (row) {
            scrollTo(index)
            row.forceActiveFocus()
        }
    }
    function pick(index) {
        defaultIndex = index
        closeList()
        listElementClicked(index)
    }
    function currentText() {
        if (defaultIndex >= 0 && defaultIndex < mdItems.count)
            return mdItems.get(defaultIndex).textX
        return "\u3010 " + globalSetting_stringList[1] + " \u3011"
    }

    readonly property int slideDuration: animation_speed * (0.1 + 0.05 * mdItems.count)

    color: "#FF000000"
    width: headerImg.implicitWidth
    height: headerImg.implicitHeight

    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: name !== "" ? name : currentText()
    Accessible.description: name !== "" ? currentText() : ""
    Accessible.focusable: true
    Accessible.onPressAction: dd.isSelect ? dd.closeList() : dd.showList()
    Keys.onPressed: (event) => {
        if (A11y.isActivateKey(event.key) || event.key === Qt.Key_Down) {
            event.accepted = true
            dd.openByKey()
        } else if (event.key === Qt.Key_Escape && (dd.isSelect || pa_Y.running)) {
            event.accepted = true
            dd.closeList()
        }
    }
    // The focus goes back to the header when the list closes under it.
    onIsSelectChanged: if (!isSelect && area.activeFocus) forceActiveFocus()

    Image { id: headerImg; anchors.fill: parent; source: sourceSlider }
    FocusRing {}
    // A text longer than its room (long translations) is drawn smaller.
    component FitText: Text {
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 7
        font.family: globalSetting_fontFamily
        font.bold: true
        font.pixelSize: globalSetting_size
    }

    FitText {
        objectName: "headerText"
        anchors.left: parent.left; anchors.leftMargin: 10
        anchors.right: arrow.left; anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        text: { dd.mdItems.count; dd.defaultIndex; globalSetting_stringList; return dd.currentText() }
        color: headerMa.containsMouse ? globalSetting_color : globalSetting_color_enable
    }
    Text {
        id: arrow
        anchors.right: parent.right; anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: "\u25BC"
        font.family: "Arial"
        font.bold: true
        font.pixelSize: globalSetting_size
        color: headerMa.containsMouse ? globalSetting_color : globalSetting_color_enable
    }
    MouseArea {
        id: headerMa
        objectName: "header"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: dd.isSelect ? dd.closeList() : dd.showList()
    }

    Flickable {
        id: area
        objectName: "listArea"
        y: dd.height - 1
        width: dd.width
        height: dd.height * dd.shownRows - (dd.shownRows - 1) + 1
        clip: true
        interactive: false
        contentWidth: width
        contentHeight: height
        visible: dd.isSelect || pa_Y.running || paBack_Y.running

        Rectangle {
            width: area.width
            height: area.height
            color: "#FF000000"
            Flickable {
                id: scroller
                objectName: "listScroller"
                width: area.width
                height: area.height
                clip: true
                contentWidth: width
                contentHeight: column.height + 1
                interactive: dd.shownRows < dd.mdItems.count
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: column
                    spacing: -1
                    Repeater {
                        id: rows
                        model: dd.rowsMade ? dd.mdItems : null
                        Image {
                            id: row
                            required property int index
                            required property string textX
                            objectName: "element" + index
                            width: dd.width
                            height: dd.height
                            source: sourceSlider
                            Accessible.role: Accessible.ListItem
                            Accessible.name: textX
                            Accessible.selectable: true
                            Accessible.selected: dd.defaultIndex === index
                            Accessible.focusable: true
                            Accessible.onPressAction: dd.pick(row.index)
                            Keys.onPressed: (event) => {
                                var next = event.key === Qt.Key_Up ? row.index - 1
                                         : event.key === Qt.Key_Down ? row.index + 1 : -2
                                if (next >= -1) {
                                    event.accepted = true
                                    var other = rows.itemAt(next)
                                    if (other) {
                                        dd.scrollTo(next)
                                        other.forceActiveFocus()
                                    }
                                } else if (A11y.isActivateKey(event.key)) {
                                    event.accepted = true
                                    dd.pick(row.index)
                                    dd.forceActiveFocus()
                                } else if (event.key === Qt.Key_Escape || event.key === Qt.Key_Tab
                                           || event.key === Qt.Key_Backtab) {
                                    event.accepted = true
                                    dd.closeList()
                                    dd.forceActiveFocus()
                                }
                            }
                            FocusRing { margin: -1 }
                            FitText {
                                anchors.left: parent.left; anchors.leftMargin: 10
                                anchors.right: parent.right; anchors.rightMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.textX
                                color: rowMa.containsMouse ? globalSetting_color : globalSetting_color_enable
                            }
                            MouseArea {
                                id: rowMa
                                anchors.fill: parent
                                hoverEnabled: true
                                onClicked: dd.pick(row.index)
                            }
                        }
                    }
                }
            }
            // Where the rows shown lie in the whole list, while it scrolls.
            Rectangle {
                objectName: "scrollIndicator"
                visible: scroller.interactive
                x: area.width - width - 2
                y: scroller.visibleArea.yPosition * area.height
                width: 3
                height: scroller.visibleArea.heightRatio * area.height
                radius: 1
                color: globalSetting_color
            }
        }
    }

    NumberAnimation {
        id: pa_Y
        target: area; property: "contentY"
        from: area.height; to: 0
        easing.type: Easing.OutQuad
        duration: dd.slideDuration
        onStarted: dd.listOpened()
        onStopped: dd.isSelect = true
    }
    NumberAnimation {
        id: paBack_Y
        target: area; property: "contentY"
        from: 0; to: area.height
        easing.type: Easing.OutQuad
        duration: dd.slideDuration
        onStopped: dd.isSelect = false
        onFinished: dd.listClosed()
    }
}
