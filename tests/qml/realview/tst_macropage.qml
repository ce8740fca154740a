import QtQuick
import QtTest

// The macro page in the real scene, over the real view, the simulated keyboard
// and the real macro store (a copy of the staged program folder).
Item {
    width: 1000
    height: 600
    Item { id: host; anchors.fill: parent }

    TestCase {
        id: tc
        name: "MacroPage"
        when: windowShown

        property var root
        property var page
        readonly property string down: "    [Down]"
        readonly property string up: "      [Up]"
        readonly property string delay: "   [Delay]"

        function item(name) { return findChild(root, name) }
        function pageItem(name) { return findChild(page, name) }
        function macroList() { return pageItem("fl_MacroFile") }
        function stepList() { return pageItem("fl_MacroActions") }
        function steps() { return page.getAllMacroActions() }
        function names() {
            var out = []
            var md = macroList().mdItems
            for (var i = 0; i < md.count; ++i)
                out.push(md.get(i).textX)
            return out
        }
        function rowOf(name) { return names().indexOf(name) }
        function folderNames() {
            var files = ui_View.getMacroIniNames()
            var out = []
            for (var i = 0; i < files.length; ++i)
                out.push(String(files[i]).slice(0, -4))
            return out
        }
        function click(name) { mouseClick(pageItem(name)) }
        function clickRow(list, row, button) {
            list.lvItems.positionViewAtIndex(row, ListView.Contain)
            var r
            tryVerify(function() { r = findChild(list.lvItems, "row" + row); return r }, 1000, "row " + row)
            mouseClick(r, 10, 10, button === undefined ? Qt.LeftButton : button)
        }
        function key(isDown, code) { root.detectKeyboard(isDown, code) }
        function code(name) { return item("_KeyCodeString").strTokeycode(name) }

        // A fresh macro outside the keyboard slots, with these steps, selected.
        function freshMacro(stepTexts) {
            var name = ui_View.createMacroIni()
            verify(String(name).length > 0)
            if (stepTexts)
                verify(ui_View.saveMacroIni(name, stepTexts))
            page.refreshMacroFiles()
            page.refreshMacroActions()
            selectMacro(name)
            return String(name)
        }
        function selectMacro(name) {
            var row = rowOf(name)
            verify(row >= 0, name + " listed")
            if (macroList().lvItems.currentIndex !== row)
                clickRow(macroList(), row)
            compare(page.getCurrentMacroName(), name)
        }
        function pressRelease(n) {
            var list = []
            for (var i = 0; i < n; ++i)
                list.push("A" + (i % 2 ? up : down))
            return list
        }

        function initTestCase() {
            root = Qt.createComponent("qrc:/modules/qml/main.qml").createObject(host)
            verify(root, "main.qml compiled into the program")
            root.visible = true
            root.initUI()
            item("_Page_Globalsetting")._AnimationSpeed = 10
            // Silent clicks: restarting a click sound while the previous one still
            // loads can deadlock inside the media backend (GStreamer, Qt 6.4).
            ui_View.setEnableAudio(false)
            page = item("_Page_Macro")
            item("_fkPage").visible = true
            item("_fkPage").contentX = 0
            shippedMacros = ui_View.getMacroIniNames()
        }
        // Macros made by the tests go again, so other test files see the shipped folder.
        function cleanup() {
            page.isRecordStart = false
            var now = ui_View.getMacroIniNames()
            for (var i = 0; i < now.length; ++i) {
                if (shippedMacros.indexOf(now[i]) < 0)
                    ui_View.deleteMacroIni(String(now[i]).slice(0, -4))
            }
        }
        function cleanupTestCase() {
            ui_View.setEnableAudio(true)
            root.destroy()
        }
        function init() {
            page.scrapbook = ""
            macroList().lvItems.currentIndex = -1
            page.refreshMacroFiles()
            page.refreshMacroActions()
            item("_fkPage").curID = 1
        }
        property var shippedMacros: []

        // Key events arrive from the capture whichever page is shown; nothing is
        // saved until the stop button.
        function test_record_data() {
            return [
                { tag: "letter, macro page shown", shown: 1, events: [[true, 4], [false, 4]],
                  rows: ["A" + down, "A" + up] },
                { tag: "letter, key page shown", shown: 0, events: [[true, 4], [false, 4]],
                  rows: ["A" + down, "A" + up] },
                { tag: "keys without a name are dropped", shown: 1,
                  events: [[true, 0xE1], [true, 3], [true, 5], [false, 3], [false, 5], [false, 0xE1]],
                  rows: ["Left Shift" + down, "B" + down, "B" + up, "Left Shift" + up] },
            ]
        }
        function test_record(data) {
            var name = freshMacro(["C" + down, "C" + up, "C" + down])
            compare(stepList().mdItems.count, 3)
            click("img_record")
            verify(page.isRecordStart)
            compare(stepList().mdItems.count, 0)
            verify(!macroList().enabled)
            verify(!pageItem("img_record").enabled)
            item("_fkPage").curID = data.shown
            for (var i = 0; i < data.events.length; ++i)
                key(data.events[i][0], data.events[i][1])
            compare(steps(), data.rows)
            compare(page.slotBytesUsed, 4 + 2 * data.rows.length)
            compare(ui_View.loadMacroIni(name).length, 3, "nothing saved while recording")
            item("_fkPage").curID = 1
            click("img_stop")
            verify(!page.isRecordStart)
            verify(macroList().enabled)
            compare(ui_View.loadMacroIni(name), data.rows)
        }

        // Capture takes the next key event, press or release; a code without a name leaves the field empty.
        function test_capture_data() {
            return [
                { tag: "named key", code: 0x2C, held: 0x2C, text: "KEY \u3010 Space \u3011" },
                { tag: "release taken too", code: 0x2C, isDown: false, held: 0x2C, text: "KEY \u3010 Space \u3011" },
                { tag: "code without a name", code: 3, held: 0, text: "KEY\u3010 PRESS ANY \u3011" },
            ]
        }
        function test_capture(data) {
            freshMacro([])
            var field = pageItem("keyboardAction")
            click("field")
            verify(field.isSelect)
            key(data.isDown === undefined ? true : data.isDown, data.code)
            verify(!field.isSelect)
            compare(field.tmpKeycodeUSB, data.held)
            compare(field.text, data.text)
            compare(pageItem("btnAddKey").enabled, data.held > 0)
            // Once disarmed, further keys leave it alone.
            key(true, 4)
            compare(field.tmpKeycodeUSB, data.held)
        }

        // Press and release go in front of the selected step, which stays selected.
        function test_key_step_data() {
            var six = ["A" + down, "A" + up, "B" + down, "B" + up, "C" + down, "C" + up]
            return [
                { tag: "no step selected", select: -1, selected: -1,
                  rows: six.concat(["Space" + down, "Space" + up]) },
                { tag: "before step 3", select: 3, selected: 5,
                  rows: six.slice(0, 3).concat(["Space" + down, "Space" + up], six.slice(3)) },
            ]
        }
        function test_key_step(data) {
            var name = freshMacro(["A" + down, "A" + up, "B" + down, "B" + up, "C" + down, "C" + up])
            if (data.select >= 0)
                clickRow(stepList(), data.select)
            click("field")
            key(true, 0x2C)
            click("btnAddKey")
            compare(steps(), data.rows)
            compare(stepList().lvItems.currentIndex, data.selected)
            compare(ui_View.loadMacroIni(name), data.rows)
        }

        // Enter commits: at least 10 ms; the input refuses a keystroke beyond 65535.
        function test_pause_data() {
            return [
                { tag: "5 becomes 10", typed: "5", shown: "10", value: 10 },
                { tag: "empty becomes 10", typed: "", shown: "10", value: 10 },
                { tag: "65535 is the limit", typed: "65535", shown: "65535", value: 65535 },
                { tag: "65536 refused at its last digit", typed: "65536", shown: "6553", value: 6553 },
                { tag: "70000 refused at its last digit", typed: "70000", shown: "7000", value: 7000 },
                { tag: "six digits", typed: "123456", shown: "12345", value: 12345 },
                { tag: "letters refused", typed: "1a2", shown: "12", value: 12 },
            ]
        }
        function test_pause(data) {
            var name = freshMacro(["A" + down, "A" + up])
            var input = pageItem("delayInput")
            mouseClick(input)
            verify(input.activeFocus)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            for (var i = 0; i < data.typed.length; ++i)
                keyClick(data.typed[i])
            keyClick(Qt.Key_Return)
            verify(!input.activeFocus)
            compare(input.text, data.shown)
            compare(pageItem("delaytime").value, data.value)
            // Added in front of the selected step.
            clickRow(stepList(), 1)
            click("btnAddDelay")
            var rows = ["A" + down, data.value + delay, "A" + up]
            compare(steps(), rows)
            compare(stepList().lvItems.currentIndex, 2)
            compare(ui_View.loadMacroIni(name), rows)
        }

        // After a cut the clipboard empties with the first paste; after a copy it stays.
        function test_clipboard_data() {
            return [
                { tag: "cut", button: "btnCutStep", left: ["A" + down, "C" + down], pasted: 1 },
                { tag: "copy", button: "btnCopyStep", left: ["A" + down, "B" + down, "C" + down], pasted: 3 },
            ]
        }
        function test_clipboard(data) {
            var name = freshMacro(["A" + down, "B" + down, "C" + down])
            clickRow(stepList(), 1)
            click(data.button)
            compare(steps(), data.left)
            compare(ui_View.loadMacroIni(name), data.left)
            // Paste into another macro, at its end, as often as the button allows.
            var other = freshMacro(["D" + down])
            var pasted = 0
            for (var i = 0; i < 3 && pageItem("btnPasteStep").enabled; ++i) {
                click("btnPasteStep")
                ++pasted
            }
            compare(pasted, data.pasted)
            var expect = ["D" + down]
            for (var k = 0; k < pasted; ++k)
                expect.push("B" + down)
            compare(steps(), expect)
            compare(ui_View.loadMacroIni(other), expect)
        }

        function test_delete_step() {
            var name = freshMacro(["A" + down, "B" + down, "C" + down])
            clickRow(stepList(), 1)
            click("btnDeleteStep")
            compare(steps(), ["A" + down, "C" + down])
            compare(ui_View.loadMacroIni(name), ["A" + down, "C" + down])
            // The step that moved up is selected; after the last one nothing is.
            compare(stepList().lvItems.currentIndex, 1)
            click("btnDeleteStep")
            compare(stepList().lvItems.currentIndex, -1)
            verify(!pageItem("btnDeleteStep").enabled)
        }

        function test_deselect_macro_empties_steps() {
            var name = freshMacro(["A" + down, "A" + up])
            clickRow(stepList(), 0)
            click("btnCopyStep")
            click("field")
            key(true, 4)
            verify(pageItem("btnPasteStep").enabled)
            verify(pageItem("btnAddKey").enabled)
            clickRow(macroList(), rowOf(name))
            compare(page.getCurrentMacroName(), undefined)
            compare(stepList().mdItems.count, 0)
            verify(!pageItem("slotUsage").visible)
            for (var b of ["btnPasteStep", "btnAddKey", "btnAddDelay", "img_record", "btnCopyStep"])
                verify(!pageItem(b).enabled, b)
            compare(ui_View.loadMacroIni(name), ["A" + down, "A" + up])
        }

        // LOAD replaces the target's file; the shown steps change only when the target is the one shown.
        function test_load_data() {
            return [
                { tag: "into another macro", intoShown: false },
                { tag: "into the shown macro", intoShown: true },
            ]
        }
        function test_load(data) {
            var source = freshMacro(["Z" + down, "Z" + up])
            macroDialogs.answer = programDir + "/exchange.mc"
            ui_View.saveMacroIniToFile(source)
            var other = freshMacro(["B" + down])
            var shown = freshMacro(["A" + down])
            var target = data.intoShown ? shown : other
            clickRow(macroList(), rowOf(target), Qt.RightButton)
            compare(page.getCurrentMacroName(), shown, "a right click leaves the selection")
            mouseClick(pageItem("macroMenuEntry0"))
            compare(ui_View.loadMacroIni(target), ["Z" + down, "Z" + up])
            compare(steps(), data.intoShown ? ["Z" + down, "Z" + up] : ["A" + down])
            macroDialogs.answer = ""
        }

        // The slot figure: 62 press and release steps fill the 128 bytes, 63 do not.
        function test_capacity_data() {
            return [
                { tag: "62 steps fit", steps: 62, used: 128, fits: true },
                { tag: "63 steps do not fit", steps: 63, used: 130, fits: false },
            ]
        }
        function test_capacity(data) {
            freshMacro(pressRelease(data.steps))
            verify(pageItem("slotUsage").visible)
            compare(pageItem("slotUsageText").text, data.used + " / 128")
            var expected = data.fits ? root.globalSetting_color : page.colorOverCapacity
            verify(Qt.colorEqual(pageItem("slotUsageText").color, expected))
            verify(Qt.colorEqual(pageItem("slotUsageBar").color, expected))
            verify(!Qt.colorEqual(root.globalSetting_color, page.colorOverCapacity))
            // Deleting a step brings the long macro back into the slot.
            clickRow(stepList(), 0)
            click("btnDeleteStep")
            compare(page.slotBytesUsed, data.used - 2)
            compare(page.fitsSlot, true)
        }

        function typeRename(row, text) {
            clickRow(macroList(), row, Qt.RightButton)
            mouseClick(pageItem("macroMenuEntry2"))
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
            keyClick(Qt.Key_Return)
            // The list is read again once the edited row is done.
            wait(0)
        }

        // The list shows what the folder holds after a rename; a refused rename keeps the old name and file.
        function test_rename_data() {
            return [
                { tag: "fresh name", newName: "Renamed macro", renamed: true },
                { tag: "existing name", newName: "Macro. 001", renamed: false },
                { tag: "path separator", newName: "a/b", renamed: false },
                { tag: "leading to the parent folder", newName: "../x", renamed: false },
                { tag: "empty", newName: "", renamed: false },
            ]
        }
        function test_rename(data) {
            var name = freshMacro(["A" + down, "A" + up])
            var existing = ui_View.loadMacroIni("Macro. 001")
            typeRename(rowOf(name), data.newName)
            var expectName = data.renamed ? data.newName : name
            verify(rowOf(expectName) >= 0, expectName + " listed")
            compare(names(), folderNames())
            compare(page.getCurrentMacroName(), expectName, "the macro stays selected")
            compare(steps(), ["A" + down, "A" + up])
            compare(ui_View.loadMacroIni(expectName), ["A" + down, "A" + up])
            compare(ui_View.loadMacroIni("Macro. 001"), existing)
        }

        // Renaming another macro than the selected one keeps the selection on the selected one.
        function test_rename_other_keeps_selection() {
            var other = freshMacro([])
            var shown = freshMacro(["B" + down])
            typeRename(rowOf(other), "Another name")
            compare(page.getCurrentMacroName(), shown)
            verify(rowOf("Another name") >= 0)
            compare(steps(), ["B" + down])
        }

        // A macro whose file vanished loses its steps at the next save and leaves the list.
        function test_vanished_file() {
            var name = freshMacro(["A" + down, "A" + up])
            verify(ui_View.deleteMacroIni(name))
            click("btnAddDelay")
            compare(stepList().mdItems.count, 0)
            compare(rowOf(name), -1)
            compare(page.getCurrentMacroName(), undefined)
            verify(!pageItem("btnAddDelay").enabled)
        }

        function entriesFit(menu) {
            verify(menu.width >= 45)
            for (var i = 0; i < 4; ++i) {
                var label = pageItem("macroMenuEntry" + i).children[0]
                verify(label.implicitWidth <= menu.width, label.text + " inside the menu")
            }
        }
        function test_context_menu() {
            freshMacro([])
            var menu = pageItem("itLvContextMenu")
            verify(!menu.visible)
            var selected = macroList().lvItems.currentIndex
            clickRow(macroList(), 2, Qt.RightButton)
            verify(menu.visible)
            compare(menu.x + menu.width, 119)
            entriesFit(menu)
            compare(menu.y, 2 * 20 - macroList().lvItems.contentY + 40)
            tryCompare(menu, "opacity", 1.0)
            compare(macroList().lvItems.currentIndex, selected)
            mouseClick(pageItem("macroMenuEntry3"))
            tryCompare(menu, "visible", false)
            compare(menu.opacity, 0)
        }

        // Longer translations widen the menu to the left instead of running over the list.
        function test_context_menu_fits_translation() {
            var strings = root.globalSetting_stringList.slice()
            strings[85] = "ENREGISTRER SOUS"
            item("_Page_Globalsetting")._StringList = strings
            page.translateStrings()
            clickRow(macroList(), 0, Qt.RightButton)
            var menu = pageItem("itLvContextMenu")
            verify(menu.width > 100)
            compare(menu.x + menu.width, 119)
            entriesFit(menu)
            mouseClick(pageItem("macroMenuEntry3"))
            tryCompare(menu, "visible", false)
            var page0 = item("_Page_Globalsetting")
            page0._StringList = page0.builtInList
            page.translateStrings()
        }

        // Keys that cannot be pressed are chosen by name and added like a captured key.
        function test_key_by_name() {
            var name = freshMacro([])
            var list = pageItem("keyNameList")
            verify(!list.visible)
            click("nameListButton")
            verify(list.visible)
            var md = pageItem("fl_KeyNames").mdItems
            var row = -1
            for (var i = 0; i < md.count; ++i) {
                if (md.get(i).textX === "Volume Up")
                    row = i
            }
            verify(row >= 0, "Volume Up offered")
            clickRow(pageItem("fl_KeyNames"), row)
            verify(!list.visible)
            var field = pageItem("keyboardAction")
            compare(field.tmpKeycodeUSB, code("Volume Up"))
            compare(field.text, "KEY \u3010 Volume Up \u3011")
            click("btnAddKey")
            compare(ui_View.loadMacroIni(name), ["Volume Up" + down, "Volume Up" + up])
            compare(page.slotBytesUsed, 8)

            // The same name a second time, after another key was captured.
            mouseClick(findChild(field, "field"))
            key(true, code("A"))
            compare(field.tmpKeycodeUSB, code("A"))
            click("nameListButton")
            clickRow(pageItem("fl_KeyNames"), row)
            verify(!list.visible)
            compare(field.tmpKeycodeUSB, code("Volume Up"))
        }

        // Only keys a macro step can play are offered: no Fn, which is the
        // keyboard's own layer key; keys that capture never sees are.
        function test_key_by_name_offers_macro_keys() {
            freshMacro([])
            click("nameListButton")
            var md = pageItem("fl_KeyNames").mdItems
            var offered = []
            for (var i = 0; i < md.count; ++i)
                offered.push(md.get(i).textX)
            verify(offered.indexOf("Fn") < 0)
            for (var k = 0; k < offered.length; ++k) {
                var c = code(offered[k])
                verify((c >= 0x04 && c <= 0xA4) || (c >= 0xE0 && c <= 0xE7), offered[k] + " " + c)
                compare(ui_View.macroIncode([offered[k] + down]).length, 6, offered[k])
            }
            for (var n of ["A", "F13", "F24", "Mute", "Intl 1", "Lang 2", "Left Ctrl", "Right Win", "Num ="])
                verify(offered.indexOf(n) >= 0, n)
            page.closeKeyNameList()
        }

        // The list closes when the macro or the page changes.
        function test_key_name_list_closes_data() {
            return [
                { tag: "other macro", change: "macro" },
                { tag: "macro deselected", change: "deselect" },
                { tag: "other page", change: "page" },
            ]
        }
        function test_key_name_list_closes(data) {
            var first = freshMacro([])
            var second = freshMacro([])
            var list = pageItem("keyNameList")
            click("nameListButton")
            verify(list.visible)
            if (data.change === "macro")
                selectMacro(first)
            else if (data.change === "deselect")
                clickRow(macroList(), rowOf(second))
            else
                item("_fkPage").curID = 2
            verify(!list.visible)
            item("_fkPage").curID = 1
            verify(!list.visible)
        }

        // A press on the window-drag area ends a rename and commits the pause input.
        function test_drag_area_ends_edits() {
            var name = freshMacro([])
            var input = pageItem("delayInput")
            mouseClick(input)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick("7")
            var spot = page.mapToItem(root, 40, 330)
            mousePress(root, spot.x, spot.y)
            mouseRelease(root, spot.x, spot.y)
            verify(!input.activeFocus)
            compare(pageItem("delaytime").value, 10)
            compare(input.text, "10")

            clickRow(macroList(), rowOf(name), Qt.RightButton)
            mouseClick(pageItem("macroMenuEntry2"))
            keyClick("Q")
            mousePress(root, spot.x, spot.y)
            mouseRelease(root, spot.x, spot.y)
            wait(0)
            verify(rowOf("Q") >= 0)
            compare(rowOf(name), -1)
            compare(page.getCurrentMacroName(), "Q")
        }
    }
}
