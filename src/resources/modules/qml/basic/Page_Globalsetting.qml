import QtQuick
import "../common"
import "../common/A11y.js" as A11y
import "../common/Numbers.js" as Numbers

// Application settings panel: skin, sounds, animations, language, background
// picture and the look of the UI text. Owns the global UI values the root binds to.
Item {
    id: gsPage
    width: 340
    height: 420

    property int _Size: 11
    property color _Color: "#FF00FFFF"
    property color _ColorEnable: "#FFAAAAAA"
    property color _ColorDisable: "#80FFFFFF"
    property int _AnimationSpeed: 800
    property int skin_No: 1
    property bool isCustomBackground: false
    property string _FontFamily: "Arial"
    property string _Url: "https://www.example.com/"
    property var _StringList: builtInList
    // The language a configuration without a known language gets.
    readonly property string englishCode: "031000"

    readonly property var builtInStrings: [
        "Arial",
        "OPTIONS", "LOOP", "SPEED", "BRIGHTNESS", "DIRECTION", "PAINTING", "EFFECTS",
        "USER DEFINE 1", "USER DEFINE 2", "USER DEFINE 3", "USER DEFINE 4", "USER DEFINE 5",
        "STATIC", "BREATHING", "WAVE", "INDUCTION DARKEN", "MARQUEE", "RIPPLE",
        "INDUCTION BRIGHTEN", "NEON", "MARQUEE COLORFUL", "RAINING", "MARQUEE CIRCLE",
        "SPOTLIGHT", "ROTATION",
        "SKIN", "SOUND", "ANIMATED", "LANGUAGE", "BACKGROUND", "ON", "OFF", "TEXT", "SIZE",
        "COLOR", "BRIGHTNESS", "NORMAL", "LARGER", "SKIN 1", "SKIN 2", "SKIN 3", "SKIN 4",
        "SKIN 5",
        "MACRO", "ACTION",
        "KEYBOARD", "MOUSE", "MEDIA", "COMBO KEY", "MACRO", "LEFT", "RIGHT", "MIDDLE", "B4",
        "B5", "NEXT TRACK", "PREVIOUS TRACK", "STOP", "PLAY / PAUSE", "MUTE", "VOLUME UP",
        "VOLUME DOWN", "MEDIA SELECT", "MAIL", "CALCULATOR", "MY COMPUTER", "WWW SEARCH",
        "WWW HOME", "WWW BACK", "WWW FORWARD", "WWW STOP", "WWW REFRESH", "WWW FAVORITES",
        "KEY", "MACRO", "COLOR",
        "RESET", "CANCEL",
        "GAMING MODE",
        "DELETE", "CUT", "PASTE", "COPY", "LOAD", "SAVE",
        "SENSOR",
        "LED POWER ON", "TWINKLING", "GLIDING", "FINGER MOVING", "VERTICAL FLIPPING", "YO-YO",
        "FIRE KEY", "TRIPLE CLICK", "DPI SWITCH", "NORMAL PLAY", "TIMES", "ALWAYS REPEAT",
        "REPEAT ON PRESSED",
        "POLLING RATE", "CURSOR SPEED", "VERTICAL SCROLL SPEED", "DOUBLE CLICK SPEED",
        "DPI LEVEL", "DPI INDICATOR LED",
        "DEFAULT", "APPLY", "SCROLL SWAP", "SCROLL UP", "SCROLL DOWN", "UPDATE KEYBOARD",
        "RENAME", "ALL RESET", "ALL SAVE"
    ]
    // Entries added later, by number (features take their numbers in ranges):
    // 120-122 the keyboard status in the frame; 130-141 the editor of profiles that
    // follow the application in front; 150-154 the key and pause fields
    // of the macro page and the busy notice; 160-167 the user-picture mode and
    // its paint tools; 175-199 names and hints for screen readers.
    readonly property var addedStrings: ({
        120: "NO K3 CONNECTED", 121: "K3 ACCESS DENIED",
        122: "KEPT IN THE PROFILE, SENT TO THE K3 AT THE NEXT APPLY",
        130: "AUTO", 131: "PROFILES THAT FOLLOW THE APPLICATION IN FRONT",
        132: "Switch the profile when another application comes to the front",
        133: "When no rule matches:", 134: "STAY", 135: "APPLICATION", 136: "PROFILE",
        137: "ADD THE APPLICATION IN FRONT NOW", 138: "Bring the application to the front: %1",
        139: "No other application is in front", 140: "CLOSE",
        141: "No rules yet: bring an application to the front with the button below.",
        150: "KEY", 151: "PRESS ANY", 152: "DELAY", 153: "ms", 154: "LOADING",
        160: "USER DEFINE", 161: "USER DEFINE 4", 162: "USER DEFINE 5", 163: "FILL ALL",
        164: "CLEAR ALL", 165: "PICK", 166: "UNDO", 167: "REDO", 168: "COLOR BAR",
        169: "Space or Enter paints the key in the picker's color. Ctrl+Space takes the key's color into the picker. The arrow keys move to the neighbouring key.",
        175: "MINIMIZE", 176: "SETTINGS", 177: "ADD", 178: "RECORD", 179: "WEBSITE",
        180: "COLOR SLOTS", 181: "PROFILE", 182: "ASSIGNED", 183: "FUNCTIONS", 184: "RED",
        185: "ORANGE", 186: "YELLOW", 187: "GREEN", 188: "CYAN", 189: "BLUE", 190: "MAGENTA",
        191: "WHITE", 192: "BLACK", 193: "GREY",
        194: "Recording takes every key, Tab and Esc too. Press Pause to stop recording.",
        195: "KEY FIELD", 196: "PAUSE IN MILLISECONDS",
        197: "Space or Enter switches to this profile. The menu key opens load, save and reset.",
        198: "Space or Enter selects the key. The menu key puts it into the key field. The arrow keys move to the neighbouring key.",
        199: "NOT ASSIGNED"
    })
    // Both together; numbers that neither gives hold "".
    readonly property var builtInList: {
        var list = builtInStrings.slice()
        for (var k in addedStrings) {
            while (list.length <= Number(k))
                list.push("")
            list[Number(k)] = addedStrings[k]
        }
        return list
    }

    function toInt(v) { return Numbers.toInt(v) }
    function toBool(v) { return v === true || v === "true" || toInt(v) === 1 }
    function textColor(r, g, b) {
        return Qt.rgba(r / 255, g / 255, b / 255, brightness_Slider.value / 255)
    }
    function brightnessOf(level) { return 45 + level * 210 / 7 }

    function initUI() {
        var c = ui_View.loadApConfig()
        if (c && c.length > 0) {
            skin_No = Math.max(1, toInt(c[1]))
            _skin.setCurIndex(skin_No - 1)
            mainIten.setSkin()

            var sound = toInt(c[2])
            if (sound === 0)
                ui_View.setEnableAudio(true)
            else if (sound === 1)
                ui_View.setEnableAudio(false)
            _sound.setCurIndex(sound)

            var anim = toInt(c[3])
            if (anim === 0)
                _AnimationSpeed = 800
            else if (anim === 1)
                _AnimationSpeed = 10
            _animated.setCurIndex(anim)

            initLanguage()
            // A stored language that is not installed falls back to English, else to
            // the first one, so the rest of the configuration still applies.
            var lang = languageIndex(ui_View.languageCode(c[4]))
            if (lang < 0)
                lang = Math.max(0, languageIndex(englishCode))
            if (md_language.count > 0) {
                _language.setCurIndex(lang)
                setLanguage(lang)
            }

            isCustomBackground = toBool(c[5])
            _background.isOn = isCustomBackground
            mainIten.sourceCustomBackground = (c[6] === undefined || c[6] === 0) ? "" : String(c[6])

            var size = toInt(c[7])
            if (size === 0)
                _Size = 11
            else if (size === 1)
                _Size = 12
            _TextSize_CHK.currentIndex = size

            _PaletteIndex.setColors(c, 8)

            var ci = toInt(c[29])
            if (ci < 0 || ci >= modColorIndex.count)
                ci = 0
            _PaletteIndex.currentIndex = ci
            var e = modColorIndex.get(ci)
            _Palette.setRGB(3, e.clrR, e.clrG, e.clrB)

            var level = Math.max(0, Math.min(7, toInt(c[30])))
            brightness_Slider.value = brightnessOf(level)
            _Color = textColor(_Palette._R, _Palette._G, _Palette._B)
            brightness_Slider.setCurIndex(level)

            if (c[31] !== undefined && String(c[31]) !== "" && String(c[31]) !== "0")
                _Url = String(c[31])
        }
        _skin.visible = ui_View.getIsSkinShow()
    }

    function initLanguage() {
        md_language.clear()
        var langs = ui_View.chkLanguages()
        for (var name in langs)
            md_language.append({ "textX": name, "code": String(langs[name]), "textR": "" })
    }

    function languageIndex(code) {
        for (var i = 0; i < md_language.count; ++i) {
            if (md_language.get(i).code === String(code))
                return i
        }
        return -1
    }

    function setLanguage(uiIndex) {
        if (uiIndex < 0 || uiIndex >= md_language.count)
            return
        var code = md_language.get(uiIndex).code
        var got = ui_View.getGlobalStrings(code)
        // Entries a language file leaves out keep their built-in text.
        var list = []
        for (var k = 0; k < builtInList.length || k < got.length; ++k) {
            var s = k < got.length ? got[k] : undefined
            list.push((s === undefined || s === "") && k < builtInList.length ? builtInList[k] : String(s))
        }
        _StringList = list
        mainIten.translateStrings(code)
        _FontFamily = _StringList[0]
    }

    function translateStrings() {
        md_skin.setProperty(0, "textX", _StringList[39])
        md_skin.setProperty(1, "textX", _StringList[40])
        md_sound.setProperty(0, "textX", _StringList[31])
        md_sound.setProperty(1, "textX", _StringList[32])
        md_animated.setProperty(0, "textX", _StringList[31])
        md_animated.setProperty(1, "textX", _StringList[32])
    }

    function resetApconfig() {
        _sound.runSoundIndex(1)
        ui_View.resetApconfig()
        initUI()
        ui_View.playMedia_Index(0)
    }

    // The 32-value configuration list that apply saves.
    function configList() {
        var lang = _language.getCurIndex()
        var langCode = lang >= 0 && lang < md_language.count ? md_language.get(lang).code : englishCode
        var list = [1, skin_No, _sound.getCurIndex(), _animated.getCurIndex(), langCode,
                    isCustomBackground, String(mainIten.sourceCustomBackground), _TextSize_CHK.currentIndex]
        list = list.concat(_PaletteIndex.colorList())
        list.push(_PaletteIndex.currentIndex, brightness_Slider.getCurIndex(), _Url)
        return list
    }

    function apply() {
        // Commit a value still being typed before it is saved.
        gsPage.forceActiveFocus()
        ui_View.saveApConfig(configList())
        upItem.isGlobalSettingSelect = false
    }

    function toggleBackground() {
        if (!_background.isOn) {
            var path = ui_View.getCustomFilePath()
            if (path !== "") {
                mainIten.sourceCustomBackground = "file:" + path
                _background.isOn = true
            } else {
                mainIten.sourceCustomBackground = ""
            }
        } else {
            mainIten.sourceCustomBackground = ""
            _background.isOn = false
        }
        isCustomBackground = _background.isOn
    }

    // Colour of a press at pos along the colour bar of length len.
    function rainbowColor(pos, len) { return _Palette.rainbowColor(pos, len) }

    ListModel {
        id: md_skin
        ListElement { textX: "SKIN 1" }
        ListElement { textX: "SKIN 2" }
    }
    ListModel {
        id: md_sound
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }
    ListModel {
        id: md_animated
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }
    ListModel { id: md_language }
    ListModel {
        id: modColorIndex
        ListElement { clrR: 0; clrG: 255; clrB: 255 }
        ListElement { clrR: 255; clrG: 200; clrB: 150 }
        ListElement { clrR: 255; clrG: 180; clrB: 0 }
        ListElement { clrR: 200; clrG: 200; clrB: 100 }
        ListElement { clrR: 200; clrG: 170; clrB: 255 }
        ListElement { clrR: 255; clrG: 180; clrB: 180 }
        ListElement { clrR: 160; clrG: 190; clrB: 160 }
    }

    component Label: Text {
        font.family: globalSetting_fontFamily
        font.bold: true
        font.pixelSize: globalSetting_size
        color: globalSetting_color
    }
    component BoxLabel: Label {
        property Item target
        anchors.right: parent.right; anchors.rightMargin: 185
        anchors.verticalCenter: target.verticalCenter
    }
    component Choice: DropdownList {
        property bool isListOpened: false
        x: 139
        // The open list stays inside the panel, which clips it: as many rows as
        // fit below the header, the rest scroll (a user may add language files).
        maxRows: Math.max(1, Math.floor((gsPage.height - 2 - y - height) / (height - 1)))
        z: (isListOpened ? 1 : 0) + (focus ? 1 : 0)
        onListOpened: { isListOpened = true; focus = true }
        // A list closed from the keyboard keeps the focus on its header.
        onListClosed: { isListOpened = false; if (!activeFocus) focus = false }
    }

    LazyImage {
        id: _sourceBG
        anchors.fill: parent
        lazySource: sourceGlobalsettingBackground

        Choice {
            id: _skin
            objectName: "_skin"
            y: visible ? 22 : 11
            name: globalSetting_stringList[26]
            mdItems: md_skin
            onListElementClicked: (index) => {
                skin_No = index + 1
                mainIten.setSkin()
            }
        }
        Choice {
            id: _sound
            objectName: "_sound"
            y: _skin.y + _skin.height + 10
            name: globalSetting_stringList[27]
            mdItems: md_sound
            function runSoundIndex(index) {
                if (index === 0) {
                    ui_View.setEnableAudio(true)
                    ui_View.playMedia_Index(0)
                } else if (index === 1) {
                    ui_View.setEnableAudio(false)
                    ui_View.clearAllMedia()
                }
            }
            onListElementClicked: (index) => runSoundIndex(index)
        }
        Choice {
            id: _animated
            objectName: "_animated"
            y: _sound.y + _sound.height + 10
            name: globalSetting_stringList[28]
            mdItems: md_animated
            onListElementClicked: (index) => { _AnimationSpeed = index === 0 ? 800 : 10 }
        }
        Choice {
            id: _language
            objectName: "_language"
            y: _animated.y + _animated.height + 10
            name: globalSetting_stringList[29]
            mdItems: md_language
            onListElementClicked: (index) => setLanguage(index)
        }
        Rectangle {
            id: _background
            objectName: "_background"
            property bool isOn: false
            x: 139
            y: _language.y + _language.height + 10
            width: bgImg.implicitWidth
            height: bgImg.implicitHeight
            color: "#FF000000"
            Accessible.role: Accessible.CheckBox
            Accessible.name: globalSetting_stringList[30]
            Accessible.checkable: true
            Accessible.checked: isOn
            Accessible.onToggleAction: gsPage.toggleBackground()
            activeFocusOnTab: true
            Accessible.focusable: true
            Accessible.onPressAction: gsPage.toggleBackground()
            Keys.onPressed: (event) => {
                if (A11y.isActivateKey(event.key) && !event.isAutoRepeat) {
                    event.accepted = true
                    gsPage.toggleBackground()
                }
            }
            FocusRing {}
            Image { id: bgImg; source: sourceSlider }
            Text {
                anchors.left: parent.left; anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: "\u3010 " + globalSetting_stringList[_background.isOn ? 31 : 32] + " \u3011"
                font.family: globalSetting_fontFamily
                font.bold: true
                font.pixelSize: globalSetting_size
                color: bgMa.containsMouse ? globalSetting_color : globalSetting_color_enable
            }
            MouseArea {
                id: bgMa
                anchors.fill: parent
                hoverEnabled: true
                onClicked: gsPage.toggleBackground()
            }
        }

        Label {
            visible: _skin.visible
            anchors.right: _skin.left; anchors.rightMargin: 20
            anchors.verticalCenter: _skin.verticalCenter
            text: globalSetting_stringList[26]
        }
        Label {
            anchors.right: _sound.left; anchors.rightMargin: 20
            anchors.verticalCenter: _sound.verticalCenter
            text: globalSetting_stringList[27]
        }
        Label {
            anchors.right: _animated.left; anchors.rightMargin: 20
            anchors.verticalCenter: _animated.verticalCenter
            text: globalSetting_stringList[28]
        }
        Label {
            anchors.right: _language.left; anchors.rightMargin: 20
            anchors.verticalCenter: _language.verticalCenter
            text: globalSetting_stringList[29]
        }
        Label {
            anchors.right: _background.left; anchors.rightMargin: 20
            anchors.verticalCenter: _background.verticalCenter
            text: globalSetting_stringList[30]
        }

        Item {
            id: _textSettingBox
            x: 27; y: 190
            width: 270; height: 176

            Image { source: sourceLine; x: 0; y: 0; width: 270; height: 1 }
            Image { source: sourceLine; x: 0; y: 19; width: 270; height: 1 }
            Image { source: sourceLine; x: 0; y: 175; width: 270; height: 1 }
            Image { source: sourceLine; x: 0; y: 0; width: 1; height: 176 }
            Image { source: sourceLine; x: 269; y: 0; width: 1; height: 176 }
            Label { x: 6; y: 3; text: globalSetting_stringList[33] }

            BoxLabel { target: _TextSize_CHK; text: globalSetting_stringList[34] }
            BoxLabel { target: _PaletteIndex; text: globalSetting_stringList[35] }
            BoxLabel { target: brightness_Slider; text: globalSetting_stringList[36] }

            // Long translations of the two choices shrink to stay inside the box.
            TextMetrics {
                id: chkMetrics
                font.family: globalSetting_fontFamily
                font.bold: true
                font.pixelSize: globalSetting_size
                text: globalSetting_stringList[37] + globalSetting_stringList[38]
            }
            Image { id: chkProbe; source: sourceCHK0; visible: false }
            Row {
                id: _TextSize_CHK
                objectName: "_TextSize_CHK"
                property int currentIndex: 0
                readonly property real labelRoom: _textSettingBox.width - x - 6 - spacing - 2 * (chkProbe.implicitWidth + 3)
                readonly property int labelSize: chkMetrics.advanceWidth <= labelRoom ? globalSetting_size
                    : Math.max(7, Math.floor(globalSetting_size * labelRoom / chkMetrics.advanceWidth))
                x: 96; y: 25
                spacing: 15
                Repeater {
                    model: [{ "name": "_CHK1_Item", "value": 11, "str": 37 },
                            { "name": "_CHK2_Item", "value": 12, "str": 38 }]
                    Row {
                        id: chk
                        required property int index
                        required property var modelData
                        objectName: modelData.name
                        spacing: 3
                        function choose() {
                            _TextSize_CHK.currentIndex = chk.index
                            _Size = chk.modelData.value
                        }
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: globalSetting_stringList[chk.modelData.str]
                        Accessible.checkable: true
                        Accessible.checked: _TextSize_CHK.currentIndex === chk.index
                        activeFocusOnTab: true
                        Accessible.focusable: true
                        Accessible.onPressAction: chk.choose()
                        Keys.onPressed: (event) => {
                            if (A11y.isActivateKey(event.key) && !event.isAutoRepeat) {
                                event.accepted = true
                                chk.choose()
                            }
                        }
                        FocusRing {}
                        Image {
                            source: (chkMa.containsMouse || _TextSize_CHK.currentIndex === chk.index)
                                    ? sourceCHK1 : sourceCHK0
                            MouseArea {
                                id: chkMa
                                anchors.fill: parent
                                hoverEnabled: true
                                onClicked: chk.choose()
                            }
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            font.pixelSize: _TextSize_CHK.labelSize
                            text: globalSetting_stringList[chk.modelData.str]
                        }
                    }
                }
            }

            ColorSlotStrip {
                id: _PaletteIndex
                x: 100; y: 55
                model: modColorIndex
                cellTop: 0
                showLoop: false
                onBtnClick_ColorIndex: (index) => {
                    var e = modColorIndex.get(index)
                    _Palette.setRGB(3, e.clrR, e.clrG, e.clrB)
                }
            }

            ColorPicker {
                id: _Palette
                objectName: "_Palette"
                strip: _PaletteIndex
                anchors.left: _PaletteIndex.left
                anchors.top: _PaletteIndex.bottom; anchors.topMargin: 5
                // The text colour follows every pick except a plain synchronisation.
                onRgbSet: (source, r, g, b) => {
                    if (source >= 1 && source <= 3)
                        _Color = gsPage.textColor(r, g, b)
                }
            }

            Slider {
                id: brightness_Slider
                objectName: "brightness_Slider"
                property int value: 255
                x: 97; y: 140
                name: globalSetting_stringList[36]
                currentIndex: 7
                onSliderClicked: (index) => {
                    value = gsPage.brightnessOf(index)
                    _Color = gsPage.textColor(_Palette._R, _Palette._G, _Palette._B)
                }
            }
        }

        Image {
            id: btnFrame
            anchors.right: _textSettingBox.right
            anchors.top: _textSettingBox.bottom; anchors.topMargin: 8
            source: sourceFram2btn
            Button_2state {
                id: _Reset_IMG
                objectName: "_Reset_IMG"
                x: 1; y: 1
                source0: sourceReset0
                source1: sourceReset1
                onClicked: {
                    gsPage.forceActiveFocus()
                    gsPage.resetApconfig()
                }
            }
            Button_2state {
                id: _Apply_IMG
                objectName: "_Apply_IMG"
                anchors.left: _Reset_IMG.right; anchors.leftMargin: -1
                y: 1
                source0: sourceApply0
                source1: sourceApply1
                onClicked: gsPage.apply()
            }
        }
    }
}
