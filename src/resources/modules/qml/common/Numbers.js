.pragma library

// Whole number of a value that may arrive as text (settings read back from
// disk come as strings); 0 when it holds none.
function toInt(v) {
    var n = parseInt(v, 10)
    return isNaN(n) ? 0 : n
}

// Entry i of a value list as a whole number, 0 when the list is shorter.
function at(list, i) {
    return list && i < list.length ? toInt(list[i]) : 0
}

// Two lower-case hex digits of a colour component.
function hex2(v) {
    var s = (toInt(v) & 0xFF).toString(16)
    return s.length < 2 ? "0" + s : s
}

// "#rrggbb" of three components.
function rgbText(r, g, b) {
    return "#" + hex2(r) + hex2(g) + hex2(b)
}
