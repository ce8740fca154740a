.pragma library

// Names and keyboard helpers shared by the controls, so a screen reader and
// a keyboard reach every control the way the mouse does.

// Entries of the language list this file reads.
var S = {
    loop: 2, speed: 3, brightness: 4, direction: 5, left: 51, right: 52, stop: 58,
    reset: 77, remove: 80, cut: 81, paste: 82, copy: 83, apply: 107,
    minimize: 175, settings: 176, add: 177, record: 178, website: 179,
    colorBar: 168, paintHint: 169, colorSlots: 180, profile: 181, assigned: 182, functionMenu: 183,
    red: 184, orange: 185, yellow: 186, green: 187, cyan: 188, blue: 189,
    magenta: 190, white: 191, black: 192, grey: 193,
    stopHint: 194, keyField: 195, pause: 196, profileMenuHint: 197, keyHint: 198,
    notAssigned: 199
}

function str(list, k) {
    var s = list && k < list.length ? list[k] : undefined
    return s === undefined || s === null ? "" : String(s)
}

// The word for an image button, taken from its picture's file name
// (".../common/reset_0.png" is RESET); "" for a picture it does not know.
var buttonWords = {
    "reset": S.reset, "apply": S.apply, "add": S.add, "delete": S.remove,
    "record": S.record, "stop": S.stop, "solid-delete": S.remove, "solid-cut": S.cut,
    "solid-paste": S.paste, "solid-copy": S.copy, "applicationMinimize": S.minimize
}
function buttonName(source, list) {
    var m = /([^\/]+)_[01]\.png$/.exec(String(source))
    if (!m || !Object.prototype.hasOwnProperty.call(buttonWords, m[1]))
        return ""
    return str(list, buttonWords[m[1]])
}

// The nearest plain colour word for a colour, then its three values:
// "Red, 255 0 0". Greys by lightness, the rest by hue.
function colorName(r, g, b, list) {
    var max = Math.max(r, g, b), min = Math.min(r, g, b)
    var word
    if (max < 40)
        word = S.black
    else if (max - min < 40)
        word = max > 200 ? S.white : S.grey
    else {
        var d = max - min, h
        if (max === r)
            h = 60 * (((g - b) / d + 6) % 6)
        else if (max === g)
            h = 60 * ((b - r) / d + 2)
        else
            h = 60 * ((r - g) / d + 4)
        word = h < 15 ? S.red : h < 45 ? S.orange : h < 70 ? S.yellow : h < 160 ? S.green
             : h < 200 ? S.cyan : h < 260 ? S.blue : h < 335 ? S.magenta : S.red
    }
    return str(list, word) + ", " + r + " " + g + " " + b
}

// Space, Return and Enter press buttons.
function isActivateKey(key) {
    return key === 0x20 || key === 0x01000004 || key === 0x01000005
}
// The context-menu key, or Shift+F10, opens what a right click opens.
function isMenuKey(event) {
    return event.key === 0x01000055 || (event.key === 0x01000039 && (event.modifiers & 0x02000000))
}

// The item of `items` nearest to `from` in the direction (dx, dy) (one of
// them -1 or 1, the other 0), judged by centres. Items in the same row (or
// column) as `from`, overlapping it across the direction, come first, the
// nearest of them; otherwise the distance along the direction plus twice
// the sideways offset decides. null when none lies that way.
function neighbour(items, from, dx, dy) {
    var cx = from.x + from.width / 2, cy = from.y + from.height / 2
    var best = null, bestScore = Infinity
    for (var i = 0; i < items.length; ++i) {
        var k = items[i]
        if (!k || k === from || !k.visible || !k.enabled)
            continue
        var ox = k.x + k.width / 2 - cx, oy = k.y + k.height / 2 - cy
        var along = ox * dx + oy * dy
        if (along <= 1)
            continue
        var side = Math.abs(dx !== 0 ? oy : ox)
        var inLine = dx !== 0 ? k.y < from.y + from.height && k.y + k.height > from.y
                              : k.x < from.x + from.width && k.x + k.width > from.x
        var score = inLine ? along : 100000 + along + 2 * side
        if (score < bestScore) {
            best = k
            bestScore = score
        }
    }
    return best
}

// (dx, dy) of an arrow key, null for any other key.
function arrow(key) {
    switch (key) {
    case 0x01000012: return [-1, 0]
    case 0x01000014: return [1, 0]
    case 0x01000013: return [0, -1]
    case 0x01000015: return [0, 1]
    }
    return null
}

// Keys on a key of an on-screen keyboard (`board` holds `keys`): an arrow
// moves the focus to the neighbouring key by position; Shift+Tab leaves
// the keyboard backwards (the board itself is the Tab stop before its keys,
// which would hand the focus straight back). True when the key was used.
function keyboardKey(event, key, keys, board) {
    var a = arrow(event.key)
    if (a) {
        event.accepted = true
        var next = neighbour(keys, key, a[0], a[1])
        if (next)
            next.forceActiveFocus()
        return true
    }
    if (event.key === 0x01000002) {
        event.accepted = true
        var before = board.nextItemInFocusChain(false)
        if (before)
            before.forceActiveFocus()
        return true
    }
    return false
}

// Tab into an on-screen keyboard: the focus goes on to `preferred` when it
// can take it, else to the key nearest the top left.
function enterKeyboard(keys, preferred) {
    var target = preferred && preferred.visible && preferred.enabled ? preferred : null
    for (var i = 0; !target && i < keys.length; ++i) {
        var k = keys[i]
        if (k && k.visible && k.enabled && k.width > 0)
            target = k
    }
    if (target)
        target.forceActiveFocus()
}

// Three digits: 3 is "003".
function pad3(n) {
    var s = "00" + n
    return s.substring(s.length - 3)
}
