import QtQuick
import QtTest

// Profiles that follow the application in front, in the UI: the switch the
// watcher asks for goes the profile menu's click path, and the rules editor
// opened from the profile menu edits the rules it is given.
Item {
    width: 1000
    height: 600
    Item { id: host; anchors.fill: parent }

    TestCase {
        id: tc
        name: "AutoProfile"
        when: windowShown

        property var root
        property var pf
        property var editor

        function item(name) { return findChild(root, name) }
        function rules() { return ui_View.autoProfileRules.rules }
        function rulesText() {
            return rules().map(function(r) { return r.application + ":" + r.profile }).join(" ")
        }

        function init() {
            ui_View.reset()
            ui_View.maxProfile = 4
            ui_View.currentProfile = 1
            ui_View.hwDef = [1, 128, 0, 0, 1, "ESC", 0, 41]
            root = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../../src/resources/modules/qml/main.qml")), host)
            verify(root)
            root.visible = true
            root.initUI()
            item("_Page_Globalsetting")._AnimationSpeed = 10
            item("main_K3").playOnPowerOn()
            tryCompare(item("_fkPage"), "visible", true)
            pf = item("pfItem")
            editor = item("_Page_AutoProfile")
            ui_View.reset()
            ui_View.autoProfileRules = { "enabled": true, "noMatch": -1,
                                         "rules": [{ "application": "firefox", "profile": 2 },
                                                   { "application": "xterm", "profile": 0 }] }
        }

        function switchCalls() {
            return ui_View.calls.filter(function(c) { return /^(ui_21H|syncLed)/.test(c) })
        }

        function test_autoSelect_data() {
            return [
                { tag: "another profile", profile: 3, calls: ["ui_21H_SetCurrentProfile(3)", "syncLed()"], cur: 3, notice: true },
                { tag: "the profile in force", profile: 1, calls: [], cur: 1, notice: false },
                { tag: "beyond the profiles", profile: 4, calls: [], cur: 1, notice: false },
                { tag: "not a number", profile: "x", calls: [], cur: 1, notice: false },
            ]
        }
        // The watcher's switch: the row becomes current, the pages reload as
        // for a click, and the menu names the application.
        function test_autoSelect(data) {
            pf.autoSelect(data.profile, "firefox")
            compare(switchCalls(), data.calls)
            compare(pf.currentIndex, data.cur)
            var notice = findChild(pf, "autoNotice")
            compare(notice.visible, data.notice)
            if (data.notice)
                verify(notice.text.indexOf("P04") >= 0 && notice.text.indexOf("firefox") >= 0)
        }

        function openEditor() {
            mouseClick(findChild(pf, "profileRow0"), 10, 10, Qt.RightButton)
            var menu = findChild(pf, "itLvContextMenu")
            verify(menu.visible)
            mouseClick(findChild(menu, "menuEntry4"))
            tryCompare(editor, "visible", true)
            compare(findChild(editor, "autoProfileRules").count, 2)
        }

        function test_editor_edits() {
            openEditor()
            // Reorder, step a profile, remove: each written at once.
            mouseClick(findChild(editor, "ruleDown0"))
            compare(rulesText(), "xterm:0 firefox:2")
            mouseClick(findChild(editor, "ruleUp0"))         // the first row cannot go up
            compare(rulesText(), "xterm:0 firefox:2")
            mouseClick(findChild(editor, "ruleProfile1"))
            compare(rulesText(), "xterm:0 firefox:3")
            mouseClick(findChild(editor, "ruleProfile1"))     // P04 wraps to P01 with four profiles
            compare(rulesText(), "xterm:0 firefox:0")
            mouseClick(findChild(editor, "ruleProfile1"), 5, 5, Qt.RightButton)
            compare(rulesText(), "xterm:0 firefox:3")
            mouseClick(findChild(editor, "ruleRemove0"))
            compare(rulesText(), "firefox:3")
            // On/off and the no-match choice: stay, P01 .. P04, stay.
            mouseClick(findChild(editor, "autoProfileEnabled"))
            compare(ui_View.autoProfileRules.enabled, false)
            var noMatch = findChild(editor, "autoProfileNoMatch")
            mouseClick(noMatch)
            compare(ui_View.autoProfileRules.noMatch, 0)
            mouseClick(noMatch, 5, 5, Qt.RightButton)
            mouseClick(noMatch, 5, 5, Qt.RightButton)
            compare(ui_View.autoProfileRules.noMatch, 3)
            mouseClick(findChild(editor, "autoProfileClose"))
            compare(editor.visible, false)
        }

        function test_add_application_in_front_data() {
            return [
                { tag: "a new application", app: "Steam", want: "firefox:2 xterm:0 Steam:1" },
                { tag: "one with a rule, another case", app: "XTERM", want: "firefox:2 xterm:1" },
                { tag: "none in front", app: "", want: "firefox:2 xterm:0" },
            ]
        }
        // After the countdown the class of the window in front gets the
        // profile the menu shows; nothing is asked before the countdown ends.
        function test_add_application_in_front(data) {
            openEditor()
            findChild(editor, "countdownTimer").interval = 30
            ui_View.activeApplication = data.app
            mouseClick(findChild(editor, "autoProfileAdd"))
            compare(editor.countdown, 3)
            compare(ui_View.callsOf("getActiveApplication").length, 0)
            tryCompare(editor, "countdown", 0)
            compare(ui_View.callsOf("getActiveApplication").length, 1)
            if (data.app !== "")
                compare(rulesText(), data.want)
            else
                compare(ui_View.callsOf("setAutoProfileRules").length, 0)
            verify(findChild(editor, "autoProfileAddText").text !== "")
        }
    }
}
