"""Reading the running program over AT-SPI: finding it, walking its shown
objects, finding one by role and name, pressing it, waiting for a state; and
typing into it with X key events while watching where the focus goes."""
import os
import subprocess
import sys
import time

import pyatspi

INTERACTIVE = {'push button', 'toggle button', 'check box', 'radio button', 'list item', 'slider', 'combo box',
               'text', 'spin button', 'menu item', 'page tab', 'entry', 'button', 'link', 'table cell'}


class Failed(Exception):
    pass


def wait_until(what, probe, seconds=15):
    end = time.monotonic() + seconds
    while True:
        got = probe()
        if got:
            return got
        if time.monotonic() > end:
            raise Failed(f'timed out waiting for {what}')
        time.sleep(0.2)


def application(name):
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and name in (a.name or ''):
                return a
        return None
    return wait_until(f'"{name}" on the accessibility bus', probe, 30)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node, shown_only=True, depth=0, out=None):
    """Depth-first list of (depth, node), shown objects only unless told otherwise."""
    out = [] if out is None else out
    if node is None or depth > 60 or (shown_only and depth > 0 and not showing(node)):
        return out
    out.append((depth, node))
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), shown_only, depth + 1, out)
    return out


def describe(node):
    s = node.getState()
    flags = [w for st, w in ((pyatspi.STATE_SELECTED, 'selected'), (pyatspi.STATE_CHECKED, 'checked'),
                             (pyatspi.STATE_FOCUSED, 'focused')) if s.contains(st)]
    if not s.contains(pyatspi.STATE_ENABLED):
        flags.append('disabled')
    return f'{node.getRoleName()}: {(node.name or "")!r}' + (f' [{", ".join(flags)}]' if flags else '')


def check_names(app, where):
    """Prints the shown tree; fails when an interactive object in it has no name."""
    print(f'--- {where}')
    unnamed = []
    for depth, node in walk(app):
        print('  ' * depth + describe(node))
        if node.getRoleName() in INTERACTIVE and not (node.name or '').strip():
            unnamed.append(describe(node))
    if unnamed:
        raise Failed(f'{where}: {len(unnamed)} shown interactive objects without a name: {unnamed[:10]}')
    print(f'ok: {where}: every shown interactive object has a name')


def find(app, role, name, shown_only=True, having_child_role=None):
    for _, node in walk(app, shown_only):
        if node.getRoleName() == role and (node.name or '') == name:
            if having_child_role is None or any(
                    node.getChildAtIndex(i).getRoleName() == having_child_role for i in range(node.childCount)):
                return node
    return None


def need(app, role, name, **kw):
    return wait_until(f'{role} "{name}"', lambda: find(app, role, name, **kw))


def press(node):
    """Runs the object's press (or toggle) action, as a screen reader's activate does."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ('press', 'toggle'):
        for i, n in enumerate(names):
            if n.lower() == wanted:
                action.doAction(i)
                return
    raise Failed(f'{describe(node)} offers no press action (it offers {names})')


def has_state(node, state):
    return node.getState().contains(state)


def expect_state(app, role, name, state, want, what):
    def probe():
        node = find(app, role, name)
        return node is not None and has_state(node, state) == want
    wait_until(f'{what}', probe, 10)
    print(f'ok: {what}')


def focused(app):
    """The innermost shown object that has the keyboard focus (its containers
    say they have it too), or None."""
    found = None
    for _, node in walk(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            found = node
    return found


# More Tab presses than the frame and a page have stops.
MAX_TABS = 60


def key(name):
    subprocess.run(['xdotool', 'key', '--clearmodifiers', name], check=True)
    time.sleep(0.15)


def shot(name):
    """The program's window (at the screen's top left: no window manager) into OUT/shots."""
    path = os.path.join(os.environ['OUT'], 'shots', name + '.png')
    subprocess.run(['import', '-window', 'root', '-crop', '1000x600+0+0', '+repage', path], check=True)


def focus_name(app):
    node = focused(app)
    return (node.getRoleName(), node.name or '') if node is not None else (None, '')


def tab_to(app, role, name, back=False):
    """Presses Tab (Shift+Tab) until the focus is on the object; fails when it goes round without."""
    for _ in range(MAX_TABS):
        if focus_name(app) == (role, name):
            print(f'ok: focus on {role} "{name}"')
            return
        key('shift+Tab' if back else 'Tab')
    raise Failed(f'Tab never reached {role} "{name}" (focus on {focus_name(app)})')


def open_page(app, tab, role, name):
    """Tabs to a page's tab, opens the page with Enter and waits for one of its controls."""
    tab_to(app, 'page tab', tab)
    key('Return')
    return need(app, role, name)


def expect_focus(app, role, name, what, legend=False):
    """Waits for the focus on the object; with legend, on a key whose name begins with its legend."""
    def probe():
        r, n = focus_name(app)
        return r == role and (n.split(', ')[0] if legend else n) == name
    try:
        wait_until(what, probe, 5)
    except Failed as e:
        raise Failed(f'{e} (focus on {focus_name(app)})')
    print(f'ok: {what}')


def run(main):
    """Runs a check's main(): its exit code, or 1 with the reason on a failure."""
    try:
        sys.exit(main())
    except Failed as e:
        print(f'FAILED: {e}')
        sys.exit(1)
