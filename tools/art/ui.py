"""Shared interface drawing: the layered backdrop, panels, buttons that press, icon glyphs and glows."""

import math

import cairo

from assetkit.picture import Picture

import jewel
import marks

GOLD = (1.0, 0.78, 0.32)
TEAL = (0.25, 0.82, 0.78)
CORAL = (1.0, 0.45, 0.42)
INK = (0.07, 0.06, 0.14)


def rounded(context, x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    context.new_sub_path()
    context.arc(x1 - r, y0 + r, r, -math.pi / 2, 0)
    context.arc(x1 - r, y1 - r, r, 0, math.pi / 2)
    context.arc(x0 + r, y1 - r, r, math.pi / 2, math.pi)
    context.arc(x0 + r, y0 + r, r, math.pi, 3 * math.pi / 2)
    context.close_path()


def backdrop(context, width, height):
    """A calm night of deep violet and blue, with soft layered hills of light and a few far glints."""
    sky = cairo.LinearGradient(0, 0, 0, height)
    sky.add_color_stop_rgb(0, 0.10, 0.09, 0.24)
    sky.add_color_stop_rgb(0.55, 0.07, 0.07, 0.17)
    sky.add_color_stop_rgb(1, 0.04, 0.04, 0.10)
    context.set_source(sky)
    context.paint()
    # Soft halos.
    for cx, cy, r, colour, alpha in ((0.2, 0.18, 0.5, (0.45, 0.3, 0.8), 0.22), (0.85, 0.4, 0.45, (0.2, 0.45, 0.85), 0.16),
                                     (0.4, 0.85, 0.55, (0.55, 0.25, 0.6), 0.14)):
        halo = cairo.RadialGradient(cx * width, cy * height, 0, cx * width, cy * height, r * width)
        halo.add_color_stop_rgba(0, *colour, alpha)
        halo.add_color_stop_rgba(1, *colour, 0)
        context.set_source(halo)
        context.paint()
    # Layered facets of dark glass, like crystal hills at the bottom.
    for layer, (tone, top) in enumerate(((0.09, 0.70), (0.07, 0.78), (0.05, 0.87))):
        context.move_to(0, height)
        steps = 5 + layer
        for i in range(steps + 1):
            x = width * i / steps
            y = height * (top + 0.05 * math.sin(i * 2.3 + layer * 1.7))
            context.line_to(x, y)
        context.line_to(width, height)
        context.close_path()
        context.set_source_rgba(tone, tone * 0.9, tone * 2.0, 0.9)
        context.fill()
    for i in range(26):
        x = (i * 0.618034 % 1) * width
        y = ((i * 0.3819 + 0.13) % 0.6) * height
        r = 0.6 + (i % 3) * 0.4
        context.set_source_rgba(0.85, 0.85, 1.0, 0.25 + 0.1 * (i % 4))
        context.arc(x, y, r, 0, 2 * math.pi)
        context.fill()


def panel(context, width, height):
    """A framed card for dialogs; stretch it as a nine-slice with cap insets of 48."""
    rounded(context, 4, 6, width - 4, height - 2, 34)
    context.set_source_rgba(0, 0, 0, 0.45)
    context.fill()
    rounded(context, 4, 2, width - 4, height - 6, 34)
    body = cairo.LinearGradient(0, 0, 0, height)
    body.add_color_stop_rgb(0, 0.22, 0.20, 0.42)
    body.add_color_stop_rgb(1, 0.12, 0.11, 0.26)
    context.set_source(body)
    context.fill_preserve()
    context.set_source_rgba(0.62, 0.56, 0.95, 0.9)
    context.set_line_width(3)
    context.stroke()
    rounded(context, 12, 10, width - 12, height - 14, 26)
    context.set_source_rgba(1, 1, 1, 0.08)
    context.set_line_width(2)
    context.stroke()


def _button_body(context, width, height, colour, down, round_shape):
    """A raised button: it sinks by its rim height and darkens when pressed."""
    depth = 8
    sink = depth - 2 if down else 0
    x0, x1 = 4, width - 4
    top, bottom = 4 + sink, height - 4 - depth + sink

    def shape(y0, y1):
        if round_shape:
            r = (x1 - x0) / 2
            context.new_sub_path()
            context.arc((x0 + x1) / 2, (y0 + y1) / 2, r, 0, 2 * math.pi)
        else:
            rounded(context, x0, y0, x1, y1, (y1 - y0) / 2)

    shape(top + depth - sink if down else top + depth, bottom + depth - sink if down else bottom + depth)
    context.set_source_rgb(*jewel.shade(colour, -0.6))
    context.fill()
    shape(top, bottom)
    body = cairo.LinearGradient(0, top, 0, bottom)
    factor = -0.15 if down else 0.0
    body.add_color_stop_rgb(0, *jewel.shade(colour, 0.35 + factor))
    body.add_color_stop_rgb(0.5, *jewel.shade(colour, 0.0 + factor))
    body.add_color_stop_rgb(1, *jewel.shade(colour, -0.25 + factor))
    context.set_source(body)
    context.fill_preserve()
    context.set_source_rgb(*jewel.shade(colour, -0.65))
    context.set_line_width(2.5)
    context.stroke()
    # The gloss on the upper half.
    context.save()
    shape(top, bottom)
    context.clip()
    gloss = cairo.LinearGradient(0, top, 0, (top + bottom) / 2)
    gloss.add_color_stop_rgba(0, 1, 1, 1, 0.45 if not down else 0.25)
    gloss.add_color_stop_rgba(1, 1, 1, 1, 0.04)
    rounded(context, x0 + 6, top + 3, x1 - 6, (top + bottom) / 2, (bottom - top) / 3)
    context.set_source(gloss)
    context.fill()
    context.restore()


def round_button(colour, down):
    return Picture(120, 128, lambda c, w, h: _button_body(c, w, h, colour, down, True))


def wide_button(colour, down):
    return Picture(240, 124, lambda c, w, h: _button_body(c, w, h, colour, down, False))


def _glyph_style(context, size):
    context.set_line_cap(cairo.LINE_CAP_ROUND)
    context.set_line_join(cairo.LINE_JOIN_ROUND)
    context.set_line_width(size * 0.13)


def _draw_glyph(context, name, cx, cy, s):
    """A white glyph of size s centred at (cx, cy)."""
    _glyph_style(context, s)
    if name == "pause":
        for dx in (-0.2, 0.2):
            context.move_to(cx + dx * s, cy - 0.3 * s)
            context.line_to(cx + dx * s, cy + 0.3 * s)
        context.stroke()
    elif name == "play":
        context.move_to(cx - 0.22 * s, cy - 0.34 * s)
        context.line_to(cx + 0.34 * s, cy)
        context.line_to(cx - 0.22 * s, cy + 0.34 * s)
        context.close_path()
        context.fill_preserve()
        context.stroke()
    elif name == "restart":
        # Three quarters of a circle, with a filled arrowhead at its open end.
        start, end = -math.pi * 0.15, math.pi * 1.35
        context.arc(cx, cy, 0.28 * s, start, end)
        context.stroke()
        tip = (cx + 0.28 * s * math.cos(end), cy + 0.28 * s * math.sin(end))
        tangent = (-math.sin(end), math.cos(end))
        normal = (math.cos(end), math.sin(end))
        head = 0.2 * s
        context.move_to(tip[0] + tangent[0] * head, tip[1] + tangent[1] * head)
        context.line_to(tip[0] + normal[0] * head * 0.75, tip[1] + normal[1] * head * 0.75)
        context.line_to(tip[0] - normal[0] * head * 0.75, tip[1] - normal[1] * head * 0.75)
        context.close_path()
        context.fill_preserve()
        context.set_line_width(s * 0.05)
        context.stroke()
    elif name == "close":
        for dx in (-1, 1):
            context.move_to(cx - 0.25 * s, cy - dx * 0.25 * s)
            context.line_to(cx + 0.25 * s, cy + dx * 0.25 * s)
        context.stroke()
    elif name == "home":
        context.move_to(cx - 0.34 * s, cy - 0.02 * s)
        context.line_to(cx, cy - 0.34 * s)
        context.line_to(cx + 0.34 * s, cy - 0.02 * s)
        context.stroke()
        context.move_to(cx - 0.22 * s, cy - 0.1 * s)
        context.line_to(cx - 0.22 * s, cy + 0.3 * s)
        context.line_to(cx + 0.22 * s, cy + 0.3 * s)
        context.line_to(cx + 0.22 * s, cy - 0.1 * s)
        context.stroke()
    elif name == "share":
        points = [(cx + 0.24 * s, cy - 0.24 * s), (cx - 0.24 * s, cy), (cx + 0.24 * s, cy + 0.24 * s)]
        context.move_to(*points[0])
        context.line_to(*points[1])
        context.line_to(*points[2])
        context.stroke()
        for x, y in points:
            context.arc(x, y, 0.1 * s, 0, 2 * math.pi)
            context.fill()
    elif name == "rank":
        for i, hgt in enumerate((0.36, 0.6, 0.46)):
            x = cx + (i - 1) * 0.24 * s
            rounded(context, x - 0.09 * s, cy + 0.32 * s - hgt * s, x + 0.09 * s, cy + 0.32 * s, 0.03 * s)
            context.fill()
    elif name == "star":
        marks.star_path(context, cx, cy + 0.02 * s, 0.36 * s, 0.16 * s)
        context.fill_preserve()
        context.set_line_width(s * 0.06)
        context.stroke()
    elif name == "video":
        rounded(context, cx - 0.34 * s, cy - 0.22 * s, cx + 0.14 * s, cy + 0.22 * s, 0.07 * s)
        context.fill()
        context.move_to(cx + 0.16 * s, cy - 0.04 * s)
        context.line_to(cx + 0.36 * s, cy - 0.18 * s)
        context.line_to(cx + 0.36 * s, cy + 0.18 * s)
        context.line_to(cx + 0.16 * s, cy + 0.04 * s)
        context.close_path()
        context.fill()
    elif name in ("sound", "sound_off"):
        context.move_to(cx - 0.34 * s, cy - 0.1 * s)
        context.line_to(cx - 0.18 * s, cy - 0.1 * s)
        context.line_to(cx + 0.02 * s, cy - 0.3 * s)
        context.line_to(cx + 0.02 * s, cy + 0.3 * s)
        context.line_to(cx - 0.18 * s, cy + 0.1 * s)
        context.line_to(cx - 0.34 * s, cy + 0.1 * s)
        context.close_path()
        context.fill_preserve()
        context.set_line_width(s * 0.06)
        context.stroke()
        context.set_line_width(s * 0.1)
        if name == "sound":
            for r in (0.16, 0.3):
                context.arc(cx + 0.04 * s, cy, r * s, -math.pi / 3.2, math.pi / 3.2)
                context.stroke()
        else:
            context.move_to(cx + 0.14 * s, cy - 0.14 * s)
            context.line_to(cx + 0.38 * s, cy + 0.14 * s)
            context.move_to(cx + 0.38 * s, cy - 0.14 * s)
            context.line_to(cx + 0.14 * s, cy + 0.14 * s)
            context.stroke()
    elif name == "shield":
        context.move_to(cx, cy - 0.36 * s)
        context.curve_to(cx + 0.2 * s, cy - 0.26 * s, cx + 0.3 * s, cy - 0.26 * s, cx + 0.32 * s, cy - 0.24 * s)
        context.curve_to(cx + 0.32 * s, cy + 0.08 * s, cx + 0.2 * s, cy + 0.28 * s, cx, cy + 0.38 * s)
        context.curve_to(cx - 0.2 * s, cy + 0.28 * s, cx - 0.32 * s, cy + 0.08 * s, cx - 0.32 * s, cy - 0.24 * s)
        context.curve_to(cx - 0.3 * s, cy - 0.26 * s, cx - 0.2 * s, cy - 0.26 * s, cx, cy - 0.36 * s)
        context.close_path()
        context.stroke()
    elif name == "tick":
        context.move_to(cx - 0.3 * s, cy)
        context.line_to(cx - 0.08 * s, cy + 0.24 * s)
        context.line_to(cx + 0.32 * s, cy - 0.24 * s)
        context.stroke()
    elif name == "document":
        rounded(context, cx - 0.24 * s, cy - 0.32 * s, cx + 0.24 * s, cy + 0.32 * s, 0.06 * s)
        context.stroke()
        for i in range(3):
            context.move_to(cx - 0.12 * s, cy - 0.12 * s + i * 0.12 * s)
            context.line_to(cx + 0.12 * s, cy - 0.12 * s + i * 0.12 * s)
        context.stroke()
    else:
        raise ValueError(name)


def glyph(name, size=72, colour=(1, 1, 1), shadow=True, extra=None):
    """An icon glyph in white with a soft dark drop, for placing on a button."""
    def draw(context, width, height):
        if shadow:
            context.set_source_rgba(*INK, 0.55)
            _draw_glyph(context, name, width / 2, height / 2 + 3, width * 0.9)
        context.set_source_rgb(*colour)
        _draw_glyph(context, name, width / 2, height / 2, width * 0.9)
        if extra:
            extra(context, width, height)
    return Picture(size, size, draw)


def glow_frame(size, line_inset, radius, colour, width_glow):
    """A glowing rounded frame: a bright line `line_inset` pixels in from the edge with light falling off both ways."""
    def draw(context, width, height):
        for i in range(12, 0, -1):
            spread = width_glow * i / 12
            rounded(context, line_inset, line_inset, width - line_inset, height - line_inset, radius)
            context.set_source_rgba(*colour, 0.05 + 0.02 * (12 - i))
            context.set_line_width(spread * 2)
            context.stroke()
        rounded(context, line_inset, line_inset, width - line_inset, height - line_inset, radius)
        context.set_source_rgba(1, 1, 0.9, 0.95)
        context.set_line_width(3)
        context.stroke()
    return Picture(size, size, draw)


def bar(width, height, colour, empty):
    """A progress bar's trough (empty) or fill, rounded at both ends."""
    def draw(context, w, h):
        rounded(context, 2, 2, w - 2, h - 2, (h - 4) / 2)
        if empty:
            context.set_source_rgba(0.03, 0.03, 0.08, 0.85)
            context.fill_preserve()
            context.set_source_rgba(0.6, 0.55, 0.95, 0.7)
            context.set_line_width(2)
            context.stroke()
            return
        fill = cairo.LinearGradient(0, 2, 0, h - 2)
        fill.add_color_stop_rgb(0, *jewel.shade(colour, 0.5))
        fill.add_color_stop_rgb(0.5, *colour)
        fill.add_color_stop_rgb(1, *jewel.shade(colour, -0.3))
        context.set_source(fill)
        context.fill()
        rounded(context, 8, 4, w - 8, h / 2, (h / 2 - 4) / 2)
        context.set_source_rgba(1, 1, 1, 0.35)
        context.fill()
    return Picture(width, height, draw)
