import QtQuick
import QtTest

// The lighting preview on small keyboards, driven tick by tick: each test
// starts an effect, stops its timer and runs the ticks by hand.
Item {
    width: 800
    height: 400

    PreviewHarness { id: h }

    TestCase {
        id: tc
        name: "LightingPreview"
        when: windowShown

        // Seven 1u keys (28 x 28 caps) listed out of order: row 0 A B C at
        // matrix 0 1 2, row 1 D E F at 16 17 18, and G alone in the last row
        // at 32. The matrix has 48 positions; the key codes are 4 to 10.
        readonly property var hwDef: [7, 48,
            60, 0, 1, "C", 2, 6,
            0, 0, 1, "A", 0, 4,
            30, 0, 1, "B", 1, 5,
            60, 30, 1, "F", 18, 9,
            0, 30, 1, "D", 16, 7,
            30, 30, 1, "E", 17, 8,
            15, 60, 1, "G", 32, 10]
        readonly property int mA: 0
        readonly property int mB: 1
        readonly property int mC: 2
        readonly property int mD: 16
        readonly property int mE: 17
        readonly property int mF: 18
        readonly property int mG: 32
        readonly property var all: [mA, mB, mC, mD, mE, mF, mG]
        readonly property var slotRGB: [[255, 0, 0], [0, 255, 0], [255, 255, 0], [0, 0, 255],
                                        [0, 255, 255], [255, 0, 255], [255, 255, 255]]

        property var ctrl: h.ctrl

        function init() {
            h.slotIndex = 6
            h.brightness = 7
            h.speed = 4
            h.direction = 1
            h.effect = -1
            for (var i = 0; i < slotRGB.length; ++i)
                h.slots.set(i, { clrR: slotRGB[i][0], clrG: slotRGB[i][1], clrB: slotRGB[i][2] })
            h.load(hwDef)
            ctrl.randomSource = Math.random
            ctrl.clock = Date.now
        }
        function cleanup() { ctrl.play(-1) }

        function key(m) { return h.model.getKey[m] }
        // Starts an effect with its timer stopped, so that only the test ticks.
        function start(code) {
            h.effect = code
            ctrl.play(code)
            ctrl.curTimer.stop()
        }
        function ticks(n) {
            for (var i = 0; i < n; ++i)
                ctrl.tick()
        }
        function press(m) { ctrl.detectKeyboard(true, h.keyCodes.matrixTokeycode(m)) }
        // The label colour of the key at m as [r, g, b, a], 0 to 255.
        function shown(m) {
            var c = key(m).color
            return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255), Math.round(c.a * 255)]
        }
        function rgb(m) { var k = key(m); return [k._R, k._G, k._B] }
        function alphas(list) { return list.map(function(m) { return key(m)._Alpha }) }
        // Matrix positions of the keys at full alpha.
        function lit(list) { return list.filter(function(m) { return key(m)._Alpha > 0 }) }
        function runningTimers() {
            return ctrl.timers.filter(function(t) { return t.running }).map(function(t) { return t.objectName })
        }

        // ---- model -------------------------------------------------------------

        function test_model_lists() {
            var keys = h.model.keys
            compare(keys.map(function(k) { return k.name }).join(""), "CABFDEG")
            compare(keys.map(function(k) { return k.swId }), [0, 1, 2, 3, 4, 5, 6])
            compare([key(mE).width, key(mE).height, key(mE).x0, key(mE).y0], [28, 28, 44, 44])
            // Centres: x 14 (A, D), 29 (G), 44 (B, E), 74 (C, F); same centre by software id.
            compare(h.model.keysPosX.map(function(v) { return v & 0xFF }), [1, 4, 6, 2, 5, 0, 3])
            compare(h.model.keysPosX.map(function(v) { return v >> 8 }), [14, 14, 29, 44, 44, 74, 74])
            compare(h.model.keysPosY.map(function(v) { return v & 0xFF }), [0, 1, 2, 3, 4, 5, 6])
        }

        function test_placeholders() {
            compare(h.model.getKey.length, 48)
            compare(key(mE).name, "E")
            for (var m = 0; m < 48; ++m) {
                if (all.indexOf(m) >= 0)
                    continue
                var p = key(m)
                compare([p.x, p.y, p.keyType, p.name, p.matrix, p.swId, p._R, p._G, p._B],
                        [0, 0, 0, "", -1, -1, 0, 0, 0], "position " + m)
            }
        }

        function test_bubbleSorting_data() {
            return [
                { tag: "empty", src: [], sorted: [] },
                { tag: "one", src: [7], sorted: [7] },
                { tag: "reversed", src: [0x0302, 0x0201, 0x0100], sorted: [0x0100, 0x0201, 0x0302] },
                { tag: "same centre, by software id", src: [0x0E04, 0x0500, 0x0E01, 0x4A03], sorted: [0x0500, 0x0E01, 0x0E04, 0x4A03] },
            ]
        }
        function test_bubbleSorting(data) {
            compare(h.model.bubbleSorting(data.src), data.sorted)
        }

        // ---- scripts -------------------------------------------------------------

        // Serpentine: row 0 left to right, row 1 right to left, G alone in row 2.
        function test_row_scan() {
            compare(ctrl.script_02, [mA, mB, mC, -1, mF, mE, mD, -1, mG, -1])
            compare(ctrl.script_05.count, 3)
            compare(ctrl.script_05.get(0).getXIdKeys, "002001000")
            compare(ctrl.script_05.get(1).getXIdKeys, "018017016")
            compare(ctrl.script_05.get(2).getXIdKeys, "032")
            compare(all.map(function(m) { return key(m).posYId }), [0, 0, 0, 1, 1, 1, 2])
        }

        // Centres from x 14 to 74: A at t = 0, G at 0.25 of the span, B (and E) in
        // the middle, C at the right edge.
        function test_rainbow_data() {
            return [
                { tag: "3 bands, left edge", n: 3, m: 0, rgb: [255, 0, 0] },
                { tag: "3 bands, t 0.75", n: 3, m: 32, rgb: [63, 191, 0] },
                { tag: "3 bands, t 1.5", n: 3, m: 1, rgb: [0, 127, 127] },
                { tag: "3 bands, right edge t 3", n: 3, m: 2, rgb: [255, 0, 0] },
                { tag: "4 bands, t 1 ends the first band", n: 4, m: 32, rgb: [0, 255, 0] },
                { tag: "4 bands, t 2 ends the second band", n: 4, m: 1, rgb: [0, 0, 255] },
                { tag: "4 bands, right edge t 4", n: 4, m: 2, rgb: [255, 0, 0] },
                { tag: "no key", n: 3, m: 5, rgb: [0, 0, 0] },
            ]
        }
        function test_rainbow(data) {
            var pic = data.n === 3 ? ctrl.script_06 : ctrl.script_0A
            compare(pic.length, 3 * 48)
            compare(pic.slice(3 * data.m, 3 * data.m + 3), data.rgb)
            compare([ctrl.x0, ctrl.xEnd], [14, 74])
        }

        // ---- timers ----------------------------------------------------------------

        function test_intervals_data() {
            return [
                { tag: "0x00", code: 0x00, ms: [0, 600, 900, 1200, 1500, 1800, 2100, 2400, 0] },
                { tag: "0x01", code: 0x01, ms: [0, 16, 48, 64, 96, 112, 144, 160, 0] },
                { tag: "0x02", code: 0x02, ms: [0, 10, 15, 20, 25, 30, 35, 40, 0] },
                { tag: "0x03", code: 0x03, ms: [0, 22, 66, 88, 132, 154, 198, 220, 0] },
                { tag: "0x04", code: 0x04, ms: [0, 15, 30, 45, 60, 75, 90, 105, 0] },
                { tag: "0x05", code: 0x05, ms: [0, 10, 20, 25, 35, 40, 50, 55, 0] },
                { tag: "0x06", code: 0x06, ms: [0, 7, 21, 28, 42, 49, 63, 70, 0] },
                { tag: "0x07", code: 0x07, ms: [0, 15, 20, 25, 30, 35, 40, 45, 0] },
                { tag: "0x08 formula", code: 0x08, ms: [0, 30, 40, 50, 60, 70, 80, 90, 100] },
                { tag: "0x09", code: 0x09, ms: [0, 10, 20, 25, 35, 40, 50, 55, 0] },
                { tag: "0x0A", code: 0x0A, ms: [0, 7, 21, 28, 42, 49, 63, 70, 0] },
                { tag: "0x0B", code: 0x0B, ms: [0, 10, 15, 20, 25, 30, 35, 40, 0] },
            ]
        }
        // Speeds 0 to 7, then 8, outside the table.
        function test_intervals(data) {
            var got = []
            for (var s = 0; s <= 8; ++s) {
                h.speed = s
                got.push(ctrl.timers[data.code].interval)
            }
            compare(got, data.ms)
        }

        function test_play_runs_one_timer_data() {
            return [
                { tag: "wave", code: 0x02, running: ["_tmr02"], curCode: 0x02 },
                { tag: "static", code: 0x00, running: ["_tmr00"], curCode: 0x00 },
                { tag: "page hidden", code: -1, running: [], curCode: -1 },
                { tag: "0x0C", code: 0x0C, running: [], curCode: -1 },
            ]
        }
        function test_play_runs_one_timer(data) {
            h.effect = 0x09
            ctrl.play(0x09)
            ctrl.play(data.code)
            compare(runningTimers(), data.running)
            compare(ctrl.curCode, data.curCode)
            compare(ctrl.curTimer.objectName, data.code > 0 && data.code <= 0x0B ? data.running[0] : "_tmr00")
        }

        // Choosing no effect (the mode list's "EFFECTS") stops the ticks without a restart.
        function test_no_effect_stops_the_ticks() {
            h.effect = 0x02
            ctrl.play(0x02)
            compare(runningTimers(), ["_tmr02"])
            h.effect = -1
            compare(runningTimers(), [])
            ticks(2)
            compare(ctrl.ticksDone, 0)
        }

        function test_user_pictures() {
            ctrl.pic_02 = [1, 2, 3, 4]
            compare(ctrl.getPic(2), [1, 2, 3, 4])
            compare(ctrl.getPic(6), [])
        }

        // A trigger runs every tick that fell due by the clock, at most one
        // batch per frame period; a long stall drops the backlog.
        function test_ticks_follow_the_clock() {
            var now = 1000
            ctrl.clock = function() { return now }
            h.speed = 1
            start(0x02)
            compare(ctrl.framePeriod, 40)
            var steps = [
                { after: 35, ticks: 3 },
                { after: 4, ticks: 3 },       // within the frame period: the ticks wait
                { after: 36, ticks: 7 },
                { after: 60000, ticks: 8 },   // a stall: one tick, then counted afresh
                { after: 40, ticks: 12 },
            ]
            for (var i = 0; i < steps.length; ++i) {
                now += steps[i].after
                ctrl.runDue()
                compare(ctrl.ticksDone, steps[i].ticks, "step " + i)
            }
        }

        // Several ticks run by one trigger give the keys what the same ticks
        // give one by one.
        function test_batch_equals_single_ticks_data() {
            return [
                { tag: "wave", code: 0x02 },
                { tag: "marquee", code: 0x04 },
                { tag: "rainbow", code: 0x06 },
                { tag: "random drops", code: 0x08 },
                { tag: "raining", code: 0x09 },
                { tag: "spotlight", code: 0x0B },
            ]
        }
        function test_batch_equals_single_ticks(data) {
            var r = 0
            var states = []
            for (var pass = 0; pass < 2; ++pass) {
                r = 0
                h.slotIndex = 7
                ctrl.randomSource = function() { r = (r + 0.37) % 1; return r }
                start(data.code)
                press(mE)
                if (pass === 0) {
                    ticks(23)
                } else {
                    ctrl.runTicks(9)
                    ctrl.runTicks(1)
                    ctrl.runTicks(13)
                }
                states.push(all.map(function(m) { return rgb(m).concat([key(m)._Alpha]) }))
            }
            compare(states[1], states[0])
        }

        // ---- colour and alpha rules --------------------------------------------------

        // bind_A (levels 0..7: 0, 75, ..., 255) for most effects; 255 x b / 7 for a press.
        function test_brightness_scales_data() {
            var bindA = [0, 75, 105, 135, 165, 195, 225, 255]
            var pressA = [0, 36, 73, 109, 146, 182, 219, 255]
            var rows = []
            for (var b = 0; b <= 7; ++b)
                rows.push({ tag: "level " + b, b: b, bindA: bindA[b], pressA: pressA[b] })
            return rows
        }
        function test_brightness_scales(data) {
            h.brightness = data.b
            start(0x00)
            compare(shown(mA)[3], data.bindA)
            start(0x03)
            press(mA)
            compare(key(mA)._Alpha, data.pressA)
            compare(shown(mA)[3], data.pressA)
        }

        function test_shared_colour_data() {
            return [
                { tag: "static, slot in force", code: 0x00, slot: 2, ticks: 0, rgba: [255, 255, 0, 255] },
                { tag: "static, loop: next slot each tick", code: 0x00, slot: 7, ticks: 3, rgba: [0, 0, 255, 255] },
                { tag: "breathing starts dark", code: 0x01, slot: 6, ticks: 0, rgba: [255, 255, 255, 0] },
                { tag: "breathing rises", code: 0x01, slot: 6, ticks: 1, rgba: [255, 255, 255, 5] },
                { tag: "breathing top", code: 0x01, slot: 6, ticks: 51, rgba: [255, 255, 255, 255] },
                { tag: "breathing falls", code: 0x01, slot: 6, ticks: 101, rgba: [255, 255, 255, 5] },
                { tag: "breathing, loop: next breath next slot", code: 0x01, slot: 7, ticks: 102 + 51, rgba: [0, 255, 0, 255] },
                { tag: "neon red", code: 0x07, slot: 6, ticks: 0, rgba: [255, 0, 0, 255] },
                { tag: "neon blue", code: 0x07, slot: 6, ticks: 85, rgba: [0, 0, 255, 255] },
                { tag: "neon green", code: 0x07, slot: 6, ticks: 170, rgba: [0, 255, 0, 255] },
                { tag: "neon back to red", code: 0x07, slot: 6, ticks: 255, rgba: [255, 0, 0, 255] },
            ]
        }
        function test_shared_colour(data) {
            h.slotIndex = data.slot
            start(data.code)
            ticks(data.ticks)
            for (var i = 0; i < all.length; ++i)
                compare(shown(all[i]), data.rgba, "key at " + all[i])
        }

        // The keys follow the slot colours and the effect in force at once, without a restart.
        function test_colours_follow_bindings() {
            h.slotIndex = 1
            start(0x00)
            compare(shown(mA), [0, 255, 0, 255])
            h.slots.setProperty(1, "clrB", 128)
            compare(shown(mA), [0, 255, 128, 255])
            h.effect = 0x0C
            compare(shown(mA), [0, 0, 0, 0])
        }

        function test_transparent_codes_data() {
            return [{ tag: "none", code: -1 }, { tag: "0x0C", code: 0x0C }, { tag: "0x7F", code: 0x7F }]
        }
        function test_transparent_codes(data) {
            start(0x00)
            h.effect = data.code
            ctrl.play(data.code)
            for (var i = 0; i < all.length; ++i)
                compare(shown(all[i])[3], 0)
            press(mA)
            ticks(5)
            for (i = 0; i < all.length; ++i)
                compare(shown(all[i])[3], 0)
        }

        // Brightness 0 shows nothing, whatever the effect; a key lit before the
        // change goes dark at the next fade instead of staying lit.
        function test_brightness_zero_dark_data() {
            var rows = []
            for (var code = 0; code <= 0x0B; ++code)
                rows.push({ tag: "0x0" + code.toString(16).toUpperCase(), code: code })
            return rows
        }
        function test_brightness_zero_dark(data) {
            ctrl.randomSource = function() { return 0.5 }
            start(data.code)
            press(mA)
            ticks(3)
            h.brightness = 0
            press(mB)
            ticks(3)
            for (var i = 0; i < all.length; ++i)
                compare(shown(all[i])[3], 0, "key at " + all[i])
        }

        // ---- effects --------------------------------------------------------------------

        // One key per tick in serpentine order; the trail fades by bind_A / 20 (13) per tick.
        function test_wave_sweep() {
            start(0x02)
            var order = [mA, mB, mC, mF, mE, mD, mG, mA]
            for (var i = 0; i < order.length; ++i) {
                ticks(1)
                compare(key(order[i])._Alpha, 255, "tick " + (i + 1))
                if (i > 0 && i < 7)
                    compare(key(order[i - 1])._Alpha, 242)
            }
            compare(key(mB)._Alpha, 255 - 6 * 13)
        }

        // In loop mode the wave changes colour once per row.
        function test_wave_loop_colour_per_row() {
            h.slotIndex = 7
            start(0x02)
            ticks(8)
            compare([rgb(mA), rgb(mB), rgb(mC)], [slotRGB[3], slotRGB[0], slotRGB[0]])
            compare([rgb(mF), rgb(mE), rgb(mD)], [slotRGB[1], slotRGB[1], slotRGB[1]])
            compare(rgb(mG), slotRGB[2])
        }

        // With no keys the sweep holds only the final row marker; ticks must end.
        function test_sweep_without_keys_data() {
            return [
                { tag: "no keys", hwDef: [0, 128], loop: 6 },
                { tag: "no keys, loop", hwDef: [0, 128], loop: 7 },
                { tag: "empty definition", hwDef: [], loop: 7 },
            ]
        }
        function test_sweep_without_keys(data) {
            h.load(data.hwDef)
            compare(ctrl.script_02, [-1])
            h.slotIndex = data.loop
            start(0x02)
            ticks(3)
            compare(ctrl.count, 0)
            compare(ctrl.ticksDone, 3)
        }

        function test_induction_darken() {
            h.slotIndex = 2
            start(0x03)
            press(mB)
            compare([rgb(mB), key(mB)._Alpha], [slotRGB[2], 255])
            ticks(1)
            compare(key(mB)._Alpha, 255 - 9)
            ctrl.detectKeyboard(false, h.keyCodes.matrixTokeycode(mC))
            ctrl.detectKeyboard(true, 0x77)
            compare(lit(all), [mB])
            // In loop mode each press takes the next slot.
            h.slotIndex = 7
            start(0x03)
            press(mA)
            press(mC)
            compare([rgb(mA), rgb(mC)], [slotRGB[0], slotRGB[1]])
        }

        function test_presses_ignored_elsewhere() {
            start(0x02)
            ticks(1)
            var before = alphas(all)
            press(mE)
            compare(alphas(all), before)
            compare(ctrl.mdLaser_05.length, 0)
        }

        // Key C (software id 0) starts at slot 0 and A (id 1) at slot 1; five steps to the next slot.
        function test_marquee() {
            start(0x04)
            compare([rgb(mC), rgb(mA), rgb(mG)], [slotRGB[0], slotRGB[1], slotRGB[6]])
            ticks(2)
            compare(rgb(mC), [204, 51, 0])
            compare(shown(mC)[3], 255)
            ticks(4)
            compare([rgb(mC), rgb(mA)], [slotRGB[1], slotRGB[2]])
            ticks(30)
            compare(rgb(mC), slotRGB[0])
        }

        function test_hue_turn_data() {
            return [
                { tag: "right, red", code: 0x06, dir: 1, m: 0, ticks: 1, rgb: [239, 0, 16] },
                { tag: "left, red", code: 0x06, dir: 2, m: 0, ticks: 1, rgb: [239, 16, 0] },
                { tag: "right, red to blue", code: 0x06, dir: 1, m: 0, ticks: 16, rgb: [0, 0, 255] },
                { tag: "right, blue to green", code: 0x06, dir: 1, m: 0, ticks: 32, rgb: [0, 255, 0] },
                { tag: "right, cyan-ish", code: 0x06, dir: 1, m: 1, ticks: 1, rgb: [0, 143, 111] },
                { tag: "circle, left, blue", code: 0x0A, dir: 2, m: 1, ticks: 1, rgb: [16, 0, 239] },
            ]
        }
        function test_hue_turn(data) {
            h.direction = data.dir
            start(data.code)
            ticks(data.ticks)
            compare(rgb(data.m), data.rgb)
            compare(shown(data.m)[3], 255)
        }

        // A beam from the pressed key runs to both ends of its row and lasts the
        // longer run's length + 1 ticks.
        function test_beam_data() {
            return [
                { tag: "middle key", m: 1, steps: [[1], [0, 1, 2], []] },
                { tag: "left end", m: 0, steps: [[0], [0, 1], [0, 1, 2], []] },
                { tag: "alone in its row", m: 32, steps: [[32], []] },
            ]
        }
        function test_beam(data) {
            h.slotIndex = 3
            start(0x05)
            press(data.m)
            compare(ctrl.mdLaser_05.length, 1)
            for (var i = 0; i < data.steps.length; ++i) {
                ticks(1)
                compare(lit(all), data.steps[i], "tick " + (i + 1))
            }
            compare(ctrl.mdLaser_05.length, 0)
            compare(rgb(data.m), slotRGB[3])
        }

        // When a beam ends, the beams still in flight are dropped and their keys stay lit.
        function test_beam_end_drops_the_others() {
            start(0x05)
            press(mA)
            ticks(1)
            press(mF)
            ticks(2)
            compare(lit(all), [mA, mB, mC, mE, mF])
            ticks(1)
            compare(lit(all), [mE, mF])
            compare(ctrl.mdLaser_05.length, 0)
            ticks(3)
            compare(lit(all), [mE, mF])
        }

        // A ring 15 pixels wide spreads from the pressed key at 15 pixels per tick;
        // in loop mode each key it lights takes the next slot.
        function test_ripple() {
            h.slotIndex = 7
            start(0x09)
            var ring = ctrl.mdCircle09[ctrl.loopCircleIndex]
            press(mA)
            ticks(1)
            compare([lit(all), rgb(mA)], [[mA], slotRGB[0]])
            // Radius 15: the ring still covers A's centre and lights it anew.
            ticks(1)
            compare([lit(all), rgb(mA)], [[mA], slotRGB[1]])
            // Radius 30: B and D, 30 pixels from A, take the next two slots.
            ticks(1)
            compare(lit(all), [mA, mB, mD])
            compare([rgb(mB), rgb(mD)], [slotRGB[2], slotRGB[3]])
            ticks(43)
            compare(ring._r, 46 * 15)
            ticks(1)
            compare([ring.isEnable, ring._r], [false, 0])
        }

        function test_fourth_ripple_restarts_the_oldest() {
            ctrl.loopCircleIndex = 0
            start(0x09)
            press(mA)
            ticks(1)
            press(mC)
            press(mG)
            press(mF)
            var c = ctrl.mdCircle09
            compare([c[0].isEnable, c[0]._x0, c[0]._y0, c[0]._r], [true, 74, 44, 0])
            compare([c[1]._x0, c[1]._y0, c[2]._x0, c[2]._y0], [74, 14, 29, 74])
            compare(ctrl.loopCircleIndex, 1)
            // A restart of the effect clears the rings but keeps the next circle's index.
            start(0x09)
            compare(c.map(function(r) { return r.isEnable }), [false, false, false])
            compare(ctrl.loopCircleIndex, 1)
        }

        // Fixed paths from matrix 0 and 115 towards the middle of the K3's matrix;
        // without the four middle keys there is no ring.
        function test_spotlight_trails_without_middle() {
            h.slotIndex = 7
            start(0x0B)
            verify(!ctrl.mdCircle0B.isEnable)
            ticks(1)
            compare(lit(all), [mA])
            ticks(2)
            compare(lit(all), [mA, mB, mC])
            // Loop mode: the colour changes from key to key along the trail.
            verify(String(rgb(mA)) !== String(rgb(mB)) && String(rgb(mB)) !== String(rgb(mC)))
            ticks(45)
            compare(ctrl.count, 3)
        }

        // The ring grows from the middle of keys 41, 42, 57, 58 (centre 29, 29);
        // key X at 0, centre (134, 14), is 106 pixels away, on the ring at radius 120.
        function test_spotlight_ring() {
            h.load([5, 128,
                    120, 0, 1, "X", 0, 4,
                    0, 0, 1, "P", 41, 5,
                    30, 0, 1, "[", 42, 6,
                    0, 30, 1, ";", 57, 7,
                    30, 30, 1, "'", 58, 8])
            start(0x0B)
            compare([ctrl.mdCircle0B.isEnable, ctrl.mdCircle0B._x0, ctrl.mdCircle0B._y0], [true, 29, 29])
            ticks(1)
            compare(key(0)._Alpha, 255)
            ticks(24)
            compare(key(0)._Alpha, 0)
            ticks(1)
            compare(key(0)._Alpha, 255)
            compare(ctrl.mdCircle0B._r, 135)
            ticks(19)
            compare([ctrl.count, ctrl.mdCircle0B._r], [0, 0])
        }

        // One random key per tick; any key can be picked, the last one too.
        function test_random_drops() {
            h.slotIndex = 7
            start(0x08)
            ctrl.randomSource = function() { return 0.999 }
            ticks(1)
            compare(lit(all), [mG])
            ctrl.randomSource = function() { return 0 }
            ticks(1)
            compare(lit(all), [mC, mG])
            compare([rgb(mG), rgb(mC)], [slotRGB[0], slotRGB[1]])
            compare([key(mG)._Alpha, key(mC)._Alpha], [255 - 4, 255])
        }
    }
}
