import QtQuick
import QtTest

Item {
    width: 1000
    height: 600
    Item { id: host; anchors.fill: parent }

    TestCase {
        id: tc
        name: "LightingPage"
        when: windowShown

        property var root
        property var page

        // Three 28 x 28 keys: Esc and F1 side by side, A below Esc (matrix 0, 1, 2).
        readonly property var hwDef: [3, 128, 0, 0, 1, "Esc", 0, 41, 30, 0, 1, "F1", 1, 58, 0, 30, 1, "A", 2, 4]
        readonly property var colors: [10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120,
                                       130, 140, 150, 160, 170, 180, 190, 200, 210]

        function item(name) { return findChild(page, name) }
        function init() {
            ui_View.reset()
            ui_Ctl.reset()
            ui_View.hwDef = hwDef
            ui_View.colors = colors
            ui_View.ledType = [1, 27, 4, 0, 3, 0xE2, 0x7F]
            root = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../../src/resources/modules/qml/main.qml")), host)
            verify(root)
            root.visible = true
            root.initUI()
            findChild(root, "_Page_Globalsetting")._AnimationSpeed = 10
            page = findChild(root, "_Page_Color")
            // The page shown in its final place.
            var frame = findChild(root, "_fkPage")
            frame.visible = true
            frame.curID = 2
        }

        function controls() {
            return { mode: page.modeIndex, effect: item("_effect3").getCurIndex(), pic: item("_effect2").getCurIndex(),
                     bright: item("brightness_Slider").getCurIndex(), speed: item("speed_Slider").getCurIndex(),
                     wheel: item("direct_SteeringWheel").getCurIndex(), slot: item("_PaletteIndex").currentIndex }
        }
        function fields() {
            return [0, 1, 2].map(function(i) { return item("valueInput" + i).text })
        }
        function slot(i) { return item("_PaletteIndex").slotColor(i) }
        function sentLed() {
            var calls = ui_View.callsOf("ui_08H_SetLEDType")
            return calls.length > 0 ? calls[calls.length - 1] : ""
        }
        function led(list) { return "ui_08H_SetLEDType(" + list.join(",") + ")" }

        // Every case starts from the profile of init():
        // BREATHING, level 3, speed level 4, right, slot 3.
        function test_load_data() {
            return [
                { tag: "stored 40 is level 4", t: [5, 40, 3, 1, 2], c: { mode: 0, effect: 5, pic: -1, bright: 4, speed: 5, wheel: 2, slot: 2 } },
                { tag: "speed 0 is level 1", t: [0, 63, 0, 0, 0], c: { mode: 0, effect: 0, pic: -1, bright: 7, speed: 1, wheel: 1, slot: 0 } },
                { tag: "speed above 7 is level 1", t: [0, 0, 9, 3, 7], c: { mode: 0, effect: 0, pic: -1, bright: 0, speed: 1, wheel: 2, slot: 7 } },
                { tag: "speed 7 is level 1, 1 is level 7", t: [11, 9, 1, 0, 6], c: { mode: 0, effect: 11, pic: -1, bright: 1, speed: 7, wheel: 1, slot: 6 } },
                { tag: "brightness above 63 unchanged", t: [2, 64, 6, 0, 1], c: { mode: 0, effect: 2, pic: -1, bright: 3, speed: 2, wheel: 1, slot: 1 } },
                { tag: "user picture selects its mode, no effect", t: [0x35, 63, 4, 0, 0], c: { mode: 1, effect: -1, pic: 2, bright: 7, speed: 4, wheel: 1, slot: 0 } },
                { tag: "0x0C beyond the list", t: [0x0C, 63, 4, 0, 0], c: { mode: 0, effect: 12, pic: -1, bright: 7, speed: 4, wheel: 1, slot: 0 } },
                { tag: "unknown code leaves no effect", t: [0x20, 63, 4, 0, 0], c: { mode: -1, effect: 1, pic: -1, bright: 7, speed: 4, wheel: 1, slot: 0 } },
                { tag: "slot beyond the loop counts as the loop", t: [0, 63, 4, 0, 9], c: { mode: 0, effect: 0, pic: -1, bright: 7, speed: 4, wheel: 1, slot: 7 } },
                { tag: "empty list changes nothing", t: [], c: { mode: 0, effect: 1, pic: -1, bright: 3, speed: 4, wheel: 1, slot: 3 } },
            ]
        }
        function test_load(data) {
            ui_View.ledType = data.t
            page.initUI()
            compare(controls(), data.c)
            var header = findChild(item("_effect3"), "headerText").text
            verify((data.c.effect >= 0 && data.c.effect < 12) !== (header === "\u3010 OPTIONS \u3011"), header)
            compare(item("_effect3").visible, data.c.mode === 0)
            compare(item("_effect2").visible, data.c.mode === 1)
        }

        // A stored user picture, by a load or a lighting report, leaves no
        // earlier effect in force: the save-all sends the picture, not the
        // effect shown before it; loading an effect again leaves the picture mode.
        function test_user_picture_load_then_save_all_data() {
            return [
                { tag: "WAVE, then picture 3", first: [2, 63, 4, 0, 0, 0xE2, 0x7F], then: [0x35, 54, 3, 1, 2, 0xE2, 0x7F], sent: 0x35, mode: 1 },
                { tag: "picture 5, then picture 1", first: [0x37, 63, 4, 0, 0, 0xE2, 0x7F], then: [0x33, 63, 4, 0, 0, 0xE2, 0x7F], sent: 0x33, mode: 1 },
                { tag: "picture 3, then RAINING", first: [0x35, 63, 4, 0, 0, 0xE2, 0x7F], then: [9, 63, 4, 0, 0, 0xE2, 0x7F], sent: 9, mode: 0 },
            ]
        }
        function test_user_picture_load_then_save_all(data) {
            ui_View.ledType = data.first
            page.initUI()
            ui_View.ledType = data.then
            root.zzzMorvel()
            compare(page.modeIndex, data.mode)
            compare(findChild(page, "_eft_Ctrl").effectIndex, data.mode === 1 ? -1 : data.sent)
            compare(item("_effect2").getCurIndex(), data.mode === 1 ? data.sent - 0x33 : -1)
            if (data.mode === 1)
                compare(findChild(item("_effect2"), "headerText").text, "USER DEFINE " + (data.sent - 0x32))
            findChild(root, "downItem").btnTotalApplyClicked()
            compare(ui_View.ledType.slice(0, 5), [data.sent].concat(data.then.slice(1, 5)))
        }

        // A slot in force shows its colour in the fields; the loop leaves the picker alone.
        function test_load_shows_slot_colour() {
            compare(fields(), ["100", "110", "120"])
            ui_View.ledType = [1, 27, 4, 0, 7]
            ui_View.colors = colors.map(function(v) { return v + 1 })
            page.initUI()
            compare(fields(), ["100", "110", "120"])
            compare(slot(3), [101, 111, 121])
        }

        function test_apply_data() {
            return [
                { tag: "fastest, left, loop", bright: 7, speed: 7, wheel: 2, slot: 7, sent: [1, 63, 1, 1, 7] },
                { tag: "slowest, right", bright: 4, speed: 1, wheel: 1, slot: 0, sent: [1, 36, 7, 0, 0] },
                { tag: "speed level 0 is sent as 0", bright: 0, speed: 0, wheel: 1, slot: 6, sent: [1, 0, 0, 0, 6] },
            ]
        }
        // Apply: colours, then the five pictures into the profile only, then the LED
        // type with the stored backlight bytes.
        function test_apply(data) {
            ui_View.picture = new Array(512).fill(0)
            page.initUI()
            item("brightness_Slider").setCurIndex(data.bright)
            item("speed_Slider").setCurIndex(data.speed)
            item("direct_SteeringWheel").setCurIndex(data.wheel)
            item("_PaletteIndex").currentIndex = data.slot
            ui_View.reset()
            ui_View.ledType = [1, 27, 4, 0, 3, 0xE2, 0x7F]
            page.pageApply()
            var sends = ui_View.calls.filter(function(c) { return /^ui_(30H|12H|08H)/.test(c) })
            compare(sends, ["ui_30H_SetColor(" + colors.join(",") + ")"]
                    .concat([0, 1, 2, 3, 4].map(function(i) { return "ui_12H_SetUserPicture(" + i + ",255,512)" }))
                    .concat([led(data.sent.concat([0xE2, 0x7F]))]))
        }

        function test_brightness_levels_sent() {
            var sent = []
            for (var level = 0; level <= 7; ++level) {
                item("brightness_Slider").setCurIndex(level)
                page.pageApply()
                sent.push(ui_View.ledType[1])
            }
            compare(sent, [0, 9, 18, 27, 36, 45, 54, 63])
        }

        // Defaults of the default profile; the RGB fields are not refreshed, nothing is sent.
        function test_reset_data() {
            return [
                { tag: "speed 0 is level 0, direction 1", t: [2, 63, 0, 1, 7], c: { mode: 0, effect: 2, pic: -1, bright: 7, speed: 0, wheel: 2, slot: 7 }, sent: [2, 63, 0, 1, 7] },
                { tag: "direction 0, brightness 40", t: [9, 40, 3, 0, 5], c: { mode: 0, effect: 9, pic: -1, bright: 4, speed: 5, wheel: 1, slot: 5 }, sent: [9, 36, 3, 0, 5] },
                { tag: "user picture selects its mode, no effect", t: [0x34, 63, 4, 0, 0], c: { mode: 1, effect: -1, pic: 1, bright: 7, speed: 4, wheel: 1, slot: 0 }, sent: [0x34, 63, 4, 0, 0] },
                { tag: "0x0C leaves the lists", t: [0x0C, 63, 4, 0, 0], c: { mode: 0, effect: 1, pic: -1, bright: 7, speed: 4, wheel: 1, slot: 0 }, sent: [1, 63, 4, 0, 0] },
            ]
        }
        function test_reset(data) {
            ui_View.picture = new Array(512).fill(7)
            page.initUI()
            ui_View.reset()
            ui_View.defaults = { "color/ledType": data.t.map(String), "color/color": colors.map(function(v) { return String(v + 2) }) }
            page.pageReset()
            compare(controls(), data.c)
            compare(slot(0), [12, 22, 32])
            compare(fields(), ["100", "110", "120"])
            compare(ui_View.calls.filter(function(c) { return /^ui_(30H|12H|08H)/.test(c) }), [])
            for (var i = 1; i <= 5; ++i)
                compare(findChild(page, "_eft_Ctrl").getPic(i).filter(function(v) { return v !== 0 }).length, 0)
            ui_View.ledType = [0, 0, 0, 0, 0, 0xE2, 0x7F]
            page.pageApply()
            compare(sentLed(), led(data.sent.concat([0xE2, 0x7F])))
        }

        // What the save-all sends with no effect in force: never -1 (255).
        function test_save_all_without_effect_data() {
            return [
                { tag: "stored effect kept", stored: [5, 27, 4, 0, 3, 0, 0], code: 5 },
                { tag: "stored user picture kept", stored: [0x36, 27, 4, 0, 3, 0, 0], code: 0x36 },
                { tag: "unknown stored code gives STATIC", stored: [0xFF, 27, 4, 0, 3, 0, 0], code: 0 },
                { tag: "nothing stored gives STATIC", stored: [], code: 0 },
            ]
        }
        function test_save_all_without_effect(data) {
            clickMode()
            compare(page.effectInForce, -1)
            ui_View.ledType = data.stored
            findChild(root, "downItem").btnTotalApplyClicked()
            var sent = ui_View.callsOf("ui_08H_SetLEDType")
            // Both pages apply; the lighting page's values stand in the last one.
            compare(sent.length, 2)
            compare(ui_View.ledType[0], data.code)
            compare(ui_View.ledType.slice(1, 5), [27, 4, 0, 3])
        }

        function clickMode() {
            var mode = item("_effect1")
            mouseClick(findChild(mode, "header"))
            tryCompare(mode, "isSelect", true)
            mouseClick(findChild(mode, "element0"))
            tryCompare(mode, "isSelect", false)
        }

        // "EFFECTS" in the mode list leaves no effect in force and the keys dark.
        function test_mode_click_clears_effect() {
            compare(page.effectInForce, 1)
            clickMode()
            compare([page.modeIndex, item("_effect3").getCurIndex(), item("_effect2").getCurIndex()], [0, -1, -1])
            compare(findChild(page, "_eft_Ctrl").effectIndex, -1)
            verify(item("_effect3").visible)
        }

        function test_enabled_data() {
            var rows = []
            var colour = [true, true, true, true, false, true, false, false, true, true, false, true]
            for (var code = 0; code < 12; ++code)
                rows.push({ tag: "effect " + code, t: [code, 63, 4, 0, 0], colour: colour[code], direct: code === 6 || code === 10, effect: true })
            rows.push({ tag: "0x0C", t: [0x0C, 63, 4, 0, 0], colour: false, direct: false, effect: false })
            rows.push({ tag: "unknown code", t: [0x40, 63, 4, 0, 0], colour: false, direct: false, effect: false })
            return rows
        }
        function test_enabled(data) {
            ui_View.ledType = data.t
            page.initUI()
            compare([item("_PaletteIndex").enabled, item("_Palette").enabled], [data.colour, data.colour])
            compare(item("_direct").enabled, data.direct)
            compare([item("_brightness").enabled, item("_ColorReset_IMG").enabled, item("_ColorApply_IMG").enabled],
                    [data.effect, data.effect, data.effect])
            verify(item("_speed").enabled)
            compare(item("_PaletteIndex").opacity, data.colour ? 1 : 0.2)
        }

        // The user-picture mode paints with the picker; the slots, the effect
        // controls and the direction (where the paint tools stand) are not its own.
        function test_user_picture_mode_controls() {
            ui_View.defaults = { "color/ledType": [0x33, 63, 4, 0, 0] }
            page.pageReset()
            compare(page.modeIndex, 1)
            verify(item("_effect2").visible && !item("_effect3").visible)
            compare([item("_PaletteIndex").enabled, item("_brightness").enabled, item("_direct").visible,
                     item("_Palette").enabled, item("_paintTools").visible,
                     item("_ColorApply_IMG").enabled, item("_ColorReset_IMG").enabled, item("selectMouse").enabled],
                    [false, false, false, true, true, true, true, true])
            compare(item("_Palette").strip, null)
            clickMode()
            compare([page.modeIndex, item("selectMouse").enabled, item("_effect3").visible], [0, false, true])
            compare([item("_paintTools").visible, item("_direct").visible], [false, true])
            compare(item("_Palette").strip, item("_PaletteIndex"))
        }

        // "USER DEFINE" in the mode list opens the user pictures on the first,
        // or on the one shown last; "EFFECTS" leaves them.
        function test_mode_list_reaches_user_pictures() {
            var mode = item("_effect1")
            compare(mode.mdItems.count, 2)
            mouseClick(findChild(mode, "header"))
            tryCompare(mode, "isSelect", true)
            mouseClick(findChild(mode, "element1"))
            tryCompare(mode, "isSelect", false)
            compare([page.modeIndex, page.pictureInForce, page.effectInForce], [1, 0, -1])
            item("_effect2").setCurIndex(3)
            clickMode()
            compare([page.modeIndex, page.pictureInForce], [0, -1])
            ui_View.ledType = [0x36, 63, 4, 0, 0]
            page.initUI()
            compare(page.pictureInForce, 3)
        }

        // ---- painting the user pictures ----

        readonly property var esc: [36, 43]
        readonly property var f1: [66, 43]
        // A profile on user picture 1 whose keys carry mode bytes 7 (Esc, F1,
        // A: matrix 0, 1, 2) and colour 1, 2, 3; the picker holds 200, 10, 20.
        function startPainting() {
            var pic = []
            for (var m = 0; m < 128; ++m)
                pic.push(7, 1, 2, 3)
            ui_View.picture = pic
            ui_View.ledType = [0x33, 63, 4, 0, 0, 0xE2, 0x7F]
            page.initUI()
            compare(page.pictureInForce, 0)
            item("_Palette").setRGB(0, 200, 10, 20)
        }
        function pic() { return findChild(page, "_eft_Ctrl").getPic(1) }
        // Mode byte and colour of matrix positions 0 to 2.
        function keysOf(p) { return [0, 1, 2].map(function(m) { return p.slice(4 * m, 4 * m + 4) }) }
        function press(area, from, to, modifiers) {
            mousePress(area, from[0], from[1], Qt.LeftButton, modifiers)
            mouseMove(area, to[0], to[1], -1, Qt.LeftButton)
            mouseRelease(area, to[0], to[1], Qt.LeftButton, modifiers)
        }

        // Keys pressed on the focused key (index i of the model) or paint tool.
        function keysOn(target, list, modifiers) {
            target.forceActiveFocus()
            verify(target.activeFocus)
            for (var i = 0; i < list.length; ++i)
                keyClick(list[i], modifiers)
        }
        function modelKey(i) { return findChild(page, "_model").keys[i] }

        // Every paint action replaces the picture once, keeps the mode bytes
        // and the keys outside it, and is one undo step. The keyboard paints
        // as the mouse does.
        function test_paint_data() {
            var red = [7, 200, 10, 20], old = [7, 1, 2, 3], black = [7, 0, 0, 0]
            return [
                { tag: "click", act: function() { press(item("selectMouse"), esc, esc) }, keys: [red, old, old] },
                { tag: "rectangle", act: function() { press(item("selectMouse"), [10, 10], [60, 40]) }, keys: [red, red, old] },
                { tag: "rectangle dragged up", act: function() { press(item("selectMouse"), [80, 87], [40, 50]) }, keys: [red, red, red] },
                { tag: "between keys", act: function() { press(item("selectMouse"), [51, 0], [51, 100]) }, keys: [old, old, old], updates: 0 },
                { tag: "fill", act: function() { mouseClick(item("_fillTool")) }, keys: [red, red, red] },
                { tag: "clear", act: function() { mouseClick(item("_clearTool")) }, keys: [black, black, black] },
                { tag: "Space on a key", act: function() { keysOn(modelKey(0), [Qt.Key_Space]) }, keys: [red, old, old] },
                { tag: "Enter on a key", act: function() { keysOn(modelKey(2), [Qt.Key_Return]) }, keys: [old, old, red] },
                { tag: "fill by keyboard", act: function() { keysOn(item("_fillTool"), [Qt.Key_Space]) }, keys: [red, red, red] },
                { tag: "clear by keyboard", act: function() { keysOn(item("_clearTool"), [Qt.Key_Enter]) }, keys: [black, black, black] },
            ]
        }
        function test_paint(data) {
            startPainting()
            var updates = 0
            var ctrl = findChild(page, "_eft_Ctrl")
            var count = function() { ++updates }
            ctrl.pic_01Changed.connect(count)
            data.act()
            ctrl.pic_01Changed.disconnect(count)
            compare(keysOf(pic()), data.keys)
            compare(pic().length, 512)
            compare(pic().slice(12, 16), [7, 1, 2, 3], "a position without a key keeps its colour")
            var expected = data.updates === undefined ? 1 : data.updates
            compare(updates, expected)
            compare(page.canUndo, expected > 0)
        }

        // The eyedropper (Ctrl held, or the tool for one click) takes a key's
        // colour into the picker and paints nothing; keys that cannot be lit take no paint.
        function test_eyedropper_and_unlit_keys() {
            startPainting()
            press(item("selectMouse"), esc, esc)
            item("_Palette").setRGB(0, 5, 6, 7)
            press(item("selectMouse"), esc, esc, Qt.ControlModifier)
            compare(fields(), ["200", "10", "20"])
            item("_Palette").setRGB(0, 5, 6, 7)
            mouseClick(item("_pickTool"))
            verify(item("_pickTool").checked)
            press(item("selectMouse"), f1, f1)
            compare(fields(), ["1", "2", "3"])
            verify(!item("_pickTool").checked)
            compare(keysOf(pic()), [[7, 200, 10, 20], [7, 1, 2, 3], [7, 1, 2, 3]])
            var before = pic()
            verify(!page.paintKeys([findChild(page, "_model").getKey[5], { swId: 3, matrix: -1 }], 9, 9, 9))
            compare(pic(), before)
        }

        // From the keyboard: Ctrl+Space, or the tool then Space, takes a key's
        // colour; the key's spoken name says its painted colour; outside the
        // user-picture mode Space on a key changes nothing.
        function test_eyedropper_and_names_by_keyboard() {
            startPainting()
            item("_Palette").setRGB(0, 5, 6, 7)
            keysOn(modelKey(0), [Qt.Key_Space], Qt.ControlModifier)
            compare(fields(), ["1", "2", "3"])
            compare([0, 1, 2].map(function(i) { return modelKey(i).isSelect }), [true, false, false])
            keysOn(item("_pickTool"), [Qt.Key_Space])
            verify(item("_pickTool").checked)
            compare(item("_pickTool").Accessible.checked, true)
            item("_Palette").setRGB(0, 0, 0, 255)
            keysOn(modelKey(1), [Qt.Key_Space])
            compare(fields(), ["1", "2", "3"])
            verify(!item("_pickTool").checked)
            keysOn(modelKey(1), [Qt.Key_Space])
            compare(keysOf(pic()), [[7, 1, 2, 3], [7, 1, 2, 3], [7, 1, 2, 3]])
            item("_Palette").setRGB(0, 0, 0, 255)
            keysOn(modelKey(1), [Qt.Key_Space])
            compare(keysOf(pic())[1], [7, 0, 0, 255])
            verify(String(modelKey(1).Accessible.name).endsWith(", 0 0 255"), modelKey(1).Accessible.name)

            clickMode()
            compare(page.modeIndex, 0)
            var before = pic()
            ui_View.reset()
            keysOn(modelKey(2), [Qt.Key_Space])
            compare(findChild(page, "_eft_Ctrl").getPic(1), before)
            compare(ui_View.calls, [])
        }

        // The keys show the picture in force at the page's brightness.
        function test_keys_show_picture() {
            startPainting()
            press(item("selectMouse"), esc, esc)
            var keys = findChild(page, "_model").keys
            compare(String(keys[0].color), "#c80a14")
            compare(String(keys[1].color), "#010203")
            // Level 2: alpha 45 + 210 * 2 / 7 = 105.
            ui_View.ledType = [0x33, 18, 4, 0, 0, 0xE2, 0x7F]
            page.initUI()
            compare(String(keys[1].color), "#69010203")
            verify(keys[1].lit)
        }

        // 60 paint actions, then 60 undos with Ctrl+Z and 60 redos with
        // Ctrl+Shift+Z and Ctrl+Y; the buttons do the same. A paint after an
        // undo drops the redo steps. Each picture keeps its own history.
        function test_undo_redo_60_steps() {
            startPainting()
            var first = pic()
            var states = [first]
            for (var i = 1; i <= 60; ++i) {
                item("_Palette").setRGB(0, i, 255 - i, 0)
                if (i % 2)
                    mouseClick(item("_fillTool"))
                else
                    press(item("selectMouse"), esc, esc)
                states.push(pic())
            }
            for (i = 59; i >= 0; --i) {
                keyClick(Qt.Key_Z, Qt.ControlModifier)
                compare(pic(), states[i], "undo to step " + i)
            }
            verify(!page.canUndo && !item("_undoTool").enabled)
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            compare(pic(), first)
            for (i = 1; i <= 60; ++i) {
                keyClick(i % 2 ? Qt.Key_Z : Qt.Key_Y, i % 2 ? Qt.ControlModifier | Qt.ShiftModifier : Qt.ControlModifier)
                compare(pic(), states[i], "redo to step " + i)
            }
            verify(!page.canRedo)
            mouseClick(item("_undoTool"))
            mouseClick(item("_undoTool"))
            compare(pic(), states[58])
            mouseClick(item("_redoTool"))
            compare(pic(), states[59])
            mouseClick(item("_clearTool"))
            verify(!page.canRedo)

            // Picture 2 has no history of its own; picture 1 keeps its.
            item("_effect2").setCurIndex(1)
            verify(!page.canUndo)
            item("_effect2").setCurIndex(0)
            mouseClick(item("_undoTool"))
            compare(pic(), states[59])
        }

        // A reset or a load (start, profile switch, the keyboard's report) clears the history.
        function test_reset_and_load_clear_history_data() {
            return [
                { tag: "load", act: function() { page.initUI() } },
                { tag: "keyboard report", act: function() { root.zzzMorvel() } },
                { tag: "reset", act: function() { ui_View.defaults = { "color/ledType": [0x33, 63, 4, 0, 0] }; page.pageReset() } },
            ]
        }
        function test_reset_and_load_clear_history(data) {
            startPainting()
            mouseClick(item("_fillTool"))
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            mouseClick(item("_clearTool"))
            verify(page.canUndo)
            data.act()
            verify(!page.canUndo && !page.canRedo)
            var before = pic()
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            compare(pic(), before)
        }

        // Each stored user-picture code opens its picture, shown on the keys
        // (texts from the profile read back as numbers).
        function test_load_picture_codes_data() {
            var rows = []
            for (var code = 0x33; code <= 0x37; ++code)
                rows.push({ tag: "0x" + code.toString(16), code: code })
            return rows
        }
        function test_load_picture_codes(data) {
            var stored = []
            for (var m = 0; m < 128; ++m)
                stored.push("3", String(m), String(data.code), "250")
            ui_View.picture = stored
            ui_View.ledType = [data.code, 63, 4, 0, 0]
            page.initUI()
            compare([page.modeIndex, page.pictureInForce], [1, data.code - 0x33])
            var shown = findChild(page, "_eft_Ctrl").shownPicture
            compare(shown, findChild(page, "_eft_Ctrl").getPic(data.code - 0x32))
            compare(shown.slice(4, 8), [3, 1, data.code, 250])
            var hex = function(v) { return (v < 16 ? "0" : "") + v.toString(16) }
            compare(String(findChild(page, "_model").keys[2].color), "#02" + hex(data.code) + "fa")
        }

        // Apply and save-all in the user-picture mode: the picture in force is
        // sent (option 0), the others only stored, then 08H puts it in force
        // with the other values as stored; no colours, no preview restart.
        function test_apply_user_picture_data() {
            return [
                { tag: "page apply", apply: function() { mouseClick(item("_ColorApply_IMG")) } },
                { tag: "save-all", apply: function() { findChild(root, "downItem").btnTotalApplyClicked() } },
            ]
        }
        function test_apply_user_picture(data) {
            var blank = []
            for (var k = 0; k < 512; ++k)
                blank.push(0)
            ui_View.picture = blank
            ui_View.ledType = [0x35, 54, 3, 1, 2, 0xE2, 0x7F]
            page.initUI()
            press(item("selectMouse"), esc, esc)
            ui_View.calls = []
            data.apply()
            compare(ui_View.callsOf("ui_30H_SetColor"), [])
            compare(ui_View.callsOf("ui_12H_SetUserPicture"),
                    ["ui_12H_SetUserPicture(0,255,512)", "ui_12H_SetUserPicture(1,255,512)", "ui_12H_SetUserPicture(2,0,512)",
                     "ui_12H_SetUserPicture(3,255,512)", "ui_12H_SetUserPicture(4,255,512)"])
            compare(ui_View.ledType, [0x35, 54, 3, 1, 2, 0xE2, 0x7F])
        }

        // setRGB keeps the fields, the current slot and the picker in step by source.
        function test_setRGB_data() {
            return [
                { tag: "1 colour bar", source: 1, slot: 2, fields: true, slotSet: true },
                { tag: "2 RGB fields", source: 2, slot: 2, fields: false, slotSet: true },
                { tag: "3 slot click", source: 3, slot: 2, fields: true, slotSet: false },
                { tag: "other", source: 0, slot: 2, fields: true, slotSet: true },
                { tag: "1 with LOOP", source: 1, slot: 7, fields: true, slotSet: false },
            ]
        }
        function test_setRGB(data) {
            item("_PaletteIndex").currentIndex = data.slot
            var before = [slot(0), slot(1), slot(2), slot(3), slot(4), slot(5), slot(6)]
            var beforeFields = fields()
            item("_Palette").setRGB(data.source, 1, 2, 3)
            var p = item("_Palette")
            compare([p._R, p._G, p._B, p._RGB], [1, 2, 3, "#010203"])
            compare(fields(), data.fields ? ["1", "2", "3"] : beforeFields)
            for (var i = 0; i < 7; ++i)
                compare(slot(i), (data.slotSet && i === data.slot) ? [1, 2, 3] : before[i], "slot " + i)
        }

        function test_slot_and_loop_clicks() {
            var strip = item("_PaletteIndex")
            mouseClick(findChild(strip, "slot5"))
            compare(strip.currentIndex, 5)
            compare(fields(), ["160", "170", "180"])
            mouseClick(findChild(strip, "loopBox"))
            compare(strip.currentIndex, 7)
            compare(fields(), ["160", "170", "180"])
            compare(item("_Palette")._RGB, "#a0aab4")
        }

        // The colour is taken at the press; with LOOP current no slot changes.
        function test_colour_bar_press_data() {
            return [
                { tag: "slot 3", slot: 3, x: 12, rgb: [255, 3, 0] },
                { tag: "LOOP", slot: 7, x: 48, rgb: [0, 244, 255] },
            ]
        }
        function test_colour_bar_press(data) {
            var strip = item("_PaletteIndex")
            strip.currentIndex = data.slot
            var before = strip.colorList()
            var bar = item("rainbow")
            compare(bar.width, 96)
            mousePress(bar, data.x, 5)
            mouseMove(bar, 90, 5)
            mouseRelease(bar, 90, 5)
            compare(fields(), data.rgb.map(String))
            var expect = before.slice()
            if (data.slot < 7)
                expect.splice(3 * data.slot, 3, data.rgb[0], data.rgb[1], data.rgb[2])
            compare(strip.colorList(), expect)
        }

        function typeInto(field, digits) {
            field.forceActiveFocus()
            field.selectAll()
            for (var i = 0; i < digits.length; ++i)
                keyClick(digits.charAt(i))
        }
        // 300 is refused; a typed 12 is taken by the apply, which ends the input first.
        function test_rgb_field_input() {
            var field = item("valueInput1")
            typeInto(field, "300")
            field.focus = false
            compare(field.text, "110")
            compare(slot(3), [100, 110, 120])
            typeInto(field, "12")
            mouseClick(item("_ColorApply_IMG"))
            compare(ui_View.callsOf("ui_30H_SetColor")[0].split(",")[10], "12")
            compare(slot(3), [100, 12, 120])
            compare(ui_View.callsOf("setEnabled"), ["setEnabled(false)"])
        }

        // Apply and reset end a typing in the RGB fields only: an input elsewhere
        // (a macro rename, say) keeps its focus and its text.
        function test_apply_keeps_other_focus() {
            var other = createTemporaryQmlObject("import QtQuick; TextInput { text: \"Macro 1\" }", host)
            other.forceActiveFocus()
            other.selectAll()
            keyClick("N")
            page.pageApply()
            page.pageReset()
            verify(other.activeFocus)
            compare(other.text, "N")
            var field = item("valueInput0")
            typeInto(field, "7")
            verify(!other.activeFocus)
            page.pageApply()
            verify(!field.activeFocus)
            compare(slot(3), [7, 110, 120])
        }

        // Drags in the model area (its coordinates): Esc lies at 22..50 x 29..57,
        // F1 at 52..80 x 29..57, A at 22..50 x 59..87.
        function test_selection_data() {
            return [
                { tag: "two keys", from: [10, 10], to: [60, 40], sel: [true, true, false] },
                { tag: "edges touch", from: [50, 57], to: [51, 58], sel: [true, false, false] },
                { tag: "between keys", from: [51, 0], to: [51, 100], sel: [false, false, false] },
                { tag: "dragged up and left", from: [80, 87], to: [40, 50], sel: [true, true, true] },
            ]
        }
        function test_selection(data) {
            ui_View.defaults = { "color/ledType": [0x33, 63, 4, 0, 0] }
            page.pageReset()
            var area = item("selectMouse")
            var keys = findChild(page, "_model").keys
            keys[2].isSelect = true
            mousePress(area, data.from[0], data.from[1])
            compare(keys[2].isSelect, false)
            mouseMove(area, data.to[0], data.to[1], -1, Qt.LeftButton)
            var rect = item("selectAreaL")
            compare([rect.x, rect.y, rect.width, rect.height],
                    [Math.min(data.from[0], data.to[0]), Math.min(data.from[1], data.to[1]),
                     Math.abs(data.to[0] - data.from[0]), Math.abs(data.to[1] - data.from[1])])
            compare(keys.map(function(k) { return k.inSelectArea }), data.sel)
            mouseRelease(area, data.to[0], data.to[1])
            compare(keys.map(function(k) { return k.isSelect }), data.sel)
            compare([rect.width, rect.height], [0, 0])
        }

        // Without the button held the key under the mouse shows its frame;
        // outside the user-picture mode the area takes no mouse.
        function test_selection_hover() {
            ui_View.defaults = { "color/ledType": [0x33, 63, 4, 0, 0] }
            page.pageReset()
            var area = item("selectMouse")
            var keys = findChild(page, "_model").keys
            mouseMove(area, 60, 40)
            compare(keys.map(function(k) { return k.inSelectArea }), [false, true, false])
            compare(String(item("selectAreaL").color), "#80646e78")
            compare(String(item("selectAreaL").border.color), "#646e78")
            clickMode()
            compare(keys.map(function(k) { return k.inSelectArea }), [false, false, false])
        }

        // Key presses reach the preview through the frame's relay; releases and
        // keys without a matrix position do nothing.
        function test_key_press_reaches_preview() {
            ui_View.ledType = [3, 36, 4, 0, 0]
            page.initUI()
            page.playEffect(true)
            var esc = findChild(page, "_model").getKey[0]
            compare(esc._Alpha, 0)
            root.detectKeyboard(false, 41)
            root.detectKeyboard(true, 99)
            compare(esc._Alpha, 0)
            root.detectKeyboard(true, 41)
            compare(esc._Alpha, Math.round(255 * 4 / 7))
            compare([esc._R, esc._G, esc._B], [10, 20, 30])
        }

        function test_translation() {
            var list = root.globalSetting_stringList.slice()
            while (list.length < 168)
                list.push("")
            for (var i = 1; i < list.length; ++i)
                list[i] = "s" + i
            findChild(root, "_Page_Globalsetting")._StringList = list
            root.translateStrings("000000")
            var texts = function(dd) {
                var out = []
                for (var k = 0; k < dd.mdItems.count; ++k)
                    out.push(dd.mdItems.get(k).textX)
                return out
            }
            compare(texts(item("_effect1")), ["s7", "s160"])
            compare(texts(item("_effect2")), ["s8", "s9", "s10", "s161", "s162"])
            compare(["_fillTool", "_clearTool", "_pickTool", "_undoTool", "_redoTool"].map(function(n) { return findChild(item("_paintTools"), n).text }),
                    ["s163", "s164", "s165", "s166", "s167"])
            compare(texts(item("_effect3")), ["s13", "s14", "s15", "s16", "s17", "s18", "s19", "s20", "s21", "s22", "s23", "s24"])
            var bl = findChild(root, "_Page_BackLighting")
            compare([0, 1, 2, 3].map(function(k) { return findChild(bl, "effect" + k).textX }), ["s88", "s89", "s90", "s91"])
        }
    }
}
