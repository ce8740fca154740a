import QtQuick
import "../common"
import "../common/A11y.js" as A11y

// The on-screen keyboard of the key definition page, built from the hardware
// definition: one Key_KeyDefine per key, reachable by matrix position in getKey.
Item {
    id: modelK3
    property int curKeyMatrix: 0
    property var getKey: []
    property Item dragingKey: emptyKey
    property var hWDef: []
    property var component: null
    // Every key object made by finishCreation, placeholders and unreachable keys included.
    property var createdKeys: []
    signal dragKey
    // A key was clicked (pressed and released inside it).
    signal keyClicked(Item key)

    // The key that cannot be reassigned (Fn): drawn, but takes no clicks.
    readonly property int fixedMatrix: 89
    // The keyboard's key matrix has no more positions than this.
    readonly property int matrixLimit: 128
    // Split keys: the keyboard gives the second half (the key) the code of the
    // first (the value), so the halves are selected and assigned as one key.
    readonly property var splitHalves: ({ 61: 60, 76: 75 })

    function num(v, fallback) {
        var n = Number(v)
        return isFinite(n) ? Math.trunc(n) : fallback
    }
    // One Tab stop: the focus goes on to the selected key.
    activeFocusOnTab: true
    onActiveFocusChanged: if (activeFocus) A11y.enterKeyboard(createdKeys, getKey[curKeyMatrix])

    function keypressed(key) { dragingKey = key }
    // The matrix position that stands for a key: the first half of a split key.
    function primaryOf(matrix) {
        var key = getKey[matrix]
        return key !== undefined && key.twinMatrix >= 0 && key.twinMatrix < matrix ? key.twinMatrix : matrix
    }
    // Gives the key at `matrix` a code, and the other half of a split key the same.
    function setCode(matrix, code) {
        var key = getKey[matrix]
        if (key === undefined)
            return
        key.keyCode = code
        if (key.twinMatrix >= 0)
            getKey[key.twinMatrix].keyCode = code
    }
    function keyreleased() { dragKey() }

    function initUI(_HWDef) {
        hWDef = _HWDef ? _HWDef : []
        component = Qt.createComponent("Key_KeyDefine.qml")
        if (component.status === Component.Loading)
            component.statusChanged.connect(finishCreation)
        else
            finishCreation()
    }

    function finishCreation() {
        if (component.status === Component.Loading)
            return
        if (component.status !== Component.Ready) {
            console.log("Error loading component:", component.errorString())
            return
        }
        dragingKey = emptyKey
        getKey = []
        for (var k = 0; k < createdKeys.length; ++k)
            createdKeys[k].destroy()
        var created = []
        var count = Math.max(0, num(hWDef[0], 0))
        var size = Math.max(0, Math.min(matrixLimit, num(hWDef[1], 0)))
        var keys = new Array(size)
        var right = 0, bottom = 0
        // Six values per key after the two header values; a short list ends the walk.
        for (var i = 0; i < count && 6 * i + 7 < hWDef.length; ++i) {
            var e = 6 * i + 2
            var matrix = num(hWDef[e + 4], -1)
            var code = num(hWDef[e + 5], 0) & 0xFFFF
            var key = component.createObject(modelK3, {
                x: num(hWDef[e], 0), y: num(hWDef[e + 1], 0),
                keyType: num(hWDef[e + 2], 0), name: String(hWDef[e + 3]),
                matrix: matrix, keyCode: code, keyCode_Default: code,
                enabled: matrix !== fixedMatrix, objectName: "key" + matrix
            })
            if (key === null) {
                console.log("Error creating key:", i)
                continue
            }
            created.push(key)
            right = Math.max(right, key.x + key.width)
            bottom = Math.max(bottom, key.y + key.height)
            // A key outside the matrix, or one a later key of the same position
            // replaces, is drawn but has no code of its own to change.
            if (matrix >= 0 && matrix < size) {
                if (keys[matrix] !== undefined)
                    keys[matrix].enabled = false
                keys[matrix] = key
            } else {
                key.enabled = false
            }
        }
        for (var m = 0; m < size; ++m) {
            if (keys[m] === undefined) {
                keys[m] = component.createObject(modelK3, {
                    x: 0, y: 0, keyType: 0, name: "", matrix: -1,
                    keyCode: 0, keyCode_Default: 0, visible: false, enabled: false
                })
                created.push(keys[m])
            }
        }
        for (var h in splitHalves) {
            var half = Number(h), first = splitHalves[h]
            if (half < size && keys[half].matrix === half && keys[first].matrix === first) {
                keys[half].twinMatrix = first
                keys[first].twinMatrix = half
            }
        }
        createdKeys = created
        width = right
        height = bottom
        getKey = keys
    }

    Key_KeyDefine { id: emptyKey; visible: false; enabled: false }

    // One ring for the key that has the focus.
    FocusRing {
        z: 2
        readonly property Item focusedKey: Window.activeFocusItem
        target: focusedKey && focusedKey.parent === modelK3 ? focusedKey : null
    }
}
