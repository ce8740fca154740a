import QtQuick
import "../common"
import "../common/A11y.js" as A11y

// Macro page: the macro files on the left, the steps of the selected macro on
// the right. Steps come from recording, from the key field and from the pause
// field; every edit is written to the macro's file at once.
Item {
    id: page
    width: 759
    height: 396

    property bool isRecordStart: false
    property string scrapbook: ""
    property bool isUnlimitedCopy: false

    // Bytes the steps take in a keyboard macro slot, and the slot's size.
    property int slotBytesUsed: 0
    property int slotBytes: 128
    readonly property bool fitsSlot: slotBytesUsed <= slotBytes
    // Shown for a macro that the keyboard cannot hold.
    readonly property color colorOverCapacity: "#FFFF5A3C"
    readonly property bool isMacroSelected: fl_MacroFile.lvItems.currentIndex >= 0
                                            && fl_MacroFile.lvItems.currentIndex < md_MacroFile.count
    readonly property bool isStepSelected: fl_MacroActions.lvItems.currentIndex >= 0
                                           && fl_MacroActions.lvItems.currentIndex < md_MacroActions.count

    readonly property string cmdDown: stepCommand("[Down]")
    readonly property string cmdUp: stepCommand("[Up]")
    readonly property string cmdDelay: stepCommand("[Delay]")

    // The ten-character command field: the bracketed word right-aligned.
    function stepCommand(word) {
        var s = "          " + word
        return s.substring(s.length - 10)
    }

    function initUI() { refreshMacroFiles() }

    function translateStrings() {
        mod2.setProperty(0, "textX", globalSetting_stringList[84])
        mod2.setProperty(1, "textX", globalSetting_stringList[85])
        mod2.setProperty(2, "textX", globalSetting_stringList[112])
        mod2.setProperty(3, "textX", globalSetting_stringList[78])
    }

    function refreshMacroFiles() {
        md_MacroFile.clear()
        var names = ui_View.getMacroIniNames()
        for (var i = 0; i < names.length; ++i) {
            var n = String(names[i])
            md_MacroFile.append({ textX: n.substring(0, n.length - 4), textR: "" })
        }
    }

    function refreshMacroActions() {
        md_MacroActions.clear()
        var name = getCurrentMacroName()
        if (name !== undefined) {
            var steps = ui_View.loadMacroIni(name)
            for (var i = 0; i < steps.length; ++i)
                md_MacroActions.append(splitStep(String(steps[i])))
        }
        updateSlotUsage()
    }

    function splitStep(text) {
        var cut = Math.max(0, text.length - 10)
        return { textX: text.substring(0, cut), textR: text.substring(cut) }
    }

    function getCurrentMacroName() {
        var i = fl_MacroFile.lvItems.currentIndex
        if (i < 0 || i >= md_MacroFile.count)
            return undefined
        return md_MacroFile.get(i).textX
    }

    function getAllMacroActions() {
        var list = []
        for (var i = 0; i < md_MacroActions.count; ++i) {
            var e = md_MacroActions.get(i)
            list.push(e.textX + e.textR)
        }
        return list
    }

    function getCurrentMacroActions() {
        var i = fl_MacroActions.lvItems.currentIndex
        if (i < 0 || i >= md_MacroActions.count)
            return undefined
        var e = md_MacroActions.get(i)
        return e.textX + e.textR
    }

    function updateSlotUsage() {
        var usage = ui_View.getMacroSlotUsage(getAllMacroActions())
        slotBytesUsed = Number(usage[0])
        slotBytes = Number(usage[1])
    }

    // Saving rule: every edit ends here. A macro whose file is gone loses its
    // steps, and the list drops the vanished file.
    function saveMacro() {
        updateSlotUsage()
        var name = getCurrentMacroName()
        if (name !== undefined && ui_View.saveMacroIni(name, getAllMacroActions()))
            return
        md_MacroActions.clear()
        updateSlotUsage()
        refreshMacroFiles()
    }

    // Rows go in front of the selected step, which stays selected, or at the end.
    function insertSteps(rows) {
        var lv = fl_MacroActions.lvItems
        var at = lv.currentIndex
        if (at < 0 || at >= md_MacroActions.count) {
            for (var i = 0; i < rows.length; ++i)
                md_MacroActions.append(rows[i])
            return
        }
        for (var k = 0; k < rows.length; ++k)
            md_MacroActions.insert(at + k, rows[k])
        lv.currentIndex = at + rows.length
    }

    function removeSelectedStep() {
        var lv = fl_MacroActions.lvItems
        var at = lv.currentIndex
        md_MacroActions.remove(at)
        // The step that moved up into the place is selected next; none after the last.
        lv.currentIndex = at < md_MacroActions.count ? at : -1
    }

    // Pause ends a recording from the keyboard, as STOP does; every other
    // key, Tab and Esc included, is recorded.
    readonly property int stopRecordingCode: 0x48
    // Keys pressed since the recording began: the release of a key pressed
    // before it (the Space or Enter that pressed RECORD) is no step.
    property var pressedWhileRecording: ({})

    function detectKeyboard(isDown, usbCode) {
        keyboardAction.detectKeyboard(isDown, usbCode)
        if (!isRecordStart)
            return
        if (usbCode === stopRecordingCode) {
            if (isDown)
                img_stop.activate()
            return
        }
        if (isDown)
            pressedWhileRecording[usbCode] = true
        else if (!pressedWhileRecording[usbCode])
            return
        var name = _KeyCodeString.keycodeTostr(usbCode)
        if (name === undefined)
            return
        md_MacroActions.append({ textX: String(name), textR: isDown ? cmdDown : cmdUp })
        updateSlotUsage()
    }

    function lostFocus() {
        fl_MacroFile.stopEditFileName()
        if (delayInput.activeFocus)
            delaytime.commit()
    }

    // Actions of the controls; tests call them as the buttons do.
    function startRecording() {
        md_MacroActions.clear()
        updateSlotUsage()
        var name = getCurrentMacroName()
        if (name !== undefined && String(name) !== "") {
            pressedWhileRecording = {}
            isRecordStart = true
            // STOP keeps the keys while recording, so none of them navigates.
            img_stop.forceActiveFocus()
        }
    }
    function stopRecording() {
        var hadFocus = img_stop.activeFocus
        isRecordStart = false
        if (hadFocus)
            img_record.forceActiveFocus()
        saveMacro()
    }
    function addKeyStep() {
        var name = _KeyCodeString.keycodeTostr(keyboardAction.tmpKeycodeUSB)
        if (name === undefined)
            return
        insertSteps([{ textX: String(name), textR: cmdDown }, { textX: String(name), textR: cmdUp }])
        saveMacro()
    }
    function addDelayStep() {
        lostFocus()
        insertSteps([{ textX: String(delaytime.value), textR: cmdDelay }])
        saveMacro()
    }
    function deleteStep() {
        removeSelectedStep()
        saveMacro()
    }
    function cutStep() {
        isUnlimitedCopy = false
        scrapbook = getCurrentMacroActions()
        removeSelectedStep()
        saveMacro()
    }
    function copyStep() {
        isUnlimitedCopy = true
        scrapbook = getCurrentMacroActions()
    }
    function pasteStep() {
        insertSteps([splitStep(scrapbook)])
        if (!isUnlimitedCopy)
            scrapbook = ""
        saveMacro()
    }

    // Codes a macro step can play: the keyboard usages of the USB keyboard page
    // (keys 04..A4, keypad extras B0..DD, modifiers E0..E7), one byte in the
    // stream. Fn (F0) is the keyboard's own layer key and no usage the host
    // knows, so a macro cannot press it; a code beyond one byte would be cut.
    function isMacroKeyCode(code) {
        return (code >= 0x04 && code <= 0xA4) || (code >= 0xB0 && code <= 0xDD) || (code >= 0xE0 && code <= 0xE7)
    }
    // The key-name list fills on first use, in the order of the key code
    // definition. It offers keys that capture never produces too (F13 to F24,
    // the media and language keys): it is there for the keys that cannot be pressed.
    function openKeyNameList() {
        if (md_KeyNames.count === 0) {
            var names = mainItem_K3._UsbStr
            for (var i = 0; i < names.length; ++i) {
                var name = String(names[i])
                var code = _KeyCodeString.strTokeycode(name)
                // Only names that the key field can show again (one name per code).
                if (isMacroKeyCode(code) && _KeyCodeString.keycodeTostr(code) === name)
                    md_KeyNames.append({ textX: name, textR: "" })
            }
        }
        fl_KeyNames.lvItems.currentIndex = -1
        keyNameList.visible = true
    }
    function closeKeyNameList() { keyNameList.visible = false }
    function chooseKeyName(index) {
        closeKeyNameList()
        // No row stays selected, so the next click on the same name chooses it again.
        fl_KeyNames.lvItems.currentIndex = -1
        if (index < 0 || index >= md_KeyNames.count)
            return
        var code = _KeyCodeString.strTokeycode(md_KeyNames.get(index).textX)
        keyboardAction.setKeycodeUSB(code)
        keyboardAction.inputComplete(keyboardAction.tmpKeycodeUSB)
    }
    // The list belongs to the macro and the page it was opened on.
    onVisibleChanged: closeKeyNameList()
    Connections {
        target: fl_MacroFile.lvItems
        function onCurrentIndexChanged() { page.closeKeyNameList() }
    }

    function menuAction(entry) {
        itLvContextMenu.close()
        var name = itLvContextMenu.macroName
        if (entry === 0) {
            ui_View.loadMacroIniFromFile(name)
            if (name === getCurrentMacroName())
                refreshMacroActions()
        } else if (entry === 1) {
            ui_View.saveMacroIniToFile(name)
        } else if (entry === 2) {
            for (var i = 0; i < md_MacroFile.count; ++i) {
                if (md_MacroFile.get(i).textX === name) {
                    fl_MacroFile.editFileName(i)
                    break
                }
            }
        }
    }

    // The folder decides what a rename did: the list is read again and the
    // selection follows the macro under whichever name its file now has. The
    // list is rebuilt once the edited row has finished with its own model entry.
    function renameMacro(renamedRow, oldName, newName) {
        var selectedRow = fl_MacroFile.lvItems.currentIndex
        var selected = getCurrentMacroName()
        ui_View.renameMacroIniFile(oldName, newName)
        var names = ui_View.getMacroIniNames()
        var renamed = oldName !== newName && namesHold(names, newName) && !namesHold(names, oldName)
        if (selectedRow >= 0 && selectedRow === renamedRow)
            selected = renamed ? newName : oldName
        Qt.callLater(showMacroFiles, selected)
    }
    function showMacroFiles(selected) {
        refreshMacroFiles()
        if (selected === undefined)
            return
        for (var k = 0; k < md_MacroFile.count; ++k) {
            if (md_MacroFile.get(k).textX === selected) {
                fl_MacroFile.lvItems.currentIndex = k
                return
            }
        }
        refreshMacroActions()
    }
    function namesHold(names, name) {
        for (var i = 0; i < names.length; ++i) {
            if (String(names[i]) === name + ".bin")
                return true
        }
        return false
    }

    Connections {
        target: mainItem_K3
        function onMsg_KB(isDown, usbCode) { page.detectKeyboard(isDown, usbCode) }
    }
    Connections {
        target: dragRegion
        function onPressed() { page.lostFocus() }
    }

    ListModel { id: md_MacroFile }
    ListModel { id: md_MacroActions }
    ListModel { id: md_KeyNames }
    ListModel {
        id: mod2
        ListElement { textX: "LOAD"; btnEnable: true }
        ListElement { textX: "SAVE"; btnEnable: true }
        ListElement { textX: "RENAME"; btnEnable: true }
        ListElement { textX: "CANCEL"; btnEnable: true }
    }

    LazyImage { anchors.fill: parent; lazySource: sourceFnCommonBackground }

    // Macro list.
    Image { x: 118; y: 52; source: sourceBtnFileListFrame }
    Rectangle {
        id: macroHeader
        x: 119; y: 55
        width: 141; height: 21
        color: "#80000000"
        Text {
            width: parent.width - btnCreate.width - btnDelete.width
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
            text: globalSetting_stringList[44]
            font.family: globalSetting_fontFamily
            font.bold: true
            font.pixelSize: globalSetting_size
            color: globalSetting_color
        }
        // Never shown: the list holds what the folder holds.
        Button_2state {
            id: btnCreate
            x: btnDelete.x - width
            visible: false
            source0: sourceAdd0; source1: sourceAdd1
            onClicked: { ui_View.createMacroIni(); page.refreshMacroFiles() }
        }
        Button_2state {
            id: btnDelete
            x: parent.width - width
            visible: false
            source0: sourceDelete0; source1: sourceDelete1
            onClicked: { ui_View.deleteMacroIni(page.getCurrentMacroName()); page.refreshMacroFiles() }
        }
    }
    FileList {
        id: fl_MacroFile
        objectName: "fl_MacroFile"
        x: macroHeader.x; y: macroHeader.y + 22
        width: 141; height: 198
        color: "#80000000"
        mdItems: md_MacroFile
        enabled: !page.isRecordStart
        opacity: enabled ? 1.0 : 0.2
        onListElementClicked: (index) => page.refreshMacroActions()
        onListElementRightBtnClicked: (index) => itLvContextMenu.show(index)
        property int editedRow: -1
        onEditFileName_start: (tarIndex) => editedRow = tarIndex
        onEditFileName_completed: (oldName, newName) => page.renameMacro(editedRow, oldName, newName)
    }

    // Step list.
    Image { x: 467; y: 52; source: sourceBtnFileListFrame }
    Rectangle {
        id: stepHeader
        x: 468; y: 55
        width: 141; height: 21
        color: "#80000000"
        Text {
            width: img_record.x
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
            text: globalSetting_stringList[45]
            font.family: globalSetting_fontFamily
            font.bold: true
            font.pixelSize: globalSetting_size
            color: globalSetting_color
        }
        Button_2state {
            id: img_record
            objectName: "img_record"
            x: img_stop.x - width + 1
            source0: sourceRecord0; source1: sourceRecord1
            description: A11y.str(globalSetting_stringList, A11y.S.stopHint)
            enabled: page.isMacroSelected && !page.isRecordStart
            onClicked: page.startRecording()
        }
        Button_2state {
            id: img_stop
            objectName: "img_stop"
            x: parent.width - width
            source0: sourceStop0; source1: sourceStop1
            description: A11y.str(globalSetting_stringList, A11y.S.stopHint)
            holdsKeys: page.isRecordStart
            enabled: page.isRecordStart
            onClicked: page.stopRecording()
        }
    }
    FileList {
        id: fl_MacroActions
        objectName: "fl_MacroActions"
        x: stepHeader.x; y: stepHeader.y + 22
        width: 141; height: 198
        color: "#80000000"
        mdItems: md_MacroActions
    }

    // How much of the keyboard's macro slot the steps take.
    Item {
        id: slotUsage
        objectName: "slotUsage"
        x: stepHeader.x; y: fl_MacroActions.y + fl_MacroActions.height + 6
        width: fl_MacroActions.width
        height: usageText.height + 6
        visible: page.isMacroSelected
        readonly property color shownColor: page.fitsSlot ? globalSetting_color : page.colorOverCapacity
        Rectangle {
            width: parent.width; height: 3
            color: globalSetting_color_disable
            Rectangle {
                objectName: "slotUsageBar"
                width: parent.width * Math.min(1, page.slotBytesUsed / Math.max(1, page.slotBytes))
                height: parent.height
                color: slotUsage.shownColor
            }
        }
        Text {
            id: usageText
            objectName: "slotUsageText"
            anchors.right: parent.right
            y: 6
            text: page.slotBytesUsed + " / " + page.slotBytes
            font.family: globalSetting_fontFamily
            font.bold: true
            font.pixelSize: globalSetting_size
            color: slotUsage.shownColor
        }
    }

    // Edit column: delete, cut, paste, copy.
    Rectangle {
        x: 446; y: 77
        width: 21; height: 87
        color: "#80000000"
        Repeater {
            model: [
                { name: "btnDeleteStep", s0: sourceSolidDelete0, s1: sourceSolidDelete1, label: 80 },
                { name: "btnCutStep", s0: sourceSolidCut0, s1: sourceSolidCut1, label: 81 },
                { name: "btnPasteStep", s0: sourceSolidPaste0, s1: sourceSolidPaste1, label: 82 },
                { name: "btnCopyStep", s0: sourceSolidCopy0, s1: sourceSolidCopy1, label: 83 }
            ]
            Button_2state {
                id: editBtn
                required property var modelData
                required property int index
                objectName: modelData.name
                y: index * 22
                source0: modelData.s0; source1: modelData.s1
                enabled: index === 2 ? page.scrapbook !== "" && page.isMacroSelected : page.isStepSelected
                onClicked: {
                    if (index === 0) page.deleteStep()
                    else if (index === 1) page.cutStep()
                    else if (index === 2) page.pasteStep()
                    else page.copyStep()
                }
                Image { x: -1; y: -1; source: sourceBtnFrame }
                Text {
                    anchors.right: parent.left; anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    visible: editBtn.mouse.containsMouse && (editBtn.index !== 2 || editBtn.enabled)
                    text: globalSetting_stringList[editBtn.modelData.label]
                    font.family: globalSetting_fontFamily
                    font.bold: true
                    font.pixelSize: globalSetting_size
                    color: globalSetting_color
                }
            }
        }
    }

    // Input block: the key field and the pause field with their add buttons.
    Item {
        id: inputBlock
        x: 290; y: 205
        width: 177; height: 45

        KeyInput_2 {
            id: keyboardAction
            objectName: "keyboardAction"
            isNameListOpen: keyNameList.visible
            onNameListClicked: {
                if (keyNameList.visible) {
                    page.closeKeyNameList()
                } else {
                    page.openKeyNameList()
                    // Asked for from the keyboard: the focus goes into the list.
                    if (activeFocus) {
                        fl_KeyNames.cursor = 0
                        fl_KeyNames.lvItems.forceActiveFocus()
                    }
                }
            }
        }
        Rectangle {
            x: keyboardAction.width + 5
            anchors.verticalCenter: keyboardAction.verticalCenter
            width: 21; height: 21
            color: "#80000000"
            Button_2state {
                id: btnAddKey
                objectName: "btnAddKey"
                source0: sourceAdd0; source1: sourceAdd1
                enabled: page.isMacroSelected && keyboardAction.tmpKeycodeUSB > 0
                onClicked: page.addKeyStep()
                Image { x: -1; y: -1; source: sourceBtnFrame }
            }
        }

        Rectangle {
            id: delaytime
            objectName: "delaytime"
            property int value: 1000
            y: keyboardAction.height - 1
            width: 151; height: 23
            color: "#FF000000"

            // Enter or the end of the editing: at least 10 ms, and the input shows the value.
            function commit() {
                var typed = parseInt(delayInput.text, 10)
                value = Math.max(isNaN(typed) ? 0 : typed, 10)
                delayInput.text = Qt.binding(function() { return String(delaytime.value) })
                delayInput.focus = false
            }

            // A long label draws the whole row smaller, so that the largest pause fits.
            TextMetrics {
                id: delayMetrics
                font.family: globalSetting_fontFamily
                font.bold: true
                font.pixelSize: globalSetting_size
                text: delayPrefix.text + "65535" + delaySuffix.text
            }
            readonly property real textRoom: width - 14
            readonly property int textSize: delayMetrics.advanceWidth <= textRoom ? globalSetting_size
                : Math.max(7, Math.floor(globalSetting_size * textRoom / delayMetrics.advanceWidth))

            Image { anchors.fill: parent; source: sourceSlider }
            Row {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    id: delayPrefix
                    text: globalSetting_stringList[152] + "\u3010 "
                    font.family: globalSetting_fontFamily
                    font.bold: true
                    font.pixelSize: delaytime.textSize
                    color: globalSetting_color_enable
                }
                TextInput {
                    id: delayInput
                    objectName: "delayInput"
                    anchors.baseline: delayPrefix.baseline
                    text: String(delaytime.value)
                    maximumLength: 5
                    selectByMouse: true
                    activeFocusOnTab: true
                    Accessible.name: A11y.str(globalSetting_stringList, A11y.S.pause)
                    // 0 to 65535: a keystroke that would go beyond is refused.
                    validator: RegularExpressionValidator {
                        regularExpression: /^(\d{0,4}|[0-5]\d{4}|6[0-4]\d{3}|65[0-4]\d{2}|655[0-2]\d|6553[0-5])$/
                    }
                    font.family: globalSetting_fontFamily
                    font.bold: true
                    font.pixelSize: delaytime.textSize
                    color: activeFocus ? globalSetting_color : globalSetting_color_enable
                    Keys.onReturnPressed: delaytime.commit()
                    Keys.onEnterPressed: delaytime.commit()
                    // Leaving the field any other way commits too, so it never shows
                    // a number that is not the pause being added.
                    onActiveFocusChanged: if (!activeFocus) delaytime.commit()
                }
                Text {
                    id: delaySuffix
                    anchors.baseline: delayPrefix.baseline
                    text: " \u3011" + globalSetting_stringList[153]
                    font.family: globalSetting_fontFamily
                    font.bold: true
                    font.pixelSize: delaytime.textSize
                    color: globalSetting_color_enable
                }
            }
        }
        Rectangle {
            x: delaytime.width + 5
            anchors.verticalCenter: delaytime.verticalCenter
            width: 21; height: 21
            color: "#80000000"
            Button_2state {
                id: btnAddDelay
                objectName: "btnAddDelay"
                source0: sourceAdd0; source1: sourceAdd1
                enabled: page.isMacroSelected
                onClicked: page.addDelayStep()
                Image { x: -1; y: -1; source: sourceBtnFrame }
            }
        }
    }

    // Key names to choose from, for keys that cannot be pressed while capturing;
    // it opens above the key field.
    Image {
        id: keyNameList
        objectName: "keyNameList"
        x: inputBlock.x
        y: inputBlock.y - height + 1
        visible: false
        source: sourceFilelist
        FileList {
            id: fl_KeyNames
            objectName: "fl_KeyNames"
            anchors.fill: parent
            color: "transparent"
            mdItems: md_KeyNames
            arrowsClick: false
            Keys.onEscapePressed: { page.closeKeyNameList(); keyboardAction.forceActiveFocus() }
            onListElementClicked: (index) => page.chooseKeyName(index)
        }
    }

    // Context menu of the macro list; its right edge stays at the list.
    ContextMenu {
        id: itLvContextMenu
        objectName: "itLvContextMenu"
        // The macro the menu acts on.
        property string macroName: ""
        entryNamePrefix: "macroMenuEntry"
        model: mod2
        onEntryClicked: (index) => page.menuAction(index)

        function show(row) {
            if (row < 0 || row >= md_MacroFile.count)
                return
            macroName = md_MacroFile.get(row).textX
            var top = row * memberHeight - fl_MacroFile.lvItems.contentY + 40
            // Asked for from the keyboard (the list has the focus): the focus goes into the menu.
            if (fl_MacroFile.lvItems.activeFocus)
                openByKey(macroHeader.x, top, fl_MacroFile.lvItems)
            else
                openAt(macroHeader.x, top)
        }
    }
}
