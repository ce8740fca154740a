import QtQuick
import "../common"
import "../common/A11y.js" as A11y

// Key definition page: the user selects a key on the on-screen keyboard, gives
// it another key, a media function or a macro, and applies the whole key table
// to the keyboard. The menus work only while the keyboard is in gaming mode.
Item {
    id: keyDefinePage
    width: 759
    height: 442

    property bool isGameMode: false
    // Bytes of one keyboard macro slot.
    readonly property int macroSlotBytes: 128

    // Kinds in the top four bits of a key code.
    readonly property int kindKey: 0x0
    readonly property int kindMedia: 0x3
    readonly property int kindMacro: 0x4

    function kindOf(code) { return (code >> 12) & 0xF }
    function selectedKey() {
        var key = _model.getKey[_model.curKeyMatrix]
        return key === undefined ? null : key
    }
    function setSelectedCode(code) { _model.setCode(_model.curKeyMatrix, code) }

    function initUI(isFirst, _HWDef) {
        if (isFirst === true)
            _model.initUI(_HWDef)
        refreshMacroFiles()
        var keys = _model.getKey
        for (var i = 0; i < keys.length; ++i) {
            var t = ui_View.getKeydefine(i)
            // A key without a stored definition stays at its default.
            if (!t || t.length < 2 || isNaN(Number(t[0])) || isNaN(Number(t[1])))
                keys[i].keyCode = keys[i].keyCode_Default
            else
                keys[i].keyCode = (Number(t[0]) & 0xFF) | ((Number(t[1]) * 256) & 0xFF00)
        }
        // The second half of a split key plays the first half's code.
        for (var m = 0; m < keys.length; ++m)
            if (_model.primaryOf(m) !== m)
                keys[m].keyCode = keys[_model.primaryOf(m)].keyCode
        var key = selectedKey()
        keyCodeToUI(key ? key.keyCode : 0)
        isGameMode = Number(ui_View.ui_82H_GetKeyboardMode()) !== 0
    }

    function refreshMacroFiles() {
        md_menu2_4.clear()
        var names = ui_View.getMacroIniNames()
        for (var i = 0; i < names.length; ++i) {
            var file = String(names[i])
            md_menu2_4.append({ "textX": file.substring(0, file.length - 4), "textR": "" })
        }
    }

    // List row of the macro the key at `matrix` plays, -1 when none is listed.
    function keyMacroIndex(matrix, code) {
        var name = String(ui_View.getKeyMacroName(matrix, code))
        for (var i = 0; i < md_menu2_4.count; ++i)
            if (md_menu2_4.get(i).textX === name)
                return i
        return -1
    }

    function clearSecondLevel() {
        _menu2_0.keycodeUSB = -1
        _menu2_2.setCurIndex(-1)
        _menu2_4.setCurIndex(-1)
    }

    function keyCodeToUI(code) {
        code = Number(code) & 0xFFFF
        clearSecondLevel()
        switch (kindOf(code)) {
        case kindKey:
            _menu2_0.setKeycodeUSB(code & 0xFF)
            _menu1.setCurIndex(0)
            break
        case kindMedia:
            _menu2_2.setCurIndex(mediaIndexOf(code))
            _menu1.setCurIndex(1)
            break
        case kindMacro:
            refreshMacroFiles()
            _menu2_4.setCurIndex(keyMacroIndex(_model.curKeyMatrix, code))
            _menu1.setCurIndex(2)
            break
        default:
            _menu1.setCurIndex(-1)
        }
    }

    function mediaIndexOf(code) {
        for (var i = 0; i < md_menu2_2.count; ++i)
            if (md_menu2_2.get(i).code === code)
                return i
        return -1
    }

    function selectKey(key) {
        _model.curKeyMatrix = _model.primaryOf(key.matrix)
        keyCodeToUI(key.keyCode)
    }

    // True when the point (page coordinates) lies on the KEYBOARD field, edges included.
    function onKeyField(x, y) {
        var p = _menu2_0.mapToItem(keyDefinePage, 0, 0)
        return x >= p.x && x <= p.x + _menu2_0.width && y >= p.y && y <= p.y + _menu2_0.height
    }

    // A key released over the KEYBOARD field gives its default to the selected key;
    // defaults with a high byte are not standard keys and are not transferred.
    function dropKey() {
        var dragged = _model.dragingKey
        if (_menu1.getCurIndex() !== 0 || !onKeyField(dragged.correctionX, dragged.correctionY))
            return
        var code = dragged.keyCode_Default
        if ((code & 0xFF00) !== 0)
            return
        setSelectedCode(code)
        _menu2_0.setKeycodeUSB(code)
    }

    function chooseMedia(index) {
        if (index < 0 || index >= md_menu2_2.count)
            return
        setSelectedCode(md_menu2_2.get(index).code)
    }

    // The page's key codes by matrix position, applied or not.
    function keyCodes() {
        var codes = []
        var keys = _model.getKey
        for (var i = 0; i < keys.length; ++i)
            codes.push(keys[i].keyCode)
        return codes
    }

    // The macro list goes back to what the key holds, after a binding that did not happen.
    function showKeyMacro(key) {
        _menu2_4.setCurIndex(kindOf(key.keyCode) === kindMacro
                             ? keyMacroIndex(_model.curKeyMatrix, key.keyCode) : -1)
    }

    function bindMacro(index) {
        var key = selectedKey()
        if (index < 0 || index >= md_menu2_4.count || !key)
            return
        var name = md_menu2_4.get(index).textX
        var config = ui_View.loadMacroIniConfig(name)
        // The macro's own slot, or a free one (slots of every profile count);
        // the key's current slot counts as taken until its code changes.
        var slot = ui_View.findMacroSlot(name, keyCodes())
        if (slot < 0) {
            showKeyMacro(key)
            factorysure.visible = true
            return
        }
        // A macro that does not fit a slot is not sent (the view warns), so the
        // key must not be bound to what the slot held before.
        if (ui_View.macroIncode(ui_View.loadMacroIni(name)).length > macroSlotBytes) {
            ui_View.ui_10H_SetMacroKey(slot, name)
            showKeyMacro(key)
            return
        }
        ui_View.setKeyMacroName(_model.curKeyMatrix, name)
        // The macro's file names the slot from now on, so that every later edit
        // reaches the keys that play it; its steps go there at once.
        ui_View.bindMacroSlot(name, slot)
        // A vanished macro file gives no configuration and so no repeat bits.
        var repeat = config && config.length > 1 ? Number(config[1]) : 0
        setSelectedCode((kindMacro << 12) | ((repeat * 256) & 0x0F00) | slot)
    }

    // The key table as the keyboard takes it: low byte, then high byte, per matrix position.
    function keyMatrixList() {
        var list = []
        var keys = _model.getKey
        for (var i = 0; i < keys.length; ++i)
            list.push(keys[i].keyCode & 0xFF, (keys[i].keyCode >> 8) & 0xFF)
        return list
    }
    function apply() { ui_View.ui_0C0DH_SetKeyMatrix(keyMatrixList()) }

    function resetKey() {
        var key = selectedKey()
        if (key)
            setSelectedCode(key.keyCode_Default)
        keyCodeToUI(key ? key.keyCode : 0)
        apply()
    }
    function resetAll() {
        var keys = _model.getKey
        for (var i = 0; i < keys.length; ++i)
            keys[i].keyCode = keys[i].keyCode_Default
        var key = selectedKey()
        keyCodeToUI(key ? key.keyCode : 0)
        apply()
    }

    function setGameMode(on) {
        isGameMode = on
        ui_View.ui_02H_SetKeyboardMode(on ? 1 : 0)
    }

    function translateStrings() {
        var s = globalSetting_stringList
        md_menu1.setProperty(0, "textX", s[46])
        md_menu1.setProperty(1, "textX", s[48])
        md_menu1.setProperty(2, "textX", s[50])
        for (var i = 0; i < md_menu2_2.count; ++i)
            md_menu2_2.setProperty(i, "textX", s[56 + i])
    }

    Connections {
        target: downItem
        function onBtnTotalResetClicked() { keyDefinePage.resetAll() }
        function onBtnTotalApplyClicked() { keyDefinePage.apply() }
    }

    ListModel {
        id: md_menu1
        ListElement { textX: "KEYBOARD" }
        ListElement { textX: "MEDIA" }
        ListElement { textX: "MACRO" }
    }
    // Media and browser functions: usages of the consumer page, kind 0x3.
    ListModel {
        id: md_menu2_2
        ListElement { textX: "NEXT TRACK"; textR: ""; code: 0x30B5 }
        ListElement { textX: "PREVIOUS TRACK"; textR: ""; code: 0x30B6 }
        ListElement { textX: "STOP"; textR: ""; code: 0x30B7 }
        ListElement { textX: "PLAY / PAUSE"; textR: ""; code: 0x30CD }
        ListElement { textX: "MUTE"; textR: ""; code: 0x30E2 }
        ListElement { textX: "VOLUME UP"; textR: ""; code: 0x30E9 }
        ListElement { textX: "VOLUME DOWN"; textR: ""; code: 0x30EA }
        ListElement { textX: "MEDIA SELECT"; textR: ""; code: 0x3183 }
        ListElement { textX: "MAIL"; textR: ""; code: 0x318A }
        ListElement { textX: "CALCULATOR"; textR: ""; code: 0x3192 }
        ListElement { textX: "MY COMPUTER"; textR: ""; code: 0x3194 }
        ListElement { textX: "WWW SEARCH"; textR: ""; code: 0x3221 }
        ListElement { textX: "WWW HOME"; textR: ""; code: 0x3223 }
        ListElement { textX: "WWW BACK"; textR: ""; code: 0x3224 }
        ListElement { textX: "WWW FORWARD"; textR: ""; code: 0x3225 }
        ListElement { textX: "WWW STOP"; textR: ""; code: 0x3226 }
        ListElement { textX: "WWW REFRESH"; textR: ""; code: 0x3227 }
        ListElement { textX: "WWW FAVORITES"; textR: ""; code: 0x322A }
    }
    ListModel { id: md_menu2_4 }

    LazyImage { anchors.fill: parent; lazySource: sourceFnKeydefineBackground }

    Model_KeyDefine_K3 {
        id: _model
        objectName: "_model"
        x: 23; y: 97
        // A pressed key and its moving copy pass over the menus.
        z: dragingKey.isPressed ? 10 : 0
        onDragKey: keyDefinePage.dropKey()
        onKeyClicked: (key) => keyDefinePage.selectKey(key)
    }

    Item {
        id: keyDefineMenuItem
        objectName: "keyDefineMenuItem"
        x: 140; y: 15
        width: btnFrame.x + btnFrame.width
        height: _menu1.height
        enabled: keyDefinePage.isGameMode
        opacity: 0.2 + 0.8 * (enabled ? 1 : 0)
        onEnabledChanged: {
            if (!enabled) {
                for (var list of [_menu1, _menu2_2, _menu2_4])
                    if (list.isSelect)
                        list.closeList()
            }
        }

        DropdownList {
            id: _menu1
            objectName: "_menu1"
            mdItems: md_menu1
            onListElementClicked: keyDefinePage.clearSecondLevel()
        }

        KeyInput {
            id: _menu2_0
            objectName: "_menu2_0"
            x: _menu1.width + 20
            visible: _menu1.defaultIndex === 0
            isIn: visible && _model.dragingKey.isPressed
                  && keyDefinePage.onKeyField(_model.dragingKey.correctionX, _model.dragingKey.correctionY)
            onIsInChanged: _model.dragingKey.dragOpacity = isIn ? 0.5 : 1.0
            onClearKey: keyDefinePage.setSelectedCode(0)
        }

        FileListButton {
            id: _menu2_2
            objectName: "_menu2_2"
            x: _menu1.width + 20
            visible: _menu1.defaultIndex === 1
            mdItems: md_menu2_2
            name: globalSetting_stringList[48]
            onListElementClicked: (index) => keyDefinePage.chooseMedia(index)
        }

        FileListButton {
            id: _menu2_4
            objectName: "_menu2_4"
            x: _menu1.width + 20
            visible: _menu1.defaultIndex === 2
            mdItems: md_menu2_4
            name: globalSetting_stringList[50]
            // The macro page may have renamed or added macros meanwhile: the
            // row shown is found again by the macro the key plays.
            onRequestToUpdateList: {
                keyDefinePage.refreshMacroFiles()
                var key = keyDefinePage.selectedKey()
                if (key)
                    keyDefinePage.showKeyMacro(key)
                else
                    setCurIndex(-1)
            }
            onListElementClicked: (index) => keyDefinePage.bindMacro(index)
        }

        Image {
            id: btnFrame
            x: 420
            source: sourceFram2btn
            Button_2state {
                id: _Reset_IMG
                objectName: "_Reset_IMG"
                x: 1; y: 1
                source0: sourceReset0
                source1: sourceReset1
                onClicked: keyDefinePage.resetKey()
            }
            Button_2state {
                id: _Apply_IMG
                objectName: "_Apply_IMG"
                x: _Reset_IMG.x + _Reset_IMG.width - 1; y: 1
                source0: sourceApply0
                source1: sourceApply1
                onClicked: {
                    mainIten.setProtectUI(800)
                    keyDefinePage.apply()
                }
            }
        }
    }

    Item {
        id: _GamingMode_CHK
        objectName: "_GamingMode_CHK"
        x: 55; y: 305
        width: gamingLabel.x + gamingLabel.width
        height: Math.max(gamingBox.height, gamingLabel.height)
        Accessible.role: Accessible.CheckBox
        Accessible.name: globalSetting_stringList[79]
        Accessible.checkable: true
        Accessible.checked: keyDefinePage.isGameMode
        Accessible.onToggleAction: keyDefinePage.setGameMode(!keyDefinePage.isGameMode)
        activeFocusOnTab: true
        Accessible.focusable: true
        Accessible.onPressAction: keyDefinePage.setGameMode(!keyDefinePage.isGameMode)
        Keys.onPressed: (event) => {
            if (A11y.isActivateKey(event.key) && !event.isAutoRepeat) {
                event.accepted = true
                keyDefinePage.setGameMode(!keyDefinePage.isGameMode)
            }
        }
        FocusRing {}
        Image {
            id: gamingBox
            anchors.verticalCenter: parent.verticalCenter
            source: (gamingMa.containsMouse || keyDefinePage.isGameMode) ? sourceCHK1 : sourceCHK0
        }
        Text {
            id: gamingLabel
            x: gamingBox.width + 5
            anchors.verticalCenter: parent.verticalCenter
            text: globalSetting_stringList[79]
            font.family: globalSetting_fontFamily
            font.bold: true
            font.pixelSize: globalSetting_size
            color: globalSetting_color
        }
        MouseArea {
            id: gamingMa
            anchors.fill: parent
            hoverEnabled: true
            onClicked: keyDefinePage.setGameMode(!keyDefinePage.isGameMode)
        }
    }

    Image { x: 591; y: 82; source: sourceMask }

    // Notice shown when every keyboard macro slot is taken.
    Rectangle {
        id: factorysure
        objectName: "factorysure"
        x: 200; y: 180
        width: 160; height: 100
        color: "#222222"
        visible: false
        // Nothing under the notice takes the clicks meant for it.
        MouseArea { anchors.fill: parent }
        Text {
            objectName: "noticeText"
            x: 8
            width: parent.width - 16
            height: noticeButton.y
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: globalSetting_stringList[12]
            font.family: globalSetting_fontFamily
            font.bold: true
            font.pixelSize: 12
            color: "#ffffffff"
        }
        Rectangle {
            id: noticeButton
            objectName: "factorysureButton"
            width: 64; height: 24
            anchors.right: parent.right; anchors.rightMargin: 12
            anchors.bottom: parent.bottom; anchors.bottomMargin: 12
            color: "#666666"
            Accessible.role: Accessible.Button
            Accessible.name: globalSetting_stringList[11]
            Accessible.description: globalSetting_stringList[12]
            activeFocusOnTab: true
            Accessible.focusable: true
            Accessible.onPressAction: factorysure.visible = false
            Keys.onPressed: (event) => {
                if (A11y.isActivateKey(event.key) && !event.isAutoRepeat) {
                    event.accepted = true
                    factorysure.visible = false
                }
            }
            FocusRing {}
            Text {
                anchors.centerIn: parent
                text: globalSetting_stringList[11]
                font.family: globalSetting_fontFamily
                font.bold: true
                font.pixelSize: 12
                color: "#ffffffff"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: factorysure.visible = false
            }
        }
    }
}
