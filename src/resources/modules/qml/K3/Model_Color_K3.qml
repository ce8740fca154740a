import QtQuick
import "../common"
import "../common/A11y.js" as A11y

// The lighting page's on-screen keyboard: one key per entry of the hardware
// definition, listed in definition order (keys), by matrix position (getKey)
// and by centre x and centre y (keysPosX, keysPosY), from which the preview
// builds its scripts.
Item {
    id: modelK3
    property var keys: []
    property var getKey: []
    property var keysPosX: []
    property var keysPosY: []
    property var hWDef: []
    // Space or Enter on one of the keys.
    signal keyActivated(Item key, int modifiers)
    // The preview controller that drives the keys; it enters itself here in its initUI.
    property QtObject effectCtrl: null
    property Component keyComponent: null

    // One Tab stop: the focus goes on to the first key.
    activeFocusOnTab: true
    onActiveFocusChanged: if (activeFocus) A11y.enterKeyboard(keys, null)

    // The sort keys hold the software id in their low 8 bits.
    readonly property int maxKeys: 256

    function initUI(_HWDef) {
        hWDef = _HWDef ? _HWDef : []
        keyComponent = Qt.createComponent("Key_ColorPro.qml")
        if (keyComponent.status === Component.Loading)
            keyComponent.statusChanged.connect(finishCreation)
        else
            finishCreation()
    }

    // A whole number from the definition, which may hold texts; fallback when it holds none.
    function toInt(v, fallback) {
        var n = parseInt(v, 10)
        return isNaN(n) ? fallback : n
    }

    function finishCreation() {
        if (!keyComponent || keyComponent.status === Component.Loading)
            return
        // Keys of an earlier definition leave the model (and so the preview) at
        // once; their deletion waits for the event loop.
        for (var old = 0; old < keys.length; ++old) {
            keys[old].parent = null
            keys[old].destroy()
        }

        var list = []
        var byMatrix = []
        var px = []
        var py = []
        var right = 0
        var bottom = 0
        var count = hWDef.length > 0 ? toInt(hWDef[0], 0) : 0
        if (count > maxKeys) {
            console.log("Error creating key:", maxKeys, "and above: too many keys")
            count = maxKeys
        }
        if (keyComponent.status === Component.Ready) {
            for (var i = 0; i < count && 6 * i + 6 < hWDef.length; ++i) {
                var key = keyComponent.createObject(modelK3, {
                    x: toInt(hWDef[6 * i + 2], 0),
                    y: toInt(hWDef[6 * i + 3], 0),
                    keyType: toInt(hWDef[6 * i + 4], 0),
                    name: String(hWDef[6 * i + 5]),
                    matrix: toInt(hWDef[6 * i + 6], -1),
                    swId: i,
                    capDrawn: false
                })
                if (!key) {
                    console.log("Error creating key:", i)
                    continue
                }
                forwardActivation(key)
                list.push(key)
                right = Math.max(right, key.x + key.width)
                bottom = Math.max(bottom, key.y + key.height)
                px.push(((key.x + Math.floor(key.width / 2)) << 8) | i)
                py.push(((key.y + Math.floor(key.height / 2)) << 8) | i)
                if (key.matrix >= 0)
                    byMatrix[key.matrix] = key
            }
        }
        // The model is as large as its keys reach, for the layers below and above them.
        width = right
        height = bottom
        keysPosX = bubbleSorting(px)
        keysPosY = bubbleSorting(py)
        var size = hWDef.length > 1 ? toInt(hWDef[1], 0) : 0
        for (var m = 0; m < size; ++m) {
            if (!byMatrix[m])
                byMatrix[m] = placeholder()
        }
        if (keyComponent.status === Component.Error)
            console.log("Error loading component:", keyComponent.errorString())
        keys = list
        getKey = byMatrix
    }

    // The keys draw only their coloured labels; the caps of all keys lie in
    // one layer under them and the faint labels in one layer over them, so
    // the scene holds a node per lit label and two for the rest. The software
    // renderer repaints a layer's area on every frame: the model then repaints
    // as one rectangle, which costs less than tracking a region of many small
    // label rectangles on the effects that change many keys at once (measured
    // against still pictures of the two layers).
    Item {
        id: caps
        width: modelK3.width
        height: modelK3.height
        layer.enabled: true
        Repeater {
            model: modelK3.keys
            Key_Color.Cap {
                required property var modelData
                x: modelData.x
                y: modelData.y
                source: modelData.src0
            }
        }
    }
    Item {
        id: faintLabels
        z: 1
        width: modelK3.width
        height: modelK3.height
        layer.enabled: true
        Repeater {
            model: modelK3.keys
            Item {
                required property var modelData
                x: modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height
                Key_Color.FaintLabel { text: parent.modelData.name }
            }
        }
    }

    // Stands in for a matrix position without a key, so that indexing getKey
    // by any position of the matrix is safe.
    function placeholder() {
        return { x: 0, y: 0, x0: 0, y0: 0, width: 0, height: 0, keyType: 0, name: "",
                 matrix: -1, swId: -1, posYId: -1, _R: 0, _G: 0, _B: 0, _Alpha: 0,
                 isSelect: false, inSelectArea: false }
    }

    function forwardActivation(key) {
        key.activated.connect(function(modifiers) { modelK3.keyActivated(key, modifiers) })
    }

    // Ascending order by insertion: each value goes after the last smaller value
    // already placed, found from the end, or to the front when there is none.
    function bubbleSorting(srcArr) {
        var out = []
        for (var i = 0; i < srcArr.length; ++i) {
            var v = srcArr[i]
            var j = out.length - 1
            while (j >= 0 && !(out[j] < v))
                --j
            out.splice(j + 1, 0, v)
        }
        return out
    }

    // One ring for the key that has the focus.
    FocusRing {
        z: 2
        readonly property Item focusedKey: Window.activeFocusItem
        target: focusedKey && focusedKey.parent === modelK3 ? focusedKey : null
    }
}
