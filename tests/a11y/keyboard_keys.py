#!/usr/bin/python3
"""A key given another key from the keyboard alone (X key events, no mouse).

Open the key page, turn GAMING MODE on with Space, go into the on-screen
keyboard (Shift+Tab), walk with the arrows to Caps and select it with Space,
walk to A and press the menu key (what dragging A onto the KEYBOARD field
does): Caps is then read as "Caps, ASSIGNED: A". Apply with Space on APPLY and
the keyboard receives the key table (0CH) with Caps giving A's code (04).
AT-SPI only watches the focus and reads names. Run by a11y_run.sh.
"""
import os
import sys

from atspi_common import (Failed, application, expect_focus, focus_name, key, need, open_page, run, tab_to,
                          wait_until)

APP = None


def legend():
    return focus_name(APP)[1].split(', ')[0]


def walk_to(target, moves):
    for m in moves:
        if legend() == target:
            break
        key(m)
    if legend() != target:
        raise Failed(f'the arrows did not reach {target} (focus on {focus_name(APP)})')
    print(f'ok: the arrows reached {target}')


def main():
    global APP
    APP = app = application(sys.argv[1] if len(sys.argv) > 1 else 'k3config')
    log = os.environ['K3SIM_LOG']
    open_page(app, 'KEY', 'check box', 'GAMING MODE')
    tab_to(app, 'check box', 'GAMING MODE')
    key('space')
    wait_until('gaming mode on', lambda: need(app, 'combo box', 'KEYBOARD').getState() is not None)
    # Back into the on-screen keyboard, on its selected key (the first).
    for _ in range(40):
        if focus_name(app)[0] == 'push button' and legend() == 'Esc':
            break
        key('shift+Tab')
    expect_focus(app, 'push button', 'Esc', 'Shift+Tab enters the keyboard on its selected key', legend=True)
    walk_to('Caps', ['Down', 'Down', 'Down'])
    key('space')
    walk_to('A', ['Right'])
    key('Menu')
    need(app, 'push button', 'Caps, ASSIGNED: A')
    print('ok: the menu key on A gave A to Caps: "Caps, ASSIGNED: A"')

    tab_to(app, 'push button', 'APPLY')
    start = os.path.getsize(log)
    key('space')

    def key_table():
        with open(log) as f:
            f.seek(start)
            return [line.split() for line in f.read().splitlines() if line.startswith('hid_')]
    def writes():
        w = [c for c in key_table() if c[0] == 'hid_write']
        return w[:4] if len(w) >= 4 else None  # 128 positions, two bytes each: four reports
    calls = wait_until('the key table sent', writes, 10)
    data = ''.join(c[4][2:] for c in calls if len(c) > 4)
    # Two bytes per matrix position, low byte first. Caps Lock (39) is gone and
    # two positions give A (04): its own and Caps'.
    words = [data[i:i + 4] for i in range(0, len(data), 4)]
    if words.count('0400') != 2 or '3900' in words:
        raise Failed(f'the key table sent does not give A twice without Caps Lock: {words}')
    print('ok: Space on APPLY sent the key table: Caps gives A (04 00), Caps Lock (39) is gone')
    return 0


if __name__ == '__main__':
    run(main)
