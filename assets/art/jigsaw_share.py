"""The share video's own pictures: the backdrop behind the assembling picture, the small logo in its lower-right
corner and the closing card. The video's frames are 480 x 640."""

import math
import pathlib
import sys

import cairo

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "art"))

from assetkit.picture import Picture  # noqa: E402

import jewel  # noqa: E402
import ui  # noqa: E402

FRAME_WIDTH = 480
FRAME_HEIGHT = 640
TITLE = "Tembril"
FONT = "Quicksand"
# The closing card's ring of gems, wide enough to leave the name room.
RING_X = 182
RING_Y = 150


def _wordmark(context, x, y, size, alpha=1.0):
    """The game's name in its rounded face, gold over a soft shadow, with its baseline at y."""
    context.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    context.set_font_size(size)
    context.move_to(x + 1.5, y + 2)
    context.text_path(TITLE)
    context.set_source_rgba(0, 0, 0, 0.45 * alpha)
    context.fill()
    context.move_to(x, y)
    context.text_path(TITLE)
    shine = cairo.LinearGradient(0, y - size, 0, y)
    shine.add_color_stop_rgba(0, 1.0, 0.90, 0.55, alpha)
    shine.add_color_stop_rgba(1, *ui.GOLD, alpha)
    context.set_source(shine)
    context.fill()


def _text_width(context, size):
    context.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    context.set_font_size(size)
    return context.text_extents(TITLE).x_advance


def _background(context, width, height):
    """The level's calm night behind the picture while it assembles."""
    ui.backdrop(context, width, height)


def _logo(context, width, height):
    """A small gem and the name on a dark glass pill."""
    ui.rounded(context, 1, 1, width - 1, height - 1, height / 2)
    context.set_source_rgba(0.07, 0.06, 0.14, 0.72)
    context.fill_preserve()
    context.set_source_rgba(0.62, 0.56, 0.95, 0.9)
    context.set_line_width(2)
    context.stroke()
    gem = height - 16
    context.save()
    context.translate(10, 8)
    jewel.gem(context, int(gem), int(gem), 2)
    context.restore()
    size = height * 0.5
    _wordmark(context, 16 + gem, height / 2 + size * 0.36, size)


def _cover(context, width, height):
    """The closing card: the backdrop, a ring of gems and the name in the middle; no words to translate."""
    ui.backdrop(context, width, height)
    cx, cy = width / 2, height * 0.45
    for i in range(8):
        angle = i * math.pi / 4
        cell = 46
        context.save()
        context.translate(cx + math.cos(angle) * RING_X - cell / 2, cy + math.sin(angle) * RING_Y - cell / 2)
        jewel.gem(context, cell, cell, i % 6 + 1)
        context.restore()
    size = 64
    _wordmark(context, cx - _text_width(context, size) / 2, cy + size * 0.35, size)


def pictures():
    return {
        "background": Picture(FRAME_WIDTH, FRAME_HEIGHT, _background),
        "logo": Picture(150, 48, _logo),
        "cover": Picture(FRAME_WIDTH, FRAME_HEIGHT, _cover),
    }
