import QtQuick
import "../../src/resources/modules/qml/K3"

// Hosts the lighting preview the way the lighting page does: the keyboard
// model on the page background, the controller with plain inputs, a slot
// strip and the key code lookup, with the root's global values.
Item {
    id: harness
    width: 760
    height: 330

    property int globalSetting_size: 11
    property string globalSetting_fontFamily: "Arial"
    // The keys' focus ring and spoken colour read these.
    property color skinAccent: "#1cd6ec"
    property bool keyboardInUse: false
    property var globalSetting_stringList: []
    property int skin_No: 1
    readonly property string skinFolder: "file:modules/img/skin" + skin_No + "/"

    property alias model: _model
    property alias ctrl: _eft_Ctrl
    property alias slots: slotModel
    property alias keyCodes: _KeyCodeString
    property int slotIndex: 6
    property int brightness: 7
    property int speed: 4
    property int direction: 1
    property int effect: -1

    // Gives 0x08 a repeatable series of picks.
    function useSeededRandom() {
        var seed = 12345
        _eft_Ctrl.randomSource = function() {
            seed = (seed * 1103515245 + 12345) % 2147483648
            return seed / 2147483648
        }
    }

    // Builds the keys and the scripts from a hardware definition list.
    function load(hwDef) {
        _KeyCodeString.initUI(hwDef, [], [])
        _model.initUI(hwDef)
        _eft_Ctrl.initUI()
    }

    ListModel {
        id: slotModel
        ListElement { clrR: 255; clrG: 0; clrB: 0 }
        ListElement { clrR: 0; clrG: 255; clrB: 0 }
        ListElement { clrR: 255; clrG: 255; clrB: 0 }
        ListElement { clrR: 0; clrG: 0; clrB: 255 }
        ListElement { clrR: 0; clrG: 255; clrB: 255 }
        ListElement { clrR: 255; clrG: 0; clrB: 255 }
        ListElement { clrR: 255; clrG: 255; clrB: 255 }
    }
    Item {
        id: strip
        property ListModel model: slotModel
        property int currentIndex: harness.slotIndex
    }
    KeyCodeString { id: _KeyCodeString }

    Image { source: harness.skinFolder + "list_center/fnColorBackground.png" }
    Item {
        x: 1; y: 68
        width: 738; height: 250
        Model_Color_K3 { id: _model; objectName: "_model"; x: 22; y: 29 }
        Effect_Controler_K3 {
            id: _eft_Ctrl
            objectName: "_eft_Ctrl"
            k3: _model
            colorLV: strip
            brightnessLV: harness.brightness
            speedLV: harness.speed
            directLV: harness.direction
            effectIndex: harness.effect
        }
    }
}
