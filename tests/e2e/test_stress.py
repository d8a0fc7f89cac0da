#!/usr/bin/python3
"""The stress tool's own verdicts, on made-up screens and records: a stuck screen is told from a live one, a
rising floor of live objects from a steady one, and a saved game or a jigsaw level that lost its last move from one
that kept it."""

import random
import unittest

import stress


def node(kind, name, frame=None, box=(100, 100, 120, 120)):
    out = {"type": kind, "name": name, "box": list(box)}
    if frame:
        out["frame"] = frame
    return out


class FakeHost:
    """A screen with one button and an animated glint; a tap on the button runs `on_tap`."""

    def __init__(self, on_tap):
        self.nodes = [node("PzCoreButton", "btnGo"), node("Sprite", "glint", "glint_1.png", (0, 0, 10, 10))]
        self.on_tap = on_tap
        self.frames = 0

    def tree(self):
        return [dict(n) for n in self.nodes]

    def wait(self, seconds):
        # The glint animates by itself, so frames alone never prove a tap worked.
        for glint in (n for n in self.nodes if n["name"] == "glint"):
            glint["frame"] = "glint_2.png" if glint["frame"] == "glint_1.png" else "glint_1.png"

    def ask(self, command, frames=0):
        if command.startswith("tap"):
            self.on_tap(self.nodes)
        return "ok"


class ProbeTest(unittest.TestCase):
    def test_a_screen_whose_buttons_do_nothing_is_stuck(self):
        why = stress.probe(FakeHost(lambda nodes: None), random.Random(1))
        self.assertIn("changed nothing", why)

    def test_a_button_that_opens_a_panel_shows_a_live_screen(self):
        why = stress.probe(FakeHost(lambda nodes: nodes.append(node("Node", "panel"))), random.Random(1))
        self.assertIsNone(why)

    def test_a_frame_change_on_a_still_node_counts(self):
        def toggle(nodes):
            nodes[0]["frame"] = "sound_off.png"

        self.assertIsNone(stress.probe(FakeHost(toggle), random.Random(1)))

    def test_a_drag_that_moves_a_piece_shows_a_live_screen_whose_buttons_wait(self):
        host = FakeHost(lambda nodes: None)
        host.nodes.append(node("Sprite", "piece", "piece.png", (300, 600, 80, 80)))

        def drag(command, frames=0):
            if command.startswith("drag"):
                host.nodes[-1]["box"] = [int(float(command.split()[3])), int(float(command.split()[4])), 80, 80]
            return "ok"

        host.ask = drag
        self.assertIsNone(stress.probe(host, random.Random(1)))

    def test_a_guided_tutorial_step_is_not_judged(self):
        host = FakeHost(lambda nodes: None)
        self.assertIn("changed nothing", stress.probe(host, random.Random(1)))
        host.nodes.append(node("Sprite", "spFinger", "tutorial_hand.png"))
        self.assertIsNone(stress.probe(host, random.Random(1)))

    def test_a_screen_without_buttons_is_stuck(self):
        host = FakeHost(lambda nodes: None)
        host.nodes = host.nodes[1:]
        self.assertIn("no button", stress.probe(host, random.Random(1)))


class VerdictTest(unittest.TestCase):
    def test_live_objects_may_swing_but_not_climb(self):
        steady = [3000, 3600, 3010, 3400, 3005, 3700, 3002, 3300, 3008, 3500, 3001, 3600]
        climbing = [3000 + 300 * i for i in range(12)]
        self.assertIsNone(stress.leak_verdict(steady))
        self.assertIn("grew", stress.leak_verdict(climbing))

    def test_a_kill_may_cost_only_the_turn_in_progress(self):
        settled = {"b3": [[1, 0, 0, 2]], "c3": 40, "c4": 12}
        later = {"b3": [[1, 1, 0, 2]], "c3": 40, "c4": 20}
        cases = [
            (settled, None),
            (later, None),
            ({"b3": [], "c3": 10, "c4": 0}, "best score fell"),
            (None, "saved game became None"),
            ({"c3": 40}, "lost keys"),
        ]
        for after, expected in cases:
            verdict = stress.restored_verdict(settled, after)
            if expected is None:
                self.assertIsNone(verdict, after)
            else:
                self.assertIn(expected, verdict or "", after)

    def test_a_kill_in_a_jigsaw_level_may_cost_only_the_drop_in_progress(self):
        settled = ({1: (100, 600), 2: (300, 600)}, [5, 6, 7])
        cases = [
            (settled, None, None),
            # The drop of 6 made: off the tray, on the board, and 2 beside it pulled into place by the join.
            (({1: (100, 600), 2: (250, 610), 6: (330, 610)}, [5, 7]), 6, None),
            (({1: (100, 600), 2: (300, 600)}, [5, 6, 7]), 6, None),
            # A settled piece back in the tray, one moved far from the drop, another order, a piece gone.
            (({1: (100, 600)}, [2, 5, 6, 7]), None, "gone from the board [2]"),
            (({1: (500, 900), 2: (300, 600), 6: (300, 700)}, [5, 7]), 6, "moved [1]"),
            (({1: (100, 600), 2: (300, 600)}, [7, 6, 5]), None, "in another order"),
            (({1: (100, 600), 2: (300, 600), 6: (300, 700)}, [5]), 6, "3 -> 1 pieces"),
        ]
        for restored, moving, expected in cases:
            verdict = stress.jigsaw_verdict(settled, restored, moving)
            if expected is None:
                self.assertIsNone(verdict, restored)
            else:
                self.assertIn(expected, verdict or "", restored)

    def test_the_clock_jumps_both_ways_but_never_past_its_span(self):
        rng = random.Random(3)
        end = stress.START_TIME + stress.CLOCK_SPAN
        self.assertEqual({stress.clock_jump(rng, stress.START_TIME) > 0 for _ in range(50)}, {True, False})
        for now in (end - 3600, end - 60, end):
            self.assertTrue(all(now + stress.clock_jump(rng, now) <= end for _ in range(50)), now)

    def test_wrong_types_change_the_kind_of_value(self):
        for value in (b'{"a":1}', b"[1]", b"true", b"12", b"some-id"):
            self.assertNotEqual(stress.wrong_type(value)[:1], value[:1], value)


if __name__ == "__main__":
    unittest.main()
