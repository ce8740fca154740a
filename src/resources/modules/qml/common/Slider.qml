import QtQuick
import "A11y.js" as A11y

// Seven-step level control: the release position picks the level. The arrow
// keys move it one level, as a release on the neighbouring cell does.
Item {
    id: slider
    property int minIndex: 0
    property int currentIndex: 7
    property string name: ""
    // The value a screen reader reads.
    readonly property int value: currentIndex
    readonly property int from: minIndex
    readonly property int to: 7
    readonly property int stepSize: 1
    signal sliderClicked(int index)

    function setCurIndex(index) { currentIndex = index }
    function getCurIndex() { return currentIndex }
    // Level for a release at x inside the cell area.
    function indexAt(x) {
        var w = cells.width - 1
        var cx = Math.max(0, Math.min(w, x))
        return Math.max(minIndex, Math.ceil(cx / w * 7))
    }
    function step(delta) {
        var next = Math.max(minIndex, Math.min(to, currentIndex + delta))
        if (next === currentIndex)
            return
        currentIndex = next
        sliderClicked(currentIndex)
    }

    width: base.implicitWidth
    height: base.implicitHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.Slider
    Accessible.name: name
    Accessible.description: currentIndex + " / " + to
    Accessible.focusable: true
    Accessible.onIncreaseAction: step(1)
    Accessible.onDecreaseAction: step(-1)
    Keys.onPressed: (event) => {
        var a = A11y.arrow(event.key)
        if (a) {
            event.accepted = true
            step(a[0] !== 0 ? a[0] : -a[1])
        }
    }

    Image { id: base; source: sourceSlider }

    Item {
        id: cells
        objectName: "cells"
        x: 5; y: 1
        width: 7 * 20 + 1
        height: 21
        Row {
            spacing: -1
            Repeater {
                model: 7
                Image {
                    required property int index
                    objectName: "cell" + index
                    width: 21; height: 21
                    source: (ma.pressed ? x <= ma.mouseX : slider.currentIndex >= index + 1)
                            ? sourceSliderFiller1 : sourceSliderFiller0
                }
            }
        }
        MouseArea {
            id: ma
            anchors.fill: parent
            hoverEnabled: true
            onReleased: (mouse) => {
                slider.currentIndex = slider.indexAt(mouse.x)
                slider.sliderClicked(slider.currentIndex)
            }
        }
    }
    FocusRing {}
}
