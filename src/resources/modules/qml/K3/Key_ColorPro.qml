import QtQuick

// A key of the lighting page's keyboard with its part of the live preview:
// the per-tick step of the running effect on its own four values, and its
// label colour by the rule of the effect in force. The values that are the
// same for every key (slot colours, brightness alphas, the breathing and neon
// colours, fade amounts) are computed once by the controller.
Key_Color {
    id: key
    readonly property QtObject ctrl: parent ? parent.effectCtrl : null

    color: {
        var c = key.ctrl
        if (!c)
            return "transparent"
        switch (c.effectIndex) {
        case 0x00:
            return c.staticColor
        case 0x01:
            return c.breathColor
        case 0x07:
            return c.neonColor
        case 0x04: case 0x06: case 0x0A:
            return Qt.rgba(_R / 255, _G / 255, _B / 255, c.bind_A / 255)
        case 0x02: case 0x03: case 0x05: case 0x08: case 0x09: case 0x0B:
            return Qt.rgba(_R / 255, _G / 255, _B / 255, _Alpha / 255)
        default:
            return "transparent"
        }
    }

    Connections {
        target: key.ctrl
        function onTmrTrigged() { key.moveRGB_fromTmrTrigged() }
        function onPictureChged(picture) { key.setRGB_fromPicture(picture) }
    }

    function setRGB_fromPicture(picture) {
        var i = 3 * matrix
        if (matrix < 0 || !picture || i + 2 >= picture.length)
            return
        _R = picture[i]
        _G = picture[i + 1]
        _B = picture[i + 2]
    }

    // The key step of the running effect; see Effect_Controler_K3 for the effects.
    function moveRGB_fromTmrTrigged() {
        var c = ctrl
        switch (c.curCode) {
        case 0x02: case 0x03: case 0x08:
            fade(c.fadeAmount)
            if (matrix === c.stepTarget1)
                c.lightKey(key, false)
            break
        case 0x04:
            blendMarquee(c)
            break
        case 0x06: case 0x0A:
            turnHue(c.directLV === 2 || c.directLV === 4)
            break
        case 0x09:
            fade(c.fadeAmount)
            var rings = c.mdCircle09
            for (var i = 0; i < rings.length; ++i) {
                if (c.inRing(rings[i], x0, y0))
                    c.lightKey(key, true)
            }
            break
        case 0x0B:
            fade(c.fadeAmount)
            if (c.count < 17) {
                if (matrix === c.stepTarget1 || matrix === c.stepTarget2)
                    c.lightKey(key, true)
            } else if (c.inRing(c.mdCircle0B, x0, y0)) {
                c.lightKey(key, true)
            }
            break
        }
    }

    function fade(amount) {
        if (_Alpha !== 0)
            _Alpha = Math.max(_Alpha - amount, 0)
    }

    // Each key blends from slot c to the next in five steps, starting at slot swId mod 7.
    function blendMarquee(c) {
        var tc = c.totalColor
        var from = (swId % 7 + c.marqueeSlot) % 7
        var to = (from + 1) % 7
        var d = c.marqueeStep
        _R = Math.floor((tc[3 * from] * (5 - d) + tc[3 * to] * d) / 5)
        _G = Math.floor((tc[3 * from + 1] * (5 - d) + tc[3 * to + 1] * d) / 5)
        _B = Math.floor((tc[3 * from + 2] * (5 - d) + tc[3 * to + 2] * d) / 5)
    }

    // One step of 16 round the hue circle: red, blue, green to the right, the
    // other way round to the left.
    function turnHue(left) {
        var r = _R, g = _G, b = _B
        if (!left) {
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
        r = Math.min(Math.max(r, 0), 255)
        g = Math.min(Math.max(g, 0), 255)
        b = Math.min(Math.max(b, 0), 255)
        if (r !== _R) _R = r
        if (g !== _G) _G = g
        if (b !== _B) _B = b
    }
}
