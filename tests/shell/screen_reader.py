#!/usr/bin/env python3
"""Reads the running game over AT-SPI as a screen reader does: lists the shown buttons and menu
entries by name, reads the credit meter, presses one button through its action and waits for the
credit meter to change. Prints one "kind<TAB>text" line a finding; exits 1 when a step fails.
Usage: screen_reader.py APPLICATION BUTTON"""
import sys
import time

import pyatspi


def say(kind, text):
    print(f"{kind}\t{text}", flush=True)


def fail(text):
    say("error", text)
    sys.exit(1)


def find_application(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    return None


def shown(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from walk(child)


def credit_meter(application):
    for node in walk(application):
        if node.getRole() == pyatspi.ROLE_LABEL and node.name.startswith("Credit: "):
            return node
    return None


def main():
    application_name, button_name = sys.argv[1:3]
    application = find_application(application_name, 30)
    if application is None:
        fail(f"no application named {application_name} on the accessibility bus")
    # The window appears on the bus a moment after the application does.
    deadline = time.monotonic() + 30
    while credit_meter(application) is None and time.monotonic() < deadline:
        time.sleep(0.2)
    button = None
    for node in walk(application):
        if not shown(node):
            continue
        role = node.getRole()
        if role == pyatspi.ROLE_PUSH_BUTTON:
            say("button", node.name)
            if node.name == button_name:
                button = node
        elif role == pyatspi.ROLE_MENU_ITEM:
            say("menu", node.name)
    meter = credit_meter(application)
    if meter is None:
        fail("no credit meter")
    before = meter.name
    say("credit", before)
    if button is None:
        fail(f"no button named {button_name}")
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"{button_name} has no Press action, only {names}")
    action.doAction(names.index("Press"))
    deadline = time.monotonic() + 60
    while meter.name == before and time.monotonic() < deadline:
        time.sleep(0.2)
    say("credit", meter.name)


if __name__ == "__main__":
    main()
