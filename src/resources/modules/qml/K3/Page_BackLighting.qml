import QtQuick
import "../common"
import "../common/A11y.js" as A11y
import "../common/Numbers.js" as Numbers

// Backlighting page: the keyboard's second lighting setting, kept in the last
// two bytes of the LED type list. bl0: effect in bits 0-4, brightness level
// in bits 5-7. bl1: speed in bits 0-2, colour slot in bits 3-5, direction in
// bit 6. The other five values belong to the lighting page and pass through.
Item {
    id: page
    width: 759
    height: 396

    readonly property int effectIndex: effectList.currentIndex
    // TWINKLING, GLIDING and FINGER MOVING take a colour slot; only FINGER
    // MOVING has a direction.
    readonly property bool colorEnabled: effectIndex >= 0 && effectIndex <= 2
    readonly property bool directionEnabled: effectIndex === 2

    function syncColor() { _PaletteIndex.setColors(ui_View.ui_B0H_GetColor()) }

    function initUI() {
        syncColor()
        loadBacklight(ui_View.ui_88H_GetLEDType())
    }

    // An empty or short list reads as zero bytes.
    function loadBacklight(t) {
        var bl0 = Numbers.at(t, 5), bl1 = Numbers.at(t, 6)
        effectList.currentIndex = bl0 & 0x1F
        brightness_Slider.setCurIndex((bl0 >> 5) & 0x07)
        speed_Slider.setCurIndex((8 - (bl1 & 0x07)) % 8)
        _PaletteIndex.currentIndex = (bl1 >> 3) & 0x07
        direct_SteeringWheel.setCurIndex(((bl1 >> 6) & 0x01) + 1)
    }

    // [bl0, bl1] of the controls. Speed level 0 gives 8, which the three
    // speed bits hold as 0.
    function packed() {
        var effect = effectList.currentIndex
        var light = brightness_Slider.getCurIndex()
        var speed = 8 - speed_Slider.getCurIndex()
        var colour = _PaletteIndex.currentIndex
        var direction = direct_SteeringWheel.getCurIndex() - 1
        return [(effect & 0x1F) | ((light << 5) & 0xE0),
                (speed & 0x07) | ((colour << 3) & 0x38) | ((direction << 6) & 0xC0)]
    }

    function pageReset() { loadBacklight(ui_View.loadDefaultProfile("color/ledType")) }

    // The lighting page's five values are taken from the stored list, so its
    // settings stand whichever page a save-all reaches first.
    function pageApply() {
        var bl = packed()
        var t = ui_View.ui_88H_GetLEDType()
        ui_View.ui_08H_SetLEDType(Numbers.at(t, 0), Numbers.at(t, 1), Numbers.at(t, 2),
                                  Numbers.at(t, 3), Numbers.at(t, 4), bl[0], bl[1])
    }

    function translateStrings() {
        for (var i = 0; i < md_effect.count; ++i)
            md_effect.setProperty(i, "textX", globalSetting_stringList[88 + i])
    }

    Connections {
        target: downItem
        function onBtnTotalResetClicked() { page.pageReset() }
        function onBtnTotalApplyClicked() { page.pageApply() }
    }

    ListModel {
        id: md_effect
        ListElement { textX: "0" }
        ListElement { textX: "1" }
        ListElement { textX: "2" }
        ListElement { textX: "3" }
    }
    ListModel {
        id: modColorIndex
        ListElement { clrR: 255; clrG: 0; clrB: 0 }
        ListElement { clrR: 255; clrG: 255; clrB: 0 }
        ListElement { clrR: 0; clrG: 255; clrB: 0 }
        ListElement { clrR: 0; clrG: 255; clrB: 255 }
        ListElement { clrR: 0; clrG: 0; clrB: 255 }
        ListElement { clrR: 255; clrG: 0; clrB: 255 }
        ListElement { clrR: 255; clrG: 255; clrB: 255 }
    }

    component Heading: Text {
        font.family: globalSetting_fontFamily
        font.bold: true
        font.pixelSize: globalSetting_size + 3
        color: globalSetting_color
    }

    LazyImage { anchors.fill: parent; lazySource: sourceFnCommonBackground }

    Image { x: 55; y: 60; width: 630; source: sourceLine }
    Image { x: 55; y: 230; width: 630; source: sourceLine }

    Heading {
        id: label_1
        x: 80; y: 70
        // A long translation shrinks instead of running into the speed heading.
        width: _speed.x - x - 10
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        text: globalSetting_stringList[87]
    }

    Item {
        id: effectList
        objectName: "effectList"
        property int currentIndex: 0
        x: 80; y: 110
        width: 120; height: 120
        Column {
            spacing: 5
            Repeater {
                model: md_effect
                Item {
                    id: entry
                    required property int index
                    required property string textX
                    objectName: "effect" + index
                    width: entryRow.width
                    height: entryRow.height
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: textX
                    Accessible.checkable: true
                    Accessible.checked: effectList.currentIndex === index
                    activeFocusOnTab: true
                    Accessible.focusable: true
                    Accessible.onPressAction: effectList.currentIndex = entry.index
                    Keys.onPressed: (event) => {
                        if (A11y.isActivateKey(event.key) && !event.isAutoRepeat) {
                            event.accepted = true
                            effectList.currentIndex = entry.index
                        }
                    }
                    FocusRing {}
                    Row {
                        id: entryRow
                        spacing: 5
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            source: (entryMa.containsMouse || effectList.currentIndex === entry.index)
                                    ? sourceCHK1 : sourceCHK0
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.textX
                            font.family: globalSetting_fontFamily
                            font.pixelSize: globalSetting_size
                            color: globalSetting_color
                        }
                    }
                    MouseArea {
                        id: entryMa
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: effectList.currentIndex = entry.index
                    }
                }
            }
        }
    }

    Item {
        id: _speed
        objectName: "_speed"
        x: 250; y: 70
        width: speed_Slider.width
        height: speed_Slider.y + speed_Slider.height
        Heading { text: globalSetting_stringList[3] }
        Slider {
            id: speed_Slider
            objectName: "speed_Slider"
            y: 25
            name: globalSetting_stringList[3]
            minIndex: 1
            currentIndex: 4
        }
    }

    Heading {
        id: label_2
        objectName: "label_2"
        x: 250; y: 150
        enabled: page.colorEnabled
        opacity: 0.2 + 0.8 * (enabled ? 1 : 0)
        text: globalSetting_stringList[92]
    }

    ColorSlotStrip {
        id: _PaletteIndex
        objectName: "_PaletteIndex"
        x: 250; y: 175
        model: modColorIndex
        currentIndex: 7
        loopBold: false
        loopRoom: _direct.x - 4 - (x + loopLabelX)
        enabled: page.colorEnabled
        opacity: 0.2 + 0.8 * (enabled ? 1 : 0)
    }

    Item {
        id: _brightness
        objectName: "_brightness"
        x: 500; y: 70
        width: brightness_Slider.width
        height: brightness_Slider.y + brightness_Slider.height
        Heading { text: globalSetting_stringList[4] }
        Slider {
            id: brightness_Slider
            objectName: "brightness_Slider"
            y: 25
            name: globalSetting_stringList[4]
            currentIndex: 7
        }
    }

    Item {
        id: _direct
        objectName: "_direct"
        x: 500; y: 150
        width: direct_SteeringWheel.x + direct_SteeringWheel.width
        height: direct_SteeringWheel.height
        enabled: page.directionEnabled
        opacity: 0.2 + 0.8 * (enabled ? 1 : 0)
        Heading { text: globalSetting_stringList[5] }
        SteeringWheel {
            id: direct_SteeringWheel
            objectName: "direct_SteeringWheel"
            x: 90
            currentIndex: 1
        }
    }

    Image {
        x: 640; y: 240
        source: sourceFram2btn
        Button_2state {
            id: reset_btn
            objectName: "reset_btn"
            x: 1; y: 1
            source0: sourceReset0
            source1: sourceReset1
            onClicked: page.pageReset()
        }
        Button_2state {
            id: apply_btn
            objectName: "apply_btn"
            anchors.left: reset_btn.right; anchors.leftMargin: -1
            y: 1
            source0: sourceApply0
            source1: sourceApply1
            onClicked: page.pageApply()
        }
    }
}
