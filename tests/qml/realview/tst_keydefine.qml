import QtQuick
import QtTest

// The key definition page in the whole scene, over the real view and the
// simulated keyboard: what a person's clicks and drags do to the page, the
// profile and the keyboard.
Item {
    width: 1000
    height: 600
    Item { id: host; anchors.fill: parent }

    TestCase {
        id: tc
        name: "KeyDefinePage"
        when: windowShown

        property var root
        property var page
        property var model
        property var defaults: []
        // Macros made for the tests; their names sort before the shipped ones, so
        // they are the first rows of the macro list.
        readonly property string macroA: "A key test"
        readonly property string macroLong: "B too long"
        readonly property string macroGone: "C gone"

        readonly property int esc: 0      // matrix positions of the shipped layout
        readonly property int keyA: 48
        readonly property int keyS: 49
        readonly property int keyD: 50
        readonly property int keyF: 51
        readonly property int fn: 89

        function item(name) { return findChild(root, name) }
        function pageItem(name) { return findChild(page, name) }
        function key(m) { return model.getKey[m] }
        function currentMatrix() { return sim.keyMatrix(sim.currentProfile()) }
        // Waits until the keyboard's state equals `expect`, then compares for the message.
        function settles(read, expect) {
            var want = JSON.stringify(expect)
            tryVerify(function() { return JSON.stringify(read()) === want }, 3000)
            compare(read(), expect)
        }

        function makeMacro(name, steps) {
            if (ui_View.loadMacroIniConfig(name).length === 0)
                ui_View.renameMacroIniFile(ui_View.createMacroIni(), name)
            verify(ui_View.saveMacroIni(name, steps), name)
        }
        function pressRelease(name, count) {
            var steps = []
            for (var i = 0; i < count; ++i)
                steps.push(name + "    [Down]", name + "      [Up]")
            return steps
        }

        function initTestCase() {
            ui_View.syncFW()    // the key-name table the macro encoding uses
            root = Qt.createComponent("qrc:/modules/qml/main.qml").createObject(host)
            verify(root)
            root.visible = true
            root.initUI()
            item("_Page_Globalsetting")._AnimationSpeed = 10
            // The key page shown in place, the bottom menu in the window.
            var frame = item("_fkPage")
            frame.visible = true
            frame.curID = 0
            frame.contentX = 0
            item("downItem").y = 600 - item("downItem").height
            page = item("_Page_Keydefine")
            model = pageItem("_model")
            for (var m = 0; m < model.getKey.length; ++m)
                defaults.push(key(m).keyCode_Default)
            makeMacro(macroA, pressRelease("A", 1))
            makeMacro(macroLong, pressRelease("A", 32))
            ui_View.setMacroIniConfig(macroA, [-1, 3])
        }
        function cleanupTestCase() {
            restoreShippedSlots()
            root.destroy()
        }
        // The shipped macros "Macro. 001" .. "Macro. 008" name slots 0 .. 7; a binding may take one away.
        function restoreShippedSlots() {
            for (var n = 1; n <= 8; ++n)
                ui_View.setMacroIniConfig("Macro. 00" + n, [n - 1, 1])
        }

        // Bindings reach the profile files and count there: each test leaves
        // the profiles it touched at the factory table.
        property int profileAtStart: -1
        function cleanup() {
            page.resetAll()
            if (item("pfItem").currentIndex !== profileAtStart) {
                switchProfile(profileAtStart)
                page.resetAll()
            }
        }
        // As the profile menu does it. The mouse leaves the keys first: the
        // switch blocks the page for a moment, which would leave a key hovered.
        function switchProfile(index) {
            var pf = item("pfItem")
            mouseMove(page, 5, 5)
            pf.indexChanged_btn(index)
            pf.currentIndex = index
            tryVerify(function() { return !item("protectUIItem").isBusy }, 3000)
            page.isGameMode = true      // the switch reads the keyboard's mode again
        }

        function init() {
            profileAtStart = item("pfItem").currentIndex
            restoreShippedSlots()
            ui_View.setMacroIniConfig(macroA, [-1, 3])
            for (var m = 0; m < model.getKey.length; ++m) {
                key(m).keyCode_Default = defaults[m]
                key(m).keyCode = defaults[m]
            }
            model.curKeyMatrix = esc
            page.isGameMode = true
            pageItem("factorysure").visible = false
            page.keyCodeToUI(key(esc).keyCode)
            tryVerify(function() { return !item("protectUIItem").isBusy }, 3000)
            mouseMove(page, 5, 5)   // no key hovered
            sim.clearLog()
        }

        function chooseKind(index) {
            var menu = pageItem("_menu1")
            mouseClick(findChild(menu, "header"))
            tryCompare(menu, "isSelect", true)
            mouseClick(findChild(menu, "element" + index))
            tryCompare(menu, "isSelect", false)
        }
        function clickRow(list, row) {
            mouseClick(findChild(list, "header"))
            tryCompare(list, "isSelect", true)
            mouseClick(findChild(findChild(list, "fileList"), "row" + row))
            tryCompare(list, "isSelect", false)
        }
        function macroRow(name) {
            return Array.prototype.indexOf.call(ui_View.getMacroIniNames(), name + ".bin")
        }

        function test_keyboard_built_from_shipped_layout() {
            compare(model.getKey.length, 128)
            compare([key(keyA).name, key(keyA).keyCode_Default], ["A", 4])
            // Matrix position 89 is drawn but takes no clicks.
            verify(key(fn).visible)
            verify(!key(fn).enabled)
            mouseClick(key(fn))
            compare(model.curKeyMatrix, esc)
            // A position without a key holds a placeholder.
            compare([key(127).matrix, key(127).visible, key(127).keyCode], [-1, false, 0])
        }

        function test_changed_look() {
            var legend = findChild(key(keyA), "legend")
            var frame = findChild(key(keyA), "frame")
            compare([legend.color, frame.visible], [root.globalSetting_color_enable, false])
            key(keyA).keyCode = 5
            compare([legend.color, frame.visible, frame.opacity], [root.globalSetting_color, true, 0.5])
            mouseClick(key(keyA))
            compare(model.curKeyMatrix, keyA)
            compare(frame.opacity, 1.0)
            compare(pageItem("_menu2_0").keyname, "B")
        }

        function test_keyCodeToUI_data() {
            return [
                { tag: "0x0 standard key", code: 0x0004, menu: 0, field: 4, media: -1, macro: -1 },
                { tag: "0x0 no function", code: 0x0000, menu: 0, field: -1, media: -1, macro: -1 },
                { tag: "0x3 listed media code", code: 0x30E2, menu: 1, field: -1, media: 4, macro: -1 },
                { tag: "0x3 last media code", code: 0x322A, menu: 1, field: -1, media: 17, macro: -1 },
                { tag: "0x3 code not in the list", code: 0x3001, menu: 1, field: -1, media: -1, macro: -1 },
                { tag: "0x4 the macro whose file names the slot", code: 0x4302, rememberedName: macroA,
                  menu: 2, field: -1, media: -1, macroName: "Macro. 003" },
                { tag: "0x4 slot no file names: the remembered name", code: 0x430A, rememberedName: macroLong,
                  menu: 2, field: -1, media: -1, macroName: macroLong },
                { tag: "0x4 position stored by an earlier version", code: 0x430A, remembered: 1,
                  menu: 2, field: -1, media: -1, macroName: macroLong },
                { tag: "0x4 position past the list", code: 0x430A, remembered: 999, menu: 2, field: -1, media: -1, macro: -1 },
                { tag: "kind 0x1", code: 0x1004, menu: -1, field: -1, media: -1, macro: -1 },
                { tag: "kind 0xF", code: 0xF0FF, menu: -1, field: -1, media: -1, macro: -1 },
            ]
        }
        function test_keyCodeToUI(data) {
            // Start from another kind, so that stale choices would show.
            page.keyCodeToUI(0x30B5)
            ui_View.setGlobalInt("macroName/" + esc, data.rememberedName)
            ui_View.setGlobalInt("macro/" + esc, data.remembered)
            page.keyCodeToUI(data.code)
            var field = pageItem("_menu2_0"), media = pageItem("_menu2_2"), macros = pageItem("_menu2_4")
            compare(pageItem("_menu1").getCurIndex(), data.menu)
            var macro = data.macroName !== undefined ? macroRow(data.macroName) : data.macro === undefined ? -1 : data.macro
            compare([field.keycodeUSB, media.getCurIndex(), macros.getCurIndex()],
                    [data.field, data.media, macro])
            compare([field.visible, media.visible, macros.visible],
                    [data.menu === 0, data.menu === 1, data.menu === 2])
        }

        // The selected key is Esc; a key is dragged from its centre to a point of the field.
        function test_drag_data() {
            return [
                { tag: "standard key onto the field", src: 48, at: [30, 10], over: true, expect: 4, field: "A" },
                { tag: "onto the field's far corner", src: 48, at: [65, 23], over: true, expect: 4, field: "A" },
                { tag: "default with a high byte", src: 49, srcDefault: 0x30E2, at: [30, 10], over: true, expect: 41, field: "Esc" },
                { tag: "released beside the field", src: 48, at: [66, 10], over: false, expect: 41, field: "Esc" },
                { tag: "field hidden: MEDIA chosen", src: 48, kind: 1, at: [30, 10], over: false, expect: 41 },
                { tag: "gaming mode off", src: 48, gaming: false, at: [30, 10], over: true, expect: 4, field: "A" },
            ]
        }
        function test_drag(data) {
            if (data.srcDefault !== undefined)
                key(data.src).keyCode_Default = data.srcDefault
            if (data.kind !== undefined)
                chooseKind(data.kind)
            if (data.gaming === false)
                page.isGameMode = false
            var src = key(data.src)
            var field = pageItem("_menu2_0")
            mousePress(src, src.width / 2, src.height / 2)
            var p = field.mapToItem(src, data.at[0], data.at[1])
            mouseMove(src, src.width / 2 + 5, src.height / 2 + 5, -1, Qt.LeftButton)
            mouseMove(src, p.x, p.y, -1, Qt.LeftButton)
            compare(field.isIn, data.over)
            compare(findChild(src, "movingCopy").opacity, data.over ? 0.5 : 1.0)
            verify(model.z > pageItem("keyDefineMenuItem").z)
            mouseRelease(src, p.x, p.y)
            compare(field.isIn, false)
            compare(key(esc).keyCode, data.expect)
            compare(model.curKeyMatrix, esc)
            if (data.field !== undefined)
                compare(field.keyname, data.field)
        }

        function test_clear_field() {
            key(esc).keyCode = 5
            page.keyCodeToUI(5)
            var field = pageItem("_menu2_0")
            mouseClick(field)
            compare([key(esc).keyCode, field.keycodeUSB], [0, -1])
            compare(findChild(field, "keyText").text, "\u2573")    // hovered: the cancel mark
        }

        function test_media_choose_and_deselect() {
            var media = pageItem("_menu2_2")
            chooseKind(1)
            compare(key(esc).keyCode, 41)               // choosing a kind changes no code
            clickRow(media, 4)
            compare(key(esc).keyCode, 0x30E2)
            compare(findChild(media, "headerText").text, "MUTE")
            clickRow(media, 4)                          // the chosen entry again: deselected
            compare(media.getCurIndex(), -1)
            compare(key(esc).keyCode, 0x30E2)
            compare(findChild(media, "headerText").text, "\u3010 " + root.globalSetting_stringList[1] + " \u3011")
            clickRow(media, 0)
            compare(key(esc).keyCode, 0x30B5)
        }

        // others: [matrix, code] of other keys; own: the selected key's code before
        // the binding; index: the macro's slot in its file before.
        function test_bind_macro_data() {
            var eight = []
            for (var t = 0; t < 8; ++t)
                eight.push([16 + t, 0x4000 | (t % 4) << 8 | t])
            return [
                { tag: "no slot taken", others: [], own: 41, slot: 0 },
                { tag: "the macro's own slot", index: 5, others: [[16, 0x4000]], own: 41, slot: 5 },
                { tag: "own slot played by its keys", index: 5, others: eight, own: 41, slot: 5 },
                { tag: "lowest free slot", others: [[16, 0x4000], [17, 0x4F02]], own: 41, slot: 1 },
                { tag: "own slot 3 taken, 0-2 by others: slot 4",
                  others: [[16, 0x4100], [17, 0x4001], [18, 0x4202]], own: 0x4103, slot: 4 },
                { tag: "eight taken, any repeat: notice", others: eight, own: 41, slot: -1, shown: "" },
                // The key keeps slot 7, whose file names "Macro. 008".
                { tag: "seven taken and the own one: notice", others: eight.slice(0, 7), own: 0x4107, slot: -1,
                  shown: "Macro. 008" },
            ]
        }
        function test_bind_macro(data) {
            for (var i = 0; i < data.others.length; ++i)
                key(data.others[i][0]).keyCode = data.others[i][1]
            key(esc).keyCode = data.own
            if (data.index !== undefined) {
                // The macro is the only one whose file names the slot.
                ui_View.setMacroIniConfig("Macro. 00" + (data.index + 1), [-1, 1])
                ui_View.setMacroIniConfig(macroA, [data.index, 3])
            }
            ui_View.setGlobalInt("macroName/" + esc, "")
            sim.setMacro(Math.max(0, data.slot), [])
            var macros = pageItem("_menu2_4")
            chooseKind(2)
            clickRow(macros, macroRow(macroA))
            var notice = pageItem("factorysure")
            if (data.slot < 0) {
                verify(notice.visible)
                compare(key(esc).keyCode, data.own)
                compare(macros.getCurIndex(), macroRow(data.shown))   // the macro the key still plays
                compare(sim.requests(0x10), [])
                mouseClick(pageItem("factorysureButton"))
                verify(!notice.visible)
                return
            }
            verify(!notice.visible)
            // repeat 3 of the macro's configuration goes into bits 8-11
            compare(key(esc).keyCode, 0x4300 | data.slot)
            compare(macros.getCurIndex(), macroRow(macroA))
            compare(String(ui_View.getGlobalData("macroName/" + esc)), macroA)
            // The macro lives in the slot its key plays, so every later edit reaches it.
            compare(ui_View.loadMacroIniConfig(macroA), [data.slot, 3])
            var expect = [0x00, 0x01, 0x01, 0x04, 0x81, 0x04, 0x00, 0x00]
            for (var z = expect.length; z < 128; ++z)
                expect.push(0)
            settles(function() { return sim.macro(data.slot) }, expect)
            compare(sim.errorCount(), 0)
        }

        // What a keyboard slot holds: `stream` at its start, zeros after.
        function slotWith(stream) {
            var out = stream.slice()
            while (out.length < 128)
                out.push(0)
            return out
        }
        function bindTo(matrix, name) {
            mouseClick(key(matrix))
            compare(model.curKeyMatrix, matrix)
            chooseKind(2)
            clickRow(pageItem("_menu2_4"), macroRow(name))
            compare(kindOf(key(matrix).keyCode), 4, name + " bound")
            return key(matrix).keyCode & 0xFF
        }
        function kindOf(code) { return (code >> 12) & 0xF }

        // Every later change of a bound macro reaches the slot its key plays:
        // an edit on the macro page, a new recording, an import (LOAD).
        function test_bound_macro_changes_reach_slot_data() {
            return [
                // "Macro. 001" named slot 0 before: it lets go of it.
                { tag: "macro without a slot", name: macroA, slot: 0, displaced: "Macro. 001" },
                { tag: "macro with its own slot", name: "Macro. 003", slot: 2 },
            ]
        }
        function test_bound_macro_changes_reach_slot(data) {
            var A = 0x04, B = 0x05, C = 0x06
            var down = "    [Down]", up = "      [Up]"
            var steps = ui_View.loadMacroIni(data.name)
            compare(bindTo(keyD, data.name), data.slot)
            page.apply()
            if (data.displaced !== undefined) {
                // Editing the macro that named the slot before leaves the key's macro alone.
                var bound = sim.macro(data.slot)
                var displacedSteps = ui_View.loadMacroIni(data.displaced)
                verify(ui_View.saveMacroIni(data.displaced, ["C" + down, "C" + up]))
                wait(100)
                compare(sim.macro(data.slot), bound)
                verify(ui_View.saveMacroIni(data.displaced, displacedSteps))
            }

            var macroPage = item("_Page_Macro")
            macroPage.refreshMacroFiles()
            var list = findChild(macroPage, "fl_MacroFile")
            list.lvItems.currentIndex = macroRow(data.name)
            macroPage.refreshMacroActions()
            compare(macroPage.getCurrentMacroName(), data.name)
            // A pause added on the macro page.
            macroPage.addDelayStep()
            settles(function() { return sim.macro(data.slot) },
                    slotWith([0x00, 0x01].concat(ui_View.macroIncode(ui_View.loadMacroIni(data.name)).slice(2, -2), [0x00, 0x00])))
            verify(ui_View.loadMacroIni(data.name).length === steps.length + 1)
            // Recorded again: B pressed and released.
            macroPage.startRecording()
            root.detectKeyboard(true, B)
            root.detectKeyboard(false, B)
            macroPage.stopRecording()
            settles(function() { return sim.macro(data.slot) }, slotWith([0x00, 0x01, 0x01, B, 0x81, B, 0x00, 0x00]))
            // Imported from a file exported from another macro, which names a slot of its own.
            makeMacro(macroGone, ["C" + down, "C" + up])
            ui_View.setMacroIniConfig(macroGone, [6, 1])
            macroDialogs.answer = programDir + "/exchange.mc"
            ui_View.saveMacroIniToFile(macroGone)
            ui_View.loadMacroIniFromFile(data.name)
            macroDialogs.answer = ""
            settles(function() { return sim.macro(data.slot) }, slotWith([0x00, 0x01, 0x01, C, 0x81, C, 0x00, 0x00]))
            compare(Number(ui_View.loadMacroIniConfig(data.name)[0]), data.slot)
            // What the key plays is what the macro page shows.
            compare(macroPage.getCurrentMacroName(), data.name)
            verify(ui_View.deleteMacroIni(macroGone))
            verify(ui_View.saveMacroIni(data.name, steps))
            list.lvItems.currentIndex = -1
            page.resetAll()
        }

        // Slots belong to the keyboard: a binding in one profile leaves the
        // slots that keys of another profile play alone.
        function test_bind_in_other_profile_keeps_slot() {
            var pf = item("pfItem")
            var first = pf.currentIndex
            var other = first === 0 ? 1 : 0
            compare(bindTo(keyD, "Macro. 001"), 0)
            page.apply()
            var slot0 = sim.macro(0)
            switchProfile(other)
            compare(kindOf(key(keyD).keyCode), 0, "the other profile binds no macro")
            // A macro without a slot takes the lowest slot no key of any profile plays.
            compare(bindTo(keyF, macroA), 1)
            compare(ui_View.loadMacroIniConfig(macroA), [1, 3])
            compare(sim.macro(0), slot0)
            page.resetAll()
            switchProfile(first)
            compare(key(keyD).keyCode, 0x4100)
        }

        // A rename or a new macro moves rows in the list; the key still shows its macro.
        function test_rename_keeps_macro_name() {
            var bound = "B0 bound"
            makeMacro(bound, pressRelease("B", 1))
            ui_View.setMacroIniConfig(bound, [-1, 1])
            page.refreshMacroFiles()
            bindTo(keyD, bound)
            var macros = pageItem("_menu2_4")
            var renamed = "Y renamed"
            ui_View.renameMacroIniFile(bound, renamed)
            var added = ui_View.createMacroIni()
            ui_View.renameMacroIniFile(added, "0 added")
            // Opening the list reads the folder again.
            mouseClick(findChild(macros, "header"))
            tryCompare(macros, "isSelect", true)
            compare(macros.mdItems.get(macros.getCurIndex()).textX, renamed)
            mouseClick(findChild(macros, "header"))
            tryCompare(macros, "isSelect", false)
            page.keyCodeToUI(key(keyD).keyCode)
            compare(macros.mdItems.get(macros.getCurIndex()).textX, renamed)
            compare(findChild(macros, "headerText").text, renamed)
            verify(ui_View.deleteMacroIni("0 added"))
            verify(ui_View.deleteMacroIni(renamed))
            page.refreshMacroFiles()
        }

        // The keyboard gives 61 and 76 the codes of 60 and 75: either half
        // selects the key as one, and a code goes to both halves.
        function test_split_keys_data() {
            return [
                { tag: "space bar, right half", click: 61, primary: 60 },
                { tag: "space bar, left half", click: 60, primary: 60 },
                { tag: "left Shift, right half", click: 76, primary: 75 },
            ]
        }
        function test_split_keys(data) {
            var twin = data.primary === 60 ? 61 : 76
            mouseClick(key(data.click))
            compare(model.curKeyMatrix, data.primary)
            verify(key(data.primary).isSelect && key(twin).isSelect)
            chooseKind(1)
            clickRow(pageItem("_menu2_2"), 4)
            compare([key(data.primary).keyCode, key(twin).keyCode], [0x30E2, 0x30E2])
            compare([key(data.primary).isDefault, key(twin).isDefault], [false, false])
            page.apply()
            settles(currentMatrix, expectedMatrix())
            compare(ui_View.getKeydefine(twin).map(Number), [0xE2, 0x30])
            // A profile that stores another code for the second half shows what the keyboard plays.
            ui_View.ui_0C0DH_SetKeyMatrix(keyMatrixWith(twin, 0x0005))
            page.initUI()
            compare(key(twin).keyCode, 0x30E2)
            mouseClick(pageItem("_Reset_IMG"))
            compare([key(data.primary).keyCode, key(twin).keyCode],
                    [key(data.primary).keyCode_Default, key(twin).keyCode_Default])
            settles(currentMatrix, expectedMatrix())
        }
        function keyMatrixWith(matrix, code) {
            var list = page.keyMatrixList()
            list[2 * matrix] = code & 0xFF
            list[2 * matrix + 1] = code >> 8
            return list
        }

        // A file deleted while the list was open: an empty macro, no repeat bits.
        function test_bind_vanished_macro() {
            makeMacro(macroGone, pressRelease("B", 2))
            ui_View.setMacroIniConfig(macroGone, [-1, 2])
            var macros = pageItem("_menu2_4")
            chooseKind(2)
            mouseClick(findChild(macros, "header"))
            tryCompare(macros, "isSelect", true)
            var row = macroRow(macroGone)
            verify(ui_View.deleteMacroIni(macroGone))
            sim.setMacro(0, [9, 9, 9])
            mouseClick(findChild(findChild(macros, "fileList"), "row" + row))
            compare(key(esc).keyCode, 0x4000)
            tryVerify(function() { return sim.macro(0)[0] === 0 })
            compare(sim.macro(0).slice(0, 5), [0x00, 0x01, 0x00, 0x00, 0x00])
        }

        // A macro longer than a slot is not sent; the key must not point at the slot's old content.
        function test_bind_too_long_macro() {
            var warnings = macroDialogs.warnings
            key(esc).keyCode = 0x30E2
            chooseKind(2)
            clickRow(pageItem("_menu2_4"), macroRow(macroLong))
            compare(macroDialogs.warnings, warnings + 1)
            compare(key(esc).keyCode, 0x30E2)
            compare(pageItem("_menu2_4").getCurIndex(), -1)
            compare(sim.requests(0x10), [])
        }

        function expectedMatrix() {
            var out = []
            for (var m = 0; m < 128; ++m)
                out.push(key(m).keyCode & 0xFF, key(m).keyCode >> 8)
            // The keyboard's second contacts of the space bar and left Shift.
            out[122] = out[120]; out[123] = out[121]
            out[152] = out[150]; out[153] = out[151]
            return out
        }
        // Low byte, then high byte, per matrix position, as the keyboard receives it.
        function test_apply_layout() {
            key(keyA).keyCode = 0x0005
            key(esc).keyCode = 0x30E2
            key(16).keyCode = 0x4203
            model.setCode(60, 0x0004)
            var expect = expectedMatrix()
            compare([expect[0], expect[1], expect[32], expect[33], expect[96], expect[97]],
                    [0xE2, 0x30, 0x03, 0x42, 0x05, 0x00])
            mouseClick(pageItem("_Apply_IMG"))
            verify(item("protectUIItem").isBusy)
            settles(currentMatrix, expect)
            compare(sim.requests(0x0C), ["000c00000000" + "55aa00"])
            compare(sim.requests(0x0D), ["000d00000000" + "55aa00"])
            compare(ui_View.getKeydefine(16).map(Number), [0x03, 0x42])
            compare(ui_View.getKeydefine(61).map(Number), [0x04, 0x00])   // the halves of the space bar
        }

        function test_reset_data() {
            return [
                { tag: "reset button: the selected key", button: "page" },
                { tag: "bottom menu: every key", button: "all" },
            ]
        }
        function test_reset(data) {
            key(esc).keyCode = 0x30E2
            key(keyA).keyCode = 0x0005
            page.keyCodeToUI(0x30E2)
            page.apply()
            tryVerify(function() { return currentMatrix()[0] === 0xE2 })
            if (data.button === "page")
                mouseClick(pageItem("_Reset_IMG"))
            else
                mouseClick(findChild(item("downItem"), "_Reset_IMG"))
            compare(key(esc).keyCode, 41)
            compare(key(keyA).keyCode, data.button === "page" ? 5 : 4)
            compare([pageItem("_menu1").getCurIndex(), pageItem("_menu2_0").keyname], [0, "Esc"])
            settles(currentMatrix, expectedMatrix())
        }

        function test_apply_all() {
            key(keyA).keyCode = 0x0006
            item("downItem").btnTotalApplyClicked()
            settles(currentMatrix, expectedMatrix())
        }

        // Gaming mode is byte 1 of the keyboard options (82H) and switched with 02H.
        function test_gaming_mode() {
            sim.setOptions(0, 7, 9)
            page.initUI()
            compare(sim.requests(0x82).length, 1)
            verify(!page.isGameMode)
            var block = pageItem("keyDefineMenuItem")
            compare([block.enabled, block.opacity], [false, 0.2])
            // The menus, reset and apply ignore clicks...
            mouseClick(findChild(pageItem("_menu1"), "header"))
            wait(50)
            verify(!pageItem("_menu1").isSelect)
            mouseClick(pageItem("_Apply_IMG"))
            mouseClick(pageItem("_Reset_IMG"))
            mouseClick(pageItem("_menu2_0"))
            compare(sim.requests(0x0C), [])
            // ...keys can still be selected and shown.
            key(keyA).keyCode = 0x0005
            mouseClick(key(keyA))
            compare([model.curKeyMatrix, pageItem("_menu2_0").keyname], [keyA, "B"])

            var box = pageItem("_GamingMode_CHK")
            mouseClick(box)
            verify(page.isGameMode)
            compare([block.enabled, block.opacity], [true, 1.0])
            settles(sim.options, [1, 7, 9])
            compare(sim.requests(0x02), ["000201070900" + "55aa00"])
            mouseClick(box, box.width - 2, 2)   // the label is part of the box
            verify(!page.isGameMode)
            settles(sim.options, [0, 7, 9])
            sim.setOptions(1, 7, 9)
            page.initUI()
            verify(page.isGameMode)
        }

        // A profile switch reloads every code from the new profile and drops unapplied changes.
        function test_profile_switch_reloads() {
            var pf = item("pfItem")
            var first = pf.currentIndex
            var other = first === 0 ? 1 : 0
            key(keyA).keyCode = 0x0005
            page.apply()
            key(keyS).keyCode = 0x0007      // not applied
            pf.indexChanged_btn(other)
            pf.currentIndex = other
            compare([key(keyA).keyCode, key(keyS).keyCode], [4, 22])
            pf.indexChanged_btn(first)
            pf.currentIndex = first
            compare([key(keyA).keyCode, key(keyS).keyCode], [5, 22])
            page.resetAll()
        }

        function test_translation() {
            var gs = item("_Page_Globalsetting")
            var langs = findChild(gs, "_language").mdItems
            var english = -1, chinese = -1
            for (var i = 0; i < langs.count; ++i) {
                if (langs.get(i).code === "031000") english = i
                if (langs.get(i).code === "025044") chinese = i
            }
            verify(english >= 0 && chinese >= 0)
            gs.setLanguage(chinese)
            var s = root.globalSetting_stringList
            var kinds = pageItem("_menu1").mdItems
            compare([kinds.get(0).textX, kinds.get(1).textX, kinds.get(2).textX], [s[46], s[48], s[50]])
            var media = pageItem("_menu2_2").mdItems
            compare(media.count, 18)
            for (var m = 0; m < 18; ++m)
                compare(media.get(m).textX, s[56 + m])
            compare(media.get(4).textX, "静音")
            gs.setLanguage(english)
            compare(media.get(4).textX, "MUTE")
        }

        // A broken hardware definition builds what it can and keeps the matrix size.
        function test_malformed_layout() {
            model.initUI([5, 128,
                          0, 0, 1, "X", 300, 4,        // outside the matrix
                          30, 0, 1, "Y", "bad", 5,     // no number
                          60, 0, 1, "Z", 7, 6])        // count 5, three keys present
            compare(model.getKey.length, 128)
            compare([key(7).name, key(7).keyCode], ["Z", 6])
            compare(key(0).matrix, -1)
            page.initUI(true, ui_View.loadHWDef())
            compare(key(keyA).name, "A")
        }
    }
}
