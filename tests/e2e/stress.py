#!/usr/bin/python3
"""Tries to break the game through the real host, as careless players, flaky networks and failing devices would.

  stress.py short HOST             the seeded CI run: every check briefly (a minute or two)
  stress.py long HOST [--frames N] [--kills N]
                                   the long run: N frames of random play (default one million) and N kills (500)
  stress.py monkey|kills|stores|disk|network HOST [...]
                                   one check alone

Checks:
  monkey   random taps, drags, second fingers, backgrounding and clock jumps over both modes and the three play
           groups, with ads filling and a gateway that fails, stalls and lies. Faults: a crash, a sanitizer report,
           a screen that stops taking input (no button for 30 s of game time, or taps on three of its buttons, twice
           in a row, change nothing in the scene tree), live objects that keep growing.
  kills    kill -9 at random moments, in play and during start-up: the game always starts again, its stores pass
           SQLite's integrity check, and the saved game is the one of the last settled turn or a later one. Then
           kills in the first jigsaw level while a piece is dropped: the level comes back with the board and tray of
           the last settled move, or of the move under way.
  stores   each stored entry and file of a played device in turn cut short, emptied or given the wrong type: the
           game starts (or exits saying why), and every other entry is still there.
  disk     a full disk and a read-only data folder (small tmpfs mounts; needs root, else skipped).
  network  with default settings the host makes no connection (its system calls watched with strace).

Every run prints its figures and exits 1 when it found a fault; the logs of a faulty run are kept in --keep."""

import argparse
import collections
import json
import pathlib
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

from hostdriver import (FRAME_SECONDS, WINDOW, Host, HostGone, LyingGateway, buttons, wait_for_buttons)

START_TIME = 1_700_000_000
DRAG_FRAMES = 8 + 2
TAP_FRAMES = 2
MODES = {"line": [], "jigsaw": ["--set", "ab.jigsaw=1"]}
AD_FILLS = ("none", "video", "all")
AD_KEYS = ("admob_video_1", "facebook_video_1", "pangle_video_bid_1", "admob_inter_1", "facebook_inter_1",
           "pangle_inter_bid_1", "vorlund_inter_1", "admob_banner_1", "facebook_banner_1")
AD_WORDS = ("fill", "nofill", "error", "silence", "delay=3", "delay=40", "bid=0.5", "bid=none", "click", "noreward",
            "time=2", "time=20")
# Clock jumps, between two runs on the same device and within a run, in seconds: back a few days, forward a little
# or a lot.
CLOCK_JUMPS = (-3 * 86400, -3600, 300, 3600, 86400, 8 * 86400, 40 * 86400)
# Jumps forward outweigh those back, so a long run's clock would drift on for years, to where 32-bit seconds end in
# 2038; it stays within this span after the start, a jump that would leave it going back instead.
CLOCK_SPAN = 2 * 365 * 86400
SAVED_GAME = "tbril_v1"
# The saved game's tutorial flag, and the column each step of the tutorial asks a block to go to, by the score
# before the step.
TUTORIAL = "a7"
TUTORIAL_COLUMNS = {0: 5, 8: 2, 16: 3, 72: 5}
LINE_COLUMNS = 8
BEST_SCORE = "c3"
SCORE = "c4"
STORE_FILES = ("UserDefault.sqlite", "database.db")
# A probe that finds nothing is repeated once before the screen counts as stuck (an ad or a transition may hold it).
STUCK_PROBES = 2
PROBE_BUTTONS = 3
PROBE_DRAGS = 2
# The hand that a tutorial's guided step shows.
TUTORIAL_GUIDES = ("spFinger",)
PROBE_WAIT_SECONDS = 3.0
# Live objects: the floor of the last third of a run may exceed that of its first third by this much at most.
LEAK_FACTOR = 1.25
LEAK_SLACK = 400


class Faults:
    def __init__(self, keep):
        self.found = []
        self.keep = pathlib.Path(keep) if keep else None
        self.figures = collections.OrderedDict()

    def add(self, check, what, host=None):
        text = f"[{check}] {what}"
        if host is not None:
            text += "\n    log: " + str(self._kept(host.log_path))
        print("FAULT " + text, flush=True)
        self.found.append(text)

    def _kept(self, path):
        if not self.keep:
            return path
        self.keep.mkdir(parents=True, exist_ok=True)
        target = self.keep / f"{len(self.found)}-{path.name}"
        shutil.copy(path, target)
        return target

    def figure(self, name, value):
        self.figures[name] = value
        print(f"  {name}: {value}", flush=True)


def wrap_up(host, faults, check):
    """Ends a run by closing its script; a signal, a hang or a sanitizer report is a fault."""
    code = host.finish()
    report = host.sanitizer_report()
    if report:
        faults.add(check, "sanitizer report:\n" + report, host)
    elif not isinstance(code, int) or code < 0:
        faults.add(check, f"host ended badly at exit: {code}", host)
    return code


def report_crash(host, faults, check, error):
    host.kill9()
    report = host.sanitizer_report()
    faults.add(check, f"{error}\n" + (report or host.log_text()[-3000:]), host)


# ---------------------------------------------------------------- random play

class Monkey:
    """Random input in the shapes a player makes: taps on buttons and anywhere, drags from sprites, several
    fingers at once, and trips to the background."""

    def __init__(self, host, rng, clock=START_TIME):
        self.host, self.rng = host, rng
        # The device's clock at the start of the run.
        self.clock = clock
        self.tree = []
        self.down = {}
        self.actions = 0
        # The seconds the device's clock was set by in this run.
        self.jumped = 0
        # The names of the buttons met, to show how far the play got.
        self.met = set()

    def point(self):
        return self.rng.uniform(0, WINDOW[0] - 1), self.rng.uniform(0, WINDOW[1] - 1)

    def sprite_point(self):
        sprites = [n for n in self.tree if n.get("frame") and n.get("box", [0, 0, 0, 0])[2] > 0]
        if not sprites:
            return self.point()
        left, top, width, height = self.rng.choice(sprites)["box"]
        return (min(max(left + width / 2, 0), WINDOW[0] - 1), min(max(top + height / 2, 0), WINDOW[1] - 1))

    def step(self):
        self.actions += 1
        if self.actions % 6 == 1:
            self.tree = self.host.tree()
            self.met.update(name for name, _, _ in buttons(self.tree) if name)
        roll = self.rng.random()
        if roll < 0.30:
            found = buttons(self.tree)
            x, y = self.rng.choice(found)[1:] if found else self.point()
            self.host.ask(f"tap {x:.0f} {y:.0f}", frames=TAP_FRAMES)
        elif roll < 0.42:
            x, y = self.point()
            self.host.ask(f"tap {x:.0f} {y:.0f}", frames=TAP_FRAMES)
        elif roll < 0.64:
            (x1, y1), (x2, y2) = self.sprite_point(), (self.sprite_point() if self.rng.random() < 0.5 else self.point())
            self.host.ask(f"drag {x1:.0f} {y1:.0f} {x2:.0f} {y2:.0f}", frames=DRAG_FRAMES)
        elif roll < 0.74:
            self.board_move()
        elif roll < 0.84:
            self.fingers()
        elif roll < 0.87:
            self.host.ask("background")
            if self.rng.random() < 0.5:
                self.host.wait(self.rng.uniform(0, 2))
            self.host.ask("foreground")
        elif roll < 0.89:
            self.clock_jump()
        else:
            self.host.wait(self.rng.choice((0.1, 0.3, 0.7, 1.5, 3.0)))

    def clock_jump(self):
        """The player sets the device's clock: mostly while the game is in the background, now and then in play."""
        jump = clock_jump(self.rng, self.clock + self.host.frames * FRAME_SECONDS + self.jumped)
        away = self.rng.random() < 0.7
        if away:
            self.host.ask("background")
        if not self.host.ask(f"clock {jump}").startswith("ok"):
            raise HostGone(f"the clock was not set by {jump} s")
        self.jumped += jump
        if away:
            self.host.ask("foreground")

    def board_move(self):
        """A drag of a block of the line game to another column; in the tutorial, to a column it asks for."""
        saved = saved_game(self.host)
        geometry = board_geometry(self.tree)
        if not isinstance(saved, dict) or not geometry or not saved.get("b3"):
            return
        left, cell, row_zero = geometry
        target = self.rng.randrange(LINE_COLUMNS)
        if saved.get(TUTORIAL) == 1:
            target = TUTORIAL_COLUMNS.get(saved.get(SCORE, 0), target)
        fitting = [b for b in saved["b3"] if b[1] != target and target + b[3] <= LINE_COLUMNS]
        colour, column, row, width = self.rng.choice(fitting or saved["b3"])
        target = min(target, LINE_COLUMNS - width)
        y = row_zero - cell * row
        x = left + cell * (column + width / 2)
        self.host.ask(f"drag {x:.0f} {y:.0f} {x + (target - column) * cell:.0f} {y:.0f}", frames=DRAG_FRAMES)
        # The turn plays out: lines clear, blocks fall, a new line rises.
        self.host.wait(4)

    def fingers(self):
        """One step of a multi-finger gesture: a finger more, all fingers moving, or one lifted."""
        choice = self.rng.random()
        if not self.down or (choice < 0.3 and len(self.down) < 3):
            finger = min(set(range(3)) - set(self.down))
            self.down[finger] = self.sprite_point()
            self.host.ask("down {} {:.0f} {:.0f}".format(finger, *self.down[finger]), frames=1)
        elif choice < 0.7:
            for finger, (x, y) in self.down.items():
                self.down[finger] = (min(max(x + self.rng.uniform(-80, 80), 0), WINDOW[0] - 1),
                                     min(max(y + self.rng.uniform(-80, 80), 0), WINDOW[1] - 1))
            words = " ".join("{} {:.0f} {:.0f}".format(f, *p) for f, p in self.down.items())
            self.host.ask("move " + words, frames=1)
        else:
            finger = self.rng.choice(sorted(self.down))
            x, y = self.down.pop(finger)
            self.host.ask(f"up {finger} {x:.0f} {y:.0f}", frames=1)

    def lift_all(self):
        for finger, (x, y) in sorted(self.down.items()):
            self.host.ask(f"up {finger} {x:.0f} {y:.0f}", frames=1)
        self.down.clear()


def clock_jump(rng, now):
    """A jump of the device's clock from `now`, in seconds."""
    jump = rng.choice(CLOCK_JUMPS)
    return -abs(jump) if now + jump > START_TIME + CLOCK_SPAN else jump


def board_geometry(tree):
    """Where the line game's board lies: (left, cell size, centre y of row 0), from the forecast strip under it
    and the lowest block; None off the board."""
    left = cell = None
    lowest = -1
    for node in tree:
        box = node.get("box", [0, 0, 0, 0])
        if node.get("name") == "nd_forecast":
            left, cell = box[0], box[2] / LINE_COLUMNS
        frame = node.get("frame", "")
        if node.get("type") == "WXSprite" and frame.startswith("cell") and "yingzi" not in frame:
            lowest = max(lowest, box[1])
    return (left, cell, lowest + cell / 2) if cell and lowest > 0 else None


def signature(tree, volatile=frozenset(), moved=None):
    """What input is expected to change: the visible nodes in drawing order by type, name, text and frame, and by
    place when `moved` is given. Frames of the nodes in `volatile` and places of those in `moved` (by position in
    the tree), which change by themselves, are left out."""
    out = []
    for index, n in enumerate(tree):
        frame = None if index in volatile else n.get("frame")
        place = None if moved is None or index in moved else tuple(round(v / 4) for v in n.get("box", []))
        out.append((n.get("type"), n.get("name"), n.get("text"), frame, place))
    return out


def animating(first, second, key):
    """The positions in the tree whose `key` changed between two looks at an untouched screen; all of them when
    nodes came or went meanwhile."""
    if len(first) != len(second):
        return frozenset(range(max(len(first), len(second))))
    return frozenset(i for i, (a, b) in enumerate(zip(first, second)) if a.get(key) != b.get(key))


def changes_within(host, before, volatile, moved):
    for _ in range(int(PROBE_WAIT_SECONDS / 0.5)):
        host.wait(0.5)
        if signature(host.tree(), volatile, moved) != before:
            return True
    return False


def probe(host, rng):
    """None when the screen takes input: a button exists, and a tap on one of a few, or (where a tutorial holds the
    buttons) a drag from a sprite, changes the scene tree within a few seconds. Otherwise why not."""
    found = wait_for_buttons(host, 30)
    if not found:
        return "no button for 30 s of game time"
    first = host.tree()
    host.wait(0.5)
    base = host.tree()
    # Animations change frames and places by themselves; such nodes count only by coming or going.
    volatile, moved = animating(first, base, "frame"), animating(first, base, "box")
    tried = []
    for name, x, y in rng.sample(buttons(base) or found, min(PROBE_BUTTONS, len(buttons(base) or found))):
        tried.append(name or f"({x:.0f},{y:.0f})")
        host.ask(f"tap {x:.0f} {y:.0f}", frames=TAP_FRAMES)
        if changes_within(host, signature(base, volatile), volatile, None):
            return None
        base = host.tree()
    if any(n.get("name") in TUTORIAL_GUIDES for n in base):
        # A guided step of a tutorial holds all other input until its one move is made.
        return None
    player = Monkey(host, rng)
    player.tree = base
    for _ in range(PROBE_DRAGS):
        (x1, y1), (x2, y2) = player.sprite_point(), player.point()
        tried.append(f"a drag from ({x1:.0f},{y1:.0f})")
        host.ask(f"drag {x1:.0f} {y1:.0f} {x2:.0f} {y2:.0f}", frames=DRAG_FRAMES)
        if changes_within(host, signature(base, volatile, moved), volatile, moved):
            return None
        base = host.tree()
    return f"{', '.join(tried)} changed nothing in {PROBE_WAIT_SECONDS:.0f} s each"


def random_profile(rng, modes, gateway):
    """Options of one run: a mode, a play group, which ads fill and how single keys behave, the lying gateway."""
    extra = list(MODES[rng.choice(modes)]) + ["--set", f"ab.group={rng.randint(1, 3)}",
                                               "--set", f"ads.fill={rng.choice(AD_FILLS)}"]
    if rng.random() < 0.6:
        script = ";".join(f"{key}:{rng.choice(AD_WORDS)}" for key in rng.sample(AD_KEYS, rng.randint(1, 4)))
        extra += ["--set", f"ads.script={script}"]
    if gateway and rng.random() < 0.8:
        extra += ["--set", f"host.default={gateway.address}"]
    return extra


def leak_verdict(samples):
    """A fault text when the floor of live objects rose over a run; None when it held."""
    if len(samples) < 9:
        return None
    third = len(samples) // 3
    early, late = min(samples[1:third + 1]), min(samples[-third:])
    if late > early * LEAK_FACTOR + LEAK_SLACK:
        return f"live objects grew: floor {early} early, {late} late ({samples})"
    return None


def monkey(args, faults, frames, rng, folder):
    """Random play until the frames are used up; a new device now and then, and clock jumps within and between
    runs."""
    gateway = LyingGateway(rng.getrandbits(32))
    modes = args.modes.split(",")
    played, runs, probes, crashes, jumps = 0, 0, 0, 0, 0
    clock = START_TIME
    device = None
    peak_objects, objects_seen, best, met = 0, [], 0, set()
    started = time.monotonic()
    try:
        while played < frames:
            if device is None or rng.random() < 0.3:
                device = folder / f"device{runs}"
                device.mkdir()
            clock += clock_jump(rng, clock)
            extra = ["--seed", str(rng.getrandbits(31)), "--time", str(clock)] + random_profile(rng, modes, gateway)
            host = Host(args.host, device / "data", extra, log_path=folder / f"monkey{runs}.log")
            runs += 1
            print(f"  run {runs}: {' '.join(extra)}", flush=True)
            budget = min(frames - played, args.run_frames)
            player, samples, stuck = Monkey(host, rng, clock), [], 0
            try:
                while host.frames < budget:
                    for _ in range(args.probe_every):
                        player.step()
                    player.lift_all()
                    why = probe(host, rng)
                    probes += 1
                    stuck = stuck + 1 if why else 0
                    if stuck >= STUCK_PROBES:
                        shot = (faults.keep or folder) / f"stuck{runs}.png"
                        shot.parent.mkdir(parents=True, exist_ok=True)
                        host.ask(f"screenshot {shot}")
                        tree = json.dumps(host.tree())
                        faults.add("monkey", f"screen stopped taking input: {why}; screenshot {shot}; tree {tree}",
                                   host)
                        break
                    stats = host.ask_json("stats") or {}
                    samples.append(stats.get("objects", 0))
            except HostGone as error:
                crashes += 1
                played += host.frames
                report_crash(host, faults, "monkey", str(error))
                continue
            played += host.frames
            clock += round(host.frames * FRAME_SECONDS) + player.jumped
            jumps += player.jumped != 0
            saved = saved_game(host)
            if isinstance(saved, dict):
                best = max(best, saved.get(BEST_SCORE, 0), saved.get(SCORE, 0))
            wrap_up(host, faults, "monkey")
            if why := leak_verdict(samples):
                faults.add("monkey", why, host)
            peak_objects = max([peak_objects] + samples)
            met |= player.met
            objects_seen += samples[-1:]
    finally:
        gateway.stop()
    faults.figure("monkey frames", played)
    faults.figure("monkey runs", runs)
    faults.figure("monkey probes", probes)
    faults.figure("monkey crashes", crashes)
    faults.figure("monkey runs with clock jumps in play", jumps)
    faults.figure("monkey gateway requests", gateway.requests)
    faults.figure("monkey live objects at the end of each run", objects_seen)
    faults.figure("monkey peak live objects", peak_objects)
    faults.figure("monkey highest score of the line game", best)
    faults.figure("monkey buttons met", sorted(met))
    faults.figure("monkey wall seconds", round(time.monotonic() - started))


# ---------------------------------------------------------------- kill -9

def integrity(data):
    """Why a store fails SQLite's integrity check, or None. Checked on a copy, so the device stays as it was."""
    for name in STORE_FILES:
        if not (data / name).exists():
            continue
        with tempfile.TemporaryDirectory() as scratch:
            for part in data.glob(name + "*"):
                shutil.copy(part, scratch)
            try:
                connection = sqlite3.connect(pathlib.Path(scratch) / name)
                verdict = connection.execute("PRAGMA integrity_check").fetchone()[0]
                connection.close()
            except sqlite3.DatabaseError as error:
                verdict = str(error)
            if verdict != "ok":
                return f"{name}: {verdict}"
    return None


def saved_game(host):
    text = host.stored(SAVED_GAME)
    try:
        return json.loads(text) if isinstance(text, str) else None
    except json.JSONDecodeError:
        return "unreadable: " + text


def restored_verdict(before, after):
    """None when the saved game after a kill is the last settled one or a later one; else what was lost."""
    if before is None or after == before:
        return None
    if not isinstance(after, dict):
        return f"saved game became {after!r}, was {json.dumps(before)[:200]}"
    if after.get(BEST_SCORE, 0) < before.get(BEST_SCORE, 0):
        return f"best score fell from {before.get(BEST_SCORE)} to {after.get(BEST_SCORE)}"
    if set(after) != set(before):
        return f"saved game lost keys {sorted(set(before) - set(after))}"
    return None


def kills(args, faults, count, rng, folder):
    """Kill -9 at random moments of a device's life; each start after one must come up with the last settled turn."""
    device = folder / "killed"
    device.mkdir()
    data = device / "data"
    settled, started, startup_kills = None, time.monotonic(), 0
    for index in range(count):
        extra = ["--seed", str(rng.getrandbits(31)), "--time", str(START_TIME + 600 * index),
                 "--set", f"ab.group={rng.randint(1, 3)}"]
        host = Host(args.host, data, extra, log_path=folder / f"kill{index}.log")
        try:
            if rng.random() < 0.2:
                # During start-up, while the stores open and the first scene loads.
                time.sleep(rng.uniform(0, 1.5))
                startup_kills += 1
                host.kill9()
                continue
            if not wait_for_buttons(host, 30):
                faults.add("kills", f"no start after kill {index}: no button in 30 s", host)
                host.kill9()
                continue
            if why := restored_verdict(settled, saved_game(host)):
                faults.add("kills", f"after kill {index}: {why}", host)
            if host.ask("tap btnStart", frames=TAP_FRAMES) == "ok":
                host.wait(2)
            player = Monkey(host, rng)
            for _ in range(rng.randint(0, 12)):
                player.step()
            player.lift_all()
            host.wait(3)
            settled = saved_game(host) or settled
            # The kill comes during a drag over the board or a wait, at a random moment of its wall time.
            x1, y1, x2 = rng.uniform(40, 600), rng.uniform(700, 950), rng.uniform(40, 600)
            host.send(rng.choice([f"drag {x1:.0f} {y1:.0f} {x2:.0f} {y1:.0f}", "wait 1", "tap cbPause"]))
            time.sleep(rng.uniform(0, 0.15))
            host.kill9()
        except HostGone as error:
            report_crash(host, faults, "kills", f"kill {index}: {error}")
        report = host.sanitizer_report()
        if report:
            faults.add("kills", "sanitizer report:\n" + report, host)
        if why := integrity(data):
            faults.add("kills", f"after kill {index}: {why}", host)
    # The last start after the last kill.
    host = Host(args.host, data, ["--seed", "1", "--time", str(START_TIME + 600 * count)], folder / "kill-last.log")
    try:
        if not wait_for_buttons(host, 30):
            faults.add("kills", "no start after the last kill", host)
        elif why := restored_verdict(settled, saved_game(host)):
            faults.add("kills", f"after the last kill: {why}", host)
        wrap_up(host, faults, "kills")
    except HostGone as error:
        report_crash(host, faults, "kills", str(error))
    faults.figure("kills", count)
    faults.figure("kills during start-up", startup_kills)
    faults.figure("kills wall seconds", round(time.monotonic() - started))


# ---------------------------------------------------------------- kill -9 in a jigsaw level

JIGSAW = ["--set", "ab.jigsaw=1"]
# The line game's tutorial: the column each step asks for, and the free moves after it that open the jigsaw mode.
TUTORIAL_STEPS = (5, 2, 3, 5)
FREE_MOVES_TO_JIGSAW = 4
# The picture of a piece: "<picture>_pieces48_<id>.png".
PIECE_MARK = "_pieces48_"
TRAY = "lnClassicJigsaw"
GUIDE_RING = "spFingerDi"
TILE_PIXELS = 90
# Where tray pieces go down: the free lower part of the first level's board.
DROP_AREA = ((150, 490), (620, 840))


def centre_of(tree, name):
    for node in tree:
        if node.get("name") == name:
            left, top, width, height = node.get("box", [0, 0, 0, 0])
            return left + width / 2, top + height / 2
    return None


def line_blocks(host):
    saved = saved_game(host)
    return [tuple(b) for b in saved.get("b3", [])] if isinstance(saved, dict) else []


def drag_block(host, geometry, block, column):
    """A block of the line game dragged by its middle to a column; the turn then plays out."""
    left, cell, row_zero = geometry
    _, at, row, width = block
    y, x = row_zero - cell * row, left + cell * (at + width / 2)
    host.ask(f"drag {x:.0f} {y:.0f} {x + (column - at) * cell:.0f} {y:.0f}", frames=DRAG_FRAMES)
    host.wait(4)


def line_scores(host):
    saved = saved_game(host)
    return (saved.get(SCORE, 0), saved.get(BEST_SCORE, 0)) if isinstance(saved, dict) else None


def open_jigsaw_mode(host, fresh):
    """From the start screen to the picture wall; on a fresh device through the line game's tutorial and the free
    moves that open the mode. False when the way is shut somewhere."""
    if host.ask("until btnStart") != "ok" or host.ask("tap btnStart", frames=TAP_FRAMES) != "ok":
        return False
    if host.ask("until nd_forecast") != "ok":
        return False
    host.wait(2)
    if fresh:
        geometry = board_geometry(host.tree())
        if not geometry:
            return False
        for column in TUTORIAL_STEPS:
            before = line_scores(host)
            for block in line_blocks(host):
                if block[1] != column and column + block[3] <= LINE_COLUMNS:
                    drag_block(host, geometry, block, column)
                    if line_scores(host) != before:
                        break
        for _ in range(FREE_MOVES_TO_JIGSAW):
            taken = {(c, b[2]) for b in line_blocks(host) for c in range(b[1], b[1] + b[3])}
            for block in line_blocks(host):
                _, at, row, width = block
                if at > 0 and (at - 1, row) not in taken:
                    drag_block(host, geometry, block, at - 1)
                    break
                if at + width < LINE_COLUMNS and (at + width, row) not in taken:
                    drag_block(host, geometry, block, at + 1)
                    break
    if host.ask("tap cb_jigsaw", frames=TAP_FRAMES) != "ok":
        return False
    host.wait(3)
    return host.ask("until btnStartJigsaw") == "ok" and host.ask("tap btnStartJigsaw", frames=TAP_FRAMES) == "ok"


def finger_path(points):
    """One finger down at the first point, through the others a frame each, and up at the last."""
    commands = [f"down 0 {points[0][0]:.0f} {points[0][1]:.0f}"]
    commands += [f"move 0 {x:.0f} {y:.0f}" for x, y in points[1:]]
    commands.append(f"up 0 {points[-1][0]:.0f} {points[-1][1]:.0f}")
    return commands


def line_between(start, end, steps):
    return [(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
            for i in range(steps + 1)]


def tray_lift(start, end):
    """A piece lifted out of the tray, straight up first (the tray tells a lift from a scroll so), and put down."""
    lifted = (start[0], start[1] - 60)
    return finger_path(line_between(start, lifted, 3) + line_between(lifted, end, 8)[1:])


def guided_move(host):
    """Where the tutorial's ring of light rests longest in one loop of its hand: (start, target)."""
    rests = collections.Counter()
    for _ in range(44):
        ring = centre_of(host.tree(), GUIDE_RING)
        if ring:
            rests[(round(ring[0]), round(ring[1]))] += 1
        host.wait(0.05)
    common = [point for point, _ in rests.most_common(2)]
    # The ring rests longer at the target, where it fades, than at the start.
    return (common[1], common[0]) if len(common) == 2 else None


def play_guided_drops(host):
    drops = 0
    while drops < 10 and centre_of(host.tree(), GUIDE_RING):
        move = guided_move(host)
        if not move:
            break
        for command in finger_path(line_between(move[0], move[1], 12)):
            host.ask(command, frames=1)
        host.wait(1.5)
        drops += 1
    return drops


def piece_nodes(tree):
    """The pieces shown, as (id, centre x, centre y, in the tray)."""
    tray_top = min((node["box"][1] for node in tree if node.get("name") == TRAY), default=None)
    out = []
    for node in tree:
        frame = node.get("frame", "")
        if PIECE_MARK not in frame or not frame.endswith(".png"):
            continue
        try:
            piece = int(frame.rsplit(PIECE_MARK, 1)[1][:-4])
        except ValueError:
            continue
        left, top, width, height = node["box"]
        x, y = round(left + width / 2), round(top + height / 2)
        out.append((piece, x, y, tray_top is not None and y > tray_top))
    return out


def jigsaw_pieces(tree):
    """The level as shown: the pieces on the board by id and place, and the tray's pieces from left to right."""
    pieces = piece_nodes(tree)
    board = {piece: (x, y) for piece, x, y, in_tray in pieces if not in_tray}
    return board, [piece for piece, _, _, in_tray in sorted(pieces, key=lambda p: p[1]) if in_tray]


def tray_piece_to_lift(host, rng):
    """A tray piece within the window, and its centre; None when the tray shows none."""
    shown = [(piece, (x, y)) for piece, x, y, in_tray in piece_nodes(host.tree()) if in_tray and 40 <= x <= WINDOW[0] - 40]
    return rng.choice(shown) if shown else None


def jigsaw_verdict(settled, restored, moving):
    """None when a restarted level shows the board and tray of the last settled move, or those with the move in
    progress made as well: `moving` out of the tray onto the board (where it may have joined the pieces beside it).
    Otherwise what was lost."""
    if settled is None or restored == settled:
        return None
    (board, tray), (after, after_tray) = settled, restored
    if moving is not None and moving in after and after_tray == [p for p in tray if p != moving]:
        x, y = after[moving]
        near = {p for p, (px, py) in after.items() if max(abs(px - x), abs(py - y)) <= 1.5 * TILE_PIXELS}
        if {p: v for p, v in after.items() if p not in near} == {p: v for p, v in board.items() if p not in near}:
            return None
    lost = sorted(set(board) - set(after))
    moved = sorted(p for p in board if p in after and after[p] != board[p])
    return (f"the level came back changed: pieces gone from the board {lost}, moved {moved}, tray "
            f"{len(tray)} -> {len(after_tray)} pieces{' in another order' if sorted(tray) == sorted(after_tray) else ''}")


def jigsaw_kills(args, faults, count, rng, folder):
    """Kill -9 in the first jigsaw level, after its tutorial: a settled piece put down, then a kill while another
    is lifted out of the tray and dropped. Each start after one must show the board and the tray of the last
    settled move, or of the move in progress."""
    data = folder / "jigsaw" / "data"
    data.parent.mkdir()
    host = Host(args.host, data, ["--seed", "1", "--time", str(START_TIME)] + JIGSAW, folder / "jigsaw-first.log")
    settled = None
    try:
        if not open_jigsaw_mode(host, fresh=True) or host.ask("until " + GUIDE_RING) != "ok":
            faults.add("kills", "the first jigsaw level did not open", host)
            return wrap_up(host, faults, "kills")
        if play_guided_drops(host) < 1 or host.ask("until " + TRAY) != "ok":
            faults.add("kills", "the first jigsaw level's tutorial did not end", host)
            return wrap_up(host, faults, "kills")
        host.wait(1)
        settled = jigsaw_pieces(host.tree())
        wrap_up(host, faults, "kills")
    except HostGone as error:
        return report_crash(host, faults, "kills", f"first jigsaw level: {error}")
    moving, moves = None, 0
    for index in range(count + 1):
        last = index == count
        extra = ["--seed", str(rng.getrandbits(31)), "--time", str(START_TIME + 86400 + 600 * index)] + JIGSAW
        host = Host(args.host, data, extra, log_path=folder / f"jigsaw-kill{index}.log")
        try:
            if not open_jigsaw_mode(host, fresh=False) or host.ask("until " + TRAY) != "ok":
                faults.add("kills", f"the jigsaw level did not open again after kill {index}", host)
                host.kill9()
                break
            host.wait(1)
            restored = jigsaw_pieces(host.tree())
            if why := jigsaw_verdict(settled, restored, moving):
                faults.add("kills", f"jigsaw, after kill {index}: {why}", host)
            settled = restored
            if last:
                wrap_up(host, faults, "kills")
                break
            # Moves that settle, then one that the kill comes into.
            for _ in range(rng.randint(0, 2)):
                if lift := tray_piece_to_lift(host, rng):
                    spot = (rng.uniform(*DROP_AREA[0]), rng.uniform(*DROP_AREA[1]))
                    for command in tray_lift(lift[1], spot):
                        host.ask(command, frames=1)
                    host.wait(1.5)
                    moves += 1
            settled = jigsaw_pieces(host.tree())
            moving = None
            if lift := tray_piece_to_lift(host, rng):
                moving = lift[0]
                spot = (rng.uniform(*DROP_AREA[0]), rng.uniform(*DROP_AREA[1]))
                for command in tray_lift(lift[1], spot) + ["wait 1.5"]:
                    host.send(command)
            time.sleep(rng.uniform(0, 0.4))
            host.kill9()
        except HostGone as error:
            report_crash(host, faults, "kills", f"jigsaw kill {index}: {error}")
            break
        if report := host.sanitizer_report():
            faults.add("kills", "sanitizer report:\n" + report, host)
        if why := integrity(data):
            faults.add("kills", f"jigsaw, after kill {index}: {why}", host)
    faults.figure("jigsaw kills", count)
    faults.figure("jigsaw settled moves", moves)


# ---------------------------------------------------------------- damaged stores

def play_device(args, data, seed, log, faults, check, steps=10):
    """Starts the host on a device and plays a little. Returns (started, exit code, host)."""
    host = Host(args.host, data, ["--seed", str(seed), "--time", str(START_TIME)], log_path=log)
    try:
        if not wait_for_buttons(host, 30):
            return False, host.finish(), host
        if host.ask("tap btnStart", frames=TAP_FRAMES) == "ok":
            host.wait(2)
        player = Monkey(host, random.Random(seed))
        for _ in range(steps):
            player.step()
        player.lift_all()
        host.wait(2)
    except HostGone as error:
        # An exit with a code of its own is a refusal, which the caller judges; a signal or a report is a crash.
        code = host.finish()
        if isinstance(code, int) and code > 0 and not host.sanitizer_report():
            return False, code, host
        faults.add(check, f"{error}\n" + (host.sanitizer_report() or host.log_text()[-3000:]), host)
        return False, "crashed", host
    return True, wrap_up(host, faults, check), host


def entries(data):
    path = data / "UserDefault.sqlite"
    if not path.exists():
        return {}
    # Read-only, so that a read-only folder can be read too, and the device stays as the game left it.
    try:
        connection = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    except sqlite3.Error:
        return {}
    try:
        return {key: bytes(value) if not isinstance(value, str) else value.encode()
                for key, value in connection.execute("SELECT key, value FROM entries")}
    except sqlite3.Error:
        return {}
    finally:
        connection.close()


def wrong_type(value):
    """The same entry as another JSON type: an object becomes a number, a number an object, text a list."""
    text = value.decode("utf-8", "replace").strip()
    if text.startswith(("{", "[")):
        return b"12345"
    if text in ("true", "false"):
        return b"[]"
    try:
        float(text)
        return b'{"a":[1,"x"]}'
    except ValueError:
        return b'[{"a":null}]'


ENTRY_DAMAGES = {"cut": lambda v: v[:len(v) // 2], "empty": lambda v: b"", "wrong type": wrong_type}


def damage_entry(data, key, damage):
    connection = sqlite3.connect(data / "UserDefault.sqlite")
    value = connection.execute("SELECT value FROM entries WHERE key=?", (key,)).fetchone()[0]
    value = value.encode() if isinstance(value, str) else bytes(value)
    connection.execute("UPDATE entries SET value=? WHERE key=?", (ENTRY_DAMAGES[damage](value), key))
    connection.commit()
    connection.close()


def damage_file(path, damage):
    content = path.read_bytes()
    if damage == "cut":
        path.write_bytes(content[:len(content) // 2])
    elif damage == "empty":
        path.write_bytes(b"")
    else:
        # The wrong type of thing: a folder where the file was.
        path.unlink()
        path.mkdir()


def still_sound(template, after, spared):
    """The entries of the template other than the damaged ones that are gone after the run, and a lower best."""
    lost = sorted(key for key in template if key not in spared and key not in after)
    problems = [f"entries lost: {lost}"] if lost else []
    if SAVED_GAME in template and SAVED_GAME not in spared:
        try:
            before = json.loads(template[SAVED_GAME]).get(BEST_SCORE, 0)
            now = json.loads(after.get(SAVED_GAME, b"{}")).get(BEST_SCORE, 0)
            if now < before:
                problems.append(f"best score fell from {before} to {now}")
        except (json.JSONDecodeError, AttributeError):
            problems.append("saved game unreadable after the run")
    return "; ".join(problems) or None


def make_template(args, folder, faults):
    """A played device: the game opened, the tutorial tried, a few turns, then closed."""
    data = folder / "template" / "data"
    data.parent.mkdir()
    started, _, _ = play_device(args, data, 7, folder / "template.log", faults, "stores", steps=25)
    if not started:
        faults.add("stores", "the template device did not start")
    return data


def judge_damaged_start(faults, check, case, started, code, host):
    """The game starts, or exits saying why (its last log line is shown for a reader to judge)."""
    if started:
        return True
    last = [line for line in host.log_text().splitlines() if line.strip()][-1:] or ["(nothing)"]
    if code == "crashed" or not isinstance(code, int) or code <= 0:
        faults.add(check, f"{case}: did not start and gave no reason (exit {code}); last log: {last[0]}", host)
    else:
        print(f"  {case}: refused to start: {last[0]}", flush=True)
    return False


def stores(args, faults, rng, folder, sample):
    """Each entry and file of a played device damaged in turn; the game must cope and keep the rest."""
    template = make_template(args, folder, faults)
    template_entries = entries(template)
    cases = [("entry", key, damage) for key in sorted(template_entries) for damage in ENTRY_DAMAGES]
    cases += [("file", path.relative_to(template).as_posix(), damage) for path in sorted(template.rglob("*"))
              if path.is_file() and not path.name.endswith("-shm") for damage in ("cut", "empty", "wrong type")]
    if sample:
        cases = rng.sample(cases, min(sample, len(cases)))
    refused = 0
    for index, (kind, name, damage) in enumerate(cases):
        case_folder = folder / f"damaged{index}"
        data = case_folder / "data"
        shutil.copytree(template, data)
        if kind == "entry":
            damage_entry(data, name, damage)
        else:
            damage_file(data / name, damage)
        case = f"{kind} {name} {damage}"
        started, code, host = play_device(args, data, index, folder / f"damaged{index}.log", faults, "stores")
        if not judge_damaged_start(faults, "stores", case, started, code, host):
            refused += 1
        spared = {name} if kind == "entry" else (set(template_entries) if name.startswith("UserDefault") else set())
        if why := still_sound(template_entries, entries(data), spared):
            faults.add("stores", f"{case}: {why}", host)
        shutil.rmtree(case_folder, ignore_errors=True)
    faults.figure("damaged stores", len(cases))
    faults.figure("damaged stores refused with a reason", refused)


# ---------------------------------------------------------------- full disk, read-only folder

def mount_tmpfs(where, size):
    where.mkdir(parents=True, exist_ok=True)
    return subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", str(where)],
                          capture_output=True).returncode == 0


def fill(where):
    """Writes a filler file until the disk is full."""
    try:
        with open(where / "filler", "wb", buffering=0) as filler:
            while True:
                filler.write(b"\0" * 4096)
    except OSError:
        pass


def disk(args, faults, rng, folder):
    template = make_template(args, folder, faults)
    template_entries = entries(template)
    mount = folder / "mnt"
    if not mount_tmpfs(mount, "8m"):
        print("  disk: skipped (mounting a tmpfs needs root)", flush=True)
        return
    try:
        for name, prepare in (("full disk, played device", True), ("full disk, new device", False)):
            data = mount / "data"
            shutil.rmtree(data, ignore_errors=True)
            (mount / "filler").unlink(missing_ok=True)
            if prepare:
                shutil.copytree(template, data)
            fill(mount)
            started, code, host = play_device(args, data, rng.getrandbits(16), folder / "full.log", faults, "disk")
            judge_damaged_start(faults, "disk", name, started, code, host)
            (mount / "filler").unlink()
            if prepare and (why := still_sound(template_entries, entries(data), set())):
                faults.add("disk", f"{name}: {why}", host)
        shutil.rmtree(mount / "data", ignore_errors=True)
        shutil.copytree(template, mount / "data")
        subprocess.run(["mount", "-o", "remount,ro", str(mount)], check=True)
        started, code, host = play_device(args, mount / "data", 3, folder / "readonly.log", faults, "disk")
        judge_damaged_start(faults, "disk", "read-only data folder", started, code, host)
        if why := still_sound(template_entries, entries(mount / "data"), set()):
            faults.add("disk", f"read-only data folder: {why}", host)
    finally:
        subprocess.run(["umount", str(mount)])
    faults.figure("disk cases", 3)


# ---------------------------------------------------------------- no network by default

def network(args, faults, rng, folder):
    """Plays with the default settings under strace; any connect or send to an internet address is a fault."""
    if not shutil.which("strace"):
        print("  network: skipped (no strace)", flush=True)
        return
    trace = folder / "network.trace"
    device = folder / "quiet" / "data"
    device.parent.mkdir()
    host = Host(args.host, device, ["--seed", "5", "--time", str(START_TIME)], log_path=folder / "network.log",
                wrapper=["strace", "-f", "-qq", "-e", "trace=connect,sendto,sendmsg", "-o", str(trace)])
    try:
        wait_for_buttons(host, 30)
        host.ask("tap btnStart", frames=TAP_FRAMES)
        player = Monkey(host, rng)
        for _ in range(args.probe_every * 2):
            player.step()
        player.lift_all()
        host.ask("background")
        host.wait(1)
        host.ask("foreground")
        host.wait(5)
        wrap_up(host, faults, "network")
    except HostGone as error:
        report_crash(host, faults, "network", str(error))
    calls = [line for line in trace.read_text(errors="replace").splitlines() if "AF_INET" in line]
    faults.figure("network connections with default settings", len(calls))
    if calls:
        faults.add("network", "connections with default settings:\n    " + "\n    ".join(calls[:10]), host)


# ---------------------------------------------------------------- the runs

def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("check", choices=["short", "long", "monkey", "kills", "stores", "disk", "network"])
    parser.add_argument("host", help="the host binary, build/<preset>/tembril")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--frames", type=int, help="frames of random play (short 12000, long 1000000)")
    parser.add_argument("--kills", type=int, help="kill -9 count (short 6, long 500)")
    parser.add_argument("--jigsaw-kills", type=int, help="kills in a jigsaw level (default a fifth of --kills)")
    parser.add_argument("--stores", type=int, default=0, help="damage cases to sample; 0 takes them all")
    parser.add_argument("--modes", default=",".join(MODES), help="modes to play, of " + ", ".join(MODES))
    parser.add_argument("--run-frames", type=int, default=60000, help="frames of one host run before a restart")
    parser.add_argument("--probe-every", type=int, default=40, help="random actions between two input probes")
    parser.add_argument("--keep", help="a folder to keep the logs of faulty runs in")
    args = parser.parse_args()
    args.host = str(pathlib.Path(args.host).resolve())
    short = args.check == "short"
    if short:
        args.run_frames = min(args.run_frames, 6000)
        args.stores = args.stores or 6
    frames = args.frames or (12000 if short else 1_000_000)
    count = args.kills or (6 if short else 500)
    faults = Faults(args.keep)
    rng = random.Random(args.seed)
    checks = {
        "monkey": lambda folder: monkey(args, faults, frames, rng, folder),
        "kills": lambda folder: (kills(args, faults, count, rng, folder),
                                 jigsaw_kills(args, faults, args.jigsaw_kills or max(2, count // 5), rng, folder)),
        "stores": lambda folder: stores(args, faults, rng, folder, args.stores),
        "disk": lambda folder: disk(args, faults, rng, folder),
        "network": lambda folder: network(args, faults, rng, folder),
    }
    chosen = list(checks) if args.check in ("short", "long") else [args.check]
    for name in chosen:
        print(f"== {name}", flush=True)
        with tempfile.TemporaryDirectory(prefix=f"tembril-{name}-") as folder:
            checks[name](pathlib.Path(folder))
    print(json.dumps({"faults": len(faults.found), **faults.figures}), flush=True)
    for fault in faults.found:
        print("FAULT " + fault.splitlines()[0])
    return 1 if faults.found else 0


if __name__ == "__main__":
    sys.exit(main())
