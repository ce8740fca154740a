import QtQuick
import QtTest

// Every text of the real scene fits its place in every shipped language at both
// text sizes: a text either fits, or shrinks or elides inside its own width as its
// item says; it never runs past its own width, out of a frame it is drawn in
// (an image, a rectangle or a clipping area that it overlaps) or into another text.
Item {
    width: 1000
    height: 600
    Item { id: host; anchors.fill: parent }

    TestCase {
        id: tc
        name: "TextFit"
        when: windowShown

        property var root
        property var settings
        function item(name) { return findChild(root, name) }

        function initTestCase() {
            root = Qt.createComponent("qrc:/modules/qml/main.qml").createObject(host)
            verify(root, "main.qml compiled into the program")
            root.visible = true
            root.initUI()
            settings = item("_Page_Globalsetting")
            settings._AnimationSpeed = 10
            ui_View.setEnableAudio(false)
            root.run()
            tryVerify(function() { return item("_fkPage").visible }, 5000, "opening animation done")
        }
        function cleanupTestCase() { root.destroy() }

        // ------------------------------------------------------------ the walk

        function isText(o) {
            return o.paintedWidth !== undefined && o.elide !== undefined && o.fontSizeMode !== undefined
        }
        function isFrame(o) {
            var image = ("sourceSize" in o) && ("fillMode" in o)
            var rectangle = ("border" in o) && ("radius" in o)
            return image || rectangle || o.clip === true
        }
        function sceneRect(o, x, y, w, h) {
            var p = o.mapToItem(null, x, y)
            return { x: p.x, y: p.y, w: w, h: h }
        }
        function intersect(a, b) {
            var x = Math.max(a.x, b.x), y = Math.max(a.y, b.y)
            var r = Math.min(a.x + a.w, b.x + b.w), btm = Math.min(a.y + a.h, b.y + b.h)
            return { x: x, y: y, w: r - x, h: btm - y }
        }
        function place(o) {
            var names = []
            for (var p = o; p && names.length < 4; p = p.parent) {
                if (p.objectName)
                    names.push(p.objectName)
            }
            return names.join(" < ") || "?"
        }
        function describe(o) { return "\"" + o.text + "\" (in " + place(o.parent) + ")" }
        // The part of a text's box that its glyphs take, by its alignment.
        function paintedRect(t) {
            var pw = t.paintedWidth, ph = t.paintedHeight
            var px = 0, py = 0
            if (t.horizontalAlignment === Text.AlignRight)
                px = t.width - pw
            else if (t.horizontalAlignment === Text.AlignHCenter)
                px = (t.width - pw) / 2
            if (t.verticalAlignment === Text.AlignBottom)
                py = t.height - ph
            else if (t.verticalAlignment === Text.AlignVCenter)
                py = (t.height - ph) / 2
            return sceneRect(t, px, py, pw, ph)
        }

        // Visible texts under `o`, each with its painted rectangle cut to the clipping
        // areas above it, and the frames it lies in.
        function collect(o, clipRect, frames, out) {
            if (!o || !o.visible || o.opacity <= 0.01)
                return
            var mine = sceneRect(o, 0, 0, o.width, o.height)
            if (o.clip)
                clipRect = intersect(clipRect, mine)
            if (clipRect.w <= 0 || clipRect.h <= 0)
                return
            if (isText(o) && String(o.text).trim() !== "") {
                var r = paintedRect(o)
                var shown = intersect(r, clipRect)
                if (shown.w > 0 && shown.h > 0)
                    out.push({ item: o, rect: r, shown: shown, frames: frames.slice() })
            }
            var inner = frames
            if (isFrame(o) && o.width > 0 && o.height > 0)
                inner = frames.concat([{ item: o, rect: mine }])
            for (var i = 0; i < o.children.length; ++i)
                collect(o.children[i], clipRect, inner, out)
        }

        function problems(texts, checkOverlap) {
            var found = []
            for (var i = 0; i < texts.length; ++i) {
                var t = texts[i], o = t.item
                if (o.paintedWidth > o.width + 1)
                    found.push(describe(o) + " is " + Math.ceil(o.paintedWidth) + " px wide in "
                               + Math.floor(o.width) + " px")
                if (o.wrapMode !== Text.NoWrap && o.paintedHeight > o.height + 1)
                    found.push(describe(o) + " takes " + Math.ceil(o.paintedHeight) + " px of height in "
                               + Math.floor(o.height) + " px")
                for (var f = 0; f < t.frames.length; ++f) {
                    var fr = t.frames[f].rect, cut = intersect(t.rect, fr)
                    var overlaps = cut.w > 0 && cut.h > 0
                    if (overlaps && (t.rect.x < fr.x - 1 || t.rect.x + t.rect.w > fr.x + fr.w + 1))
                        found.push(describe(o) + " runs out of the frame " + place(t.frames[f].item) + " by "
                                   + Math.ceil(Math.max(fr.x - t.rect.x, t.rect.x + t.rect.w - fr.x - fr.w)) + " px")
                }
                if (!checkOverlap)
                    continue
                for (var k = i + 1; k < texts.length; ++k) {
                    var u = texts[k]
                    var both = intersect(t.shown, u.shown)
                    var same = t.item.text === u.item.text && Math.abs(t.rect.x - u.rect.x) < 1
                               && Math.abs(t.rect.y - u.rect.y) < 1
                    if (both.w > 2 && both.h > 2 && !same)
                        found.push(describe(o) + " runs into " + describe(u.item))
                }
            }
            return found
        }

        // The drop-down lists shown under `o`.
        function lists(o, out) {
            if (!o || !o.visible || o.opacity <= 0.01)
                return out
            if (typeof o.showList === "function" && typeof o.closeList === "function" && ("isSelect" in o))
                out.push(o)
            for (var i = 0; i < o.children.length; ++i)
                lists(o.children[i], out)
            return out
        }

        function check(where, region, checkOverlap, failures) {
            var texts = []
            collect(region, { x: 0, y: 0, w: root.width, h: root.height }, [], texts)
            verify(texts.length > 0, where + ": no texts")
            var found = problems(texts, checkOverlap)
            if (Qt.application.arguments.indexOf("-dumptexts") >= 0) {
                console.log(where, texts.length)
                for (var d = 0; d < texts.length; ++d)
                    console.log("   ", describe(texts[d].item), Math.round(texts[d].item.paintedWidth), Math.round(texts[d].item.width), JSON.stringify(texts[d].rect), texts[d].frames.length)
            }
            // Each problem once, with the first place it shows in.
            for (var i = 0; i < found.length; ++i) {
                if (!failures.hasOwnProperty(found[i]))
                    failures[found[i]] = where
            }
        }
        // The region as it is, then with each of its lists open: an open list is drawn
        // over its neighbours by design, so there only its own frames count.
        function checkWithLists(where, region, failures) {
            check(where, region, true, failures)
            var open = lists(region, [])
            for (var i = 0; i < open.length; ++i) {
                open[i].showList()
                tryCompare(open[i], "isSelect", true)
                check(where + ", list " + (open[i].objectName || i) + " open", region, false, failures)
                open[i].closeList()
                tryCompare(open[i], "isSelect", false)
            }
        }

        function shoot(name) {
            waitForRendering(root)
            grabImage(root).save(shotFolder + "/" + name + ".png")
        }
        // The settings panel with the language list open, and the macro page.
        function takeShots(code) {
            var list = findChild(settings, "_language")
            list.showList()
            tryCompare(list, "isSelect", true)
            shoot("language_list_" + code)
            list.closeList()
            tryCompare(list, "isSelect", false)
            item("upItem").isGlobalSettingSelect = false
            tryCompare(item("_fkGlobalsetting"), "contentX", 340)
            item("_fkPage").curID = 1
            shoot("macro_page_" + code)
            item("upItem").isGlobalSettingSelect = true
            tryCompare(item("_fkGlobalsetting"), "contentX", 0)
        }

        // ------------------------------------------------------------ the cases

        function test_fit_data() {
            var rows = []
            var langs = findChild(item("_Page_Globalsetting"), "_language").mdItems
            for (var i = 0; i < langs.count; ++i) {
                var code = langs.get(i).code
                // Korean, Russian and Traditional Chinese are kept as screenshots for review.
                var shoot = ["066000", "096000", "025208"].indexOf(code) >= 0
                rows.push({ tag: code + " normal", lang: i, code: code, size: 11, shoot: shoot })
                rows.push({ tag: code + " larger", lang: i, code: code, size: 12, shoot: shoot })
            }
            return rows
        }
        function test_fit(data) {
            // As a click in the language list does.
            findChild(settings, "_language").setCurIndex(data.lang)
            settings.setLanguage(data.lang)
            settings._Size = data.size
            var failures = ({})
            var pages = ["KEY", "MACRO", "COLOR", "BACKLIGHTING"]
            var frame = item("_fkPage")
            for (var p = 0; p < pages.length; ++p) {
                frame.curID = p
                frame.contentX = 0
                waitForRendering(root)
                checkWithLists("main scene with the " + pages[p] + " page", root, failures)
            }
            // The key page's second menu for each kind of assignment, and its notice.
            frame.curID = 0
            var kind = item("_menu1")
            for (var k = 1; k < kind.mdItems.count; ++k) {
                kind.setCurIndex(k)
                checkWithLists("key page, kind " + k, item("_Page_Keydefine"), failures)
            }
            kind.setCurIndex(0)
            var notice = item("factorysure")
            notice.visible = true
            check("key page notice", notice, true, failures)
            notice.visible = false

            item("upItem").isGlobalSettingSelect = true
            tryCompare(item("_fkGlobalsetting"), "contentX", 0)
            checkWithLists("settings panel", item("_fkGlobalsetting"), failures)
            if (shotFolder !== "" && data.size === 11 && data.shoot)
                takeShots(data.code)
            item("upItem").isGlobalSettingSelect = false
            tryCompare(item("_fkGlobalsetting"), "contentX", 340)

            // QtTest cuts long messages: every problem goes to the log.
            var found = Object.keys(failures)
            for (var f = 0; f < found.length; ++f)
                console.warn(failures[found[f]] + ": " + found[f])
            verify(found.length === 0, found.length + " texts do not fit, the first: " + found[0])
        }
    }
}
