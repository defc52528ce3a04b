#!/usr/bin/env python3
"""Plays a session of the running game over AT-SPI as a screen reader's user does, pressing
buttons and menu entries through their actions, and hears it as a reader does: one listener on the
bus, in a main loop that lives as long as the session, reading each event's source as the event
comes (a reader's library keeps what it read of an object until the object sends news of it).

It prints one "kind<TAB>fields" line a finding, in the order they happen:
  step<TAB>what            a step begins; what follows until the next step was heard during it
  voice<TAB>words          the notification came into view and read these words
  credit<TAB>value<TAB>name  the credit meter's value changed; its value and name read then
  credit-name<TAB>name     the credit meter's name changed
  spin<TAB>bet<TAB>before<TAB>after  a spin ended: its bet and the credit before and after it
  card<TAB>name            the gamble's card picture, read once the outcome was heard
  watch<TAB>x y w h        the caller is asked to watch this part of the screen blink and to
                           answer "enough" on a line of its own when it has seen enough
  settle<TAB>when          the caller is asked to read the records file once it stands still, and
                           to answer "settled" when it has
  recalled<TAB>game<TAB>credit before<TAB>credit after  a game was shown again and the machine is back
  during<TAB>role<TAB>event<TAB>name<TAB>count  what came over the bus while it watched
  error<TAB>text           a step failed; the program then ends with status 1
Usage: screen_reader_session.py APPLICATION"""
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

# The reader's own walk of the tree and its wait for the game, beside this script.
from screen_reader import find_application, walk

# The longest a step may take on a loaded machine; a spin takes about a second.
STEP_SECONDS = 90
# Spins played for one win before the session gives up.
SPINS_FOR_A_WIN = 60


def say(kind, *fields):
    print("\t".join([kind] + [str(f) for f in fields]), flush=True)


class Session:
    def __init__(self, application):
        self.application = application
        self.buttons = {}
        self.menu = {}
        self.credit = None
        self.voice = None
        self.card = None
        self.blinking_area = []
        self.voices = 0
        self.said = []  # every announcement, in order
        self.credits = []  # the credit meter's values, read as each change was heard
        self.enabled = set()  # buttons heard turning sensitive since the last press
        self.counting = None  # (role, event, name) -> count while the caller watches
        self.watched = False
        self.settled = False
        for node in walk(application):
            role = node.getRole()
            if role == pyatspi.ROLE_PUSH_BUTTON:
                self.buttons.setdefault(node.name, node)
            elif role == pyatspi.ROLE_MENU_ITEM:
                self.menu[node.name] = node
            elif role == pyatspi.ROLE_NOTIFICATION:
                self.voice = node
            elif role == pyatspi.ROLE_LABEL and node.name.startswith("Credit: "):
                self.credit = node
            elif role == pyatspi.ROLE_IMAGE and node.name.startswith(("Reel ", "Line ")):
                self.blinking_area.append(node)
            elif role == pyatspi.ROLE_IMAGE and node.name.startswith("Card: "):
                self.card = node

    def heard(self, event):
        source = event.source
        if self.counting is not None:
            key = (source.getRoleName(), event.type, source.name)
            self.counting[key] = self.counting.get(key, 0) + 1
        if event.type.startswith("object:state-changed:showing") and event.detail1 == 1 \
                and source.getRole() == pyatspi.ROLE_NOTIFICATION:
            self.voices += 1
            self.said.append(source.name)
            say("voice", source.name)
        elif source == self.credit and event.type.startswith("object:property-change:accessible-value"):
            self.credits.append(self.credit_value())
            say("credit", self.credits[-1], source.name)
        elif source == self.credit and event.type.startswith("object:property-change:accessible-name"):
            say("credit-name", source.name)
        elif event.type.startswith("object:state-changed:sensitive") and event.detail1 == 1:
            self.enabled.add(source.name)

    def credit_value(self):
        return int(self.credit.queryValue().currentValue)

    def press(self, name, node=None):
        node = node or self.buttons[name]
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            raise Failure(f"{name} has no Press action, only {names}")
        self.enabled.clear()
        action.doAction(names.index("Press"))

    def pressable(self, node):
        action = node.queryAction()
        return "Press" in [action.getName(i) for i in range(action.nActions)]

    def showing(self, name):
        return self.buttons[name].getState().contains(pyatspi.STATE_SHOWING)

    def extents(self):
        boxes = [node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) for node in self.blinking_area]
        boxes = [b for b in boxes if b.width > 0 and b.height > 0]
        left = min(b.x for b in boxes)
        top = min(b.y for b in boxes)
        right = max(b.x + b.width for b in boxes)
        bottom = max(b.y + b.height for b in boxes)
        return f"{left} {top} {right - left} {bottom - top}"

    # Each step yields (condition, what it waits for); the loop resumes it once the condition holds.
    def spin(self, bet_button, bet):
        before = self.credit_value()
        voices = self.voices
        say("step", f"spin {bet_button}")
        self.press(bet_button)
        yield (lambda: self.voices > voices and bet_button in self.enabled, f"the end of a spin by {bet_button}")
        after = self.credit_value()
        say("spin", bet, before, after)
        return after - before + bet

    def play(self):
        # Too little credit for the lines chosen: refused, and said so, each time.
        for _ in range(2):
            voices = self.voices
            say("step", "refused")
            self.press("Bet 1 coin a line and spin")
            yield (lambda: self.voices > voices, "a refused bet to be said")
        say("step", "coins")
        self.press("Put in 15 coins")
        yield (lambda: self.credits[-1:] == [23], "15 coins in")
        say("step", "quick credit")
        self.press("Quick Credit", self.menu["Quick Credit"])
        yield (lambda: self.credits[-1:] == [5023], "5000 coins of quick credit")
        say("step", "lines")
        self.press("Play 3 lines")
        yield from self.spin("Bet 2 coins a line and spin", 6)
        say("step", "lines")
        self.press("Play 9 lines")
        for gamble in range(2):
            for _ in range(SPINS_FOR_A_WIN):
                if (yield from self.spin("Bet 1 coin a line and spin", 9)) > 0:
                    break
            else:
                raise Failure(f"no win in {SPINS_FOR_A_WIN} spins")
            if gamble == 0:
                yield from self.watch_blinking()
            yield from self.gamble()
        yield from self.recall()

    def settle(self, when):
        self.settled = False
        say("settle", when)
        yield (lambda: self.settled, f"the records file to stand still {when}")

    def recall(self):
        # The newest game shown again from the history window, and the machine given back.
        yield from self.settle("before the recall")
        before = self.credit_value()
        voices = self.voices
        say("step", "recall")
        self.press("History", self.menu["History"])
        found = []

        def show_again():
            found[:] = [node for node in walk(self.application)
                        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name.startswith("Show game ")
                        and node.name.endswith(" again on the machine")]
            return bool(found)
        yield (show_again, "the history window's show-again buttons")
        newest = max(found, key=lambda node: int(node.name.split()[2]))
        game = newest.name.split()[2]
        self.press(newest.name, newest)
        yield (lambda: any(words.startswith("Recall over") for words in self.said[voices:]),
               "the recall to be said over")
        say("recalled", game, before, self.credit_value())
        yield from self.settle("after the recall")

    def watch_blinking(self):
        say("step", "win shown")
        self.counting = {}
        self.watched = False
        say("watch", self.extents())
        yield (lambda: self.watched, "the caller to watch the win blink")
        counted, self.counting = self.counting, None
        for (role, event, name), count in sorted(counted.items()):
            say("during", role, event, name, count)

    def gamble(self):
        say("step", "gamble opens")
        self.press("Double up")
        yield (lambda: self.showing("Guess red"), "the gamble panel")
        voices = self.voices
        say("step", "guess red")
        self.press("Guess red")
        yield (lambda: self.voices > voices, "the guess's outcome")
        say("card", self.card.name)
        # A right guess waits for the player, and its win comes back to the credit; a wrong one
        # closes the panel by itself, the stake gone. The reader's user knows which by what was
        # said: a state read from the library's cache may still be the one from before the guess.
        credits = len(self.credits)
        if "Right guess" in self.said[-1]:
            say("step", "take win")
            take = self.buttons["Take win and end the gamble"]
            yield (lambda: self.pressable(take), "take win to take a press")
            self.press("Take win and end the gamble")
            yield (lambda: len(self.credits) > credits, "the win taken into the credit")
        yield (lambda: not self.showing("Guess red"), "the gamble panel to close")


class Failure(Exception):
    pass


def main():
    # The game answers nothing while its reels turn; a question asked then waits for the answer
    # instead of reading as empty after the library's usual 800 ms.
    Atspi.set_timeout(60000, 60000)
    application = find_application(sys.argv[1], 30)
    if application is None:
        say("error", f"no application named {sys.argv[1]} on the accessibility bus")
        sys.exit(1)
    deadline = time.monotonic() + 30
    session = Session(application)
    while (session.credit is None or session.voice is None) and time.monotonic() < deadline:
        time.sleep(0.2)
        session = Session(application)
    if session.credit is None or session.voice is None:
        say("error", "no credit meter or no voice on the bus")
        sys.exit(1)
    failed = []
    steps = session.play()
    waiting = [None, "", 0.0]  # condition, what, deadline

    def advance():
        try:
            condition, what = next(steps)
            waiting[:] = [condition, what, time.monotonic() + STEP_SECONDS]
        except StopIteration:
            pyatspi.Registry.stop()

    def tick():
        try:
            if waiting[0]():
                advance()
            elif time.monotonic() > waiting[2]:
                raise Failure(f"waited too long for {waiting[1]}")
        except Exception as failure:  # noqa: BLE001 - every failure ends the session with its words
            failed.append(str(failure))
            pyatspi.Registry.stop()
            return False
        return True

    def answered(channel, condition):
        line = sys.stdin.readline()
        if line.strip() == "enough":
            session.watched = True
        elif line.strip() == "settled":
            session.settled = True
        return line != ""

    pyatspi.Registry.registerEventListener(session.heard, "object")
    GLib.io_add_watch(sys.stdin.fileno(), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, answered)
    waiting[:] = [lambda: True, "the start", time.monotonic() + STEP_SECONDS]
    GLib.timeout_add(50, tick)
    pyatspi.Registry.start()
    if failed:
        say("error", failed[0])
        sys.exit(1)


if __name__ == "__main__":
    main()
