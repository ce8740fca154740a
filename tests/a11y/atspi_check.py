#!/usr/bin/python3
"""What a screen reader gets from the running program, checked over AT-SPI.

Run inside the program's session bus with the accessibility bus up (a11y_run.sh
does that). Walks the tree on the main scene, in the settings panel and on each
device page, which it opens the way a screen reader does: through the controls'
own actions. Fails on any shown interactive object without a name, and checks
names and states by value: the profile rows' selected state, the gaming mode
check box's checked state, a key's name after it was given a media function, the
disabled state of what cannot be used yet.
Prints every tree it walked; exits 1 on the first failed check.
"""
import sys

import pyatspi

from atspi_common import (application, check_names, expect_state, find, has_state, need, press,
                          run, wait_until)


def main():
    app = application(sys.argv[1] if len(sys.argv) > 1 else 'k3config')
    sel, chk, on = pyatspi.STATE_SELECTED, pyatspi.STATE_CHECKED, pyatspi.STATE_ENABLED

    need(app, 'page tab', 'KEY')
    check_names(app, 'main scene')
    expect_state(app, 'list item', 'P01', sel, True, 'P01 is the selected profile row')
    expect_state(app, 'list item', 'P02', sel, False, 'P02 is not selected')
    press(need(app, 'list item', 'P02'))
    expect_state(app, 'list item', 'P02', sel, True, 'P02 is selected once pressed')
    expect_state(app, 'list item', 'P01', sel, False, 'P01 is no longer selected')

    press(need(app, 'push button', 'SETTINGS'))
    need(app, 'combo box', 'LANGUAGE')
    check_names(app, 'settings panel')
    expect_state(app, 'page tab', 'KEY', on, False, 'the page tabs are disabled while the settings panel is open')
    press(need(app, 'push button', 'SETTINGS'))
    wait_until('the settings panel to close', lambda: find(app, 'combo box', 'LANGUAGE') is None)

    press(need(app, 'page tab', 'KEY'))
    gaming = need(app, 'check box', 'GAMING MODE')
    check_names(app, 'key page')
    was = has_state(gaming, chk)
    press(gaming)
    expect_state(app, 'check box', 'GAMING MODE', chk, not was, 'GAMING MODE changes its checked state when pressed')
    if was:
        press(gaming)
        expect_state(app, 'check box', 'GAMING MODE', chk, True, 'GAMING MODE is checked again')
    press(need(app, 'push button', 'Caps'))
    expect_state(app, 'push button', 'Caps', sel, True, 'the pressed key is the selected one')
    press(need(app, 'combo box', 'KEYBOARD'))
    press(need(app, 'list item', 'MEDIA'))
    media = need(app, 'combo box', 'MEDIA', having_child_role='list')
    press(media)
    press(need(app, 'list item', 'MUTE'))
    need(app, 'push button', 'Caps, ASSIGNED: MUTE')
    print('ok: the key is named with what it was given: "Caps, ASSIGNED: MUTE"')

    press(need(app, 'page tab', 'MACRO'))
    need(app, 'push button', 'RECORD')
    check_names(app, 'macro page')
    expect_state(app, 'push button', 'RECORD', on, False, 'RECORD is disabled while no macro is selected')
    expect_state(app, 'push button', 'STOP', on, False, 'STOP is disabled while nothing is recorded')
    press(need(app, 'list item', 'Macro. 001'))
    expect_state(app, 'list item', 'Macro. 001', sel, True, 'the pressed macro is selected')
    expect_state(app, 'push button', 'RECORD', on, True, 'RECORD is enabled once a macro is selected')

    press(need(app, 'page tab', 'COLOR'))
    need(app, 'slider', 'SPEED')
    check_names(app, 'lighting page')
    expect_state(app, 'page tab', 'COLOR', sel, True, 'COLOR is the selected page tab')
    return 0


if __name__ == '__main__':
    run(main)
