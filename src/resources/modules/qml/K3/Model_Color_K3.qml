import QtQuick

// Stand-in for the lighting page's keyboard model until the preview lands:
// builds one key per entry of the hardware definition and indexes them by
// matrix position.
Item {
    id: modelK3
    property var keys: []
    property var getKey: []
    property var keysPosX: []
    property var keysPosY: []
    property var hWDef: []

    function initUI(_HWDef) {
        hWDef = _HWDef
        var comp = Qt.createComponent("Key_ColorPro.qml")
        var list = [], byMatrix = [], px = [], py = []
        var count = _HWDef && _HWDef.length > 0 ? Number(_HWDef[0]) : 0
        for (var i = 0; i < count && 6 * i + 7 < _HWDef.length; ++i) {
            var k = comp.createObject(modelK3, {
                x: Number(_HWDef[6 * i + 2]), y: Number(_HWDef[6 * i + 3]),
                keyType: Number(_HWDef[6 * i + 4]), name: String(_HWDef[6 * i + 5]),
                matrix: Number(_HWDef[6 * i + 6]), swId: i })
            list.push(k)
            byMatrix[k.matrix] = k
            px.push((k.x0 << 8) | i)
            py.push((k.y0 << 8) | i)
        }
        var size = _HWDef && _HWDef.length > 1 ? Number(_HWDef[1]) : 0
        for (var m = 0; m < size; ++m) {
            if (!byMatrix[m])
                byMatrix[m] = { x: 0, y: 0, keyType: 0, name: "", matrix: -1, swId: -1,
                                _R: 0, _G: 0, _B: 0, _Alpha: 0, isSelect: false, inSelectArea: false }
        }
        keysPosX = px.sort(function(a, b) { return a - b })
        keysPosY = py.sort(function(a, b) { return a - b })
        keys = list
        getKey = byMatrix
    }
}
