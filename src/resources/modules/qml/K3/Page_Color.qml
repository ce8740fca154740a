import QtQuick
import "../common"
import "../common/Numbers.js" as Numbers
import "../common/A11y.js" as A11y

// Lighting page: the keyboard's effect with its speed, brightness, direction
// and colour slot, and the seven slot colours, sent with the page's apply or
// the bottom menu's save-all. Above the controls the keyboard model shows a
// live preview of the effect.
Item {
    id: page
    width: 759
    height: 442

    // LED type codes: 0x00 to 0x0B the effects of the list, 0x33 to 0x37 the
    // five user pictures.
    readonly property int effectCount: 12
    readonly property int lastLoadCode: 0x0C
    readonly property int userPictureCode: 0x33
    readonly property int userPictureCount: 5
    readonly property int loopSlot: 7
    // The mode byte of every key in a new (or reset) picture. What the keyboard
    // does with it is not known; the default profile holds 0 for every key, so
    // a new picture starts the same and a painted key keeps whatever byte its
    // picture had.
    readonly property int newPictureModeByte: 0
    // Undo steps kept per picture while the page lives.
    readonly property int historyDepth: 100

    // Mode 0 shows the effect list, 1 is the user-picture mode, -1 neither.
    readonly property int modeIndex: _effect1.defaultIndex
    // The effect code in force, -1 for none.
    readonly property int effectInForce: modeIndex === 0 ? _effect3.defaultIndex : -1
    readonly property bool isEffect: effectInForce >= 0 && effectInForce < effectCount
    // The user picture shown and painted (0 to 4), -1 outside the user-picture mode.
    readonly property int pictureInForce: modeIndex === 1 && _effect2.defaultIndex >= 0
                                          && _effect2.defaultIndex < userPictureCount ? _effect2.defaultIndex : -1
    readonly property bool paintMode: pictureInForce >= 0
    // MARQUEE, INDUCTION BRIGHTEN, NEON and MARQUEE CIRCLE bring their own colours.
    readonly property bool colorEnabled: isEffect && [0x04, 0x06, 0x07, 0x0A].indexOf(effectInForce) < 0
    // Only the two travelling rainbows have a direction.
    readonly property bool directionEnabled: effectInForce === 0x06 || effectInForce === 0x0A
    property int matrixSize: 128

    // ---- conversions between the LED type list and the controls ----

    // Stored brightness 0..63 to a level 0..7, halves upwards; -1 above 63.
    function brightnessLevelOf(value) { return value >= 0 && value <= 63 ? Math.floor(value * 7 / 63 + 0.5) : -1 }
    function brightnessOf(level) { return level * 63 / 7 }
    // Stored speed to a level at load: 1 (slowest) .. 7 (fastest); 0 and
    // anything above 7 count as the slowest.
    function speedLevelAtLoad(speed) { return speed >= 1 && speed <= 7 ? 8 - speed : 1 }
    function speedOf(level) { return ((8 - level) % 8 + 8) % 8 }
    function wheelOf(direction) { return ((direction % 2) + 2) % 2 + 1 }
    function directionOf(wheel) { return Math.max(wheel - 1, 0) % 2 }
    function slotOf(value) { return Math.max(0, Math.min(loopSlot, value)) }
    function isKnownCode(code) { return (code >= 0 && code <= lastLoadCode) || isUserPictureCode(code) }

    // The effect code that apply sends. With no effect in force (after
    // "EFFECTS" in the mode list, an unknown code at load, or the
    // user-picture mode) the keyboard keeps what it shows: the user picture
    // chosen in that mode, else the stored code when the keyboard knows it,
    // else STATIC. Never -1, which would reach the keyboard as 255.
    function codeToSend(stored) {
        if (effectInForce >= 0)
            return effectInForce
        if (modeIndex === 1) {
            var pic = _effect2.getCurIndex()
            if (pic >= 0 && pic < userPictureCount)
                return userPictureCode + pic
        }
        var code = Numbers.at(stored, 0)
        return stored && stored.length > 0 && isKnownCode(code) ? code : 0x00
    }

    // ---- functions the page frame calls ----

    function initUI(isFirst, _HWDef) {
        if (isFirst === true) {
            if (_HWDef && _HWDef.length > 1)
                matrixSize = Numbers.toInt(_HWDef[1])
            _model.initUI(_HWDef)
            _eft_Ctrl.initUI()
        }
        _PaletteIndex.setColors(ui_View.ui_B0H_GetColor())
        for (var i = 0; i < userPictureCount; ++i) {
            var pic = ui_View.ui_92H_GetUserPicture(i)
            if (pic && pic.length > 0)
                setPicture(i, pictureOf(pic))
        }
        clearHistory()
        var t = ui_View.ui_88H_GetLEDType()
        if (t && t.length >= 5)
            loadLedType(t)
    }

    function isUserPictureCode(code) {
        return code >= userPictureCode && code < userPictureCode + userPictureCount
    }

    // The one rule that turns a stored effect code into the lists, for every
    // load (start, profile switch, the keyboard's own report) and the reset.
    // A user picture selects the user-picture mode and clears the effect list,
    // so no effect from before stays in force or goes out with the next save.
    // 0x00 to 0x0C select that position of the effect list (0x0C lies past its
    // end: no effect); any other code leaves no mode and no effect.
    function showCode(code) {
        if (isUserPictureCode(code)) {
            _effect3.setCurIndex(-1)
            _effect2.setCurIndex(code - userPictureCode)
            _effect1.setCurIndex(1)
        } else if (code >= 0 && code <= lastLoadCode) {
            _effect2.setCurIndex(-1)
            _effect3.setCurIndex(code)
            _effect1.setCurIndex(0)
        } else {
            _effect1.setCurIndex(-1)
        }
    }

    // Brightness, speed, direction and colour slot that go with a user picture:
    // as loaded, or as the reset set them, never rounded through the controls.
    property var pictureLedValues: []
    function keepPictureLedValues(t) {
        pictureLedValues = [1, 2, 3, 4].map(function(i) { return Numbers.at(t, i) })
    }

    function loadLedType(t) {
        keepPictureLedValues(t)
        showCode(Numbers.toInt(t[0]))
        var level = brightnessLevelOf(Numbers.toInt(t[1]))
        if (level >= 0)
            brightness_Slider.setCurIndex(level)
        speed_Slider.setCurIndex(speedLevelAtLoad(Numbers.toInt(t[2])))
        direct_SteeringWheel.setCurIndex(wheelOf(Numbers.toInt(t[3])))
        _PaletteIndex.currentIndex = slotOf(Numbers.toInt(t[4]))
        syncPicker()
    }

    // Shows the current slot's colour in the fields and the picker.
    function syncPicker() {
        if (_PaletteIndex.currentIndex < loopSlot) {
            var c = _PaletteIndex.slotColor(_PaletteIndex.currentIndex)
            _Palette.setRGB(3, c[0], c[1], c[2])
        }
    }

    function playEffect(isOn) { _eft_Ctrl.play(isOn ? effectInForce : -1) }
    // Restarts the preview with the effect in force, or keeps it stopped while
    // the page is hidden (a reset or save-all from another page).
    function restartPreview() { playEffect(visible) }

    // Strings of the user pictures 1 to 5: 8 to 10 name the first three, 161
    // and 162 the two the list gained later.
    readonly property var pictureStrings: [8, 9, 10, 161, 162]
    // String k of the language, or the English text while the language has none.
    function textOf(k, english) {
        var t = globalSetting_stringList[k]
        return t ? String(t) : english
    }
    function translateStrings() {
        md_effect1.setProperty(0, "textX", globalSetting_stringList[7])
        md_effect1.setProperty(1, "textX", textOf(160, "USER DEFINE"))
        for (var p = 0; p < md_effect2.count; ++p)
            md_effect2.setProperty(p, "textX", textOf(pictureStrings[p], "USER DEFINE " + (p + 1)))
        for (var i = 0; i < md_dropdownList_effect3.count; ++i)
            md_dropdownList_effect3.setProperty(i, "textX", globalSetting_stringList[13 + i])
    }

    // Defaults of the default profile; nothing is sent until the next apply.
    function pageReset() {
        _Palette.dropFocus()
        _PaletteIndex.setColors(ui_View.loadDefaultProfile("color/color"))
        for (var i = 0; i < userPictureCount; ++i)
            setPicture(i, blankPicture())
        clearHistory()
        var t = ui_View.loadDefaultProfile("color/ledType")
        if (t && t.length >= 5) {
            // A code the reset cannot show (0x0C, unknown) leaves the lists as they are.
            var code = Numbers.toInt(t[0])
            if ((code >= 0 && code < effectCount) || isUserPictureCode(code))
                showCode(code)
            keepPictureLedValues(t)
            var level = Math.floor(Numbers.toInt(t[1]) * 7 / 63 + 0.5)
            brightness_Slider.setCurIndex(Math.max(0, Math.min(7, level)))
            speed_Slider.setCurIndex(speedOf(Numbers.toInt(t[2])))
            direct_SteeringWheel.setCurIndex(wheelOf(Numbers.toInt(t[3])))
            _PaletteIndex.currentIndex = slotOf(Numbers.toInt(t[4]))
        }
        restartPreview()
    }

    // Colours first (30H), then the pictures into the profile only, then the
    // LED type (08H) with the backlight bytes as stored, so the backlighting
    // page's settings stand whichever page a save-all reaches first.
    // In the user-picture mode the picture in force goes to the keyboard (12H,
    // four planes), then 08H puts it in force with the other values as loaded
    // (or reset) and the backlight bytes as stored; the colours and the effect
    // controls are not this mode's and stay as they are.
    function pageApply() {
        _Palette.dropFocus()
        var painted = pictureInForce
        if (painted < 0)
            ui_View.ui_30H_SetColor(_PaletteIndex.colorList())
        for (var i = 0; i < userPictureCount; ++i) {
            var pic = picture(i)
            if (pic && pic.length > 0)
                ui_View.ui_12H_SetUserPicture(i, i === painted ? 0 : 255, pic)
        }
        var t = ui_View.ui_88H_GetLEDType()
        if (painted >= 0 && pictureLedValues.length === 4) {
            var v = pictureLedValues
            ui_View.ui_08H_SetLEDType(userPictureCode + painted, v[0], v[1], v[2], v[3],
                                      Numbers.at(t, 5), Numbers.at(t, 6))
            return
        }
        ui_View.ui_08H_SetLEDType(codeToSend(t), brightnessOf(brightness_Slider.getCurIndex()),
                                  speedOf(speed_Slider.getCurIndex()),
                                  directionOf(direct_SteeringWheel.getCurIndex()),
                                  _PaletteIndex.currentIndex, Numbers.at(t, 5), Numbers.at(t, 6))
        restartPreview()
    }

    // ---- painting the user pictures ----

    function picture(i) { return _eft_Ctrl.getPic(i + 1) }
    function setPicture(i, pic) { _eft_Ctrl["pic_0" + (i + 1)] = pic }
    function blankPicture() {
        var pic = []
        for (var m = 0; m < matrixSize; ++m)
            pic.push(newPictureModeByte, 0, 0, 0)
        return pic
    }
    // A stored picture as whole numbers (a profile read back holds texts):
    // the mode byte as a byte, the colours 0 to 255.
    function pictureOf(list) {
        var pic = []
        for (var i = 0; i < list.length; ++i) {
            var v = Numbers.toInt(list[i])
            pic.push(i % 4 === 0 ? v & 0xFF : Math.max(0, Math.min(255, v)))
        }
        return pic
    }

    // Undo and redo: per picture the pictures before (undo) and after (redo)
    // each paint action. historyRevision tells the buttons that they changed.
    property var undoStacks: [[], [], [], [], []]
    property var redoStacks: [[], [], [], [], []]
    property int historyRevision: 0
    readonly property bool canUndo: { historyRevision; return paintMode && undoStacks[pictureInForce].length > 0 }
    readonly property bool canRedo: { historyRevision; return paintMode && redoStacks[pictureInForce].length > 0 }
    function clearHistory() {
        undoStacks = [[], [], [], [], []]
        redoStacks = [[], [], [], [], []]
        ++historyRevision
    }
    // Moves the picture in force one step from one stack to the other.
    function stepHistory(from, to) {
        var n = pictureInForce
        if (n < 0 || from[n].length === 0)
            return false
        to[n].push(picture(n))
        setPicture(n, from[n].pop())
        ++historyRevision
        return true
    }
    function undo() { return stepHistory(undoStacks, redoStacks) }
    function redo() { return stepHistory(redoStacks, undoStacks) }

    // Whether a key takes paint: a key of the model that the keyboard can light.
    function paintable(k) { return k && k.swId >= 0 && k.matrix >= 0 && k.matrix < matrixSize }

    // One paint action: the keys take the colour in a new picture, which
    // replaces the old one at once (one update of the preview) and is one
    // undo step. Returns whether any key changed.
    function paintKeys(list, r, g, b) {
        var n = pictureInForce
        if (n < 0)
            return false
        var old = picture(n)
        var pic = old.length === 4 * matrixSize ? old.slice() : blankPicture()
        var changed = pic.length !== old.length
        for (var i = 0; i < list.length; ++i) {
            if (!paintable(list[i]))
                continue
            var at = 4 * list[i].matrix
            if (pic[at + 1] !== r || pic[at + 2] !== g || pic[at + 3] !== b) {
                pic[at + 1] = r
                pic[at + 2] = g
                pic[at + 3] = b
                changed = true
            }
        }
        if (!changed)
            return false
        undoStacks[n].push(old)
        if (undoStacks[n].length > historyDepth)
            undoStacks[n].shift()
        redoStacks[n] = []
        setPicture(n, pic)
        ++historyRevision
        return true
    }
    function paintArea(a) {
        var hit = []
        var keys = _model.keys
        for (var i = 0; i < keys.length; ++i) {
            if (overlaps(a, keyRect(keys[i])))
                hit.push(keys[i])
        }
        return paintKeys(hit, _Palette._R, _Palette._G, _Palette._B)
    }
    function fillAll() { return paintKeys(_model.keys, _Palette._R, _Palette._G, _Palette._B) }
    function clearAll() { return paintKeys(_model.keys, 0, 0, 0) }
    // The eyedropper: the colour of the paintable key at a point of the model
    // area goes into the picker. Returns whether a key was there.
    function pickAt(x, y) {
        var keys = _model.keys
        var a = { x: x, y: y, width: 0, height: 0 }
        for (var i = 0; i < keys.length; ++i) {
            if (paintable(keys[i]) && overlaps(a, keyRect(keys[i])))
                return pickKey(keys[i])
        }
        return false
    }
    function pickKey(k) {
        var n = pictureInForce
        if (n < 0 || !paintable(k))
            return false
        var pic = picture(n)
        var at = 4 * k.matrix
        _Palette.setRGB(0, pic[at + 1], pic[at + 2], pic[at + 3])
        return true
    }
    // Space or Enter on a key of the model does what a click on it does: in
    // the user-picture mode it paints the key, or takes its colour with the
    // eyedropper or Ctrl held; in the effect mode it does nothing.
    function activateKey(k, modifiers) {
        if (modeIndex !== 1)
            return
        // The marks a click at the key's centre leaves.
        var r = keyRect(k)
        setSelection({ x: r.x + Math.floor(r.width / 2), y: r.y + Math.floor(r.height / 2), width: 0, height: 0 })
        if (_pickTool.checked || (modifiers & Qt.ControlModifier) !== 0) {
            pickKey(k)
            _pickTool.checked = false
        } else {
            paintKeys([k], _Palette._R, _Palette._G, _Palette._B)
        }
        k.takeSpokenColor()
    }

    // ---- the selection rectangle of the user-picture mode ----

    // Edges included: touching rectangles overlap.
    function overlaps(a, b) {
        return a.x <= b.x + b.width && b.x <= a.x + a.width
            && a.y <= b.y + b.height && b.y <= a.y + a.height
    }
    function keyRect(k) { return { x: _model.x + k.x, y: _model.y + k.y, width: k.width, height: k.height } }
    // The rectangle between two points of the model area; keys overlapping it
    // show their selection frame.
    function setSelectArea(x1, y1, x2, y2) {
        var a = { x: Math.min(x1, x2), y: Math.min(y1, y2), width: Math.abs(x2 - x1), height: Math.abs(y2 - y1) }
        selectAreaL.area = a
        var keys = _model.keys
        for (var i = 0; i < keys.length; ++i)
            keys[i].inSelectArea = overlaps(a, keyRect(keys[i]))
    }
    function clearSelectArea() {
        selectAreaL.area = null
        var keys = _model.keys
        for (var i = 0; i < keys.length; ++i)
            keys[i].inSelectArea = false
    }
    function setSelection(a) {
        var keys = _model.keys
        for (var i = 0; i < keys.length; ++i)
            keys[i].isSelect = a !== null && overlaps(a, keyRect(keys[i]))
    }

    Connections {
        target: mainItem_K3
        function onMsg_KB(isDown, usbCode) { _eft_Ctrl.detectKeyboard(isDown, usbCode) }
    }
    Connections {
        target: downItem
        function onBtnTotalResetClicked() { page.pageReset() }
        function onBtnTotalApplyClicked() { page.pageApply() }
    }

    ListModel {
        id: md_effect1
        ListElement { textX: "EFFECTS" }
        ListElement { textX: "USER DEFINE" }
    }
    ListModel {
        id: md_effect2
        // One entry per user picture, so a loaded picture shows its name.
        ListElement { textX: "USER DEFINE 1" }
        ListElement { textX: "USER DEFINE 2" }
        ListElement { textX: "USER DEFINE 3" }
        ListElement { textX: "USER DEFINE 4" }
        ListElement { textX: "USER DEFINE 5" }
    }
    ListModel {
        id: md_dropdownList_effect3
        ListElement { textX: "STATIC" }
        ListElement { textX: "BREATHING" }
        ListElement { textX: "WAVE" }
        ListElement { textX: "INDUCTION DARKEN" }
        ListElement { textX: "MARQUEE" }
        ListElement { textX: "RIPPLE" }
        ListElement { textX: "INDUCTION BRIGHTEN" }
        ListElement { textX: "NEON" }
        ListElement { textX: "MARQUEE COLORFUL" }
        ListElement { textX: "RAINING" }
        ListElement { textX: "MARQUEE CIRCLE" }
        ListElement { textX: "SPOTLIGHT" }
    }
    ListModel {
        id: modColorIndex
        ListElement { clrR: 255; clrG: 0; clrB: 0 }
        ListElement { clrR: 0; clrG: 255; clrB: 0 }
        ListElement { clrR: 255; clrG: 255; clrB: 0 }
        ListElement { clrR: 0; clrG: 0; clrB: 255 }
        ListElement { clrR: 0; clrG: 255; clrB: 255 }
        ListElement { clrR: 255; clrG: 0; clrB: 255 }
        ListElement { clrR: 255; clrG: 255; clrB: 255 }
    }

    component Label: Text {
        font.family: globalSetting_fontFamily
        font.bold: true
        font.pixelSize: globalSetting_size
        color: globalSetting_color
    }
    // A control group that is drawn faint and ignores the mouse while disabled.
    component Group: Item {
        opacity: 0.2 + 0.8 * (enabled ? 1 : 0)
    }

    LazyImage { anchors.fill: parent; lazySource: sourceFnColorBackground }

    Item {
        id: modelControler
        objectName: "modelControler"
        x: 1; y: 68
        width: 738; height: 250

        Model_Color_K3 {
            id: _model
            objectName: "_model"
            x: 22; y: 29
            onKeyActivated: (key, modifiers) => page.activateKey(key, modifiers)
        }

        Effect_Controler_K3 {
            id: _eft_Ctrl
            objectName: "_eft_Ctrl"
            k3: _model
            colorLV: _PaletteIndex
            brightnessLV: brightness_Slider.currentIndex
            speedLV: page.speedOf(speed_Slider.currentIndex)
            directLV: direct_SteeringWheel.currentIndex
            effectIndex: page.effectInForce
            shownPicture: page.paintMode ? getPic(page.pictureInForce + 1) : null
        }

        Rectangle {
            id: selectAreaL
            objectName: "selectAreaL"
            // The rectangle in the model area's coordinates, null when none.
            property var area: null
            readonly property bool drawn: area !== null && selectMouse.pressed
            x: area ? area.x : 0
            y: area ? area.y : 0
            width: drawn ? area.width : 0
            height: drawn ? area.height : 0
            visible: drawn
            color: "#80" + _Palette._RGB.slice(1)
            border.width: 1
            border.color: _Palette._RGB
        }

        MouseArea {
            id: selectMouse
            objectName: "selectMouse"
            property real pressX: 0
            property real pressY: 0
            // This press takes a colour instead of painting: the eyedropper
            // tool, or Ctrl held at the press.
            property bool picking: false
            anchors.fill: parent
            enabled: page.modeIndex === 1
            hoverEnabled: true
            onEnabledChanged: if (!enabled) page.clearSelectArea()
            onPressed: (mouse) => {
                picking = _pickTool.checked || (mouse.modifiers & Qt.ControlModifier) !== 0
                page.setSelection(null)
                pressX = mouse.x
                pressY = mouse.y
                page.setSelectArea(pressX, pressY, mouse.x, mouse.y)
            }
            onPositionChanged: (mouse) => {
                if (pressed)
                    page.setSelectArea(pressX, pressY, mouse.x, mouse.y)
                else
                    page.setSelectArea(mouse.x, mouse.y, mouse.x, mouse.y)
            }
            onReleased: (mouse) => {
                page.setSelectArea(pressX, pressY, mouse.x, mouse.y)
                page.setSelection(selectAreaL.area)
                // A click paints the key under it, a rectangle every key it covers.
                if (picking) {
                    page.pickAt(mouse.x, mouse.y)
                    _pickTool.checked = false
                } else {
                    page.paintArea(selectAreaL.area)
                }
                page.setSelectArea(mouse.x, mouse.y, mouse.x, mouse.y)
            }
            onEntered: page.setSelectArea(mouseX, mouseY, mouseX, mouseY)
            onExited: if (!pressed) page.clearSelectArea()
        }
    }

    // Light over the right end of the keyboard bed.
    Image { x: 591; y: 82; source: sourceMask }

    Item {
        id: _effect
        objectName: "_effect"
        x: 140; y: 15
        // Open lists lie over the model.
        z: 1
        DropdownList {
            id: _effect1
            objectName: "_effect1"
            mdItems: md_effect1
            onListElementClicked: (index) => {
                // No effect is in force until one is picked; the user pictures
                // open on the first, or on the one shown last.
                _effect3.setCurIndex(-1)
                if (index === 1)
                    _effect2.setCurIndex(Math.max(0, Math.min(page.userPictureCount - 1, _effect2.defaultIndex)))
                else
                    _effect2.setCurIndex(-1)
            }
        }
        DropdownList {
            id: _effect3
            objectName: "_effect3"
            x: _effect1.width + 20
            visible: page.modeIndex === 0
            mdItems: md_dropdownList_effect3
            onListElementClicked: (index) => page.restartPreview()
        }
        DropdownList {
            id: _effect2
            objectName: "_effect2"
            x: _effect1.width + 20
            visible: page.modeIndex === 1
            mdItems: md_effect2
        }
    }

    ColorSlotStrip {
        id: _PaletteIndex
        objectName: "_PaletteIndex"
        x: 140; y: 340
        model: modColorIndex
        currentIndex: 6
        // The label ends short of the speed group.
        loopRoom: _speed.x - 4 - (x + loopLabelX)
        enabled: page.colorEnabled
        opacity: 0.2 + 0.8 * (enabled ? 1 : 0)
        onBtnClick_ColorIndex: (index) => {
            var c = slotColor(index)
            _Palette.setRGB(3, c[0], c[1], c[2])
        }
    }

    ColorPicker {
        id: _Palette
        objectName: "_Palette"
        x: 140; y: 385
        // The paint colour of the user pictures is the picker's own, no slot's.
        strip: page.paintMode ? null : _PaletteIndex
        showPreview: true
        enabled: page.colorEnabled || page.paintMode
        opacity: 0.2 + 0.8 * (enabled ? 1 : 0)
    }

    Image {
        x: 295; y: 400
        source: sourceFram2btn
        Button_2state {
            id: _ColorReset_IMG
            objectName: "_ColorReset_IMG"
            x: 1; y: 1
            source0: sourceReset0
            source1: sourceReset1
            enabled: page.isEffect || page.paintMode
            onClicked: {
                mainIten.setProtectUI(800)
                page.pageReset()
            }
        }
        Button_2state {
            id: _ColorApply_IMG
            objectName: "_ColorApply_IMG"
            anchors.left: _ColorReset_IMG.right; anchors.leftMargin: -1
            y: 1
            source0: sourceApply0
            source1: sourceApply1
            enabled: page.isEffect || page.paintMode
            onClicked: {
                mainIten.setProtectUI(1600)
                page.pageApply()
            }
        }
    }

    Group {
        id: _speed
        objectName: "_speed"
        x: 360; y: 340
        width: speed_Slider.width
        height: speed_Slider.y + speed_Slider.height
        Label { id: speedLabel; x: 5; text: globalSetting_stringList[3] }
        Slider {
            id: speed_Slider
            objectName: "speed_Slider"
            y: speedLabel.height + 3
            name: globalSetting_stringList[3]
            minIndex: 1
            currentIndex: 4
        }
    }

    Group {
        id: _brightness
        objectName: "_brightness"
        x: 360; y: 385
        width: brightness_Slider.width
        height: brightness_Slider.y + brightness_Slider.height
        enabled: page.isEffect
        Label { id: brightnessLabel; x: 5; text: globalSetting_stringList[4] }
        Slider {
            id: brightness_Slider
            objectName: "brightness_Slider"
            y: brightnessLabel.height + 3
            name: globalSetting_stringList[4]
            currentIndex: 7
        }
    }

    // The paint tools of the user-picture mode, in the place of the direction,
    // which no picture has. Space or Enter on the focused tool (on release, as
    // the other buttons), and a screen reader's press, do what a click does.
    component ToolButton: Rectangle {
        id: tool
        property alias text: toolText.text
        property bool checkable: false
        property bool checked: false
        signal clicked
        function activate() {
            if (tool.checkable)
                tool.checked = !tool.checked
            tool.clicked()
        }
        activeFocusOnTab: true
        Accessible.role: checkable ? Accessible.CheckBox : Accessible.Button
        Accessible.name: text
        Accessible.checkable: checkable
        Accessible.checked: checked
        Accessible.focusable: true
        Accessible.onPressAction: if (tool.enabled) tool.activate()
        Accessible.onToggleAction: if (tool.enabled) tool.activate()
        Keys.onPressed: (event) => { if (A11y.isActivateKey(event.key)) event.accepted = true }
        Keys.onReleased: (event) => {
            if (A11y.isActivateKey(event.key)) {
                event.accepted = true
                if (!event.isAutoRepeat)
                    tool.activate()
            }
        }
        FocusRing {}
        // Three to a row in the room right of the speed; a long text shrinks.
        width: 60
        height: 20
        radius: 2
        color: checked ? Qt.rgba(1, 1, 1, 0.15) : "transparent"
        border.width: 1
        border.color: toolMouse.containsMouse || checked ? globalSetting_color : globalSetting_color_disable
        opacity: 0.2 + 0.8 * (enabled ? 1 : 0)
        Text {
            id: toolText
            anchors.fill: parent
            anchors.margins: 3
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: globalSetting_fontFamily
            font.bold: true
            font.pixelSize: 11
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 7
            color: tool.checked ? globalSetting_color : globalSetting_color_enable
        }
        MouseArea {
            id: toolMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: tool.activate()
        }
    }
    Grid {
        id: _paintTools
        objectName: "_paintTools"
        x: 535; y: 340
        columns: 3
        spacing: 4
        visible: page.paintMode
        ToolButton { objectName: "_fillTool"; text: page.textOf(163, "FILL ALL"); onClicked: page.fillAll() }
        ToolButton { objectName: "_clearTool"; text: page.textOf(164, "CLEAR ALL"); onClicked: page.clearAll() }
        ToolButton {
            id: _pickTool
            objectName: "_pickTool"
            text: page.textOf(165, "PICK")
            checkable: true
        }
        ToolButton { objectName: "_undoTool"; text: page.textOf(166, "UNDO"); enabled: page.canUndo; onClicked: page.undo() }
        ToolButton { objectName: "_redoTool"; text: page.textOf(167, "REDO"); enabled: page.canRedo; onClicked: page.redo() }
    }
    onPaintModeChanged: if (!paintMode) _pickTool.checked = false
    Shortcut {
        sequences: [StandardKey.Undo]
        enabled: page.visible && page.paintMode
        onActivated: page.undo()
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Z", "Ctrl+Y"]
        enabled: page.visible && page.paintMode
        onActivated: page.redo()
    }

    Group {
        id: _direct
        objectName: "_direct"
        x: 535; y: 340
        visible: !page.paintMode
        width: Math.max(directLabel.width, direct_SteeringWheel.width)
        height: direct_SteeringWheel.y + direct_SteeringWheel.height
        enabled: page.directionEnabled
        Label {
            id: directLabel
            anchors.horizontalCenter: direct_SteeringWheel.horizontalCenter
            text: globalSetting_stringList[5]
        }
        SteeringWheel {
            id: direct_SteeringWheel
            objectName: "direct_SteeringWheel"
            x: Math.max(0, (directLabel.width - width) / 2)
            y: directLabel.height + 11
            currentIndex: 1
            onWheelClicked: (index) => page.restartPreview()
        }
    }
}
