"""The picture wall's own pictures: the gallery wall behind the frames, the light that falls on each frame, the
gem-set bezel around a picture, the lock, the finished ribbon, the piece counter's ring, the flying piece, the
video badge, the fog at the wall's end, the privacy tick box and the Wi-Fi tip's glyph. Buttons, glyphs and
panels come from the line game's sheet."""

import math
import pathlib
import sys

import cairo

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "art"))

from assetkit.picture import Picture  # noqa: E402

import jewel  # noqa: E402
import marks  # noqa: E402
import ui  # noqa: E402

GOLD = (0.98, 0.74, 0.28)
VIOLET = (0.55, 0.38, 0.95)
CORAL = ui.CORAL
# The window of the bezel: the wall logos of the levels are drawn at this size.
WINDOW_W, WINDOW_H = 420, 560
RIM = 30
SHADOW = 14


def _wall(context, width, height):
    """The gallery wall, drawn at half size and shown at twice: velvet above a panelled dado. Every motif repeats
    across the width, so that neighbouring sections meet without a seam."""
    body = cairo.LinearGradient(0, 0, 0, height)
    body.add_color_stop_rgb(0, 0.09, 0.08, 0.21)
    body.add_color_stop_rgb(0.62, 0.13, 0.11, 0.28)
    body.add_color_stop_rgb(1, 0.06, 0.05, 0.14)
    context.set_source(body)
    context.paint()
    # A faint lattice of diamonds, three across a section.
    step = width / 3
    context.set_line_width(1)
    context.set_source_rgba(0.75, 0.68, 1.0, 0.05)
    for i in range(-6, 10):
        x = i * step
        context.move_to(x, 0)
        context.line_to(x + height * 0.75, height * 0.75)
        context.move_to(x, 0)
        context.line_to(x - height * 0.75, height * 0.75)
    context.stroke()
    for i in range(4):
        for j in range(8):
            cx, cy = i * step, j * step * 0.5 + step * 0.25
            if cy > height * 0.7:
                continue
            context.arc(cx, cy, 1.6, 0, 2 * math.pi)
            context.set_source_rgba(0.9, 0.85, 1.0, 0.12)
            context.fill()
    # The picture rail and the dado rail, each a thin gold moulding with a highlight.
    for y, thick in ((height * 0.2, 5), (height * 0.73, 7)):
        rail = cairo.LinearGradient(0, y - thick, 0, y + thick)
        rail.add_color_stop_rgb(0, *jewel.shade(GOLD, 0.4))
        rail.add_color_stop_rgb(0.5, *jewel.shade(GOLD, -0.2))
        rail.add_color_stop_rgb(1, *jewel.shade(GOLD, -0.6))
        context.rectangle(0, y - thick / 2, width, thick)
        context.set_source(rail)
        context.fill()
        context.rectangle(0, y + thick / 2, width, 3)
        context.set_source_rgba(0, 0, 0, 0.35)
        context.fill()
    # The dado: darker panels with bevelled edges, two to a section, cut at the section's middle and edges.
    top = height * 0.73 + 8
    for i in range(2):
        x0 = i * width / 2 + 14
        x1 = (i + 1) * width / 2 - 14
        ui.rounded(context, x0, top + 16, x1, height - 22, 8)
        panel = cairo.LinearGradient(0, top, 0, height)
        panel.add_color_stop_rgba(0, 0.16, 0.13, 0.33, 0.55)
        panel.add_color_stop_rgba(1, 0.07, 0.06, 0.16, 0.55)
        context.set_source(panel)
        context.fill_preserve()
        context.set_source_rgba(0.7, 0.62, 1.0, 0.1)
        context.set_line_width(1.5)
        context.stroke()
    # A soft shade at the bottom, where the buttons sit.
    shade = cairo.LinearGradient(0, height * 0.8, 0, height)
    shade.add_color_stop_rgba(0, 0, 0, 0, 0)
    shade.add_color_stop_rgba(1, 0, 0, 0, 0.45)
    context.set_source(shade)
    context.rectangle(0, 0, width, height)
    context.fill()


def _spot(context, width, height):
    """The cone of light from a lamp above the frame; drawn additively."""
    context.move_to(width * 0.42, 0)
    context.line_to(width * 0.58, 0)
    context.line_to(width, height)
    context.line_to(0, height)
    context.close_path()
    cone = cairo.LinearGradient(0, 0, 0, height)
    cone.add_color_stop_rgba(0, 1.0, 0.92, 0.7, 0.32)
    cone.add_color_stop_rgba(1, 1.0, 0.92, 0.7, 0.0)
    context.set_source(cone)
    context.fill()
    pool = cairo.RadialGradient(width / 2, height * 0.62, 0, width / 2, height * 0.62, width * 0.5)
    pool.add_color_stop_rgba(0, 1.0, 0.9, 0.75, 0.16)
    pool.add_color_stop_rgba(1, 1.0, 0.9, 0.75, 0.0)
    context.set_source(pool)
    context.paint()


def _bezel(context, width, height):
    """A bevelled gold frame set with a cut gem at each corner; the window in the middle stays clear."""
    x0, y0 = SHADOW, SHADOW - 4
    x1, y1 = width - SHADOW, height - SHADOW - 4
    for i in range(SHADOW, 0, -2):
        ui.rounded(context, x0 - i + 2, y0 - i + 10, x1 + i - 2, y1 + i + 10, 22 + i)
        context.set_source_rgba(0, 0, 0, 0.05)
        context.fill()
    wx0, wy0 = x0 + RIM, y0 + RIM
    wx1, wy1 = x1 - RIM, y1 - RIM
    context.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ui.rounded(context, x0, y0, x1, y1, 20)
    context.rectangle(wx0, wy0, wx1 - wx0, wy1 - wy0)
    rim = cairo.LinearGradient(x0, y0, x1, y1)
    rim.add_color_stop_rgb(0, *jewel.shade(GOLD, 0.45))
    rim.add_color_stop_rgb(0.45, *jewel.shade(GOLD, -0.05))
    rim.add_color_stop_rgb(0.55, *jewel.shade(GOLD, -0.3))
    rim.add_color_stop_rgb(1, *jewel.shade(GOLD, 0.15))
    context.set_source(rim)
    context.fill()
    # Facets: the four bevels meet the window along its diagonals, lit from the top left.
    for corners, tone in (
        (((x0, y0), (x1, y0), (wx1, wy0), (wx0, wy0)), 0.35),
        (((x1, y0), (x1, y1), (wx1, wy1), (wx1, wy0)), -0.2),
        (((x1, y1), (x0, y1), (wx0, wy1), (wx1, wy1)), -0.45),
        (((x0, y1), (x0, y0), (wx0, wy0), (wx0, wy1)), 0.1),
    ):
        context.move_to(*corners[0])
        for point in corners[1:]:
            context.line_to(*point)
        context.close_path()
        context.set_source_rgba(*(jewel.shade(GOLD, tone)), 0.55)
        context.fill()
    context.set_fill_rule(cairo.FILL_RULE_WINDING)
    context.set_line_width(2)
    ui.rounded(context, x0 + 1, y0 + 1, x1 - 1, y1 - 1, 19)
    context.set_source_rgba(1, 0.95, 0.8, 0.6)
    context.stroke()
    context.rectangle(wx0 - 1, wy0 - 1, wx1 - wx0 + 2, wy1 - wy0 + 2)
    context.set_source_rgba(0.25, 0.14, 0.04, 0.9)
    context.set_line_width(3)
    context.stroke()
    # A gem at each corner, violet, with a glint.
    for cx, cy in ((x0 + RIM / 2, y0 + RIM / 2), (x1 - RIM / 2, y0 + RIM / 2), (x0 + RIM / 2, y1 - RIM / 2),
                   (x1 - RIM / 2, y1 - RIM / 2)):
        _gem(context, cx, cy, RIM * 0.42, VIOLET)
    # A smaller gem at the middle of the top and bottom rims.
    for cy in (y0 + RIM / 2, y1 - RIM / 2):
        _gem(context, width / 2, cy, RIM * 0.3, (0.37, 0.8, 1.0))


def _gem(context, cx, cy, r, colour):
    """A small brilliant: an octagon with a table, facets and a glint."""
    points = [(cx + r * math.cos(math.pi / 8 + i * math.pi / 4), cy + r * math.sin(math.pi / 8 + i * math.pi / 4))
              for i in range(8)]
    context.move_to(*points[0])
    for point in points[1:]:
        context.line_to(*point)
    context.close_path()
    context.set_source_rgb(*jewel.shade(colour, -0.5))
    context.fill()
    inner = [(cx + (x - cx) * 0.55, cy + (y - cy) * 0.55) for x, y in points]
    for i in range(8):
        a, b = points[i], points[(i + 1) % 8]
        c, d = inner[(i + 1) % 8], inner[i]
        context.move_to(*a)
        context.line_to(*b)
        context.line_to(*c)
        context.line_to(*d)
        context.close_path()
        context.set_source_rgb(*jewel.shade(colour, 0.45 if i in (4, 5) else (-0.1 if i % 2 else 0.15)))
        context.fill()
    context.move_to(*inner[0])
    for point in inner[1:]:
        context.line_to(*point)
    context.close_path()
    context.set_source_rgb(*jewel.shade(colour, 0.3))
    context.fill()
    context.arc(cx - r * 0.3, cy - r * 0.32, r * 0.16, 0, 2 * math.pi)
    context.set_source_rgba(1, 1, 1, 0.9)
    context.fill()


def _lock(context, width, height):
    """A padlock of violet glass with a gold shackle, shown over a locked picture."""
    cx = width / 2
    context.set_line_width(14)
    context.set_source_rgb(*jewel.shade(GOLD, -0.5))
    context.arc(cx, height * 0.42, width * 0.26, math.pi, 2 * math.pi)
    context.stroke()
    context.set_line_width(9)
    context.set_source_rgb(*jewel.shade(GOLD, 0.3))
    context.arc(cx, height * 0.42 - 2, width * 0.26, math.pi, 2 * math.pi)
    context.stroke()
    body_top = height * 0.42
    ui.rounded(context, width * 0.12, body_top + 6, width * 0.88, height - 6, 16)
    context.set_source_rgba(0, 0, 0, 0.5)
    context.fill()
    ui.rounded(context, width * 0.12, body_top, width * 0.88, height - 12, 16)
    body = cairo.LinearGradient(0, body_top, 0, height)
    body.add_color_stop_rgb(0, *jewel.shade(VIOLET, 0.4))
    body.add_color_stop_rgb(1, *jewel.shade(VIOLET, -0.35))
    context.set_source(body)
    context.fill_preserve()
    context.set_source_rgb(*jewel.shade(VIOLET, -0.7))
    context.set_line_width(3)
    context.stroke()
    # The keyhole.
    kc = (body_top + height - 12) / 2
    context.arc(cx, kc - 6, 9, 0, 2 * math.pi)
    context.move_to(cx - 6, kc)
    context.line_to(cx + 6, kc)
    context.line_to(cx + 3, kc + 18)
    context.line_to(cx - 3, kc + 18)
    context.close_path()
    context.set_source_rgb(0.1, 0.06, 0.2)
    context.fill()
    ui.rounded(context, width * 0.18, body_top + 5, width * 0.82, body_top + 22, 8)
    context.set_source_rgba(1, 1, 1, 0.28)
    context.fill()


def _ribbon(context, width, height):
    """The ribbon of a finished picture: a gold band with a tick."""
    context.move_to(0, 8)
    context.line_to(width, 8)
    context.line_to(width - 22, height / 2 + 4)
    context.line_to(width, height)
    context.line_to(0, height)
    context.line_to(22, height / 2 + 4)
    context.close_path()
    band = cairo.LinearGradient(0, 8, 0, height)
    band.add_color_stop_rgb(0, *jewel.shade(GOLD, 0.35))
    band.add_color_stop_rgb(1, *jewel.shade(GOLD, -0.35))
    context.set_source(band)
    context.fill_preserve()
    context.set_source_rgb(*jewel.shade(GOLD, -0.7))
    context.set_line_width(2.5)
    context.stroke()
    context.set_line_cap(cairo.LINE_CAP_ROUND)
    context.set_line_join(cairo.LINE_JOIN_ROUND)
    cx, cy, s = width / 2, height / 2 + 4, height * 0.32
    for colour, dy, line in (((0.35, 0.2, 0.02), 3, 9), ((1, 1, 1), 0, 7)):
        context.set_source_rgb(*colour)
        context.set_line_width(line)
        context.move_to(cx - s, cy + dy)
        context.line_to(cx - s * 0.25, cy + s * 0.7 + dy)
        context.line_to(cx + s * 1.1, cy - s * 0.75 + dy)
        context.stroke()


def _ring(track):
    def draw(context, width, height):
        cx, cy, r = width / 2, height / 2, width / 2 - 9
        context.set_line_width(13)
        if track:
            context.arc(cx, cy, r, 0, 2 * math.pi)
            context.set_source_rgba(0.03, 0.03, 0.09, 0.85)
            context.stroke()
            context.set_line_width(2)
            context.arc(cx, cy, r + 7, 0, 2 * math.pi)
            context.set_source_rgba(0.7, 0.62, 1.0, 0.55)
            context.stroke()
            context.arc(cx, cy, r - 7, 0, 2 * math.pi)
            context.set_source_rgba(0.7, 0.62, 1.0, 0.35)
            context.stroke()
            return
        glow = cairo.LinearGradient(0, 0, width, height)
        glow.add_color_stop_rgb(0, *jewel.shade(GOLD, 0.45))
        glow.add_color_stop_rgb(1, *jewel.shade(GOLD, -0.2))
        context.arc(cx, cy, r, 0, 2 * math.pi)
        context.set_source(glow)
        context.stroke()
    return draw


def _badge(glyph_name, colour):
    glyph = ui.glyph(glyph_name, 60)

    def draw(context, width, height):
        context.arc(width / 2, height / 2 + 3, width / 2 - 4, 0, 2 * math.pi)
        context.set_source_rgba(0, 0, 0, 0.45)
        context.fill()
        context.arc(width / 2, height / 2, width / 2 - 5, 0, 2 * math.pi)
        body = cairo.LinearGradient(0, 0, 0, height)
        body.add_color_stop_rgb(0, *jewel.shade(colour, 0.35))
        body.add_color_stop_rgb(1, *jewel.shade(colour, -0.3))
        context.set_source(body)
        context.fill_preserve()
        context.set_source_rgb(1, 1, 1)
        context.set_line_width(3)
        context.stroke()
        context.save()
        context.translate((width - 60) / 2, (height - 60) / 2)
        glyph.draw(context, 60, 60)
        context.restore()
    return draw


def _play(context, width, height):
    """The start button: a round gold gem with a play triangle, raised on a dark rim."""
    cx, cy, r = width / 2, height / 2, width / 2 - 8
    context.arc(cx, cy + 5, r, 0, 2 * math.pi)
    context.set_source_rgba(0, 0, 0, 0.5)
    context.fill()
    context.arc(cx, cy, r, 0, 2 * math.pi)
    body = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r)
    body.add_color_stop_rgb(0, *jewel.shade(GOLD, 0.55))
    body.add_color_stop_rgb(0.7, *jewel.shade(GOLD, 0.0))
    body.add_color_stop_rgb(1, *jewel.shade(GOLD, -0.4))
    context.set_source(body)
    context.fill_preserve()
    context.set_source_rgb(*jewel.shade(GOLD, -0.7))
    context.set_line_width(4)
    context.stroke()
    context.arc(cx, cy, r - 9, 0, 2 * math.pi)
    context.set_source_rgba(1, 1, 1, 0.35)
    context.set_line_width(2)
    context.stroke()
    s = r * 0.42
    for colour, dy in (((0.4, 0.22, 0.02), 4), ((1, 1, 1), 0)):
        context.move_to(cx - s * 0.7, cy - s + dy)
        context.line_to(cx + s, cy + dy)
        context.line_to(cx - s * 0.7, cy + s + dy)
        context.close_path()
        context.set_source_rgb(*colour)
        context.fill()


def _halo(context, width, height):
    """The pulsing halo around a start button that asks to be tapped."""
    cx, cy = width / 2, height / 2
    halo = cairo.RadialGradient(cx, cy, width * 0.28, cx, cy, width / 2)
    halo.add_color_stop_rgba(0, 1.0, 0.9, 0.55, 0.7)
    halo.add_color_stop_rgba(1, 1.0, 0.9, 0.55, 0.0)
    context.set_source(halo)
    context.arc(cx, cy, width / 2, 0, 2 * math.pi)
    context.fill()


def _fog(context, width, height):
    """Mist where the wall ends: clear at its left edge, thick at its right, with a few glints."""
    fog = cairo.LinearGradient(0, 0, width, 0)
    fog.add_color_stop_rgba(0, 0.30, 0.26, 0.55, 0.0)
    fog.add_color_stop_rgba(0.55, 0.30, 0.26, 0.55, 0.55)
    fog.add_color_stop_rgba(1, 0.24, 0.21, 0.45, 0.95)
    context.set_source(fog)
    context.rectangle(0, 0, width, height)
    context.fill()
    for i in range(18):
        x = width * (0.35 + 0.6 * ((i * 0.618034) % 1))
        y = height * ((i * 0.4142 + 0.1) % 1)
        r = 18 + (i % 4) * 10
        puff = cairo.RadialGradient(x, y, 0, x, y, r * 3)
        puff.add_color_stop_rgba(0, 0.6, 0.55, 0.9, 0.18)
        puff.add_color_stop_rgba(1, 0.6, 0.55, 0.9, 0.0)
        context.set_source(puff)
        context.arc(x, y, r * 3, 0, 2 * math.pi)
        context.fill()


def _tick_box(ticked):
    def draw(context, width, height):
        ui.rounded(context, 4, 4, width - 4, height - 4, 10)
        context.set_source_rgba(0.05, 0.05, 0.12, 0.85)
        context.fill_preserve()
        context.set_source_rgba(0.75, 0.68, 1.0, 0.9)
        context.set_line_width(3)
        context.stroke()
        if ticked:
            context.set_line_cap(cairo.LINE_CAP_ROUND)
            context.set_line_join(cairo.LINE_JOIN_ROUND)
            context.set_source_rgb(0.45, 0.95, 0.5)
            context.set_line_width(6)
            context.move_to(width * 0.26, height * 0.52)
            context.line_to(width * 0.44, height * 0.7)
            context.line_to(width * 0.76, height * 0.3)
            context.stroke()
    return draw


def _wifi(context, width, height):
    """Wi-Fi waves with a coral stroke across them: no connection."""
    cx, cy = width / 2, height * 0.86
    context.set_line_cap(cairo.LINE_CAP_ROUND)
    for i, r in enumerate((0.22, 0.45, 0.68)):
        context.set_line_width(12)
        context.set_source_rgba(0.8, 0.76, 1.0, 0.95 - i * 0.15)
        context.arc(cx, cy, width * r * 0.62, math.pi * 1.25, math.pi * 1.75)
        context.stroke()
    context.arc(cx, cy - 4, 9, 0, 2 * math.pi)
    context.set_source_rgb(0.8, 0.76, 1.0)
    context.fill()
    context.set_line_width(12)
    context.set_source_rgb(*CORAL)
    context.move_to(width * 0.2, height * 0.12)
    context.line_to(width * 0.8, height * 0.86)
    context.stroke()


def _clear(context, width, height):
    """Nothing: the hit area of a finished picture."""


def pictures():
    result = {
        "wall_bk.png": Picture(427, 694, _wall),
        "wall_spot.png": Picture(300, 520, _spot),
        "wall_bezel.png": Picture(WINDOW_W + 2 * RIM + 2 * SHADOW, WINDOW_H + 2 * RIM + 2 * SHADOW, _bezel),
        "wall_lock.png": Picture(120, 150, _lock),
        "wall_done.png": Picture(200, 70, _ribbon),
        "wall_ring.png": Picture(120, 120, _ring(False)),
        "wall_ring_track.png": Picture(120, 120, _ring(True)),
        "wall_play.png": Picture(150, 150, _play),
        "wall_halo.png": Picture(240, 240, _halo),
        "wall_video.png": Picture(96, 96, _badge("video", CORAL)),
        "wall_wifi.png": Picture(160, 130, _wifi),
        "wall_hit.png": Picture(8, 8, _clear),
        "lock_cloud.png": Picture(220, 1100, _fog),
        "pp_select.png": Picture(64, 64, _tick_box(True)),
        "pp_unselect.png": Picture(64, 64, _tick_box(False)),
        "puzzle_2.png": Picture(72, 72, marks._piece(0.11, 0, False)),
    }
    return result
