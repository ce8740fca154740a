import QtQuick
import "A11y.js" as A11y

// A header that slides a FileList open below it. Space or Enter on the
// header opens the list with the focus in it; Esc closes it.
Rectangle {
    id: fb
    property ListModel mdItems: ListModel {}
    property bool isSelect: false
    signal listElementClicked(int index)
    signal requestToUpdateList
    signal listOpened
    signal listClosed

    function setCurIndex(index) { list.lvItems.currentIndex = index }
    function getCurIndex() { return list.lvItems.currentIndex }
    function showList() {
        if (paBack_Y.running) {
            paBack_Y.complete()
            showList()
        } else if (pa_Y.running) {
            pa_Y.complete()
        } else {
            pa_Y.restart()
        }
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
    // What a click on the header does.
    function toggle() {
        if (isSelect) {
            closeList()
        } else {
            requestToUpdateList()
            showList()
        }
    }
    function currentText() {
        var i = list.lvItems.currentIndex
        if (i >= 0 && i < mdItems.count)
            return mdItems.get(i).textX
        return "\u3010 " + globalSetting_stringList[1] + " \u3011"
    }

    color: "#FF000000"
    width: headerImg.implicitWidth
    height: headerImg.implicitHeight

    property string name: ""
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: name !== "" ? name : currentText()
    Accessible.description: name !== "" ? currentText() : ""
    Accessible.focusable: true
    Accessible.onPressAction: toggle()
    Keys.onPressed: (event) => {
        if (A11y.isActivateKey(event.key) && !event.isAutoRepeat) {
            event.accepted = true
            var opening = !fb.isSelect
            fb.toggle()
            if (opening) {
                list.cursor = Math.max(0, list.lvItems.currentIndex)
                list.lvItems.forceActiveFocus()
            }
        } else if (event.key === Qt.Key_Escape && fb.isSelect) {
            event.accepted = true
            fb.closeList()
        }
    }
    // The focus goes back to the header when the list closes under it.
    onIsSelectChanged: if (!isSelect && area.activeFocus) forceActiveFocus()

    Image { id: headerImg; anchors.fill: parent; source: sourceSlider }
    FocusRing {}
    Text {
        objectName: "headerText"
        anchors.left: parent.left; anchors.leftMargin: 10
        anchors.right: arrow.left; anchors.rightMargin: 4
        anchors.top: parent.top; anchors.bottom: parent.bottom
        verticalAlignment: Text.AlignVCenter
        // Long texts (some languages) shrink instead of running under the arrow.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        text: { fb.mdItems.count; list.lvItems.currentIndex; globalSetting_stringList; return fb.currentText() }
        font.family: globalSetting_fontFamily
        font.bold: true
        font.pixelSize: globalSetting_size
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
        onClicked: fb.toggle()
    }

    Flickable {
        id: area
        objectName: "listArea"
        y: fb.height - 1
        width: listBg.implicitWidth
        height: listBg.implicitHeight + 1
        clip: true
        interactive: false
        contentWidth: width
        contentHeight: height
        visible: fb.isSelect || pa_Y.running || paBack_Y.running

        Image {
            id: listBg
            y: -area.height
            source: sourceFilelist
            FileList {
                id: list
                objectName: "fileList"
                anchors.fill: parent
                color: "transparent"
                mdItems: fb.mdItems
                arrowsClick: false
                Keys.onEscapePressed: { fb.closeList(); fb.forceActiveFocus() }
                onListElementClicked: (index) => {
                    fb.closeList()
                    fb.listElementClicked(index)
                }
            }
        }
    }

    NumberAnimation {
        id: pa_Y
        target: area; property: "contentY"
        from: 0; to: -area.height
        easing.type: Easing.OutQuad
        duration: animation_speed * 0.5
        onStarted: fb.listOpened()
        onStopped: fb.isSelect = true
    }
    NumberAnimation {
        id: paBack_Y
        target: area; property: "contentY"
        from: -area.height; to: 0
        easing.type: Easing.OutQuad
        duration: animation_speed * 0.5
        onStopped: fb.isSelect = false
        onFinished: fb.listClosed()
    }
}
