#!/usr/bin/python3
"""Opens the program's windows through the AT-SPI tree, as a screen reader
sees them, and lists every push button with its accessible name. Exits 1
when a button a player can reach has no name, or only its object name.

Run by check-accessible-names.sh, which starts the X server, the session
bus, the accessibility bus and the program on a demo game."""
import subprocess
import sys
import time

import pyatspi

BUTTON_ROLES = ("push button", "toggle button")
# The focus sinks live outside the visible area; no player reaches them.
FOCUS_SINKS = ("cmdFocus", "Command1")


def wait_for(what, find, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    sys.exit("timed out waiting for " + what)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and "gladewick" in (app.name or "").lower():
            return app
    return None


def window_named(title):
    def find():
        app = application()
        if app is None:
            return None
        for win in app:
            if win is not None and (win.name or "").startswith(title) and win.getState().contains(pyatspi.STATE_SHOWING):
                return win
        return None
    return wait_for("window " + repr(title), find)


def on_screen(node):
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return node.getState().contains(pyatspi.STATE_SHOWING) and w > 0 and h > 0 and x >= 0 and y >= 0


def find(node, roles, out):
    """Appends to out the nodes below node, itself included, of one of
    roles that are on screen; a node gone meanwhile is passed over."""
    if node is None:
        return out
    try:
        role = node.getRoleName()
    except Exception:
        return out
    if role in roles and on_screen(node):
        out.append(node)
    for i in range(node.childCount):
        find(node.getChildAtIndex(i), roles, out)
    return out


def click(node):
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # xdotool rather than the button's AT-SPI action: a button that opens a
    # modal window would not answer the action until that window closed.
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)
    time.sleep(0.5)


def button(win, name):
    for b in find(win, BUTTON_ROLES, []):
        if b.name == name:
            return b
    sys.exit("no button %r in %r" % (name, win.name))


problems = []


def report(win):
    print("WINDOW %r" % win.name)
    for b in find(win, BUTTON_ROLES, []):
        name = b.name or ""
        tip = b.description or ""
        print("  %-13s %-45r description %r" % (b.getRoleName(), name, tip))
        if not name.strip() or name in FOCUS_SINKS:
            problems.append("%s: a %s without a name (description %r)" % (win.name, b.getRoleName(), tip))


def visit(main, opener, title, closer, inside=None):
    click(button(main, opener))
    win = window_named(title)
    report(win)
    if inside:
        inside(win)
    click(button(win, closer))


def click_at(node, dx, dy):
    x, y, _, _ = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + dx), str(y + dy), "click", "1"], check=True)
    time.sleep(0.5)


def builder(win):
    # The info button shows only for an NPC with notes: the first of the
    # third edition's strip has them.
    click(find(win, ("radio button",), [])[2])
    strip = next(n for n in find(win, ("unknown", "panel", "filler"), []) if n.name == "NPC pictures")
    click_at(strip, 40, 100)
    print("(with an NPC that has notes)")
    report(win)
    skin_picker(win)


def skin_picker(builder):
    click(button(builder, "Choose the skin package"))
    picker = window_named("Select Replacement Skin")
    report(picker)
    click(button(picker, "Cancel"))


def set_list(editor):
    click(button(editor, "View Current Set List"))
    shown = window_named("NPC Replacement List For This Set")
    report(shown)
    click(button(shown, "Exit"))


legal = window_named("Disclaimer of Liability")
report(legal)
click(button(legal, "OK"))
main = window_named("Gladewick")
report(main)
visit(main, "Create an NPC replacement package.", "Create An NPC Replacement Package", "Cancel", builder)
visit(main, "Manage NPC replacement packages.", "Manage NPC Replacement Packages", "Exit")
visit(main, "Create a set of NPC replacements.", "Create or Edit a Set of NPC Replacement Packages", "Exit", set_list)
visit(main, "Install a set of NPC replacements.", "Install A Set of NPC Replacement Packages", "Exit")
visit(main, "Search for \"unknown\" NPC replacement packages.", "Search For Unknown NPC Replacement Packages", "Exit")
visit(main, "Test NPC replacement package integrity.", "Replacement Package Integrity Report", "Exit")

if problems:
    print("\nButtons without a name:")
    for p in problems:
        print("  " + p)
    sys.exit(1)
print("\nEvery reachable button has a name.")
