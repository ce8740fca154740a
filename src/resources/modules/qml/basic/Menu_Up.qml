import QtQuick
import "../common"
import "../common/A11y.js" as A11y

// Top menu: global settings toggle (0) and close (1).
Item {
    id: menuUp
    property bool isGlobalSettingSelect: false
    signal btnClicked(int btnIndex)

    // What a click on the settings button does.
    function pressSetting() {
        ui_View.playMedia_Index(2)
        btnClicked(0)
    }
    function focusSetting() { settingBtn.forceActiveFocus() }

    width: container.implicitWidth + 16
    height: container.implicitHeight + 16

    Image {
        id: container
        anchors.centerIn: parent
        source: sourceListUpContainer

        Image {
            id: settingBtn
            objectName: "settingButton"
            anchors.left: parent.left; anchors.leftMargin: 5
            y: -3
            source: (menuUp.isGlobalSettingSelect || settingMa.containsMouse) ? sourceAS1 : sourceAS0
            function activate() { menuUp.pressSetting() }
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: A11y.str(globalSetting_stringList, A11y.S.settings)
            Accessible.checkable: true
            Accessible.checked: menuUp.isGlobalSettingSelect
            Accessible.focusable: true
            Accessible.onPressAction: activate()
            Accessible.onToggleAction: activate()
            Keys.onPressed: (event) => {
                if (A11y.isActivateKey(event.key)) {
                    event.accepted = true
                    if (!event.isAutoRepeat)
                        activate()
                }
            }
            FocusRing {}
            MouseArea {
                id: settingMa
                anchors.fill: parent
                hoverEnabled: true
                onClicked: settingBtn.activate()
            }
        }
        Button_2state {
            objectName: "closeButton"
            anchors.right: parent.right; anchors.rightMargin: 5
            y: -3
            source0: sourceAM0
            source1: sourceAM1
            onClicked: menuUp.btnClicked(1)
        }
    }
}
