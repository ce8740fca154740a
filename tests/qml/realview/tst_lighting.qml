import QtQuick
import QtTest

Item {
    width: 1000
    height: 600
    Item { id: host; anchors.fill: parent }

    TestCase {
        id: tc
        name: "LightingRoundTrip"
        when: windowShown

        property var root
        property var color
        property var backlight

        function initTestCase() {
            root = Qt.createComponent("qrc:/modules/qml/main.qml").createObject(host)
            verify(root, "main.qml compiled into the program")
            root.visible = true
            root.initUI()
            color = findChild(root, "_Page_Color")
            backlight = findChild(root, "_Page_BackLighting")
        }
        function cleanupTestCase() { root.destroy() }

        function stored() { return ui_View.ui_88H_GetLEDType().map(Number) }
        // Stores a lighting state in the current profile (and sends it), then
        // loads both pages from it.
        function load(t) {
            ui_View.ui_08H_SetLEDType(t[0], t[1], t[2], t[3], t[4], t[5], t[6])
            color.initUI()
            backlight.initUI()
        }

        // Load, then apply with the controls unchanged.
        function test_lighting_round_trip_data() {
            return [
                { tag: "brightness 40 comes back as 36", t: [5, 40, 3, 1, 2, 0xE2, 0x7F], back: [5, 36, 3, 1, 2, 0xE2, 0x7F] },
                { tag: "speed 0 comes back as 7", t: [0, 63, 0, 0, 7, 1, 2], back: [0, 63, 7, 0, 7, 1, 2] },
                { tag: "fastest, left, last effect", t: [0x0B, 0, 1, 1, 6, 0, 0], back: [0x0B, 0, 1, 1, 6, 0, 0] },
            ]
        }
        function test_lighting_round_trip(data) {
            var colours = []
            for (var i = 0; i < 21; ++i)
                colours.push(4 * i + 4)
            ui_View.ui_30H_SetColor(colours)
            load(data.t)
            color.pageApply()
            compare(stored(), data.back)
            compare(ui_View.ui_B0H_GetColor().map(Number), colours)
            compare(ui_View.ui_92H_GetUserPicture(0).length, 512)
        }

        // A profile on user picture 3 stays on it through a profile switch from a
        // profile on WAVE and a save-all: nothing sends WAVE over the picture.
        function test_user_picture_profile_survives_switch_and_save_all() {
            var picture = []
            for (var i = 0; i < 512; ++i)
                picture.push(i % 4 === 0 ? 1 : (i * 7) % 256)
            ui_View.ui_21H_SetCurrentProfile(1)
            ui_View.ui_12H_SetUserPicture(2, 255, picture)
            ui_View.ui_08H_SetLEDType(0x35, 54, 3, 0, 2, 0xE2, 0x7F)
            ui_View.ui_21H_SetCurrentProfile(0)
            load([2, 63, 4, 0, 0, 0xE2, 0x7F])
            compare(color.effectInForce, 2)

            findChild(root, "pfItem").indexChanged_btn(1)
            compare(sim.currentProfile(), 1)
            compare(color.modeIndex, 1)
            compare(color.effectInForce, -1)
            findChild(root, "downItem").btnTotalApplyClicked()
            compare(stored(), [0x35, 54, 3, 0, 2, 0xE2, 0x7F])
            compare(sim.ledType(1), [0x35, 54, 3, 0, 2, 0xE2, 0x7F])
            compare(ui_View.ui_92H_GetUserPicture(2).map(Number), picture)

            findChild(root, "pfItem").indexChanged_btn(0)
            compare(sim.ledType(0)[0], 2)
        }

        // Esc painted red by a click on the real page and applied: the
        // keyboard holds the picture (red 0x3F at Esc's matrix position 0,
        // every other colour 0, the mode bytes as stored) and shows it.
        function test_paint_and_apply_user_picture() {
            var frame = findChild(root, "_fkPage")
            frame.visible = true
            frame.curID = 2
            var modes = []
            for (var i = 0; i < 512; ++i)
                modes.push(i % 4 === 0 ? (i / 4) % 3 : 90)
            ui_View.ui_12H_SetUserPicture(1, 255, modes)
            load([0x34, 54, 3, 1, 2, 0xE2, 0x7F])
            compare(color.pictureInForce, 1)
            mouseClick(findChild(color, "_clearTool"))
            findChild(color, "_Palette").setRGB(0, 255, 0, 0)
            mouseClick(findChild(color, "selectMouse"), 36, 43)
            sim.clearLog()
            mouseClick(findChild(color, "_ColorApply_IMG"))
            tryVerify(function() { return sim.requests(0x08).length === 1 }, 3000)
            compare(sim.requests(0x12), [0, 1, 2, 3].map(function(c) { return "001200010" + c + "0055aa00" }))
            compare(sim.requests(0x30), [])
            compare(sim.requests(0x08), ["00083436030102e27f"])
            // CLEAR ALL blacked out every key; positions without a key keep 90 (22 on the keyboard).
            var planes = sim.userPicture(sim.currentProfile(), 1)
            var getKey = findChild(color, "_model").getKey
            for (var m = 0; m < 128; ++m) {
                var off = getKey[m].swId >= 0 ? 0 : 22
                compare(planes[m], m % 3, "mode byte " + m)
                compare([planes[128 + m], planes[256 + m], planes[384 + m]], m === 0 ? [0x3F, 0, 0] : [off, off, off], "colour " + m)
            }
            compare(sim.errorCount(), 0)
        }

        function test_backlight_round_trip_data() {
            return [
                { tag: "0xE2 0x7F", t: [2, 63, 4, 0, 7, 0xE2, 0x7F] },
                { tag: "speed bits 0", t: [2, 63, 4, 0, 7, 0x03, 0x38] },
            ]
        }
        function test_backlight_round_trip(data) {
            load(data.t)
            backlight.pageApply()
            compare(stored(), data.t)
        }

        // Each page changes its own part; after the save-all both stand in the
        // profile and on the keyboard, in whichever order the pages react.
        function test_save_all_data() {
            return [
                { tag: "lighting page first", order: ["color", "backlight"] },
                { tag: "backlighting page first", order: ["backlight", "color"] },
                { tag: "bottom menu", order: [] },
            ]
        }
        function test_save_all(data) {
            load([1, 63, 4, 0, 0, 0x00, 0x00])
            findChild(color, "_effect3").setCurIndex(9)
            findChild(color, "brightness_Slider").setCurIndex(2)
            findChild(backlight, "effectList").currentIndex = 1
            findChild(backlight, "brightness_Slider").setCurIndex(5)
            findChild(backlight, "speed_Slider").setCurIndex(3)
            if (data.order.length === 0)
                findChild(root, "downItem").btnTotalApplyClicked()
            for (var i = 0; i < data.order.length; ++i)
                (data.order[i] === "color" ? color : backlight).pageApply()
            var expect = [9, 18, 4, 0, 0, 0xA1, 0x05]
            compare(stored(), expect)
            // What the keyboard holds, read back into the profile.
            ui_View.syncLed()
            compare(stored(), expect)
        }
    }
}
