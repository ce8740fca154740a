import QtQuick
import "../common/A11y.js" as A11y

// A key of the lighting page's keyboard with its part of the live preview:
// the per-tick step of the running effect on its own four values, and its
// label colour by the rule of the effect in force. The values that are the
// same for every key (slot colours, brightness alphas, the breathing and neon
// colours, fade amounts) are computed once by the controller.
//
// The steps work on a copy of the four values (work). When a trigger of the
// effect's timer runs several ticks at once, only the batch's last tick
// writes them back to _R, _G, _B and _Alpha, and the label's colour follows
// one counter (shade) rather than the four values, so it is computed once
// per picture, not once per tick or per value. Everything that lights a key
// from outside its step goes through paint() and paintAlpha().
Key_Color {
    id: key
    readonly property QtObject ctrl: parent ? parent.effectCtrl : null
    property var work: ({ r: 255, g: 255, b: 255, a: 255 })
    property int shade: 0
    Accessible.description: ctrl && ctrl.shownPicture ? A11y.str(globalSetting_stringList, A11y.S.paintHint) : ""

    color: {
        var c = key.ctrl
        if (!c)
            return "transparent"
        key.shade   // read, so that the colour follows it
        var w = key.work
        var h = c.hex
        var p = c.shownPicture
        if (p) {
            var at = 4 * key.matrix
            return key.matrix >= 0 && at + 3 < p.length
                   ? "#" + h[c.bind_A] + h[p[at + 1]] + h[p[at + 2]] + h[p[at + 3]] : "transparent"
        }
        switch (c.effectIndex) {
        case 0x00: case 0x01: case 0x07:
            return c.sharedColor
        case 0x04: case 0x06: case 0x0A:
            return "#" + h[c.bind_A] + h[w.r] + h[w.g] + h[w.b]
        case 0x02: case 0x03: case 0x05: case 0x08: case 0x09: case 0x0B:
            return "#" + h[w.a] + h[w.r] + h[w.g] + h[w.b]
        default:
            return "transparent"
        }
    }
    lit: {
        var c = key.ctrl
        if (!c)
            return false
        if (c.shownPicture)
            return key.matrix >= 0 && c.bind_A > 0
        switch (c.effectIndex) {
        case 0x00: case 0x01: case 0x07:
            return c.sharedLit
        case 0x04: case 0x06: case 0x0A:
            return c.bind_A > 0
        case 0x02: case 0x03: case 0x05: case 0x08: case 0x09: case 0x0B:
            key.shade
            return key.work.a > 0
        default:
            return false
        }
    }

    // The broadcasts reach the key's functions directly, without a handler in between.
    property QtObject connectedCtrl: null
    function connectCtrl(c) {
        if (connectedCtrl) {
            connectedCtrl.tmrTrigged.disconnect(moveRGB_fromTmrTrigged)
            connectedCtrl.pictureChged.disconnect(setRGB_fromPicture)
        }
        connectedCtrl = c
        if (c) {
            c.tmrTrigged.connect(moveRGB_fromTmrTrigged)
            c.pictureChged.connect(setRGB_fromPicture)
        }
    }
    onCtrlChanged: connectCtrl(ctrl)
    Component.onCompleted: connectCtrl(ctrl)
    Component.onDestruction: connectCtrl(null)

    // A user picture shown gives the key its colour; the preview's values otherwise.
    function shownRGB() {
        var p = ctrl ? ctrl.shownPicture : null
        var at = 4 * matrix
        if (p && matrix >= 0 && at + 3 < p.length)
            return [p[at + 1], p[at + 2], p[at + 3]]
        return [_R, _G, _B]
    }

    function channel(v) {
        v = Math.round(v)
        return v > 0 ? (v < 255 ? v : 255) : 0
    }
    function paint(r, g, b) {
        work.r = _R = channel(r)
        work.g = _G = channel(g)
        work.b = _B = channel(b)
        ++shade
    }
    function paintAlpha(a) {
        work.a = _Alpha = channel(a)
        ++shade
    }

    function setRGB_fromPicture(picture) {
        var i = 3 * matrix
        if (matrix < 0 || !picture || i + 2 >= picture.length)
            return
        paint(picture[i], picture[i + 1], picture[i + 2])
    }

    // Whether the key's centre lies on a ring: within its radius, and no more
    // than 15 pixels inside it.
    function onRing(ring) {
        if (!ring.isEnable)
            return false
        var dx = x0 - ring._x0
        var dy = y0 - ring._y0
        var d2 = dx * dx + dy * dy
        var inner = ring._r > 15 ? ring._r - 15 : 0
        return d2 <= ring._r * ring._r && d2 >= inner * inner
    }

    // The key step of the running effect (see Effect_Controler_K3).
    function moveRGB_fromTmrTrigged() {
        var c = ctrl
        var w = work
        var code = c.curCode
        if (code === 0x04) {
            // Each key blends from a slot to the next in five steps, starting at slot swId mod 7.
            var tc = c.totalColor
            var from = 3 * ((swId % 7 + c.marqueeSlot) % 7)
            var to = (from + 3) % 21
            var d = c.marqueeStep
            w.r = Math.floor((tc[from] * (5 - d) + tc[to] * d) / 5)
            w.g = Math.floor((tc[from + 1] * (5 - d) + tc[to + 1] * d) / 5)
            w.b = Math.floor((tc[from + 2] * (5 - d) + tc[to + 2] * d) / 5)
        } else if (code === 0x06 || code === 0x0A) {
            // One step of 16 round the hue circle: red, blue, green to the
            // right, the other way round to the left.
            var r = w.r, g = w.g, b = w.b
            if (c.directLV !== 2 && c.directLV !== 4) {
                if (r === 255 || (r !== 0 && b !== 0)) {
                    r -= 16; b += 16
                } else if (g === 255 || (g !== 0 && r !== 0)) {
                    g -= 16; r += 16
                } else {
                    b -= 16; g += 16
                }
            } else {
                if (r === 255 || (r !== 0 && g !== 0)) {
                    r -= 16; g += 16
                } else if (g === 255 || (g !== 0 && b !== 0)) {
                    g -= 16; b += 16
                } else {
                    b -= 16; r += 16
                }
            }
            w.r = r < 0 ? 0 : (r > 255 ? 255 : r)
            w.g = g < 0 ? 0 : (g > 255 ? 255 : g)
            w.b = b < 0 ? 0 : (b > 255 ? 255 : b)
        } else {
            // The fading effects: fade, then light the key where the effect passes.
            if (w.a !== 0)
                w.a = Math.max(w.a - c.fadeAmount, 0)
            if (code === 0x02) {
                if (matrix === c.stepTarget1)
                    c.lightKey(key, false)
            } else if (code === 0x09) {
                var rings = c.mdCircle09
                for (var i = 0; i < rings.length; ++i) {
                    if (onRing(rings[i]))
                        c.lightKey(key, true)
                }
            } else if (code === 0x0B) {
                if (c.count < 17) {
                    if (matrix === c.stepTarget1 || matrix === c.stepTarget2)
                        c.lightKey(key, true)
                } else if (onRing(c.mdCircle0B)) {
                    c.lightKey(key, true)
                }
            }
        }
        if (c.batchLast && (w.r !== _R || w.g !== _G || w.b !== _B || w.a !== _Alpha)) {
            _R = w.r
            _G = w.g
            _B = w.b
            _Alpha = w.a
            ++shade
        }
    }
}
