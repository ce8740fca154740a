#!/usr/bin/python3
"""A user picture painted from the keyboard alone (X key events, no mouse).

Open the lighting page, pick USER DEFINE in its mode list, take a colour from
the colour bar (Home, then Right four times: the point 12 of 96, red 255, green
3), Tab into the on-screen keyboard and paint Esc with Space: Esc then reads
its new colour. Space on APPLY sends the picture: the simulated keyboard's log
holds 12H for picture 1 with planes 0 to 3 (red 0x3F at Esc's matrix position,
zero elsewhere) and then 08H with the picture's code, as a click does.
Run by a11y_run.sh.
"""
import os
import sys

from atspi_common import (Failed, application, expect_focus, focus_name, key, need, open_page, run, shot, tab_to,
                          wait_until)


def sends(log, start):
    """(kind, payload) of the requests (R) and data reports (W) logged after byte offset start."""
    with open(log) as f:
        f.seek(start)
        lines = f.read().splitlines()
    out = []
    for w in (line.split() for line in lines):
        if len(w) > 4 and w[0] == 'hid_send_feature_report':
            out.append(('R', w[4]))
        elif len(w) > 4 and w[0] == 'hid_write':
            out.append(('W', w[4]))
    return out


def plane(index, esc_byte):
    """12H of plane `index` of picture 1, then its two data reports; Esc (matrix 0) holds esc_byte."""
    data = esc_byte + '00' * 127
    return [('R', f'001200000{index}0055aa00'), ('W', '00' + data[:128]), ('W', '00' + data[128:])]


def main():
    app = application(sys.argv[1] if len(sys.argv) > 1 else 'k3config')
    log = os.environ['K3SIM_LOG']
    open_page(app, 'COLOR', 'combo box', 'EFFECTS')

    tab_to(app, 'combo box', 'EFFECTS')
    key('Return')
    expect_focus(app, 'list item', 'EFFECTS', 'Enter opens the mode list')
    key('Down')
    key('Return')
    expect_focus(app, 'combo box', 'USER DEFINE', 'Down and Enter pick the user pictures')
    need(app, 'combo box', 'USER DEFINE 1')

    tab_to(app, 'slider', 'COLOR BAR')
    key('Home')
    for _ in range(4):
        key('Right')
    wait_until('the colour bar to give red 255, green 3',
               lambda: need(app, 'slider', 'COLOR BAR').description == 'RED, 255 3 0', 5)
    print('ok: Home and four Rights on the colour bar took 255 3 0')

    # Back into the on-screen keyboard: it is one stop, entered at Esc.
    for _ in range(20):
        role, name = focus_name(app)
        if role == 'push button' and name.startswith('Esc, '):
            break
        key('shift+Tab')
    expect_focus(app, 'push button', 'Esc', 'Shift+Tab enters the keyboard at Esc', legend=True)
    key('space')
    wait_until('Esc to read its painted colour', lambda: focus_name(app)[1] == 'Esc, RED, 255 3 0', 5)
    print(f'ok: Space painted Esc: "{focus_name(app)[1]}"')
    shot('painted_by_keys')

    tab_to(app, 'push button', 'APPLY')
    start = os.path.getsize(log)
    key('space')
    want = plane(0, '00') + plane(1, '3f') + plane(2, '00') + plane(3, '00')
    led = wait_until('the 08H of the apply',
                     lambda: [p for k, p in sends(log, start) if k == 'R' and p.startswith('0008')], 10)
    got = [s for s in sends(log, start) if s[1][:4] in ('0012', '0008') or s[0] == 'W']
    if got[:len(want)] != want:
        raise Failed(f'12H planes sent: {got[:len(want)]}, expected {want}')
    print('ok: Space on APPLY sent 12H planes 0 to 3 of picture 1, red 0x3F at Esc')
    if not led[0].startswith('000833'):
        raise Failed(f'08H sent: {led}, expected the code 33 of picture 1')
    print(f'ok: then 08H {led[0]}')
    return 0


if __name__ == '__main__':
    run(main)
