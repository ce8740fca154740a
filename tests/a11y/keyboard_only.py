#!/usr/bin/python3
"""The lighting page driven from the keyboard alone (X key events, no mouse).

Tab to COLOR and Enter; Tab to the effect list, open it with Enter, go up two
entries (RIPPLE to INDUCTION DARKEN) and pick with Enter; Tab to SPEED and raise
it one level with Right; Tab to APPLY and press Space. The simulated keyboard's
log must then hold the 08H with the new effect and speed and the other values
as they were. AT-SPI only watches where the focus is, so the test finds its way
however many controls lie between; every change is made with a key. On the way
it shoots the focus ring on a menu button, a key and a list entry into OUT/shots.
Needs K3SIM_LOG and OUT; run by a11y_run.sh.
"""
import os
import sys

from atspi_common import Failed, application, expect_focus, focus_name, key, need, run, shot, tab_to, wait_until


def sends_08h(log, start):
    """Payloads of the 08H requests logged after byte offset start."""
    with open(log) as f:
        f.seek(start)
        lines = f.read().splitlines()
    return [w[4] for w in (line.split() for line in lines)
            if len(w) > 4 and w[0] == 'hid_send_feature_report' and w[4].startswith('0008')]


def main():
    app = application(sys.argv[1] if len(sys.argv) > 1 else 'k3config')
    log = os.environ['K3SIM_LOG']
    need(app, 'page tab', 'COLOR')
    tab_to(app, 'page tab', 'COLOR')
    shot('focus_menu_button')
    key('Return')
    need(app, 'slider', 'SPEED')
    print('ok: Enter on COLOR opened the lighting page')

    # The on-screen keyboard is one stop; the arrows go from key to key by position.
    key('Tab')
    expect_focus(app, 'push button', 'Esc', 'Tab enters the keyboard at its first key', legend=True)
    key('Down')
    expect_focus(app, 'push button', '`', 'Down goes to the key below', legend=True)
    key('Right')
    expect_focus(app, 'push button', '1', 'Right goes to the key beside it', legend=True)
    print(f'ok: the focused key reads "{focus_name(app)[1]}"')
    shot('focus_key')

    tab_to(app, 'combo box', 'RIPPLE')
    key('Return')
    expect_focus(app, 'list item', 'RIPPLE', 'Enter opens the effect list on the effect in force')
    key('Up')
    key('Up')
    expect_focus(app, 'list item', 'INDUCTION DARKEN', 'Up moves two entries up the list')
    shot('focus_list_entry')
    key('Return')
    expect_focus(app, 'combo box', 'INDUCTION DARKEN', 'Enter picks the effect and the focus is back on the list')

    tab_to(app, 'slider', 'SPEED')
    before = need(app, 'slider', 'SPEED').description
    key('Right')
    wait_until('the speed to go up a level',
               lambda: need(app, 'slider', 'SPEED').description != before, 5)
    print(f'ok: Right raised the speed: {before} -> {need(app, "slider", "SPEED").description}')

    tab_to(app, 'push button', 'APPLY', back=True)
    start = os.path.getsize(log)
    key('space')
    # INDUCTION DARKEN (03), brightness 36 (24) as loaded, speed level 5 + 1 = 6
    # (sent as 2), direction and slot as loaded (01, 02), backlight bytes E2 7F.
    want = '00080324020102e27f'
    got = wait_until('the 08H of the apply', lambda: sends_08h(log, start), 10)
    if got != [want]:
        raise Failed(f'08H sent: {got}, expected [{want}]')
    print(f'ok: Space on APPLY sent 08H {want}')
    return 0


if __name__ == '__main__':
    run(main)
