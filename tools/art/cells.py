"""The block sheet: gems of every colour and width, their shadows, the forecast pieces, hint arrows, the colour
ring of the blast block, shard animations, sparks and the collectable marks."""

import math

import cairo

from assetkit.picture import Picture

import jewel
import marks

WIDTHS = (1, 2, 3, 4)
SHARD_FRAMES = 30
SHARD_SIZE = 30
FORECAST_CELL = 66
FORECAST_HEIGHT = 20
RING_SIZE = 288


def _shadow(context, width, height):
    # A soft dark slab a few pixels below the block, drawn as rings of falling opacity.
    for i in range(6, 0, -1):
        context.new_path()
        r = 10 + i
        x0, y0, x1, y1 = 6 + 3 - i, 6 + 7 - i, width - 6 - 3 + i, height - 6 + 3 + i - 4
        context.move_to(x0 + r, y0)
        context.arc(x1 - r, y0 + r, r, -math.pi / 2, 0)
        context.arc(x1 - r, y1 - r, r, 0, math.pi / 2)
        context.arc(x0 + r, y1 - r, r, math.pi / 2, math.pi)
        context.arc(x0 + r, y0 + r, r, math.pi, 3 * math.pi / 2)
        context.close_path()
        context.set_source_rgba(0.0, 0.0, 0.05, 0.09)
        context.fill()


def _forecast(length):
    def draw(context, width, height):
        x0, y0, x1, y1 = 4, 3, width - 4, height - 3
        r = (y1 - y0) / 2
        context.move_to(x0 + r, y0)
        context.arc(x1 - r, y0 + r, r, -math.pi / 2, math.pi / 2)
        context.arc(x0 + r, y0 + r, r, math.pi / 2, 3 * math.pi / 2)
        context.close_path()
        body = cairo.LinearGradient(0, y0, 0, y1)
        body.add_color_stop_rgba(0, 0.92, 0.95, 1.0, 0.95)
        body.add_color_stop_rgba(0.5, 0.66, 0.72, 0.9, 0.9)
        body.add_color_stop_rgba(1, 0.42, 0.46, 0.66, 0.9)
        context.set_source(body)
        context.fill_preserve()
        context.set_source_rgba(0.1, 0.1, 0.2, 0.7)
        context.set_line_width(1.5)
        context.stroke()
        # One notch per cell, so the length can be counted at a glance.
        for i in range(1, length):
            x = x0 + (x1 - x0) * i / length
            context.move_to(x, y0 + 4)
            context.line_to(x, y1 - 4)
        context.set_source_rgba(0.2, 0.22, 0.4, 0.45)
        context.set_line_width(1.2)
        context.stroke()
        context.move_to(x0 + r, y0 + 2.5)
        context.line_to(x1 - r, y0 + 2.5)
        context.set_source_rgba(1, 1, 1, 0.8)
        context.set_line_width(1.4)
        context.stroke()
    return Picture(FORECAST_CELL * length, FORECAST_HEIGHT, draw)


def _arrow(colour):
    def draw(context, width, height):
        base = jewel.rgb(colour)
        cy = height / 2
        points = [(6, cy - 8), (width - 26, cy - 8), (width - 26, 5), (width - 4, cy), (width - 26, height - 5),
                  (width - 26, cy + 8), (6, cy + 8)]
        for i, p in enumerate(points):
            (context.move_to if i == 0 else context.line_to)(*p)
        context.close_path()
        fill = cairo.LinearGradient(0, 0, 0, height)
        fill.add_color_stop_rgb(0, 1, 1, 1)
        fill.add_color_stop_rgb(1, *jewel.shade(base, 0.45))
        context.set_source(fill)
        context.fill_preserve()
        context.set_source_rgb(*jewel.shade(base, -0.55))
        context.set_line_width(3)
        context.set_line_join(cairo.LINE_JOIN_ROUND)
        context.stroke()
    return Picture(56, 44, draw)


def _ring(context, width, height):
    # A turning rainbow sheen: the blast block shows it through its own outline.
    import colorsys
    cx, cy = width / 2, height / 2
    radius = width / 2 - 2
    steps = 180
    context.push_group()
    for i in range(steps):
        a0 = 2 * math.pi * i / steps
        a1 = 2 * math.pi * (i + 1.5) / steps
        r, g, b = colorsys.hsv_to_rgb(i / steps, 0.55, 1.0)
        context.move_to(cx, cy)
        context.arc(cx, cy, radius, a0, a1)
        context.close_path()
        context.set_source_rgb(r, g, b)
        context.fill()
    context.pop_group_to_source()
    context.paint_with_alpha(0.55)
    fade = cairo.RadialGradient(cx, cy, 0, cx, cy, radius)
    fade.add_color_stop_rgba(0, 0, 0, 0, 1)
    fade.add_color_stop_rgba(0.12, 0, 0, 0, 1)
    fade.add_color_stop_rgba(0.5, 0, 0, 0, 0.35)
    fade.add_color_stop_rgba(1, 0, 0, 0, 0)
    context.set_operator(cairo.OPERATOR_DEST_OUT)
    context.set_source(fade)
    context.paint()
    context.set_operator(cairo.OPERATOR_OVER)


def _column(context, width, height):
    # The drag highlight: a pale beam with rounded ends, brightest along its middle; drawn additively over the
    # grid and stretched as a nine-slice to the dragged block's width and the board's height.
    r = 22
    context.move_to(r, 2)
    context.arc(width - r, r + 2, r - 2, -math.pi / 2, 0)
    context.arc(width - r, height - r - 2, r - 2, 0, math.pi / 2)
    context.arc(r, height - r - 2, r - 2, math.pi / 2, math.pi)
    context.arc(r, r + 2, r - 2, math.pi, 3 * math.pi / 2)
    context.close_path()
    beam = cairo.LinearGradient(0, 0, width, 0)
    beam.add_color_stop_rgba(0, 0.55, 0.6, 1.0, 0.05)
    beam.add_color_stop_rgba(0.5, 0.75, 0.8, 1.0, 0.32)
    beam.add_color_stop_rgba(1, 0.55, 0.6, 1.0, 0.05)
    context.set_source(beam)
    context.fill_preserve()
    context.set_source_rgba(0.85, 0.88, 1.0, 0.35)
    context.set_line_width(1.5)
    context.stroke()


def _shard(colour, frame):
    """One frame of a tumbling splinter: a faceted triangle turning about a tilted axis while it spins."""
    def draw(context, width, height):
        base = jewel.rgb(colour)
        t = frame / SHARD_FRAMES
        spin = 2 * math.pi * t
        tumble = math.cos(2 * math.pi * t * 2)
        cx, cy = width / 2, height / 2
        size = width * 0.42
        corners = [(-0.9, -0.55), (1.0, -0.25), (-0.15, 0.95)]
        points = []
        for x, y in corners:
            # Tumble squeezes one axis; spin turns the whole shard.
            x *= 0.25 + 0.75 * abs(tumble)
            points.append((cx + size * (x * math.cos(spin) - y * math.sin(spin)),
                           cy + size * (x * math.sin(spin) + y * math.cos(spin))))
        centroid = (sum(p[0] for p in points) / 3, sum(p[1] for p in points) / 3)
        face = 0.45 * tumble
        for i in range(3):
            a, b = points[i], points[(i + 1) % 3]
            context.move_to(*a)
            context.line_to(*b)
            context.line_to(*centroid)
            context.close_path()
            facing = ((a[0] + b[0]) / 2 - centroid[0]) * jewel.LIGHT[0] + ((a[1] + b[1]) / 2 - centroid[1]) * jewel.LIGHT[1]
            facing /= size
            context.set_source_rgb(*jewel.shade(base, max(-0.7, min(0.8, face + 0.7 * facing))))
            context.fill()
        for i, p in enumerate(points):
            (context.move_to if i == 0 else context.line_to)(*p)
        context.close_path()
        context.set_source_rgba(*jewel.shade(base, -0.6), 0.9)
        context.set_line_width(1.0)
        context.stroke()
        if tumble > 0.8:
            context.set_source_rgba(1, 1, 1, (tumble - 0.8) * 4)
            context.arc(centroid[0], centroid[1], 2.2, 0, 2 * math.pi)
            context.fill()
    return Picture(SHARD_SIZE, SHARD_SIZE, draw)


def _spark(colour):
    def draw(context, width, height):
        base = jewel.rgb(colour)
        cx, cy = width / 2, height / 2
        glow = cairo.RadialGradient(cx, cy, 0, cx, cy, width / 2)
        glow.add_color_stop_rgba(0, *jewel.shade(base, 0.8), 1)
        glow.add_color_stop_rgba(0.25, *jewel.shade(base, 0.3), 0.7)
        glow.add_color_stop_rgba(1, *base, 0)
        context.set_source(glow)
        context.paint()
        context.set_source_rgba(1, 1, 1, 0.95)
        for angle in (0, math.pi / 2):
            context.save()
            context.translate(cx, cy)
            context.rotate(angle)
            context.move_to(-width * 0.46, 0)
            context.line_to(0, -1.6)
            context.line_to(width * 0.46, 0)
            context.line_to(0, 1.6)
            context.close_path()
            context.fill()
            context.restore()
    return Picture(40, 40, draw)


def pictures():
    result = {}
    for colour in range(1, 8):
        for width in WIDTHS:
            draw = (lambda c: (lambda ctx, w, h: jewel.gem(ctx, w, h, c)))(colour) if colour != 7 else \
                (lambda ctx, w, h: jewel.grey_gem(ctx, w, h))
            result[f"cell{colour}_{width}.png"] = Picture(jewel.CELL * width, jewel.CELL, draw)
        for frame in range(SHARD_FRAMES):
            result[f"orth{colour}_suikuai_{frame}.png"] = _shard(colour, frame)
        result[f"efx_xing_{colour}.png"] = _spark(colour)
    for width in WIDTHS:
        result[f"cell_yingzi_{width}.png"] = Picture(jewel.CELL * width + 12, jewel.CELL + 12, _shadow)
    for length in range(1, 9):
        result[f"tishi_{length}.png"] = _forecast(length)
    for colour in range(1, 7):
        result[f"tishi_fangxiang_{colour}.png"] = _arrow(colour)
        result[f"star_rank_{colour}.png"] = marks.rank_star(colour)
    result["sehuan1.png"] = Picture(RING_SIZE, RING_SIZE, _ring)
    result["drag_column.png"] = Picture(64, 96, _column)
    result.update(marks.jigsaw_marks())
    return result
