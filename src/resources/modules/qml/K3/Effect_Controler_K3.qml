import QtQuick

// The live preview of the lighting effects on the lighting page's keyboard.
// One timer per effect; on each tick the controller broadcasts the key step
// to every key (tmrTrigged, carried out by Key_ColorPro) and then runs the
// effect's own step (play_XX(true)); play_XX(false) is the effect's start.
// The scripts (row sweep, row lists, rainbow pictures) are built once by
// initUI, so a tick neither sorts, searches nor allocates.
Item {
    id: ctrl

    // Inputs, bound by the lighting page.
    property var k3: null               // the keyboard model
    property var colorLV: null          // the slot strip: model of seven slots, currentIndex (7 = loop)
    property int brightnessLV: 7        // 0 to 7
    property int speedLV: 4             // 0 to 7, 1 the fastest
    property int directLV: 1            // 1 right, 2 left
    property int effectIndex: -1        // the effect in force, -1 none

    readonly property int clrIndex: colorLV ? colorLV.currentIndex : 0
    readonly property bool isSurround: clrIndex < 0 || clrIndex > 6
    property int loopIndex: 0
    property int count: 0
    property var curTimer: _tmr00
    // The effect whose timer runs; -1 while the preview is stopped.
    property int curCode: -1

    property var script_02: []
    property ListModel script_05: ListModel {}
    property var mdLaser_05: []
    property var script_06: []
    property var script_0A: []
    property int x0: 0
    property int xEnd: 0
    property var totalColor: []
    property var mdCircle09: [newCircle(), newCircle(), newCircle()]
    property int loopCircleIndex: 0
    property var mdCircle0B: newCircle()
    readonly property var script_0B1: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 27, 43, 59, 74, 73, 57, 41]
    readonly property var script_0B2: [115, 109, 100, 79, 95, 94, 91, 90, 89, 88, 72, 56, 40, 25, 26, 42, 58]
    // The centre of 0x0B's ring lies between these four keys.
    readonly property var ringCentreKeys: [57, 41, 42, 58]

    // The five user pictures: mode, red, green, blue per matrix position.
    property var pic_01: []
    property var pic_02: []
    property var pic_03: []
    property var pic_04: []
    property var pic_05: []
    // The user picture the keys show as a still picture (mode, red, green,
    // blue per matrix position) at the brightness's alpha; null while an
    // effect or nothing is shown.
    property var shownPicture: null

    signal pictureChged(var picture)
    signal tmrTrigged

    // Shared values of the keys' colour rules, computed once for all keys.
    readonly property int brightness: Math.min(Math.max(brightnessLV, 0), 7)
    readonly property int bind_A: brightness === 0 ? 0 : 45 + Math.round(210 * brightness / 7)
    readonly property int pressAlpha: Math.round(255 * brightness / 7)
    readonly property var litSlot: effectIndex === 0x00 || effectIndex === 0x01
                                   ? slot(isSurround ? loopIndex : clrIndex) : null
    // The colour of every key on 0x00, 0x01 and 0x07, which colour all keys
    // alike. It follows the frame counter as shown (shownCount, set after a
    // trigger's batch of ticks), so the keys take it once per picture.
    property int shownCount: 0
    readonly property color sharedColor: {
        switch (effectIndex) {
        case 0x00:
            return litSlot ? Qt.rgba(litSlot.clrR / 255, litSlot.clrG / 255, litSlot.clrB / 255, bind_A / 255)
                           : "transparent"
        case 0x01:
            var level = shownCount < 51 ? shownCount : 102 - shownCount
            return litSlot ? Qt.rgba(litSlot.clrR / 255, litSlot.clrG / 255, litSlot.clrB / 255,
                                     level * 5 * brightness / 7 / 255)
                           : "transparent"
        case 0x07:
            return neonAt(shownCount)
        }
        return "transparent"
    }
    readonly property bool sharedLit: sharedColor.a > 0

    // Two lower-case hex digits per value 0 to 255, for the keys' "#aarrggbb" colours.
    readonly property var hex: {
        var list = []
        for (var i = 0; i < 256; ++i)
            list.push((i < 16 ? "0" : "") + i.toString(16))
        return list
    }

    // Per tick, for the key step: how much a lit key fades, the matrix
    // positions lit by the sweep or the trails, the marquee's slot and step.
    property int fadeDivisor: 1
    readonly property int fadeAmount: bind_A === 0 ? 255 : Math.round(bind_A / fadeDivisor)
    property int stepTarget1: -2
    property int stepTarget2: -2
    property int marqueeSlot: 0
    property int marqueeStep: 0
    // Whether the tick being run is the last of its trigger's batch.
    property bool batchLast: true

    // Ticks run since the last play, and ticks given up after stalls, for the benchmark.
    property int ticksDone: 0
    property int ticksDropped: 0
    // Random source of 0x08 and the clock of the ticks, replaceable for tests.
    property var randomSource: Math.random
    property var clock: Date.now

    readonly property var intervalTables: [
        [0, 600, 900, 1200, 1500, 1800, 2100, 2400],
        [0, 16, 48, 64, 96, 112, 144, 160],
        [0, 10, 15, 20, 25, 30, 35, 40],
        [0, 22, 66, 88, 132, 154, 198, 220],
        [0, 15, 30, 45, 60, 75, 90, 105],
        [0, 10, 20, 25, 35, 40, 50, 55],
        [0, 7, 21, 28, 42, 49, 63, 70],
        [0, 15, 20, 25, 30, 35, 40, 45],
        [],
        [0, 10, 20, 25, 35, 40, 50, 55],
        [0, 7, 21, 28, 42, 49, 63, 70],
        [0, 10, 15, 20, 25, 30, 35, 40]
    ]
    //                            0x00   0x01   0x02  0x03  0x04  0x05   0x06  0x07   0x08  0x09  0x0A  0x0B
    readonly property var hasKeyStep: [false, false, true, true, true, false, true, false, true, true, true, true]
    readonly property var hasCtrlStep: [true, true, true, false, true, true, false, true, true, true, false, true]
    readonly property var fadeDivisors: [1, 1, 20, 30, 1, 1, 1, 1, 60, 10, 1, 7]
    readonly property var timers: [_tmr00, _tmr01, _tmr02, _tmr03, _tmr04, _tmr05,
                                   _tmr06, _tmr07, _tmr08, _tmr09, _tmr0A, _tmr0B]

    function intervalOf(code, speed) {
        if (code === 0x08)
            return Math.max((speed !== 0 ? 20 : 0) + 10 * speed, 0)
        if (code < 0 || code > 0x0B || speed < 0 || speed > 7)
            return 0
        return intervalTables[code][speed]
    }

    function newCircle() { return { isEnable: false, _x0: 0, _y0: 0, _r: 0 } }

    function getPic(n) {
        switch (n) {
        case 1: return pic_01
        case 2: return pic_02
        case 3: return pic_03
        case 4: return pic_04
        case 5: return pic_05
        }
        return []
    }

    // ---- Building the scripts -------------------------------------------

    function initUI() {
        if (k3)
            k3.effectCtrl = ctrl
        buildRowScan()
        script_06 = buildRainbow(3)
        script_0A = buildRainbow(4)
    }

    function keysBySwId() {
        var bySw = []
        var keys = k3 ? k3.keys : []
        for (var i = 0; i < keys.length; ++i)
            bySw[keys[i].swId] = keys[i]
        return bySw
    }

    function pad3(m) { return ("00" + m).slice(-3) }

    // Rows by centre y, top first: a key more than half the previous key's
    // height below the previous one starts a new row. script_02 runs through
    // them in a serpentine with -1 after each row; script_05 lists each row's
    // matrix positions from right to left.
    function buildRowScan() {
        var bySw = keysBySwId()
        var posY = k3 ? k3.keysPosY : []
        var sweep = []
        var row = []
        var rowNo = 0
        var prevY = 0
        var prevH = 0
        script_05.clear()

        function closeRow() {
            if (row.length === 0)
                return
            row.sort(rowNo % 2 === 0 ? function(a, b) { return a - b } : function(a, b) { return b - a })
            for (var j = 0; j < row.length; ++j) {
                var k = bySw[row[j] & 0xFF]
                k.posYId = rowNo
                if (k.matrix >= 0)
                    sweep.push(k.matrix)
            }
            var text = ""
            var desc = row.slice().sort(function(a, b) { return b - a })
            for (j = 0; j < desc.length; ++j) {
                var m = bySw[desc[j] & 0xFF].matrix
                if (m >= 0)
                    text += pad3(m)
            }
            script_05.append({ getXIdKeys: text })
            row = []
            ++rowNo
        }

        for (var i = 0; i < posY.length; ++i) {
            var sw = posY[i] & 0xFF
            var cy = posY[i] >> 8
            var key = bySw[sw]
            if (!key)
                continue
            if (i > 0 && cy > prevY + prevH / 2) {
                closeRow()
                sweep.push(-1)
            }
            row.push((key.x << 8) | sw)
            prevY = cy
            prevH = key.height
        }
        closeRow()
        sweep.push(-1)
        script_02 = sweep
    }

    // Red, green, blue per matrix position, by the key's centre x across the
    // keyboard: n = 3 runs red, green, blue, red; n = 4 red, green, blue, green, red.
    function buildRainbow(n) {
        var size = k3 ? k3.getKey.length : 0
        var pic = []
        for (var i = 0; i < 3 * size; ++i)
            pic.push(0)
        var px = k3 ? k3.keysPosX : []
        if (px.length === 0)
            return pic
        x0 = px[0] >> 8
        xEnd = px[px.length - 1] >> 8
        var span = xEnd - x0
        var keys = k3.keys
        for (i = 0; i < keys.length; ++i) {
            var m = keys[i].matrix
            if (m < 0)
                continue
            // One column of keys has no width to spread over: all take the left edge's colour.
            var t = span > 0 ? (keys[i].x0 - x0) * n / span : 0
            var rgb = rainbowAt(t, n)
            pic[3 * m] = rgb[0]
            pic[3 * m + 1] = rgb[1]
            pic[3 * m + 2] = rgb[2]
        }
        return pic
    }

    function rainbowAt(t, n) {
        function f(v) { return Math.floor(255 * v) }
        if (t <= 1)
            return [f(1 - t), f(t), 0]
        if (t <= 2)
            return [0, f(2 - t), f(t - 1)]
        if (t <= 3)
            return n === 3 ? [f(t - 2), 0, f(3 - t)] : [0, f(t - 2), f(3 - t)]
        return [f(t - 3), f(4 - t), 0]
    }

    function neonAt(c) {
        if (c < 85)
            return Qt.rgba((85 - c) * 3 / 255, 0, c * 3 / 255, bind_A / 255)
        if (c < 170)
            return Qt.rgba(0, (c - 85) * 3 / 255, (170 - c) * 3 / 255, bind_A / 255)
        return Qt.rgba((c - 170) * 3 / 255, (255 - c) * 3 / 255, 0, bind_A / 255)
    }

    // ---- Colours of keys ---------------------------------------------------

    // Slot i (taken mod 7) of the strip, or null when the strip has none.
    function slot(i) {
        var m = colorLV ? colorLV.model : null
        var n = m ? m.count : 0
        return n > 0 ? m.get(((i % 7) + 7) % 7 % n) : null
    }

    function keyAt(m) {
        var k = k3 && m >= 0 ? k3.getKey[m] : undefined
        return k ? k : null
    }

    // Writes a key's colour or alpha; a placeholder (no key) takes the values as they are.
    function paintKey(k, r, g, b) {
        if (k.swId >= 0) {
            k.paint(r, g, b)
        } else {
            k._R = r
            k._G = g
            k._B = b
        }
    }
    function paintKeyAlpha(k, a) {
        if (k.swId >= 0)
            k.paintAlpha(a)
        else
            k._Alpha = a
    }

    // Lights a key with the slot colour (loop: slot loopIndex, which advances
    // when the effect changes colour from key to key) at the alpha of bind_A.
    function lightKey(key, advanceLoop) {
        var e = slot(isSurround ? loopIndex : clrIndex)
        if (e)
            paintKey(key, e.clrR, e.clrG, e.clrB)
        paintKeyAlpha(key, bind_A)
        if (advanceLoop && isSurround)
            loopIndex = (loopIndex + 1) % 7
    }

    function setRGB(m, e) {
        var k = keyAt(m)
        if (k && e)
            paintKey(k, e.clrR, e.clrG, e.clrB)
    }
    function setRGB_Loop(m) { setRGB(m, slot(loopIndex)) }
    function setRGB_NoLoop(m) { setRGB(m, slot(clrIndex)) }
    function setAlpha(m) {
        var k = keyAt(m)
        if (k)
            paintKeyAlpha(k, pressAlpha)
    }
    // A key lit by a press or a beam: slot colour, then the press alpha.
    function lightPressed(m) {
        if (isSurround)
            setRGB_Loop(m)
        else
            setRGB_NoLoop(m)
        setAlpha(m)
    }

    function setAllAlpha(list, a) {
        for (var i = 0; i < list.length; ++i) {
            if (list[i])
                paintKeyAlpha(list[i], a)
        }
    }

    // ---- Running -------------------------------------------------------------

    function play(index) {
        curTimer.stop()
        var shown = index >= 0x00 && index <= 0x0B
        var code = index >= 0x01 && index <= 0x0B ? index : 0x00
        curTimer = timers[code]
        fadeDivisor = fadeDivisors[code]
        ticksDone = 0
        ticksDropped = 0
        switch (code) {
        case 0x00: play_00(false); break
        case 0x01: play_01(false); break
        case 0x02: play_02(false); break
        case 0x03: play_03(false); break
        case 0x04: play_04(false); break
        case 0x05: play_05(false); break
        case 0x06: play_06(false); break
        case 0x07: play_07(false); break
        case 0x08: play_08(false); break
        case 0x09: play_09(false); break
        case 0x0A: play_0A(false); break
        case 0x0B: play_0B(false); break
        }
        // A code without a colour rule (-1 when the page is hidden, 0x0C) shows
        // nothing, so nothing runs.
        curCode = shown ? code : -1
        shownCount = count
        if (shown) {
            resyncClock()
            curTimer.start()
        }
    }

    // An effect code without a colour rule shows nothing: stop ticking at once
    // (the page restarts the preview with play when it picks an effect again).
    onEffectIndexChanged: {
        if (curCode >= 0 && (effectIndex < 0 || effectIndex > 0x0B)) {
            curTimer.stop()
            curCode = -1
        }
    }

    // One tick of the running effect: the key step, then the controller step.
    function tick() { runTicks(1) }

    function runTicks(n) {
        var code = curCode
        if (code < 0)
            return
        for (var i = 0; i < n; ++i) {
            if (hasKeyStep[code]) {
                batchLast = i === n - 1
                prepareKeyStep(code)
                tmrTrigged()
            }
            if (hasCtrlStep[code]) {
                switch (code) {
                case 0x00: play_00(true); break
                case 0x01: play_01(true); break
                case 0x02: play_02(true); break
                case 0x04: play_04(true); break
                case 0x05: play_05(true); break
                case 0x07: play_07(true); break
                case 0x08: play_08(true); break
                case 0x09: play_09(true); break
                case 0x0B: play_0B(true); break
                }
            }
            ++ticksDone
        }
        shownCount = count
    }

    function prepareKeyStep(code) {
        if (code === 0x02) {
            var m = count < script_02.length ? script_02[count] : -1
            stepTarget1 = m >= 0 ? m : -2
        } else if (code === 0x0B && count < 17) {
            stepTarget1 = script_0B1[count]
            stepTarget2 = script_0B2[count]
        } else if (code === 0x04) {
            marqueeSlot = Math.floor(count / 5)
            marqueeStep = count % 5
        } else {
            stepTarget1 = -2
            stepTarget2 = -2
        }
    }

    // A QML Timer fires at most once per animation frame, so a trigger runs
    // every tick that fell due since the last one by the clock; after a stall
    // of more than a quarter of a second the backlog is dropped. The preview
    // draws at most one picture per framePeriod: a trigger that comes sooner
    // leaves its ticks due for the next one. Every tick still runs, while the
    // renderer, which costs far more than the ticks, draws no more often than
    // the eye needs.
    property double clockOrigin: 0
    property int clockTicks: 0
    property double lastBatch: 0
    property int framePeriod: 40
    readonly property int maxBacklogMs: 250

    function resyncClock() {
        clockOrigin = clock()
        clockTicks = 0
        lastBatch = 0
    }

    function runDue() {
        var iv = curTimer.interval
        if (iv <= 0)
            return
        var now = clock()
        if (now - lastBatch < framePeriod && now >= lastBatch)
            return
        var due = Math.floor((now - clockOrigin) / iv) - clockTicks
        if (due < 0 || (due - 1) * iv > maxBacklogMs) {
            ticksDropped += Math.max(due - 1, 0)
            clockOrigin = now
            clockTicks = 0
            due = 1
        } else if (due === 0) {
            return
        } else {
            clockTicks += due
        }
        lastBatch = now
        runTicks(due)
    }

    function detectKeyboard(isDown, usbCode) {
        if (!isDown)
            return
        var m = _KeyCodeString.keycodeTomatrix(usbCode)
        if (m === undefined)
            return
        var key = keyAt(m)
        if (!key || key.swId < 0)
            return
        switch (effectIndex) {
        case 0x03: press_03(m); break
        case 0x05: press_05(key); break
        case 0x09: press_09(key); break
        }
    }

    // ---- The effects -----------------------------------------------------------

    // STATIC: all keys in the slot colour; in loop mode the next slot each tick.
    function play_00(isStep) {
        if (!isStep) {
            loopIndex = 0
            count = 0
        } else if (isSurround) {
            loopIndex = (loopIndex + 1) % 7
        }
    }

    // BREATHING: 51 ticks up, 51 down; in loop mode each breath the next slot.
    function play_01(isStep) {
        if (!isStep) {
            loopIndex = 0
            count = 0
            return
        }
        count = (count + 1) % 102
        if (count === 0 && isSurround)
            loopIndex = (loopIndex + 1) % 7
    }

    // WAVE: one key per tick along the serpentine, row markers skipped (the
    // loop colour changes with each row). The skip stops after one round, so a
    // sweep without keys ends.
    function play_02(isStep) {
        if (!isStep) {
            loopIndex = 0
            count = 0
            setAllAlpha(k3 ? k3.getKey : [], 0)
            return
        }
        var n = script_02.length
        if (n === 0)
            return
        var c = (count + 1) % n
        for (var skipped = 0; script_02[c] === -1 && skipped < n; ++skipped) {
            if (isSurround)
                loopIndex = (loopIndex + 1) % 7
            c = (c + 1) % n
        }
        count = c
    }

    // INDUCTION DARKEN: a pressed key lights and fades.
    function play_03(isStep) {
        if (!isStep) {
            loopIndex = 0
            setAllAlpha(k3 ? k3.getKey : [], 0)
        }
    }
    function press_03(m) {
        if (isSurround) {
            setRGB_Loop(m)
            loopIndex = (loopIndex + 1) % 7
        } else {
            setRGB_NoLoop(m)
        }
        setAlpha(m)
    }

    // MARQUEE: every key blends through the seven slot colours, each starting
    // at slot (software id mod 7).
    function play_04(isStep) {
        if (isStep) {
            count = (count + 1) % 35
            return
        }
        count = 0
        var tc = []
        for (var s = 0; s < 7; ++s) {
            var e = slot(s)
            tc.push(e ? e.clrR : 0, e ? e.clrG : 0, e ? e.clrB : 0)
        }
        totalColor = tc
        var size = k3 ? k3.getKey.length : 0
        var pic = []
        for (var i = 0; i < 3 * size; ++i)
            pic.push(0)
        var keys = k3 ? k3.keys : []
        for (i = 0; i < keys.length; ++i) {
            var m = keys[i].matrix
            var from = 3 * (keys[i].swId % 7)
            if (m >= 0 && m < size) {
                pic[3 * m] = tc[from]
                pic[3 * m + 1] = tc[from + 1]
                pic[3 * m + 2] = tc[from + 2]
            }
        }
        pictureChged(pic)
    }

    // RIPPLE: a beam from the pressed key to both ends of its row, one key per
    // tick on each side; one tick after reaching both ends the beam goes dark
    // and every beam in flight is dropped with it.
    function play_05(isStep) {
        if (!isStep) {
            loopIndex = 0
            count = 0
            setAllAlpha(k3 ? k3.getKey : [], 0)
            return
        }
        var beams = mdLaser_05
        for (var i = 0; i < beams.length; ++i) {
            var bm = beams[i]
            var left = bm.arrayLeft
            var right = bm.arrayRight
            if (bm.isEnable) {
                lightPressed(bm.centerKey)
                bm.isEnable = false
            } else {
                if (bm.counter < left.length)
                    lightPressed(left[bm.counter])
                if (bm.counter < right.length)
                    lightPressed(right[bm.counter])
                if (isSurround)
                    loopIndex = (loopIndex + 1) % 7
            }
            if (bm.counter >= left.length && bm.counter >= right.length) {
                darken(bm.centerKey)
                for (var j = 0; j < left.length; ++j)
                    darken(left[j])
                for (j = 0; j < right.length; ++j)
                    darken(right[j])
                bm.centerKey = -1
                beams.length = 0
                return
            }
            ++bm.counter
        }
    }
    function darken(m) {
        var k = keyAt(m)
        if (k)
            paintKeyAlpha(k, 0)
    }
    // The row's positions run from right to left: the left run goes from the
    // pressed key towards the row's right end, the right run towards its left end.
    function press_05(key) {
        var row = key.posYId
        if (row < 0 || row >= script_05.count)
            return
        var text = script_05.get(row).getXIdKeys
        var list = []
        for (var i = 0; i + 3 <= text.length; i += 3)
            list.push(parseInt(text.substr(i, 3), 10))
        var p = list.indexOf(key.matrix)
        if (p < 0)
            return
        mdLaser_05.push({
            isEnable: true,
            centerKey: key.matrix,
            arrayLeft: list.slice(0, p + 1).reverse(),
            arrayRight: list.slice(p),
            counter: 0
        })
    }

    // INDUCTION BRIGHTEN: the three-colour rainbow turns (the key step).
    function play_06(isStep) {
        if (!isStep)
            pictureChged(script_06)
    }

    // NEON: the whole keyboard glides red, blue, green in 255 ticks.
    function play_07(isStep) {
        count = isStep ? (count + 1) % 255 : 0
    }

    // MARQUEE COLORFUL: one random key per tick lights and fades.
    function play_08(isStep) {
        var keys = k3 ? k3.keys : []
        if (!isStep) {
            loopIndex = 0
            setAllAlpha(keys, 0)
            return
        }
        if (keys.length === 0)
            return
        var i = Math.min(Math.floor(randomSource() * keys.length), keys.length - 1)
        lightKey(keys[i], true)
    }

    // RAINING: up to three rings from pressed keys, 15 pixels wider per tick.
    function play_09(isStep) {
        var i
        var c
        if (!isStep) {
            loopIndex = 0
            count = 0
            for (i = 0; i < mdCircle09.length; ++i) {
                c = mdCircle09[i]
                c.isEnable = false
                c._x0 = 0
                c._y0 = 0
                c._r = 0
            }
            setAllAlpha(k3 ? k3.getKey : [], 0)
            return
        }
        for (i = 0; i < mdCircle09.length; ++i) {
            c = mdCircle09[i]
            if (!c.isEnable)
                continue
            c._r += 15
            if (c._r > 700) {
                c.isEnable = false
                c._x0 = 0
                c._y0 = 0
                c._r = 0
            }
        }
    }
    function press_09(key) {
        var c = mdCircle09[loopCircleIndex]
        c._x0 = key.x0
        c._y0 = key.y0
        c._r = 0
        c.isEnable = true
        loopCircleIndex = (loopCircleIndex + 1) % 3
    }

    // MARQUEE CIRCLE: the five-band rainbow turns (the key step).
    function play_0A(isStep) {
        if (!isStep)
            pictureChged(script_0A)
    }

    // SPOTLIGHT: 17 ticks of two trails towards the middle, then 28 of a ring
    // growing from it.
    function play_0B(isStep) {
        var ring = mdCircle0B
        if (!isStep) {
            loopIndex = 0
            count = 0
            setAllAlpha(k3 ? k3.getKey : [], 0)
            var sx = 0
            var sy = 0
            var found = 0
            for (var i = 0; i < ringCentreKeys.length; ++i) {
                var k = keyAt(ringCentreKeys[i])
                if (k && k.swId >= 0) {
                    sx += k.x0
                    sy += k.y0
                    ++found
                }
            }
            // Without all four middle keys there is no middle, and no ring.
            ring.isEnable = found === ringCentreKeys.length
            ring._x0 = ring.isEnable ? Math.round(sx / found) : 0
            ring._y0 = ring.isEnable ? Math.round(sy / found) : 0
            ring._r = 0
            return
        }
        if (ring.isEnable) {
            if (count >= 44)
                ring._r = 0
            else if (count >= 17)
                ring._r += 15
        }
        count = (count + 1) % 45
        loopIndex = (loopIndex + 1) % 7
    }

    component EffectTimer: Timer {
        property Item host
        property int code: 0
        interval: host ? host.intervalOf(code, host.speedLV) : 0
        repeat: true
        onTriggered: host.runDue()
        // A running Timer restarts its wait when the interval changes.
        onIntervalChanged: if (running) host.resyncClock()
    }
    EffectTimer { id: _tmr00; objectName: "_tmr00"; host: ctrl; code: 0x00 }
    EffectTimer { id: _tmr01; objectName: "_tmr01"; host: ctrl; code: 0x01 }
    EffectTimer { id: _tmr02; objectName: "_tmr02"; host: ctrl; code: 0x02 }
    EffectTimer { id: _tmr03; objectName: "_tmr03"; host: ctrl; code: 0x03 }
    EffectTimer { id: _tmr04; objectName: "_tmr04"; host: ctrl; code: 0x04 }
    EffectTimer { id: _tmr05; objectName: "_tmr05"; host: ctrl; code: 0x05 }
    EffectTimer { id: _tmr06; objectName: "_tmr06"; host: ctrl; code: 0x06 }
    EffectTimer { id: _tmr07; objectName: "_tmr07"; host: ctrl; code: 0x07 }
    EffectTimer { id: _tmr08; objectName: "_tmr08"; host: ctrl; code: 0x08 }
    EffectTimer { id: _tmr09; objectName: "_tmr09"; host: ctrl; code: 0x09 }
    EffectTimer { id: _tmr0A; objectName: "_tmr0A"; host: ctrl; code: 0x0A }
    EffectTimer { id: _tmr0B; objectName: "_tmr0B"; host: ctrl; code: 0x0B }
}
