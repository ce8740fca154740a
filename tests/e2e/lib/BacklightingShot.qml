import QtQuick
import QtTest

// The backlighting page is not in the function menu, so renderers.sh cannot
// open it in the running program. This document opens it in the real view
// over the simulated keyboard (run by tst_qml_view under the renderer being
// compared) and saves the whole scene to <shotFolder>/page_backlighting.png.
Item {
    width: 1000
    height: 600
    Item { id: host; anchors.fill: parent }

    TestCase {
        name: "BacklightingShot"
        when: windowShown

        function test_shot() {
            verify(shotFolder !== "", "K3_SHOT_DIR names the folder for the screenshot")
            var root = Qt.createComponent("qrc:/modules/qml/main.qml").createObject(host)
            verify(root, "main.qml compiled into the program")
            findChild(root, "_Page_Globalsetting")._AnimationSpeed = 10
            root.visible = true
            root.initUI()
            root.run()
            var frame = findChild(root, "_fkPage")
            tryCompare(frame, "visible", true, 5000)
            frame.curID = 3
            var page = findChild(root, "_Page_BackLighting")
            verify(page.visible)
            // Done when two pictures a second apart are the same.
            var before = grabImage(host)
            for (var i = 0; i < 10; ++i) {
                wait(1000)
                var after = grabImage(host)
                if (after.equals(before))
                    break
                before = after
            }
            verify(after.equals(before), "the scene is still moving")
            after.save(shotFolder + "/page_backlighting.png")
        }
    }
}
