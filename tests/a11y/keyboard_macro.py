#!/usr/bin/python3
"""A macro recorded from the keyboard alone (X key events, no mouse).

Open the macro page with Enter, select the first macro with Down, press RECORD
with Space, then type Tab, Esc and A: while recording they are steps of the
macro, not navigation (the focus stays on STOP). Pause ends the recording and
is no step itself; the release of the Space that pressed RECORD is none either.
AT-SPI only watches the focus and reads the step list. Run by a11y_run.sh.
"""
import sys

import pyatspi

from atspi_common import (Failed, application, expect_focus, find, key, need, open_page, run, tab_to, wait_until,
                          walk)


def steps(app):
    """Names of the shown rows of the step list (the second list of the page)."""
    lists = [n for _, n in walk(app) if n.getRoleName() == 'list' and not (n.name or '')]
    if len(lists) < 2:
        return []
    return [' '.join((lists[1].getChildAtIndex(i).name or '').split()) for i in range(lists[1].childCount)]


def main():
    app = application(sys.argv[1] if len(sys.argv) > 1 else 'k3config')
    open_page(app, 'MACRO', 'push button', 'RECORD')
    tab_to(app, 'list', '')
    key('Down')
    expect_focus(app, 'list item', 'Macro. 001', 'Down selects the first macro and the focus follows it')
    wait_until('Macro. 001 selected',
               lambda: find(app, 'list item', 'Macro. 001').getState().contains(pyatspi.STATE_SELECTED))
    tab_to(app, 'push button', 'RECORD')
    key('space')
    expect_focus(app, 'push button', 'STOP', 'recording: the focus is on STOP')
    for k in ('Tab', 'Escape', 'a'):
        key(k)
    expect_focus(app, 'push button', 'STOP', 'Tab and Esc did not move the focus while recording')
    key('Pause')
    expect_focus(app, 'push button', 'RECORD', 'Pause ended the recording; the focus is back on RECORD')
    want = ['Tab [Down]', 'Tab [Up]', 'Esc [Down]', 'Esc [Up]', 'A [Down]', 'A [Up]']
    got = wait_until('the recorded steps', lambda: steps(app) or None, 5)
    if got != want:
        raise Failed(f'steps recorded: {got}, expected {want}')
    print(f'ok: the steps are {got}')
    return 0


if __name__ == '__main__':
    run(main)
