"""The game sheet: the backdrop, the framed board, tutorial and hint glows, the buttons of the game scene and its
dialogs (each with an "up" and a "down" look), the sound icons, rating stars, the trophy, pop-up art, the
lightning of the blast block, smoke and particles."""

import math

import cairo

from assetkit.picture import Picture

import jewel
import marks
import ui

BOARD_W, BOARD_H = 8 * jewel.CELL, 10 * jewel.CELL
FRAME = 22


def _board(context, width, height):
    """The board: a glass tray with a faint grid, in a bevelled frame."""
    x0, y0 = FRAME, FRAME
    ui.rounded(context, 2, 6, width - 2, height, 30)
    context.set_source_rgba(0, 0, 0, 0.5)
    context.fill()
    ui.rounded(context, 2, 2, width - 2, height - 4, 30)
    rim = cairo.LinearGradient(0, 0, 0, height)
    rim.add_color_stop_rgb(0, 0.52, 0.46, 0.86)
    rim.add_color_stop_rgb(0.5, 0.30, 0.26, 0.55)
    rim.add_color_stop_rgb(1, 0.20, 0.17, 0.38)
    context.set_source(rim)
    context.fill()
    ui.rounded(context, x0 - 6, y0 - 6, x0 + BOARD_W + 6, y0 + BOARD_H + 6, 16)
    context.set_source_rgb(0.08, 0.07, 0.16)
    context.fill()
    ui.rounded(context, x0, y0, x0 + BOARD_W, y0 + BOARD_H, 10)
    tray = cairo.LinearGradient(0, y0, 0, y0 + BOARD_H)
    tray.add_color_stop_rgba(0, 0.13, 0.12, 0.27, 0.96)
    tray.add_color_stop_rgba(1, 0.08, 0.08, 0.18, 0.96)
    context.set_source(tray)
    context.fill()
    # Alternate column tint and a faint grid, so the eye finds columns while dragging.
    for col in range(8):
        if col % 2:
            context.rectangle(x0 + col * jewel.CELL, y0, jewel.CELL, BOARD_H)
            context.set_source_rgba(1, 1, 1, 0.025)
            context.fill()
    context.set_line_width(1)
    context.set_source_rgba(0.7, 0.7, 1.0, 0.09)
    for col in range(1, 8):
        context.move_to(x0 + col * jewel.CELL + 0.5, y0 + 4)
        context.line_to(x0 + col * jewel.CELL + 0.5, y0 + BOARD_H - 4)
    for row in range(1, 10):
        context.move_to(x0 + 4, y0 + row * jewel.CELL + 0.5)
        context.line_to(x0 + BOARD_W - 4, y0 + row * jewel.CELL + 0.5)
    context.stroke()
    # The top row is where a stack overflows: a thin red line marks it.
    context.move_to(x0 + 6, y0 + jewel.CELL + 0.5)
    context.line_to(x0 + BOARD_W - 6, y0 + jewel.CELL + 0.5)
    context.set_source_rgba(1, 0.4, 0.45, 0.35)
    context.set_line_width(2)
    context.set_dash([6, 6])
    context.stroke()
    context.set_dash([])
    # The frame's highlights.
    ui.rounded(context, 4, 4, width - 4, height - 6, 28)
    context.set_source_rgba(1, 1, 1, 0.25)
    context.set_line_width(1.5)
    context.stroke()


def _mask(context, width, height):
    ui.rounded(context, 0, 0, width, height, 8)
    context.set_source_rgb(1, 1, 1)
    context.fill()


def _warning(context, width, height):
    """A red glow along the top of the board: the stack is close to overflowing."""
    glow = cairo.LinearGradient(0, 0, 0, height)
    glow.add_color_stop_rgba(0, 1, 0.25, 0.3, 0.75)
    glow.add_color_stop_rgba(1, 1, 0.25, 0.3, 0)
    ui.rounded(context, 0, 0, width, height, 12)
    context.set_source(glow)
    context.fill()


def _combo_badge(context, width, height):
    """A gold ribbon behind the combo text."""
    cy = height / 2
    context.move_to(0, cy - 22)
    context.line_to(30, cy - 30)
    context.line_to(width - 30, cy - 30)
    context.line_to(width, cy - 22)
    context.line_to(width - 18, cy)
    context.line_to(width, cy + 22)
    context.line_to(width - 30, cy + 30)
    context.line_to(30, cy + 30)
    context.line_to(0, cy + 22)
    context.line_to(18, cy)
    context.close_path()
    fill = cairo.LinearGradient(0, cy - 30, 0, cy + 30)
    fill.add_color_stop_rgb(0, 1.0, 0.88, 0.5)
    fill.add_color_stop_rgb(0.5, 0.98, 0.62, 0.18)
    fill.add_color_stop_rgb(1, 0.75, 0.35, 0.08)
    context.set_source(fill)
    context.fill_preserve()
    context.set_source_rgb(0.4, 0.15, 0.02)
    context.set_line_width(3)
    context.stroke()


def _bolt(width_cells):
    def draw(context, width, height):
        # A jagged bolt along the block, from a random walk with a fixed seed, and two thin forks off it.
        import numpy
        rng = numpy.random.default_rng(1000 + width_cells)
        cy = height / 2

        def walk(x0, y0, x1, spread, steps):
            # Sharp turns that swing about the start line with uneven reach.
            points = [(x0, y0)]
            for i in range(1, steps + 1):
                swing = (1 if i % 2 else -1) * rng.uniform(0.25, 1.0) * spread
                points.append((x0 + (x1 - x0) * (i + rng.uniform(-0.3, 0.3)) / steps, min(max(y0 + swing, 8), height - 8)))
            return points

        main = walk(6, cy, width - 6, height * 0.3, 3 * width_cells + 2)
        forks = []
        for _ in range(2):
            origin = main[int(rng.integers(1, len(main) - 1))]
            reach = rng.uniform(0.15, 0.3) * width * (1 if rng.random() < 0.5 else -1)
            forks.append(walk(origin[0], origin[1], min(max(origin[0] + reach, 6), width - 6), height * 0.18, 4))
        for points, scale in [(main, 1.0)] + [(f, 0.5) for f in forks]:
            for line, alpha, colour in ((14, 0.16, (0.5, 0.6, 1)), (7, 0.38, (0.7, 0.8, 1)), (2.6, 1.0, (1, 1, 1))):
                context.move_to(*points[0])
                for p in points[1:]:
                    context.line_to(*p)
                context.set_source_rgba(*colour, alpha)
                context.set_line_width(line * scale)
                context.set_line_join(cairo.LINE_JOIN_ROUND)
                context.set_line_cap(cairo.LINE_CAP_ROUND)
                context.stroke()
    return Picture(jewel.CELL * width_cells, 96, draw)


def _smoke(context, width, height):
    for cx, cy, r, a in ((0.5, 0.55, 0.42, 0.35), (0.35, 0.45, 0.28, 0.3), (0.66, 0.42, 0.26, 0.28)):
        puff = cairo.RadialGradient(cx * width, cy * height, 0, cx * width, cy * height, r * width)
        puff.add_color_stop_rgba(0, 0.85, 0.85, 0.95, a)
        puff.add_color_stop_rgba(1, 0.85, 0.85, 0.95, 0)
        context.set_source(puff)
        context.paint()


def _dot(context, width, height):
    glow = cairo.RadialGradient(width / 2, height / 2, 0, width / 2, height / 2, width / 2)
    glow.add_color_stop_rgba(0, 1, 1, 1, 1)
    glow.add_color_stop_rgba(0.35, 1, 1, 1, 0.55)
    glow.add_color_stop_rgba(1, 1, 1, 1, 0)
    context.set_source(glow)
    context.paint()


def _hand_outline(context, s):
    """The hand's outline as a closed path, on a 100-unit grid scaled by `s`."""
    context.move_to(44 * s, 8 * s)
    context.curve_to(52 * s, 8 * s, 54 * s, 14 * s, 54 * s, 20 * s)
    context.line_to(54 * s, 46 * s)
    context.curve_to(62 * s, 42 * s, 70 * s, 44 * s, 72 * s, 50 * s)
    context.curve_to(80 * s, 48 * s, 86 * s, 52 * s, 86 * s, 60 * s)
    context.line_to(86 * s, 80 * s)
    context.curve_to(86 * s, 92 * s, 76 * s, 100 * s, 62 * s, 100 * s)
    context.line_to(48 * s, 100 * s)
    context.curve_to(38 * s, 100 * s, 30 * s, 94 * s, 24 * s, 84 * s)
    context.line_to(14 * s, 66 * s)
    context.curve_to(10 * s, 58 * s, 18 * s, 52 * s, 26 * s, 58 * s)
    context.line_to(34 * s, 66 * s)
    context.line_to(34 * s, 20 * s)
    context.curve_to(34 * s, 12 * s, 38 * s, 8 * s, 44 * s, 8 * s)
    context.close_path()


def _tilted(context, width, height):
    """Tilts what follows about the picture's centre, as a finger points."""
    context.translate(width * 0.5, height * 0.5)
    context.rotate(-0.35)
    context.translate(-width * 0.5, -height * 0.5)


def _hand(context, width, height):
    """A pointing hand for the tutorial, white with a dark outline."""
    s = width / 100
    # Its shadow first, a little down and to the right.
    context.save()
    _tilted(context, width, height)
    _hand_outline(context, s)
    context.set_source_rgba(0, 0, 0, 0.35)
    context.save()
    context.translate(3 * s, 4 * s)
    context.fill_preserve()
    context.restore()
    context.new_path()
    context.restore()
    context.save()
    _tilted(context, width, height)
    _hand_outline(context, s)
    fill = cairo.LinearGradient(0, 0, width, height)
    fill.add_color_stop_rgb(0, 1, 1, 1)
    fill.add_color_stop_rgb(1, 0.85, 0.86, 0.95)
    context.set_source(fill)
    context.fill_preserve()
    context.set_source_rgb(0.12, 0.1, 0.25)
    context.set_line_width(3 * s)
    context.stroke()
    context.restore()


def _trophy(context, width, height):
    """The best-score cup: a gold cup holding a gem."""
    cx = width / 2
    gold = ui.GOLD
    context.move_to(cx - 50, 22)
    context.line_to(cx + 50, 22)
    context.curve_to(cx + 50, 80, cx + 30, 100, cx + 10, 106)
    context.line_to(cx + 10, 124)
    context.line_to(cx + 30, 136)
    context.line_to(cx - 30, 136)
    context.line_to(cx - 10, 124)
    context.line_to(cx - 10, 106)
    context.curve_to(cx - 30, 100, cx - 50, 80, cx - 50, 22)
    context.close_path()
    fill = cairo.LinearGradient(cx - 50, 0, cx + 50, 0)
    fill.add_color_stop_rgb(0, *jewel.shade(gold, 0.5))
    fill.add_color_stop_rgb(0.45, *gold)
    fill.add_color_stop_rgb(1, *jewel.shade(gold, -0.45))
    context.set_source(fill)
    context.fill_preserve()
    context.set_source_rgb(*jewel.shade(gold, -0.7))
    context.set_line_width(3)
    context.stroke()
    for side in (-1, 1):
        context.arc(cx + side * 52, 46, 16, 0, 2 * math.pi)
        context.set_source_rgb(*jewel.shade(gold, -0.7))
        context.set_line_width(6)
        context.stroke()
    rounded_base = (cx - 40, 136, cx + 40, 150)
    ui.rounded(context, *rounded_base, 4)
    context.set_source_rgb(*jewel.shade(gold, -0.35))
    context.fill()
    context.save()
    context.translate(cx - 22, 34)
    jewel.gem(context, 44, 44, 6)
    context.restore()


def _new_record(context, width, height):
    """A rosette: a faceted gold star with rays, behind the 'new best' text."""
    cx, cy = width / 2, height / 2
    for i in range(16):
        a = 2 * math.pi * i / 16
        context.move_to(cx, cy)
        context.arc(cx, cy, width * 0.48, a - 0.08, a + 0.08)
        context.close_path()
    rays = cairo.RadialGradient(cx, cy, 0, cx, cy, width * 0.48)
    rays.add_color_stop_rgba(0, 1, 0.9, 0.5, 0.7)
    rays.add_color_stop_rgba(1, 1, 0.9, 0.5, 0)
    context.set_source(rays)
    context.fill()
    marks.faceted_star(context, cx, cy + 4, width * 0.34, ui.GOLD, (0.45, 0.2, 0.02))


def _sound_icon(on, pressed):
    colour = (1, 1, 1) if not pressed else (0.8, 0.82, 0.92)
    return ui.glyph("sound" if on else "sound_off", 72, colour)


def _rate_star(filled):
    def draw(context, width, height):
        if filled:
            marks.faceted_star(context, width / 2, height / 2 + 2, width * 0.44, ui.GOLD, (0.45, 0.2, 0.02))
        else:
            marks.star_path(context, width / 2, height / 2 + 2, width * 0.44, width * 0.44 * 0.48)
            context.set_source_rgba(0.05, 0.04, 0.12, 0.7)
            context.fill_preserve()
            context.set_source_rgba(0.65, 0.6, 0.95, 0.9)
            context.set_line_width(3)
            context.set_line_join(cairo.LINE_JOIN_ROUND)
            context.stroke()
    return Picture(84, 84, draw)


VIOLET, GREEN, GOLD = (0.55, 0.38, 0.95), (0.3, 0.78, 0.42), (0.98, 0.7, 0.22)
# Round icon buttons and wide (nine-slice, cap insets 60 left and right) text buttons.
ROUND_COLOURS = {"violet": VIOLET, "gold": GOLD, "coral": ui.CORAL}
WIDE_COLOURS = {"green": GREEN, "gold": GOLD, "violet": VIOLET}
GLYPHS = ("pause", "play", "restart", "close", "home", "share", "rank", "star", "video", "sound", "sound_off", "tick")


def pictures():
    result = {
        "game_backdrop.png": Picture(270, 480, ui.backdrop),
        "youxiqu_yangshi_1.png": Picture(BOARD_W + 2 * FRAME, BOARD_H + 2 * FRAME, _board),
        "teach_guang_1.png": ui.glow_frame(240, 69.5, 18, (1.0, 0.85, 0.4), 22),
        "teach_guang_2.png": ui.glow_frame(80, 4, 10, (1.0, 0.9, 0.5), 4),
        "001.png": Picture(40, 40, _mask),
        "btnEffect_2.png": _sound_icon(True, False),
        "btnEffect_3.png": _sound_icon(True, True),
        "btnEffectOff_2.png": _sound_icon(False, False),
        "btnEffectOff_3.png": _sound_icon(False, True),
        "rate_btn_xingxing.png": _rate_star(False),
        "rate_btn_xingxing_2.png": _rate_star(True),
        "panel.png": Picture(200, 200, ui.panel),
        "warning_glow.png": Picture(BOARD_W, 90, _warning),
        "combo_badge.png": Picture(300, 80, _combo_badge),
        "smoke_puff.png": Picture(96, 96, _smoke),
        "particle_dot.png": Picture(24, 24, _dot),
        "tutorial_hand.png": Picture(110, 110, _hand),
        "trophy.png": Picture(180, 156, _trophy),
        "new_record.png": Picture(200, 200, _new_record),
        "score_bar.png": ui.bar(260, 64, (0.3, 0.26, 0.55), True),
    }
    for width in (1, 2, 3, 4):
        result[f"lightning_{width}.png"] = _bolt(width)
    for look in ("up", "down"):
        for name, colour in ROUND_COLOURS.items():
            result[f"btn_round_{name}_{look}.png"] = ui.round_button(colour, look == "down")
        for name, colour in WIDE_COLOURS.items():
            result[f"btn_wide_{name}_{look}.png"] = ui.wide_button(colour, look == "down")
    for name in GLYPHS:
        result[f"icon_{name}.png"] = ui.glyph(name)
    return result
