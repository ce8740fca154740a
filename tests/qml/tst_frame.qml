import QtQuick
import QtTest

Item {
    width: 1000
    height: 600
    Item { id: host; anchors.fill: parent }
    SignalSpy { id: blinkSpy; signalName: "visibleChanged" }

    TestCase {
        id: tc
        name: "DevicePageFrame"
        when: windowShown

        property var root
        property var k3

        function item(name) { return findChild(root, name) }
        function setSpeed(ms) { item("_Page_Globalsetting")._AnimationSpeed = ms }

        function init() {
            ui_View.reset()
            ui_Ctl.reset()
            ui_View.maxProfile = 4
            ui_View.currentProfile = 1
            ui_View.hwDef = [1, 128, 0, 0, 1, "ESC", 0, 41]
            ui_View.macroNames = ["Macro. 001.bin", "Macro. 002.bin"]
            ui_View.ledType = [2, 63, 4, 0, 7, 0xE2, 0x7F]
            root = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../../src/resources/modules/qml/main.qml")), host)
            verify(root)
            root.visible = true
            k3 = item("main_K3")
            root.initUI()
            setSpeed(10)
            k3.playOnPowerOn()
            tryCompare(item("_fkPage"), "visible", true)
            tryCompare(item("pfItem"), "x", 1000 - item("pfItem").width - 8)
            // The power-on ends by starting the (empty) frame's slide-in; let it
            // end before a test changes the speed, which would stretch it.
            tryVerify(function() { return !findChild(k3, "pa_X").running })
            setSpeed(800)
            ui_View.reset()
        }

        function test_startup_order() {
            compare(item("pfItem").currentIndex, 1)
            compare(item("fnItem").currentIndex, -1)
            compare(item("_fkPage").curID, -1)
            // The key page built its keyboard from the one key of the hardware definition.
            var keys = findChild(item("_Page_Keydefine"), "_model").getKey
            compare(keys.length, 128)
            compare([keys[0].name, keys[0].keyCode_Default], ["ESC", 41])
            compare(findChild(item("_Page_Color"), "_model").keys.length, 1)
            compare(item("_Page_Color").effectInForce, 2)
            compare(findChild(item("_Page_Macro"), "fl_MacroFile").mdItems.count, 2)
            compare(item("_Page_BackLighting").effectIndex, 2)
            compare(item("_KeyCodeString").matrixTokeycode(0), 41)
            compare(findChild(item("pfItem"), "profileList").count, 4)
        }

        function clickFn(i) { mouseClick(findChild(item("fnItem"), "fnButton" + i)) }

        // Each step clicks a function button; "settle" lets the slides end before the next.
        function test_slides_data() {
            return [
                { tag: "KEY then MACRO during the slide-in", steps: [0, 1], nowCur: 1, nowSliding: false, cur: 1, fn: 1 },
                { tag: "KEY twice", steps: [0, "settle", 0], nowCur: 0, nowSliding: true, cur: -1, fn: -1 },
                { tag: "MACRO during the slide-out to COLOR", steps: [0, "settle", 2, 1], nowCur: 1, nowSliding: true, cur: 1, fn: 1 },
                { tag: "COLOR after KEY", steps: [0, "settle", 2], nowCur: 0, nowSliding: true, cur: 2, fn: 2 },
            ]
        }
        function test_slides(data) {
            var page = item("_fkPage")
            var pa = findChild(k3, "pa_X")
            var back = findChild(k3, "paBack_X")
            // Slides long enough that none ends by itself between two clicks on a
            // busy machine; "settle" and the end run them to completion at once,
            // through the same stop handlers as a slide that ends in time.
            setSpeed(60000)
            var finish = function() {
                for (var n = 0; n < 4 && (pa.running || back.running); ++n)
                    (back.running ? back : pa).complete()
            }
            for (var i = 0; i < data.steps.length; ++i) {
                if (data.steps[i] === "settle") {
                    finish()
                    compare(page.contentX, 0)
                } else {
                    clickFn(data.steps[i])
                }
            }
            compare(page.curID, data.nowCur)
            compare(pa.running || back.running, data.nowSliding)
            finish()
            setSpeed(800)
            compare(page.curID, data.cur)
            compare(item("fnItem").currentIndex, data.fn)
            compare(page.contentX, data.cur >= 0 ? 0 : -1518)
            var icon = findChild(findChild(item("fnItem"), "fnButton0"), "icon")
            verify(icon.source.toString().endsWith(data.fn === 0 ? "_1.png" : "_0.png"))
        }

        // [lighting page loads, backlighting page loads], from the core calls each makes.
        function lightingLoads() {
            var color = ui_View.callsOf("ui_92H_GetUserPicture(0)").length
            return [color, ui_View.callsOf("ui_88H_GetLEDType").length - color]
        }
        // Every restart of the preview sets its frame counter back to 0.
        function markPreview() { findChild(item("_Page_Color"), "_eft_Ctrl").count = 5 }
        function previewRestarted() { return findChild(item("_Page_Color"), "_eft_Ctrl").count === 0 }

        function profileCalls() {
            return ui_View.calls.filter(function(c) {
                return /^(ui_21H|syncLed|loadProfile|saveProfile|resetProfile)/.test(c)
            })
        }
        // entry -1 is a left click on the row; 0..3 are LOAD, SAVE, RESET, CANCEL of its menu.
        function test_profile_actions_data() {
            var sw = function(p) { return ["ui_21H_SetCurrentProfile(" + p + ")", "syncLed()"] }
            return [
                { tag: "left click on another row", row: 2, entry: -1, calls: sw(2), reload: true, cur: 2 },
                { tag: "left click on the current row", row: 1, entry: -1, calls: [], reload: false, cur: 1 },
                { tag: "LOAD current", row: 1, entry: 0, calls: ["loadProfile(1)"].concat(sw(1)), reload: true, cur: 1 },
                { tag: "LOAD other", row: 3, entry: 0, calls: ["loadProfile(3)"], reload: false, cur: 1 },
                { tag: "SAVE current", row: 1, entry: 1, calls: ["saveProfile(1)"], reload: false, cur: 1 },
                { tag: "RESET current", row: 1, entry: 2, calls: ["resetProfile(1)"].concat(sw(1)), reload: true, cur: 1 },
                { tag: "RESET other", row: 0, entry: 2, calls: ["resetProfile(0)"], reload: false, cur: 1 },
                { tag: "CANCEL", row: 0, entry: 3, calls: [], reload: false, cur: 1 },
            ]
        }
        // A longer translation widens the profile menu to the left of the click
        // instead of running its entries past the menu.
        function test_profile_menu_fits_translation() {
            var gs = item("_Page_Globalsetting")
            var strings = gs._StringList.slice()
            strings[84] = "CHARGER LE PROFIL"
            gs._StringList = strings
            item("pfItem").translateStrings()
            var menu = findChild(item("pfItem"), "itLvContextMenu")
            mouseClick(findChild(item("pfItem"), "profileRow0"), 30, 10, Qt.RightButton)
            verify(menu.visible)
            verify(menu.width > 45)
            compare(menu.x + menu.width, 30)
            var label = findChild(menu, "menuEntry0").children[0]
            verify(label.implicitWidth <= menu.width)
            mouseClick(findChild(menu, "menuEntry3"))
            tryCompare(menu, "visible", false)
            gs._StringList = gs.builtInStrings
        }

        // The key page reads the gaming mode once per initUI.
        function keyPageInits() { return ui_View.callsOf("ui_82H_GetKeyboardMode").length }
        function test_profile_actions(data) {
            var pf = item("pfItem")
            var before = keyPageInits()
            markPreview()
            var row = findChild(pf, "profileRow" + data.row)
            if (data.entry < 0) {
                mouseClick(row, 10, 10)
            } else {
                mouseClick(row, 10, 10, Qt.RightButton)
                var menu = findChild(pf, "itLvContextMenu")
                verify(menu.visible)
                compare(menu.profileIndex, data.row)
                mouseClick(findChild(menu, "menuEntry" + data.entry))
                tryCompare(menu, "visible", false)
            }
            compare(profileCalls(), data.calls)
            compare(pf.currentIndex, data.cur)
            var d = data.reload ? 1 : 0
            compare([keyPageInits() - before].concat(lightingLoads()), [d, d, d])
            compare(previewRestarted(), data.reload)
        }

        function test_update_button_data() {
            return [
                { tag: "current firmware", fw: "01.02", changes: 1, visible: false },
                { tag: "older firmware", fw: "01.01", changes: 16, visible: true },
                { tag: "unreadable firmware", fw: "", changes: 16, visible: true },
            ]
        }
        // The button blinks for 16 ticks (15 inversions, then shown for good); "01.02" hides it.
        function test_update_button(data) {
            var pf = item("pfItem")
            var btn = findChild(pf, "update_btn")
            var timer = findChild(pf, "helloTimer")
            btn.visible = true
            timer.interval = 20
            ui_View.fwVersion = data.fw
            blinkSpy.target = btn
            blinkSpy.clear()
            pf.initProfile(3)
            tryCompare(timer, "running", false, 3000)
            compare(blinkSpy.count, data.changes)
            compare(btn.visible, data.visible)
            compare(pf.tim_val, 0)
            compare(findChild(pf, "profileList").count, 3)
        }

        function test_labels_wrap_after_99() {
            var pf = item("pfItem")
            compare([pf.label(0), pf.label(9), pf.label(98), pf.label(99), pf.label(100)],
                    ["P01", "P10", "P99", "P00", "P01"])
        }

        // The preview ticks only while the lighting page is shown, also after a
        // save-all or reset-all made from another page.
        function test_preview_runs_only_while_shown_data() {
            return [
                { tag: "save-all on the key page", page: 0, signal: "btnTotalApplyClicked", runs: false },
                { tag: "reset-all on the macro page", page: 1, signal: "btnTotalResetClicked", runs: false },
                { tag: "save-all on the backlighting page", page: 3, signal: "btnTotalApplyClicked", runs: false },
                { tag: "save-all on the lighting page", page: 2, signal: "btnTotalApplyClicked", runs: true },
            ]
        }
        function test_preview_runs_only_while_shown(data) {
            var ctrl = findChild(item("_Page_Color"), "_eft_Ctrl")
            item("_fkPage").curID = data.page
            compare(ctrl.curTimer.running, data.runs)
            item("downItem")[data.signal]()
            compare([ctrl.curCode, ctrl.curTimer.running], data.runs ? [2, true] : [-1, false])
        }

        // The keyboard's state in the bottom bar, left of its buttons: nothing
        // while connected; a note, translated, while a stored setting waits.
        function test_keyboard_status_data() {
            return [
                { tag: "connected", state: 0, text: "" },
                { tag: "absent", state: 1, text: "NO K3 CONNECTED" },
                { tag: "refused", state: 2, text: "K3 ACCESS DENIED" },
            ]
        }
        function test_keyboard_status(data) {
            var status = item("statusItem")
            var note = findChild(status, "noteText")
            ui_View.keyboardState = data.state
            compare(status.visible, data.text !== "")
            compare(findChild(status, "statusText").text, data.text || "NO K3 CONNECTED")
            verify(!note.visible)
            ui_View.settingKeptInProfile()
            compare(note.visible, data.text !== "")
            compare(note.text, "KEPT IN THE PROFILE, SENT TO THE K3 AT THE NEXT APPLY")
            // Both texts stay clear of the bottom menu's buttons and labels.
            var box = function(it) { var p = it.mapToItem(root, 0, 0); return { x: p.x, w: it.width } }
            var menuItems = findChild(item("downItem"), "_Reset_IMG").parent.children
            for (var i = 0; i < menuItems.length; ++i) {
                var m = box(menuItems[i])
                for (var t of [findChild(status, "statusText"), note]) {
                    var b = box(t)
                    verify(b.x + b.w <= m.x || m.x + m.w <= b.x, t.objectName + " clear of " + menuItems[i])
                }
            }

            var gs = item("_Page_Globalsetting")
            var strings = gs._StringList.slice()
            strings[120] = "KEIN K3"
            strings[122] = "IM PROFIL GESPEICHERT, BEIM NÄCHSTEN ÜBERNEHMEN AN DIE K3 GESENDET"
            gs._StringList = strings
            if (data.state === 1)
                compare(findChild(status, "statusText").text, "KEIN K3")
            compare(note.text, strings[122])
            verify(note.lineCount <= 2)
            gs._StringList = gs.builtInStrings

            // The plug-in clears the status and its note.
            ui_View.keyboardState = 0
            verify(!status.visible)
        }

        function test_lighting_report_reloads_lighting_pages() {
            markPreview()
            root.zzzMorvel()
            compare(lightingLoads(), [1, 1])
            verify(previewRestarted())
            compare(profileCalls(), [])
        }
    }
}
