import QtQuick

// A quiet status in the bottom bar: nothing while the keyboard is connected,
// else "NO K3 CONNECTED" or, when the system refuses to open it, "K3 ACCESS
// DENIED". It follows ui_View.keyboardState, which every device check sets,
// so plugging the keyboard in clears it. A setting stored while no keyboard
// takes it adds, for a while, that it is kept in the profile and reaches the
// keyboard with the next apply. Never a dialog: the window stays usable.
Item {
    id: status

    // Values of ui_View.keyboardState.
    readonly property int stateConnected: 0
    readonly property int stateAbsent: 1
    readonly property int stateDenied: 2
    // The view is published only after the documents are loaded.
    readonly property var view: typeof ui_View === "undefined" ? null : ui_View
    readonly property int keyboardState: !view || view.keyboardState === undefined ? stateConnected
                                                                               : view.keyboardState
    readonly property bool shown: keyboardState !== stateConnected
    // How long the note about a kept setting stays.
    property int noteMs: 8000
    readonly property bool noteShown: shown && noteTimer.running

    readonly property string stateText: globalSetting_stringList[keyboardState === stateDenied ? 121 : 120]
    readonly property string noteText: globalSetting_stringList[122]

    // The bar's decorations take the first and last 60 pixels; the bottom
    // menu's buttons lie between 350 and 580.
    readonly property int inset: 60
    readonly property int sideWidth: 280
    readonly property int noteWidth: 330

    height: 40
    visible: shown

    Connections {
        target: status.view
        ignoreUnknownSignals: true
        function onSettingKeptInProfile() { noteTimer.restart() }
    }
    Timer { id: noteTimer; objectName: "noteTimer"; interval: status.noteMs }

    component Line: Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        anchors.verticalCenter: parent.verticalCenter
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        color: globalSetting_color_enable
    }

    // Left of the buttons: the state. An empty ring: no keyboard; a filled
    // dot: there but refused.
    Rectangle {
        objectName: "statusDot"
        x: status.inset
        anchors.verticalCenter: parent.verticalCenter
        width: 7; height: 7; radius: 3.5
        color: status.keyboardState === status.stateDenied ? globalSetting_color : "transparent"
        border.width: 1
        border.color: globalSetting_color
    }
    Line {
        objectName: "statusText"
        x: status.inset + 13
        width: status.sideWidth - 13
        elide: Text.ElideRight
        text: status.stateText
    }
    // Right of the buttons: the note about a kept setting. Longer translations
    // take a second line rather than run into the buttons.
    Line {
        objectName: "noteText"
        x: status.width - status.inset - width
        width: status.noteWidth
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        visible: status.noteShown
        text: status.noteText
    }
}
