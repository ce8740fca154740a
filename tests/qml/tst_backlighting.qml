import QtQuick
import QtTest

Item {
    width: 1000
    height: 600
    Item { id: host; anchors.fill: parent }

    TestCase {
        id: tc
        name: "BacklightingPage"
        when: windowShown

        property var root
        property var page

        function item(name) { return findChild(page, name) }
        function init() {
            ui_View.reset()
            ui_Ctl.reset()
            ui_View.hwDef = [1, 128, 0, 0, 1, "Esc", 0, 41]
            root = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../../src/resources/modules/qml/main.qml")), host)
            verify(root)
            root.visible = true
            root.initUI()
            page = findChild(root, "_Page_BackLighting")
        }
        function controls() {
            return [item("effectList").currentIndex, item("brightness_Slider").getCurIndex(),
                    item("speed_Slider").getCurIndex(), item("_PaletteIndex").currentIndex,
                    item("direct_SteeringWheel").getCurIndex()]
        }

        // [effect, brightness level, speed level, slot, wheel] from bl0 and bl1, and
        // the bytes the unchanged controls give back; the lighting page's five
        // values pass through.
        function test_packing_data() {
            return [
                { tag: "0xE2 0x7F", bl: [0xE2, 0x7F], c: [2, 7, 1, 7, 2], back: [0xE2, 0x7F] },
                { tag: "speed bits 0 is level 0, sent as 0", bl: [0x03, 0x38], c: [3, 0, 0, 7, 1], back: [0x03, 0x38] },
                { tag: "bit 7 of bl1 is dropped", bl: [0x41, 0x8C], c: [1, 2, 4, 1, 1], back: [0x41, 0x0C] },
            ]
        }
        function test_packing(data) {
            ui_View.ledType = [5, 36, 3, 1, 2].concat(data.bl)
            page.initUI()
            compare(controls(), data.c)
            ui_View.reset()
            ui_View.ledType = [5, 36, 3, 1, 2, 0, 0]
            page.pageApply()
            compare(ui_View.calls, ["ui_88H_GetLEDType()", "ui_08H_SetLEDType(5,36,3,1,2," + data.back.join(",") + ")"])
        }

        // No stored lighting state reads as zero bytes.
        function test_empty_list() {
            ui_View.ledType = [2, 0, 0, 0, 0, 0xE2, 0x7F]
            page.initUI()
            ui_View.ledType = []
            page.initUI()
            compare(controls(), [0, 0, 0, 0, 1])
            page.pageApply()
            compare(ui_View.ledType, [0, 0, 0, 0, 0, 0, 0])
        }

        // Values of disabled controls are still packed and sent.
        function test_enabled_data() {
            return [
                { tag: "TWINKLING", effect: 0, colour: true, direct: false },
                { tag: "GLIDING", effect: 1, colour: true, direct: false },
                { tag: "FINGER MOVING", effect: 2, colour: true, direct: true },
                { tag: "VERTICAL FLIPPING", effect: 3, colour: false, direct: false },
            ]
        }
        function test_enabled(data) {
            ui_View.ledType = [0, 0, 0, 0, 0, data.effect | 0x20, 0x52]
            page.initUI()
            compare([item("label_2").enabled, item("_PaletteIndex").enabled, item("_direct").enabled],
                    [data.colour, data.colour, data.direct])
            compare(item("_PaletteIndex").opacity, data.colour ? 1 : 0.2)
            verify(item("_speed").enabled && item("_brightness").enabled)
            page.pageApply()
            compare(ui_View.ledType.slice(5), [data.effect | 0x20, 0x52])
        }

        function test_reset_and_clicks() {
            ui_View.colors = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21]
            page.initUI()
            ui_View.reset()
            ui_View.defaults = { "color/ledType": ["2", "63", "4", "0", "7", "224", "60"] }
            findChild(root, "downItem").btnTotalResetClicked()
            compare(controls(), [0, 7, 4, 7, 1])
            compare(item("_PaletteIndex").slotColor(0), [1, 2, 3])
            compare(ui_View.callsOf("ui_08H"), [])
            // A slot click only makes the slot current.
            findChild(root, "_fkPage").visible = true
            findChild(root, "_fkPage").curID = 3
            mouseClick(findChild(item("_PaletteIndex"), "slot4"))
            mouseClick(item("effect1"))
            compare(controls(), [1, 7, 4, 4, 1])
            compare(item("_PaletteIndex").slotColor(4), [13, 14, 15])
        }

        // Shown, the page takes the profile's colours again.
        function test_sync_colour_when_shown() {
            ui_View.colors = new Array(21).fill(9)
            var frame = findChild(root, "_fkPage")
            frame.visible = true
            compare(item("_PaletteIndex").slotColor(6), [255, 255, 255])
            frame.curID = 3
            compare(item("_PaletteIndex").slotColor(6), [9, 9, 9])
        }
    }
}
