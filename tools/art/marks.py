"""Collectable marks that ride on blocks and fly to their counters: jigsaw pieces and rank stars."""

import colorsys
import math

import cairo

from assetkit.picture import Picture

import jewel

# Tints of the nine jigsaw marks and the twelve picture pieces.
PIECE_HUES = [i / 12 for i in range(12)]


def star_path(context, cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + math.pi * i / points
        (context.move_to if i == 0 else context.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    context.close_path()


def faceted_star(context, cx, cy, outer, base, edge):
    """A five-pointed star cut like a gem: each point has a light and a dark half."""
    inner = outer * 0.48
    star_path(context, cx, cy, outer, inner)
    context.set_source_rgb(*edge)
    context.set_line_width(max(2.0, outer * 0.12))
    context.set_line_join(cairo.LINE_JOIN_ROUND)
    context.stroke()
    for i in range(10):
        r0 = outer if i % 2 == 0 else inner
        r1 = inner if i % 2 == 0 else outer
        a0 = -math.pi / 2 + math.pi * i / 5
        a1 = -math.pi / 2 + math.pi * (i + 1) / 5
        context.move_to(cx, cy)
        context.line_to(cx + r0 * math.cos(a0), cy + r0 * math.sin(a0))
        context.line_to(cx + r1 * math.cos(a1), cy + r1 * math.sin(a1))
        context.close_path()
        mid = (a0 + a1) / 2
        facing = math.cos(mid) * jewel.LIGHT[0] + math.sin(mid) * jewel.LIGHT[1]
        context.set_source_rgb(*jewel.shade(base, 0.45 * facing + (0.12 if i % 2 else -0.05)))
        context.fill()
    glint = cairo.RadialGradient(cx - outer * 0.2, cy - outer * 0.3, 0, cx - outer * 0.2, cy - outer * 0.3, outer * 0.4)
    glint.add_color_stop_rgba(0, 1, 1, 1, 0.8)
    glint.add_color_stop_rgba(1, 1, 1, 1, 0)
    context.set_source(glint)
    star_path(context, cx, cy, outer, inner)
    context.fill()


def rank_star(colour):
    def draw(context, width, height):
        base = jewel.rgb(colour)
        faceted_star(context, width / 2, height / 2 + 1, width * 0.44, jewel.shade(base, 0.35), (1, 1, 1))
    return Picture(44, 44, draw)


def piece_path(context, x, y, size):
    """A jigsaw piece of `size` with a knob on top and right and a socket on the left."""
    k = size * 0.18
    context.move_to(x, y)
    context.line_to(x + size * 0.36, y)
    context.arc(x + size / 2, y - k * 0.35, k, math.pi * 0.8, math.pi * 0.2)
    context.line_to(x + size, y)
    context.line_to(x + size, y + size * 0.36)
    context.arc(x + size + k * 0.35, y + size / 2, k, -math.pi * 0.7, math.pi * 0.7)
    context.line_to(x + size, y + size)
    context.line_to(x, y + size)
    context.line_to(x, y + size * 0.64)
    context.arc_negative(x + k * 0.35, y + size / 2, k, math.pi * 0.7, -math.pi * 0.7)
    context.close_path()


def _piece(hue, number_of_stripes, picture):
    def draw(context, width, height):
        size = width * 0.62
        x, y = (width - size) / 2 - size * 0.06, (height - size) / 2 + size * 0.08
        r, g, b = colorsys.hsv_to_rgb(hue, 0.55, 0.98)
        piece_path(context, x, y, size)
        context.set_source_rgb(0.12, 0.1, 0.2)
        context.set_line_width(3)
        context.stroke_preserve()
        body = cairo.LinearGradient(x, y, x + size, y + size)
        body.add_color_stop_rgb(0, *jewel.shade((r, g, b), 0.45))
        body.add_color_stop_rgb(1, *jewel.shade((r, g, b), -0.25))
        context.set_source(body)
        context.fill_preserve()
        if picture:
            # A scrap of a landscape: a sky, a hill and a sun, so the piece looks cut from a picture.
            context.save()
            context.clip()
            context.set_source_rgba(1, 0.95, 0.7, 0.9)
            context.arc(x + size * 0.7, y + size * 0.3, size * 0.14, 0, 2 * math.pi)
            context.fill()
            context.set_source_rgba(*jewel.shade((r, g, b), -0.45), 0.85)
            context.move_to(x - size * 0.2, y + size)
            context.curve_to(x + size * 0.2, y + size * 0.35, x + size * 0.6, y + size * 0.55, x + size * 1.3, y + size * 0.8)
            context.line_to(x + size * 1.3, y + size * 1.2)
            context.line_to(x - size * 0.2, y + size * 1.2)
            context.close_path()
            context.fill()
            context.restore()
        else:
            context.new_path()
        for i in range(number_of_stripes):
            # Small pips: how many pieces the counter holds.
            px = x + size * (0.2 + 0.3 * (i % 3))
            py = y + size * (0.3 + 0.3 * (i // 3))
            context.arc(px, py, size * 0.085, 0, 2 * math.pi)
            context.set_source_rgba(1, 1, 1, 0.9)
            context.fill()
        context.set_source_rgba(1, 1, 1, 0.55)
        context.set_line_width(1.5)
        context.move_to(x + 3, y + size * 0.3)
        context.line_to(x + 3, y + 3)
        context.line_to(x + size * 0.3, y + 3)
        context.stroke()
    return draw


def jigsaw_marks():
    result = {}
    for mark in range(1, 10):
        result[f"icon_puzzle_{mark}.png"] = Picture(64, 64, _piece(PIECE_HUES[mark - 1], 0, False))
    for count in range(1, 8):
        result[f"puzzle_shoujikuai_{count}.png"] = Picture(72, 72, _piece(0.11, count if count < 7 else 6, False))
    for number in range(1, 13):
        result[f"puzzle_shoujikuai_suikuai_{number}.png"] = Picture(64, 64, _piece(PIECE_HUES[number - 1], 0, True))
    return result
