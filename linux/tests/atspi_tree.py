"""Reads the game's accessibility tree through AT-SPI, as a screen reader does, and checks it.

    atspi_tree.py COVERS SCORE

COVERS is how many covers the picture should still be under, SCORE the score the label should
hold. Prints the tree; exits non-zero on the first thing that is not as a screen reader needs it.
"""
import os
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

PICTURE = {3: "Slika pod 3 pokrivaca", 2: "Slika pod 2 pokrivaca", 1: "Slika pod 1 pokrivacem",
           0: "Slika bez pokrivaca"}


# Deadlines only keep a failure from hanging; slow runs stretch them (TAVIRNA_TEST_TIME_FACTOR).
FACTOR = max(1, int(os.environ.get("TAVIRNA_TEST_TIME_FACTOR", "1")))


def fail(why):
    print("FAIL:", why, file=sys.stderr)
    sys.exit(1)


def application(name):
    deadline = time.monotonic() + 10 * FACTOR
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        time.sleep(0.2)
    fail(f"no application named {name!r} on the accessibility bus")


def nodes(node, depth=0):
    yield node, depth
    for i in range(node.get_child_count()):
        yield from nodes(node.get_child_at_index(i), depth + 1)


def value(node):
    """The node's current value, or None where it has no Value interface."""
    with warnings.catch_warnings():  # the one name libatspi 2.46 has for it is deprecated
        warnings.simplefilter("ignore", DeprecationWarning)
        interface = node.get_value_iface()
    return interface.get_current_value() if interface is not None else None


def shown(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def problem(app, covers, score):
    """What is not as a screen reader needs it in the tree now, or None."""
    tree = [(node, node.get_role(), node.get_name()) for node, _ in nodes(app)]
    if not any(role == Atspi.Role.FRAME and name == "Form1" for _, role, name in tree):
        return "no window named Form1"
    buttons = {name: node for node, role, name in tree if role == Atspi.Role.PUSH_BUTTON}
    for caption in ("Tavirna melskost", "Pitanje1", "Pitanje2", "Pitanje3"):
        if caption not in buttons:
            return f"no button named {caption!r}"
        if not buttons[caption].get_description():
            return f"the button {caption!r} has no description"
    scores = [value(node) for node, _, name in tree
              if name == "Broj poena" and value(node) is not None]
    if not scores:
        return "no score named 'Broj poena' with a value"
    if scores[0] != score:
        return f"the score is {scores[0]}, not {score}"
    images = [(name, node) for node, role, name in tree if role == Atspi.Role.IMAGE and shown(node)]
    if [name for name, _ in images] != [PICTURE[covers]]:
        return f"the pictures shown are {[name for name, _ in images]}, not [{PICTURE[covers]!r}]"
    if not images[0][1].get_description():
        return "the picture has no description"
    return None


def main():
    covers, score = int(sys.argv[1]), float(sys.argv[2])
    app = application("Tavirna melskost")
    # The tree follows the game over the bus: give it a moment on a slow machine.
    deadline = time.monotonic() + 10 * FACTOR
    while (why := problem(app, covers, score)) and time.monotonic() < deadline:
        time.sleep(0.2)
    for node, depth in nodes(app):
        print("  " * depth + f"{node.get_role_name()} {node.get_name()!r} {node.get_description()!r}"
              + (" (shown)" if shown(node) else ""))
    if why:
        fail(why)
    print("atspi: the tree is as expected")


main()
