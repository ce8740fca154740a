import QtQuick

// Stand-in for the lighting preview's controller until the preview lands:
// its inputs, the user pictures and the calls the lighting page makes. It
// lights a pressed key on INDUCTION DARKEN (0x03) and otherwise only restarts
// its counters.
Item {
    id: ctrl
    property var k3
    property var colorLV
    property int brightnessLV: 7
    property int speedLV: 4
    property int directLV: 1
    property int effectIndex: -1
    property int count: 0
    property int loopIndex: 0
    property var pic_01: []
    property var pic_02: []
    property var pic_03: []
    property var pic_04: []
    property var pic_05: []

    function getPic(n) { return [pic_01, pic_02, pic_03, pic_04, pic_05][n - 1] }
    function initUI() {}
    function play(index) {
        count = 0
        loopIndex = 0
        if (index === 0x03) {
            for (var i = 0; i < k3.keys.length; ++i)
                k3.keys[i]._Alpha = 0
        }
    }
    function detectKeyboard(isDown, usbCode) {
        if (!isDown || effectIndex !== 0x03)
            return
        var m = _KeyCodeString.keycodeTomatrix(usbCode)
        if (m === undefined || !k3.getKey[m] || k3.getKey[m].matrix < 0)
            return
        var key = k3.getKey[m]
        var slot = colorLV.model.get(colorLV.currentIndex < 7 ? colorLV.currentIndex : loopIndex)
        key._R = slot.clrR; key._G = slot.clrG; key._B = slot.clrB
        key._Alpha = Math.round(255 * brightnessLV / 7)
    }
}
