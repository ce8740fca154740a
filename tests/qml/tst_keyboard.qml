import QtQuick
import QtTest
import "../../src/resources/modules/qml/common"
import "../../src/resources/modules/qml/common/A11y.js" as A11y

// Every control does from the keyboard exactly what the same mouse action
// does: each case runs the mouse action and the keys on the same starting
// state and compares what reached the core (ui_View's calls) and the signals.
TestRoot {
    id: mainIten
    property string sourceCHK0: skinFolder + "common/checkbox_0.png"
    property string sourceCHK1: skinFolder + "common/checkbox_1.png"

    Button_2state { id: button; x: 10; y: 10; width: 20; height: 20 }
    Button_2state { id: holder; x: 40; y: 10; width: 20; height: 20; holdsKeys: true }
    Slider { id: slider; x: 10; y: 50 }
    SteeringWheel { id: wheel; x: 10; y: 90 }
    DropdownList {
        id: dd
        x: 300; y: 20; width: 150; height: 21
        mdItems: ListModel {
            ListElement { textX: "ON" }
            ListElement { textX: "OFF" }
            ListElement { textX: "AUTO" }
        }
    }
    ListModel {
        id: slots
        ListElement { clrR: 255; clrG: 0; clrB: 0 }
        ListElement { clrR: 0; clrG: 255; clrB: 0 }
        ListElement { clrR: 0; clrG: 0; clrB: 255 }
    }
    ColorSlotStrip { id: strip; x: 10; y: 180; model: slots }
    ColorPicker { id: picker; x: 10; y: 320 }
    FileList {
        id: files
        x: 500; y: 200; width: 150; height: 100
        mdItems: ListModel {
            ListElement { textX: "one"; textR: "" }
            ListElement { textX: "two"; textR: "" }
        }
    }

    SignalSpy { id: buttonSpy; target: button; signalName: "clicked" }
    SignalSpy { id: holderSpy; target: holder; signalName: "clicked" }
    SignalSpy { id: sliderSpy; target: slider; signalName: "sliderClicked" }
    SignalSpy { id: wheelSpy; target: wheel; signalName: "wheelClicked" }
    SignalSpy { id: ddSpy; target: dd; signalName: "listElementClicked" }
    SignalSpy { id: stripSpy; target: strip; signalName: "btnClick_ColorIndex" }
    SignalSpy { id: filesSpy; target: files; signalName: "listElementClicked" }
    SignalSpy { id: pickerSpy; target: picker; signalName: "rgbSet" }

    TestCase {
        name: "KeyboardLikeMouse"
        when: windowShown

        // What one action left behind: the core's calls and each spy's arguments.
        function outcome(spies) {
            var got = { calls: ui_View.calls.slice() }
            for (var i = 0; i < spies.length; ++i) {
                var s = spies[i], args = []
                for (var k = 0; k < s.count; ++k)
                    args.push(Array.prototype.slice.call(s.signalArguments[k]))
                got[s.signalName] = args
            }
            return got
        }
        function run(setup, spies, action) {
            setup()
            ui_View.reset()
            for (var i = 0; i < spies.length; ++i)
                spies[i].clear()
            action()
            return outcome(spies)
        }
        function keys(item, list) {
            item.forceActiveFocus()
            verify(item.activeFocus)
            for (var i = 0; i < list.length; ++i)
                keyClick(list[i])
        }
        function sameAsMouse(setup, spies, mouse, item, list) {
            var byMouse = run(setup, spies, mouse)
            var byKeys = run(setup, spies, function() { keys(item, list) })
            compare(JSON.stringify(byKeys), JSON.stringify(byMouse))
            return byKeys
        }

        function test_button_data() {
            return [{ tag: "Space", key: Qt.Key_Space }, { tag: "Return", key: Qt.Key_Return },
                    { tag: "Enter", key: Qt.Key_Enter }]
        }
        function test_button(data) {
            var got = sameAsMouse(function() {}, [buttonSpy], function() { mouseClick(button) }, button, [data.key])
            compare(got.calls, ["playMedia_Index(4)"])
            compare(got.clicked.length, 1)
        }

        // The ring shows on the focused control while the keyboard is in use,
        // in the skin's accent; a click's focus shows none.
        function test_focus_ring() {
            var ring = findChild(button, "focusRing")
            button.forceActiveFocus()
            mainIten.keyboardInUse = false
            verify(!ring.visible)
            mainIten.keyboardInUse = true
            verify(ring.visible)
            compare(ring.border.color, mainIten.skinAccent)
            slider.forceActiveFocus()
            verify(!ring.visible)
        }

        // While it holds the keys (STOP during a recording), no key presses it
        // and none moves the focus away.
        function test_button_holding_keys() {
            holder.forceActiveFocus()
            ui_View.reset()
            for (var k of [Qt.Key_Space, Qt.Key_Return, Qt.Key_Tab, Qt.Key_Escape])
                keyClick(k)
            compare(holderSpy.count, 0)
            compare(ui_View.calls, [])
            verify(holder.activeFocus)
        }

        function test_slider_data() {
            return [
                { tag: "up one", from: 3, mouseX: 70, keys: [Qt.Key_Right] },
                { tag: "down one", from: 3, mouseX: 40, keys: [Qt.Key_Left] },
                { tag: "Up is up", from: 3, mouseX: 70, keys: [Qt.Key_Up] },
                // The second Right finds the top: nothing more is sent.
                { tag: "to the top", from: 6, mouseX: 140, keys: [Qt.Key_Right, Qt.Key_Right] },
            ]
        }
        function test_slider(data) {
            var cells = findChild(slider, "cells")
            sameAsMouse(function() { slider.minIndex = 0; slider.setCurIndex(data.from) }, [sliderSpy],
                        function() { mousePress(cells, data.mouseX, 10); mouseRelease(cells, data.mouseX, 10) },
                        slider, data.keys)
        }
        // At an end the arrow has nowhere to go: nothing is sent.
        function test_slider_stops_at_its_ends() {
            slider.minIndex = 1
            slider.setCurIndex(1)
            sliderSpy.clear()
            keys(slider, [Qt.Key_Left, Qt.Key_Down])
            slider.setCurIndex(7)
            keys(slider, [Qt.Key_Right])
            compare(sliderSpy.count, 0)
        }

        function test_wheel_data() {
            return [{ tag: "right", cell: "cell1", key: Qt.Key_Right },
                    { tag: "left", cell: "cell2", key: Qt.Key_Left }]
        }
        function test_wheel(data) {
            sameAsMouse(function() { wheel.setCurIndex(0) }, [wheelSpy],
                        function() { mouseClick(findChild(wheel, data.cell)) }, wheel, [data.key])
            compare(wheelSpy.count, 1)
        }

        // Open, go down to the entry, pick: the same entry as the two clicks,
        // and the focus back on the header.
        function test_dropdown_data() {
            return [{ tag: "Enter", open: Qt.Key_Return, pick: Qt.Key_Return, entry: 2, downs: 2 },
                    { tag: "Down and Space", open: Qt.Key_Down, pick: Qt.Key_Space, entry: 1, downs: 1 }]
        }
        function test_dropdown(data) {
            var setup = function() { dd.setCurIndex(0); dd.isSelect = false }
            var list = [data.open]
            for (var i = 0; i < data.downs; ++i)
                list.push(Qt.Key_Down)
            list.push(data.pick)
            sameAsMouse(setup, [ddSpy], function() {
                mouseClick(findChild(dd, "header"))
                tryCompare(dd, "isSelect", true)
                mouseClick(findChild(dd, "element" + data.entry))
            }, dd, list)
            compare(ddSpy.signalArguments[0][0], data.entry)
            compare(dd.getCurIndex(), data.entry)
            tryCompare(dd, "isSelect", false)
            verify(dd.activeFocus)
        }
        function test_dropdown_escape_closes() {
            dd.setCurIndex(0)
            keys(dd, [Qt.Key_Return])
            tryCompare(dd, "isSelect", true)
            ddSpy.clear()
            keyClick(Qt.Key_Escape)
            tryCompare(dd, "isSelect", false)
            compare(ddSpy.count, 0)
            compare(dd.getCurIndex(), 0)
            verify(dd.activeFocus)
        }

        // A list longer than its rows scrolls: the keyboard's cursor and the
        // current entry at opening are always in sight.
        function test_dropdown_scrolls() {
            var scroller = findChild(dd, "listScroller")
            dd.maxRows = 2
            dd.setCurIndex(0)
            dd.isSelect = false
            scroller.contentY = 0
            compare(findChild(dd, "listArea").height, 2 * dd.height)
            verify(scroller.interactive)
            keys(dd, [Qt.Key_Return, Qt.Key_Down, Qt.Key_Down])
            verify(findChild(dd, "element2").activeFocus)
            compare(scroller.contentY, dd.height - 2)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(scroller.contentY, 0)
            keyClick(Qt.Key_Escape)
            tryCompare(dd, "isSelect", false)
            // Opened by the mouse on the last entry, which a click then picks.
            dd.setCurIndex(2)
            mouseClick(findChild(dd, "header"))
            tryCompare(dd, "isSelect", true)
            compare(scroller.contentY, dd.height - 2)
            ddSpy.clear()
            mouseClick(findChild(dd, "element2"))
            compare(ddSpy.count, 1)
            compare(ddSpy.signalArguments[0][0], 2)
            tryCompare(dd, "isSelect", false)
            dd.maxRows = 0
            verify(!scroller.interactive)
        }

        // Right from the last slot reaches the loop, which a click sets
        // without the slot signal.
        function test_strip_data() {
            return [{ tag: "next slot", from: 0, target: "slot1", key: Qt.Key_Right },
                    { tag: "previous slot", from: 2, target: "slot1", key: Qt.Key_Left },
                    { tag: "to the loop", from: 2, target: "loopBox", key: Qt.Key_Right }]
        }
        function test_strip(data) {
            sameAsMouse(function() { strip.currentIndex = data.from }, [stripSpy],
                        function() { mouseClick(findChild(strip, data.target)) }, strip, [data.key])
        }

        // The colour bar: each key takes the colour of a point, as a press there
        // does; the first arrow starts from an end, later ones from the point last taken.
        function test_colour_bar_data() {
            return [
                { tag: "Home", from: -1, at: 0, keys: [Qt.Key_Home] },
                { tag: "End", from: -1, at: 95, keys: [Qt.Key_End] },
                { tag: "first Right", from: -1, at: 0, keys: [Qt.Key_Right] },
                { tag: "first Left", from: -1, at: 95, keys: [Qt.Key_Left] },
                { tag: "Right from a press", from: 30, at: 33, keys: [Qt.Key_Right] },
                { tag: "Up", from: 30, at: 33, keys: [Qt.Key_Up] },
                { tag: "Down", from: 30, at: 27, keys: [Qt.Key_Down] },
                { tag: "stops at the end", from: 94, at: 95, keys: [Qt.Key_Right] },
            ]
        }
        function test_colour_bar(data) {
            var bar = findChild(picker, "rainbow")
            findChild(picker, "_Palette_IMG").height = 16   // no skin picture here to give it a height
            compare(bar.width, 96)
            var got = sameAsMouse(function() { bar.cursor = data.from }, [pickerSpy],
                                  function() { mousePress(bar, data.at, 3); mouseRelease(bar, data.at, 3) },
                                  bar, data.keys)
            compare(got.rgbSet.length, 1)
            compare(got.rgbSet[0].slice(1), picker.rainbowColor(data.at, 96))
        }
        function test_colour_bar_fine_steps_and_name() {
            var bar = findChild(picker, "rainbow")
            bar.cursor = 16
            bar.forceActiveFocus()
            keyClick(Qt.Key_Right, Qt.ShiftModifier)
            compare(bar.cursor, 17)
            compare(bar.Accessible.role, Accessible.Slider)
            compare(bar.Accessible.description, A11y.colorName(picker._R, picker._G, picker._B, mainIten.globalSetting_stringList))
        }

        function test_file_list() {
            var lv = findChild(files, "lvItems")
            var got = sameAsMouse(function() { lv.currentIndex = 0 }, [filesSpy],
                                  function() { mouseClick(findChild(files, "row1")) }, lv, [Qt.Key_Down])
            compare(got.listElementClicked, [[1]])
            // Space is a click on the current row: it lets the row go, as the mouse does.
            sameAsMouse(function() { lv.currentIndex = 1 }, [filesSpy],
                        function() { mouseClick(findChild(files, "row1")) }, lv, [Qt.Key_Space])
        }

        // A drop-down's list: the arrows only move the cursor; Enter clicks the row under it.
        function test_file_list_with_cursor() {
            var lv = findChild(files, "lvItems")
            files.arrowsClick = false
            var got = sameAsMouse(function() { lv.currentIndex = -1; files.cursor = -1 }, [filesSpy],
                                  function() { mouseClick(findChild(files, "row1")) },
                                  lv, [Qt.Key_Down, Qt.Key_Down, Qt.Key_Return])
            compare(got.listElementClicked, [[1]])
            files.cursor = -1
            keys(lv, [Qt.Key_Down, Qt.Key_Down])
            compare(files.cursor, 1)
            files.arrowsClick = true
        }

        function test_color_names_data() {
            return [
                { tag: "red", rgb: [255, 0, 0], name: "RED, 255 0 0" },
                { tag: "dark red still red", rgb: [120, 10, 0], name: "RED, 120 10 0" },
                { tag: "orange", rgb: [255, 128, 0], name: "ORANGE, 255 128 0" },
                { tag: "yellow", rgb: [252, 252, 0], name: "YELLOW, 252 252 0" },
                { tag: "green", rgb: [0, 255, 0], name: "GREEN, 0 255 0" },
                { tag: "cyan", rgb: [0, 255, 255], name: "CYAN, 0 255 255" },
                { tag: "blue", rgb: [0, 0, 255], name: "BLUE, 0 0 255" },
                { tag: "magenta", rgb: [255, 0, 255], name: "MAGENTA, 255 0 255" },
                { tag: "pink is red", rgb: [255, 0, 80], name: "RED, 255 0 80" },
                { tag: "white", rgb: [255, 255, 255], name: "WHITE, 255 255 255" },
                { tag: "grey", rgb: [128, 128, 128], name: "GREY, 128 128 128" },
                { tag: "black", rgb: [0, 0, 0], name: "BLACK, 0 0 0" },
                { tag: "near black", rgb: [30, 0, 10], name: "BLACK, 30 0 10" },
            ]
        }
        function test_color_names(data) {
            var words = []
            words[A11y.S.red] = "RED"; words[A11y.S.orange] = "ORANGE"; words[A11y.S.yellow] = "YELLOW"
            words[A11y.S.green] = "GREEN"; words[A11y.S.cyan] = "CYAN"; words[A11y.S.blue] = "BLUE"
            words[A11y.S.magenta] = "MAGENTA"; words[A11y.S.white] = "WHITE"; words[A11y.S.black] = "BLACK"
            words[A11y.S.grey] = "GREY"
            compare(A11y.colorName(data.rgb[0], data.rgb[1], data.rgb[2], words), data.name)
        }

        // The nearest key that way by position: along the row, not to a
        // nearer key of the next row; none past the edge.
        function test_neighbour_key_data() {
            return [
                { tag: "right in the row", from: "a", dx: 1, dy: 0, expect: "b" },
                { tag: "left in the row", from: "b", dx: -1, dy: 0, expect: "a" },
                { tag: "down to the key below", from: "a", dx: 0, dy: 1, expect: "q" },
                { tag: "down from a wide key", from: "wide", dx: 0, dy: 1, expect: "under" },
                { tag: "up to the key above", from: "q", dx: 0, dy: -1, expect: "a" },
                { tag: "past the left edge", from: "a", dx: -1, dy: 0, expect: null },
                { tag: "skips a disabled key", from: "b", dx: 1, dy: 0, expect: "wide" },
            ]
        }
        function test_neighbour_key(data) {
            var k = {
                a: { x: 0, y: 0, width: 30, height: 30, visible: true, enabled: true },
                b: { x: 30, y: 0, width: 30, height: 30, visible: true, enabled: true },
                off: { x: 60, y: 0, width: 30, height: 30, visible: true, enabled: false },
                wide: { x: 90, y: 0, width: 90, height: 30, visible: true, enabled: true },
                q: { x: 5, y: 30, width: 30, height: 30, visible: true, enabled: true },
                near: { x: 35, y: 32, width: 30, height: 30, visible: true, enabled: true },
                under: { x: 125, y: 30, width: 30, height: 30, visible: true, enabled: true },
            }
            var keysList = [k.a, k.b, k.off, k.wide, k.q, k.near, k.under]
            var got = A11y.neighbour(keysList, k[data.from], data.dx, data.dy)
            compare(got, data.expect === null ? null : k[data.expect])
        }

        function test_button_names_data() {
            return [
                { tag: "reset", source: "file:modules/img/skin2/common/reset_0.png", word: A11y.S.reset },
                { tag: "minimise", source: "file:modules/img/skin1/list_up/applicationMinimize_0.png",
                  word: A11y.S.minimize },
                { tag: "a picture it does not know", source: "file:modules/img/skin1/common/mask.png", word: -1 },
            ]
        }
        function test_button_names(data) {
            var list = []
            for (var i = 0; i < 200; ++i)
                list.push("w" + i)
            compare(A11y.buttonName(data.source, list), data.word < 0 ? "" : "w" + data.word)
        }
    }
}
